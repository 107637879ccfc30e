// Framed windows with their colour stack, saving the screen under them into the screen-area
// stack of the text layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "screen/colors.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "tests/textui/textui_fixture.h"
#include "textui/text_output.h"
#include "textui/screen_areas.h"

namespace {

using namespace screen;
using screen_test::pixel;
using screen_test::start_text_screen;

bool same_screen(const platform::VideoMemory& a) {
    const auto& b = platform::video_memory();
    for (int p = 0; p < 4; ++p)
        if (std::memcmp(a.vga_planes[p].data(), b.vga_planes[p].data(), 38400) != 0) return false;
    return std::memcmp(a.hercules.data(), b.hercules.data(), 32768) == 0;
}

void paint_background() {
    for (int y = 0; y < 400; y += 3) draw_line(0, y, 639, y / 2, 1 + y % 15);
}

TEST(Windows, StyleOneDrawsARaisedFrameAroundASunkenOne) {
    start_text_screen(platform::Adapter::vga);
    paint_background();
    static platform::VideoMemory before;
    before = platform::video_memory();
    set_window_style(1);
    set_window_colors(make_window_colors(0x0700, 0x0F00));
    const ColorAttr outside = color_attr();
    open_default_window(100, 100, 200, 50);
    EXPECT_EQ(pixel(150, 120), 7);
    EXPECT_EQ(pixel(98, 125), 7);   // the 4-pixel border
    EXPECT_EQ(pixel(96, 96), 15);   // outer: white top and left
    EXPECT_EQ(pixel(96, 153), 15);
    EXPECT_EQ(pixel(303, 96), 15);  // the top edge is drawn last
    EXPECT_EQ(pixel(303, 153), 0);  // black bottom and right
    EXPECT_EQ(pixel(200, 153), 0);
    EXPECT_EQ(pixel(100, 100), 0);  // inner: black top and left
    EXPECT_EQ(pixel(299, 100), 0);
    EXPECT_EQ(pixel(299, 149), 15);  // white bottom and right
    EXPECT_EQ(pixel(200, 149), 15);
    EXPECT_EQ(color_attr(), 0x0700);
    EXPECT_EQ(window_depth(), 1);
    close_window(100, 100);
    EXPECT_TRUE(same_screen(before));
    EXPECT_EQ(color_attr(), outside);
    EXPECT_EQ(window_depth(), 0);
}

TEST(Windows, NestedWindowsGiveBackColoursAndScreenInReverseOrder) {
    for (auto adapter : {platform::Adapter::vga, platform::Adapter::hercules}) {
        start_text_screen(adapter);
        paint_background();
        static platform::VideoMemory before;
        before = platform::video_memory();
        set_color_attr(0x0304);
        const ColorAttr previous = previous_color_attr();
        open_window(10, 10, 300, 200, make_window_colors(0x0102, 0x0F08));
        open_window(50, 50, 100, 100, make_window_colors(0x0506, 0x0F08));
        EXPECT_EQ(color_attr(), 0x0506);
        close_window(50, 50);
        EXPECT_EQ(color_attr(), 0x0102);
        close_window(10, 10);
        EXPECT_EQ(color_attr(), 0x0304);
        EXPECT_EQ(previous_color_attr(), previous);
        EXPECT_TRUE(same_screen(before)) << screen_test::adapter_name(adapter);
    }
}

TEST(Windows, NestingDeeperThanTheStacksStaysPaired) {
    start_text_screen(platform::Adapter::vga);
    paint_background();
    static platform::VideoMemory before;
    before = platform::video_memory();
    set_color_attr(0x0304);
    constexpr int depth = COLOR_STACK_SIZE + 6;  // past the colour stack and the nine area levels
    for (int i = 0; i < depth; ++i) open_window(8, 4, 200, 100, make_window_colors(static_cast<ColorAttr>(0x0100 + i), 0x0F08));
    EXPECT_EQ(window_depth(), depth);
    EXPECT_EQ(textui::area_stack_info().depth, textui::AREA_STACK_LEVELS);
    for (int i = depth - 1; i >= 0; --i) {
        close_window(8, 4);
        // A window whose save was refused pops nothing of the windows below it.
        EXPECT_EQ(textui::area_stack_info().depth, std::min(i, textui::AREA_STACK_LEVELS)) << i;
        // Windows within the colour stack give back the attribute of the one below.
        if (i >= 1 && i < COLOR_STACK_SIZE) {
            EXPECT_EQ(color_attr(), 0x0100 + i - 1) << i;
        }
    }
    EXPECT_EQ(color_attr(), 0x0304);
    EXPECT_EQ(textui::area_stack_info().depth, 0);
    EXPECT_EQ(textui::area_stack_info().refused_pending, 0);
    // The outermost window's save covers every refused one drawn inside it.
    EXPECT_TRUE(same_screen(before));
}

TEST(Windows, ACloseWithoutAnOpenLeavesOtherSavesAlone) {
    start_text_screen(platform::Adapter::vga);
    textui::save_screen_area(0, 0, 10, 10);  // a menu's save
    const ColorAttr attr = color_attr();
    close_window(0, 0);
    EXPECT_EQ(textui::area_stack_info().depth, 1);
    EXPECT_EQ(color_attr(), attr);
    EXPECT_EQ(window_depth(), 0);
}

}  // namespace
