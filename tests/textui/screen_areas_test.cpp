// The screen-area stack: off-screen and main-memory levels, bands, limits and pairing.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/textui/textui_fixture.h"
#include "textui/screen_areas.h"

namespace {

using namespace screen;
using namespace textui;
using screen_test::start_text_screen;

// Paints a recognisable picture, saves rectangles of it on the area stack, overwrites the screen
// and compares raw video memory with an earlier copy after the restores. Restores run in the
// reverse order of the saves, because each one takes the newest entry. The numbers returned by the
// saves and the counters from area_stack_info show where a level went and whether it was refused.
// A refused save still needs its own restore.
void paint_background() {
    for (int y = 0; y < 400; y += 2) draw_line(0, y, 639, (y * 7) % 400, 1 + y % 15);
}

// Compares the buffers of both adapters, whichever is active. 38400 is 80 bytes times 480 rows for
// one VGA plane, and 32768 is four Hercules banks of 8192.
bool same_screen(const platform::VideoMemory& a) {
    const auto& b = platform::video_memory();
    for (int p = 0; p < 4; ++p)
        if (std::memcmp(a.vga_planes[p].data(), b.vga_planes[p].data(), 38400) != 0) return false;
    return std::memcmp(a.hercules.data(), b.hercules.data(), 32768) == 0;
}

// The bytes of the rectangle (columns, pixel rows) are those of the snapshot.
bool same_rect(const platform::VideoMemory& a, int column, int y, int w, int h) {
    const auto& b = platform::video_memory();
    for (int r = y; r < y + h; ++r)
        for (int c = column; c < column + w; ++c) {
            // Columns are bytes of eight pixels. Hercules rows are spread over four banks: row 50,
            // column 10 is 8192 * 2 + 80 * 12 + 10 = 17354, while VGA has it at 50 * 80 + 10 =
            // 4010.
            const auto off = static_cast<size_t>(is_vga() ? r * 80 + c : 8192 * (r % 4) + 80 * (r / 4) + c);
            if (is_vga()) {
                for (int p = 0; p < 4; ++p)
                    if (a.vga_planes[p][off] != b.vga_planes[p][off]) return false;
            } else if (a.hercules[off] != b.hercules[off]) {
                return false;
            }
        }
    return true;
}

// Each call overwrites the same static copy, so an earlier reference changes with it. A test that
// needs two pictures at once keeps its own statics.
platform::VideoMemory& snapshot() {
    static platform::VideoMemory copy;
    copy = platform::video_memory();
    return copy;
}

void scribble(int seed) { fill_box(0, 0, 639, 399, static_cast<uint16_t>(is_vga() ? seed % 16 : 0x5A00 + seed)); }

class ScreenAreas : public screen_test::TextBothAdapters {};

TEST_P(ScreenAreas, NestedSavesComeBackInReverseOrder) {
    paint_background();
    static platform::VideoMemory first;
    first = platform::video_memory();
    EXPECT_EQ(save_screen_area(2, 10, 20, 100), 0);
    // A new picture between the saves makes the inner image differ from the outer one, so a
    // restore that took the wrong level would show.
    scribble(3);
    static platform::VideoMemory second;
    second = platform::video_memory();
    // The first level takes 20 * 100 bytes plus 4, so the second starts at 2004.
    EXPECT_EQ(save_screen_area(10, 50, 30, 60), 4 + 20 * 100);
    EXPECT_EQ(area_stack_info().depth, 2);
    scribble(5);
    EXPECT_EQ(restore_screen_area(10, 50), 4 + 20 * 100);
    EXPECT_TRUE(same_rect(second, 10, 50, 30, 60));
    // Columns 2 to 9 and rows 10 to 49 lie outside the inner area, so they must still show
    // scribble(5).
    EXPECT_FALSE(same_rect(second, 2, 10, 8, 40));
    EXPECT_EQ(restore_screen_area(2, 10), 0);
    EXPECT_TRUE(same_rect(first, 2, 10, 20, 100));
    EXPECT_EQ(area_stack_info().depth, 0);
    EXPECT_EQ(restore_screen_area(0, 0), 0);  // empty: nothing happens
    EXPECT_EQ(area_stack_info().depth, 0);
}

TEST_P(ScreenAreas, ARestoreAtAnotherPlaceMovesTheImage) {
    paint_background();
    const platform::VideoMemory& before = snapshot();
    // The outer level covers the full height of either adapter, which is what lets the last check
    // compare the whole screen.
    save_screen_area(0, 0, 80, screen_info().screen_height);
    save_screen_area(3, 7, 5, 20);
    scribble(11);
    restore_screen_area(3, 7);
    EXPECT_TRUE(same_rect(before, 3, 7, 5, 20));
    restore_screen_area(0, 0);
    EXPECT_TRUE(same_screen(before));
}

TEST(ScreenAreasVga, AFullScreenGoesToMainMemoryInThreeBands) {
    start_text_screen(platform::Adapter::vga);
    paint_background();
    const platform::VideoMemory& before = snapshot();
    EXPECT_EQ(save_screen_area(0, 0, 80, 480), 0);
    const AreaStackInfo info = area_stack_info();
    EXPECT_EQ(info.depth, 1);
    EXPECT_EQ(info.memory_levels, 1);
    // The 480 rows are split into three bands of 160.
    EXPECT_EQ(info.top_band_count, 3);
    EXPECT_EQ(info.top_band_rows, 160);
    fill_box(0, 0, 639, 479, 9);
    EXPECT_EQ(restore_screen_area(0, 0), 0);
    EXPECT_TRUE(same_screen(before));
    EXPECT_EQ(area_stack_info().memory_levels, 0);
}

TEST(ScreenAreasHercules, AFullScreenFitsThePageBehind) {
    start_text_screen(platform::Adapter::hercules);
    EXPECT_EQ(save_screen_area(0, 0, 80, 400), 0);
    // 80 * 400 is 32000 bytes, which fits the 32768 of one page. Both saves return 0, so only
    // memory_levels tells the two places apart.
    EXPECT_EQ(area_stack_info().memory_levels, 0);
    EXPECT_EQ(save_screen_area(0, 0, 80, 400), 0);  // page 1 is full: main memory
    EXPECT_EQ(area_stack_info().memory_levels, 1);
}

TEST(ScreenAreasVga, AFifthMainMemoryLevelIsRefusedAndItsRestorePopsNothing) {
    start_text_screen(platform::Adapter::vga);
    paint_background();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(save_screen_area(0, 0, 80, 480), 0) << i;
    EXPECT_EQ(save_screen_area(0, 0, 80, 480), AREA_NOT_SAVED);
    AreaStackInfo info = area_stack_info();
    EXPECT_EQ(info.depth, 4);
    EXPECT_EQ(info.memory_levels, 4);
    // Off-screen levels still fit above them.
    EXPECT_EQ(save_screen_area(0, 0, 2, 2), 0);
    EXPECT_EQ(area_stack_info().depth, 5);
    // Restores pair in reverse: the small area saved last comes back first, and only the next
    // restore meets the refused save.
    EXPECT_EQ(restore_screen_area(0, 0), 0);
    EXPECT_EQ(restore_screen_area(0, 0), AREA_NOT_SAVED);  // the refused one
    info = area_stack_info();
    EXPECT_EQ(info.depth, 4);
    EXPECT_EQ(info.memory_levels, 4);
    EXPECT_EQ(info.refused_pending, 0);
}

TEST_P(ScreenAreas, NineLevelsAtMostAndTheTenthPairsWithItsRestore) {
    paint_background();
    const platform::VideoMemory& before = snapshot();
    // Each area takes 10 * 10 + 4 = 104 bytes. Neighbours overlap, but nothing is drawn between
    // the saves, so every level holds the original picture.
    for (int i = 0; i < AREA_STACK_LEVELS; ++i) EXPECT_EQ(save_screen_area(i, 8 * i, 10, 10), i * 104) << i;
    // A save at nine levels stores nothing and answers with the start of the ninth level.
    EXPECT_EQ(save_screen_area(0, 0, 80, 100), 8 * 104);
    EXPECT_EQ(save_screen_area(0, 0, 1, 1), 8 * 104);
    EXPECT_EQ(area_stack_info().depth, 9);
    scribble(2);
    EXPECT_EQ(restore_screen_area(0, 0), AREA_NOT_SAVED);
    EXPECT_EQ(restore_screen_area(0, 0), AREA_NOT_SAVED);
    EXPECT_EQ(area_stack_info().depth, 9);  // the refused saves popped no real level
    for (int i = AREA_STACK_LEVELS - 1; i >= 0; --i) {
        restore_screen_area(i, 8 * i);
        EXPECT_TRUE(same_rect(before, i, 8 * i, 10, 10)) << i;
    }
    EXPECT_EQ(area_stack_info().depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, ScreenAreas, ::testing::Values(platform::Adapter::vga, platform::Adapter::hercules),
                         screen_test::adapter_param_name);

}  // namespace
