// Video memory: pixel addressing of the VGA planes and the interleaved Hercules banks, and
// what a mode switch clears.
#include "platform/video_memory.h"

#include <gtest/gtest.h>

#include "platform/reset.h"

namespace platform {
namespace {

TEST(VideoMemory, HerculesRowsInterleaveThroughFourBanks) {
    struct Case {
        int x, y, offset;
    };
    constexpr Case cases[] = {
        {0, 0, 0},        {0, 1, 8192},        {0, 2, 16384}, {0, 3, 24576},
        {0, 4, 80},       {8, 5, 8192 + 81},   {7, 0, 0},     {639, 399, 24576 + 99 * 80 + 79},
    };
    for (const Case& c : cases) EXPECT_EQ(hercules_byte_offset(c.x, c.y), c.offset) << c.x << "," << c.y;
}

TEST(VideoMemory, HerculesRowSteppingWrapsFromTheLastBankToTheNextLine) {
    // The row after y = 3 (bank 3, line 0) is y = 4 at offset 80 of bank 0, and back.
    EXPECT_EQ(hercules_row_down(hercules_byte_offset(0, 3)), 80);
    EXPECT_EQ(hercules_row_up(80), hercules_byte_offset(0, 3));
    // Stepping down through every row of page 0 and back up visits exactly the rows' offsets.
    for (int x : {0, 333, 639}) {
        int offset = hercules_byte_offset(x, 0);
        for (int y = 1; y < HERCULES_HEIGHT; ++y) {
            offset = hercules_row_down(offset);
            ASSERT_EQ(offset, hercules_byte_offset(x, y)) << x << "," << y;
        }
        for (int y = HERCULES_HEIGHT - 2; y >= 0; --y) {
            offset = hercules_row_up(offset);
            ASSERT_EQ(offset, hercules_byte_offset(x, y)) << x << "," << y;
        }
    }
}

TEST(VideoMemory, PixelsReadBackFromPlanesAndBanks) {
    reset_platform();
    VideoMemory& m = video_memory();
    // Colour 10 (planes 1 and 3) at (3, 1): byte 80, bit 7 - 3.
    m.vga_planes[1][80] = 0x10;
    m.vga_planes[3][80] = 0x10;
    m.vga_planes[0][80] = 0x08;  // the neighbour at x = 4 is colour 1
    EXPECT_EQ(vga_pixel(m, 3, 1), 10);
    EXPECT_EQ(vga_pixel(m, 4, 1), 1);
    EXPECT_EQ(vga_pixel(m, 2, 1), 0);
    EXPECT_EQ(vga_pixel(m, 639, 479), 0);

    m.hercules[8192 * 2 + 80 + 1] = 0x01;  // (15, 6)
    EXPECT_TRUE(hercules_pixel(m, 15, 6));
    EXPECT_FALSE(hercules_pixel(m, 14, 6));
    EXPECT_FALSE(hercules_pixel(m, 15, 2));
}

TEST(VideoMemory, ModeSwitchesClearOnlyWhatTheCardClears) {
    reset_platform();
    VideoMemory& m = video_memory();
    auto fill_all = [&m] {
        for (auto& plane : m.vga_planes) plane.fill(0xAA);
        m.hercules.fill(0x55);
    };
    fill_all();
    set_video_mode(VideoMode::hercules_graphics);
    EXPECT_EQ(video_mode(), VideoMode::hercules_graphics);
    EXPECT_EQ(m.hercules[0], 0);
    EXPECT_EQ(m.hercules[HERCULES_PAGE_SIZE - 1], 0);
    EXPECT_EQ(m.hercules[HERCULES_PAGE_SIZE], 0x55) << "the off-screen page survives";
    EXPECT_EQ(m.vga_planes[2][100], 0xAA);

    fill_all();
    set_video_mode(VideoMode::vga_graphics);
    for (const auto& plane : m.vga_planes) {
        EXPECT_EQ(plane[0], 0);
        EXPECT_EQ(plane[VIDEO_PLANE_SIZE - 1], 0);
    }

    fill_all();
    set_video_mode(VideoMode::text);
    EXPECT_EQ(m.vga_planes[0][0], 0xAA) << "text mode keeps the graphics memory";
    EXPECT_EQ(m.hercules[0], 0x55);

    // The video memory's own reset, as at power-on: text mode and every byte cleared.
    video_reset();
    EXPECT_EQ(video_mode(), VideoMode::text);
    EXPECT_EQ(m.hercules[HERCULES_PAGE_SIZE], 0);
}

TEST(VideoMemory, InstalledAdapterFollowsTheVideoOption) {
    const Options saved = options();
    for (Adapter a : {Adapter::vga, Adapter::hercules, Adapter::none}) {
        Options o;
        o.video = a;
        set_options(o);
        EXPECT_EQ(installed_adapter(), a);
    }
    set_options(saved);
}

}  // namespace
}  // namespace platform
