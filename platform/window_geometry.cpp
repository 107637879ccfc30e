// Window sizes and the 4:3 picture.
#include "platform/window_geometry.h"

#include <algorithm>

namespace platform {

Size opening_size(int requested, int work_width, int work_height) {
    if (requested >= 1) return {640 * requested, 480 * requested};
    int halves = 2;
    // Tries the next half step on both axes, so the starting 2 is never checked against the work
    // area. For 1280x1024, 3 halves fit (72000 <= 92160) but 4 do not (96000), giving 960x720.
    while (320 * (halves + 1) * 100 <= work_width * FIT_PERCENT && 240 * (halves + 1) * 100 <= work_height * FIT_PERCENT)
        ++halves;
    return {320 * halves, 240 * halves};
}

Rect picture_rect(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Rect r;
    // Compares the shapes without dividing: 1920x1080 gives 5760 > 4320, so height is the limit
    // and the picture is 1440x1080 at x = 240.
    if (width * PICTURE_ASPECT_H > height * PICTURE_ASPECT_W) {
        r.h = height;
        r.w = height * PICTURE_ASPECT_W / PICTURE_ASPECT_H;
    } else {
        r.w = width;
        r.h = width * PICTURE_ASPECT_H / PICTURE_ASPECT_W;
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

int enlargement(int image_size, int target, int max) {
    if (image_size <= 0 || target <= image_size) return 1;
    // Rounds up, so 400 to 1080 gives 3; a max below 1 counts as 1, since clamp needs ordered
    // bounds.
    return std::clamp((target + image_size - 1) / image_size, 1, std::max(max, 1));
}

std::optional<Point> screen_point(int x, int y, const Rect& picture, int image_w, int image_h) {
    if (picture.w <= 0 || picture.h <= 0 || x < picture.x || y < picture.y || x >= picture.x + picture.w ||
        y >= picture.y + picture.h)
        return std::nullopt;
    // Multiplying first keeps precision, and rounding down keeps the last column inside: 1439 *
    // 640 / 1440 is 639.
    const long px = static_cast<long>(x - picture.x) * image_w / picture.w;
    const long py = static_cast<long>(y - picture.y) * image_h / picture.h;
    return Point{static_cast<int>(px), static_cast<int>(py)};
}

}  // namespace platform
