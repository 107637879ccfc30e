// The window's arithmetic: the opening scale for a work area, the 4:3 picture in any window,
// the whole-number enlargement and the way back from a window point to a screen pixel.
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

TEST(WindowGeometry, TheWindowOpensAtTheLargestHalfPictureStepThatFitsNinetyPercent) {
    struct Case {
        int requested, work_w, work_h, w, h;
    };
    const Case cases[] = {
        {0, 1920, 1080, 1280, 960},
        {0, 1920, 1040, 960, 720},   // a desktop with a panel: 960 rows would take more than 90 %
        {0, 1366, 738, 640, 480},    // a laptop's work area
        {0, 2560, 1400, 1600, 1200},
        {0, 800, 400, 640, 480},     // smaller than the picture: still 640x480
        {3, 1366, 738, 1920, 1440},  // --scale forces its value
    };
    for (const Case& c : cases) {
        const platform::Size s = platform::opening_size(c.requested, c.work_w, c.work_h);
        EXPECT_EQ(s.w, c.w) << c.work_w << "x" << c.work_h;
        EXPECT_EQ(s.h, c.h) << c.work_w << "x" << c.work_h;
    }
}

TEST(WindowGeometry, ThePictureIsTheLargestCentredFourByThree) {
    struct Case {
        int w, h;
        Rect r;
    };
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {1000, 500, {167, 0, 666, 500}},    // wide: black left and right
        {1920, 1080, {240, 0, 1440, 1080}}, // full screen on a 16:9 desktop
        {640, 1000, {0, 260, 640, 480}},    // tall: black above and below
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect r = platform::picture_rect(c.w, c.h);
        EXPECT_EQ(r.x, c.r.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.r.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.r.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.r.h) << c.w << "x" << c.h;
    }
}

TEST(WindowGeometry, EnlargementReachesThePictureInWholePixels) {
    EXPECT_EQ(platform::enlargement(640, 640, 8), 1);
    EXPECT_EQ(platform::enlargement(640, 500, 8), 1);
    EXPECT_EQ(platform::enlargement(640, 1440, 8), 3);
    EXPECT_EQ(platform::enlargement(400, 1080, 8), 3);  // Hercules' rows, stretched to 4:3
    EXPECT_EQ(platform::enlargement(640, 100000, 8), 8);
    EXPECT_EQ(platform::enlargement(0, 100, 8), 1);
}

TEST(WindowGeometry, WindowPointsMapToScreenPixelsInsideThePictureOnly) {
    const Rect full{240, 0, 1440, 1080};
    const auto corner = platform::screen_point(240, 0, full, 640, 480);
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(corner->x, 0);
    EXPECT_EQ(corner->y, 0);
    const auto last = platform::screen_point(1679, 1079, full, 640, 480);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->x, 639);
    EXPECT_EQ(last->y, 479);
    // Hercules' 400 rows fill the same 4:3 picture.
    const auto middle = platform::screen_point(960, 540, full, 640, 400);
    ASSERT_TRUE(middle.has_value());
    EXPECT_EQ(middle->x, 320);
    EXPECT_EQ(middle->y, 200);
    EXPECT_FALSE(platform::screen_point(239, 500, full, 640, 480).has_value());
    EXPECT_FALSE(platform::screen_point(1680, 500, full, 640, 480).has_value());
}

}  // namespace
