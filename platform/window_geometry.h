// The arithmetic of the window: the scale it opens at, the 4:3 picture inside whatever size
// it has, the whole-number enlargement made before the smooth one, and the way back from a
// window pixel to a pixel of the emulated screen. Pure functions, shared by the window and
// its tests.
#pragma once

#include <optional>

namespace platform {

// The picture's shape: both adapters were shown on 4:3 monitors (Hercules' 640x400 too).
constexpr int PICTURE_ASPECT_W = 4, PICTURE_ASPECT_H = 3;
// The window opens at most this share of the desktop's work area.
constexpr int FIT_PERCENT = 90;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The size the window opens at: 640x480 times requested when it is 1 or more; else the largest
// whole multiple of 320x240 (half the picture, so 960x720 on a desktop that holds it but not
// 1280x960) that fits FIT_PERCENT of the work area, at least 640x480.
struct Size {
    int w = 0, h = 0;
};
Size opening_size(int requested, int work_width, int work_height);

// The largest 4:3 rectangle inside an area of width x height, centred (the rest is black).
Rect picture_rect(int width, int height);

// The whole-number factor the image (image_size pixels along one axis) is enlarged by before
// the smooth scaling to target pixels: the smallest that reaches the target, at most max.
int enlargement(int image_size, int target, int max);

// The pixel of an image_w x image_h screen shown in picture under point (x, y) of the same
// coordinates; empty outside the picture.
struct Point {
    int x = 0, y = 0;
};
std::optional<Point> screen_point(int x, int y, const Rect& picture, int image_w, int image_h);

}  // namespace platform
