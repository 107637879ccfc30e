// The main screen's parts in process: the screen layout on both adapters, and the window helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/main_screen.h"
#include "core/menus.h"
#include "core/startup.h"
#include "platform/keycodes.h"
#include "johab/johab_unicode.h"
#include "tests/e2e/e2e_support.h"
#include "tests/core/core_fixture.h"
#include "textui/input_state.h"

namespace {

using namespace core;
using platform::Adapter;
using screen_test::pixel;

// Each test runs once per adapter, on a core screen started before it and stopped after it. Drawn
// text is checked through the trace file, which holds position and text; frames and fills are
// checked through pixels.
class MainScreen : public ::testing::TestWithParam<Adapter> {
protected:
    void SetUp() override { screen_test::start_core_screen(GetParam(), trace_file_); }
    void TearDown() override {
        // The screen stops first, so that the trace file is no longer in use when it is removed.
        screen_test::stop_core_screen();
        std::remove(trace_file_.c_str());
    }
    std::vector<e2e::TraceLine> trace() {
        // Without the flush, lines still buffered would be absent from the file read next.
        platform::trace_flush();
        return e2e::read_trace(trace_file_);
    }
    const std::string trace_file_ = screen_test::tmp_path("main_screen_trace.txt");
    // Position and text must match exactly, but any line since the screen started counts, so a
    // repeated text proves nothing about the latest drawing.
    bool traced(int x, int y, const std::string& text) {
        for (const e2e::TraceLine& l : trace())
            if (l.x == x && l.y == y && l.text == text) return true;
        return false;
    }
};

TEST_P(MainScreen, LayoutFollowsTheScreenHeight) {
    const int h = screen::screen_info().screen_height;
    // The attribute keeps the background in the high byte and the foreground in the low one: 14 on
    // 1 reads back as 0x010E.
    screen::set_colors(14, 1);
    draw_main_screen();
    // The colours the caller had come back.
    EXPECT_EQ(screen::color_attr(), 0x010E);
    EXPECT_TRUE(traced(320, h - 24, "F1:도움말  F10:메뉴  ALT-3:3벌식"));
    EXPECT_TRUE(traced(8, h - 24, "입력상태: 한 글2 "));
    if (screen::is_vga()) {
        // The raised frame of the bottom band starts at h - 30; the desktop is blue.
        EXPECT_EQ(pixel(300, h - 30), 15);
        EXPECT_EQ(pixel(300, h - 1), 0);
        EXPECT_EQ(pixel(300, h - 27), 0);  // the sunken frame inside it
        EXPECT_EQ(pixel(300, 200), 1);
        EXPECT_EQ(pixel(2, 15), 7);
    } else {
        EXPECT_EQ(screen_test::ink_count(100, 100, 500, 300), 0);
    }
    // The enlarged title lies in the top band from x = 216.
    EXPECT_GT(screen_test::ink_count(216, 8, 423, 23), 100);
}

TEST_P(MainScreen, StatusLineShowsEachModeInPlace) {
    const int h = screen::screen_info().screen_height;
    screen::set_colors(0, 7);
    // Each name fills 8 columns, so a new mode covers the old one whole. The names differ, so a
    // line from an earlier turn cannot satisfy a later check.
    for (auto [mode, name] : std::vector<std::pair<textui::InputMode, const char*>>{
             {textui::INPUT_ENGLISH, " 영  문 "}, {textui::INPUT_HANGUL3, " 한 글3 "}, {textui::INPUT_HANGUL2, " 한 글2 "}}) {
        textui::switch_input_mode(mode);
        draw_status_line();
        EXPECT_TRUE(traced(8, h - 24, std::string("입력상태:") + name)) << name;
    }
}

TEST_P(MainScreen, TitledWindowOpensAndGivesTheScreenBack) {
    screen::set_window_style(1);
    screen::set_colors(14, 1);
    // Slanted lines in changing colours make a restore that misses or shifts part of the screen
    // show up in the comparison.
    for (int y = 0; y < 400; y += 3) screen::draw_line(0, y, 639, (y * 5) % 400, 1 + y % 15);
    // A copy is needed because video_memory() refers to the live screen, which the window is about
    // to change.
    const auto before = std::make_unique<platform::VideoMemory>(platform::video_memory());
    const std::string title = johab::from_utf8("제목");
    open_titled_window(10, 100, 20, 60, title.c_str());
    EXPECT_EQ(screen::color_attr(), 0x0700);
    // The title takes 4 of the window's 20 columns: 10 + (20 - 4) / 2 = 18.
    EXPECT_TRUE(traced(8 * 18, 100, "제목"));
    if (screen::is_vga()) {
        EXPECT_EQ(pixel(82, 110), 3);    // cyan title bar
        EXPECT_EQ(pixel(120, 99), 15);   // raised frame around it
        EXPECT_EQ(pixel(120, 116), 0);
        EXPECT_EQ(pixel(120, 140), 7);   // the window body
    }
    close_titled_window(10, 100);
    EXPECT_EQ(screen::color_attr(), 0x010E);
    const auto& now = platform::video_memory();
    // 38400 bytes are 480 rows of 80 bytes, the visible part of a plane.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(std::memcmp(before->vga_planes[p].data(), now.vga_planes[p].data(), 38400), 0);
    EXPECT_EQ(std::memcmp(before->hercules.data(), now.hercules.data(), 32768), 0);
}

TEST_P(MainScreen, PanelAndDoubleBevel) {
    screen::set_colors(0, 7);
    const std::string title = johab::from_utf8("판");
    // The panel takes a position and a size, so its right edge is 40 + 320 - 1 = 359.
    draw_panel(40, 60, 320, 200, title.c_str());
    // Title centred in the panel's columns: (40 - 2) / 2 + 5.
    EXPECT_TRUE(traced(8 * 24, 65, "판"));
    // The bevel takes two corners instead, both inclusive: its right edge is 500 and its inner
    // frame lies 3 pixels in, at 403 and 497.
    draw_double_bevel(400, 300, 500, 350);
    if (screen::is_vga()) {
        EXPECT_EQ(pixel(40, 100), 15);   // outer frame raised
        EXPECT_EQ(pixel(359, 100), 0);
        EXPECT_EQ(pixel(43, 100), 0);    // inner frame sunken
        EXPECT_EQ(pixel(356, 100), 15);
        EXPECT_EQ(pixel(50, 70), 3);     // title bar
        EXPECT_EQ(pixel(44, 70), 15);
        EXPECT_EQ(pixel(200, 150), 7);   // body
        EXPECT_EQ(pixel(400, 320), 15);
        EXPECT_EQ(pixel(500, 320), 0);
        EXPECT_EQ(pixel(403, 320), 0);
        EXPECT_EQ(pixel(497, 320), 15);
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, MainScreen, ::testing::Values(Adapter::vga, Adapter::hercules),
                         screen_test::adapter_param_name);

}  // namespace
