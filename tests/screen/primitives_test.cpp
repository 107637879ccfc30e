// Video modes, geometry and the drawing primitives on both adapters, checked pixel by pixel
// in the emulated video memory.
#include <gtest/gtest.h>

#include <vector>

#include "private/framebuffer.h"
#include "tests/screen/screen_fixture.h"

namespace {

// Each TEST_P below runs once for VGA and once for Hercules. A body that needs a clean screen
// part-way calls start_screen(GetParam()) again.
class Primitives : public screen_test::BothAdapters {};

using namespace screen;
using screen_test::byte_of;
using screen_test::ink_count;
using screen_test::pixel;
using screen_test::start_screen;

TEST(VideoDriver, GeometryFollowsTheAdapter) {
    start_screen(platform::Adapter::vga);
    const ScreenInfo vga = screen_info();
    EXPECT_EQ(vga.display_kind, VIDEO_VGA);
    EXPECT_EQ(vga.screen_height, 480);
    EXPECT_EQ(vga.text_rows, 30);
    EXPECT_EQ(vga.offscreen_offset, 38400);
    EXPECT_EQ(platform::video_mode(), platform::VideoMode::vga_graphics);
    // Centring halves what is left over: (80 - 26) / 2 = 27 columns and (480 - 116) / 2 = 182
    // rows; on Hercules (400 - 116) / 2 = 142.
    EXPECT_EQ(center_column(26), 27);
    EXPECT_EQ(center_row(116), 182);

    start_screen(platform::Adapter::hercules);
    const ScreenInfo herc = screen_info();
    EXPECT_EQ(herc.display_kind, VIDEO_HERCULES);
    EXPECT_EQ(herc.screen_height, 400);
    EXPECT_EQ(herc.text_rows, 25);
    EXPECT_EQ(herc.offscreen_offset, 32000);
    // A step down adds 8192 for the next bank; past bank 3 this value is taken off again: 24576 +
    // 8192 - 32688 = 80, the second line of bank 0.
    EXPECT_EQ(herc.bank_wrap, 32688);
    EXPECT_EQ(platform::video_mode(), platform::VideoMode::hercules_graphics);
    EXPECT_EQ(center_row(116), 142);

    restore_text_mode();
    EXPECT_EQ(platform::video_mode(), platform::VideoMode::text);
}

TEST(VideoDriver, NoAdapterFailsAndInsistingOnTheOtherAdapterFails) {
    start_screen(platform::Adapter::none);
    EXPECT_EQ(screen_info().display_kind, VIDEO_NONE);
    EXPECT_EQ(init_screen(select_video_driver, nullptr, nullptr), 0);
    start_screen(platform::Adapter::vga);
    EXPECT_EQ(set_graphics_mode(VIDEO_HERCULES), 0);
    EXPECT_EQ(set_graphics_mode(VIDEO_VGA), VIDEO_VGA);
}

TEST(HerculesMemory, RowsStepThroughTheFourBanks) {
    start_screen(platform::Adapter::hercules);
    // The row after y = 3 (bank 3, line 0) is y = 4 at offset 80 of bank 0.
    EXPECT_EQ(fb::row_offset(3), 3 * 8192);
    EXPECT_EQ(fb::hercules_row_below(fb::row_offset(3)), 80);
    EXPECT_EQ(fb::hercules_row_above(80), 3 * 8192);
    // Stops at 398, since row 399 is the last and has no row below it.
    for (int y = 0; y < 399; ++y) ASSERT_EQ(fb::hercules_row_below(fb::row_offset(y)), fb::row_offset(y + 1)) << y;
    put_pixel(9, 5, 1);
    EXPECT_EQ(platform::video_memory().hercules[8192 + 80 + 1], 0x40);
}

TEST_P(Primitives, LinesIncludeBothEndsInEitherDirection) {
    const int ink = is_vga() ? 12 : 1;
    draw_line(10, 10, 10, 10, 12);
    EXPECT_EQ(ink_count(0, 0, 639, 30), 1);
    EXPECT_EQ(pixel(10, 10), ink);

    start_screen(GetParam());
    draw_line(20, 5, 10, 5, 12);
    EXPECT_EQ(ink_count(0, 0, 639, 30), 11);
    EXPECT_EQ(ink_count(10, 5, 20, 5), 11);
    EXPECT_EQ(current_point().x, 10);  // the second end point as passed

    start_screen(GetParam());
    draw_line(3, 7, 5, 7, 12);
    EXPECT_EQ(byte_of(0, 7, 12), 0x1C);

    start_screen(GetParam());
    draw_line(0, 0, 9, 3, 12);  // shallow: one pixel per x
    // A line has as many dots as its longer side: x 0 to 9 gives 10 here, and y 10 to 20 gives 11
    // for the steep one.
    EXPECT_EQ(ink_count(0, 0, 639, 30), 10);
    EXPECT_EQ(pixel(0, 0), ink);
    EXPECT_EQ(pixel(9, 3), ink);
    draw_line(50, 20, 47, 10, 12);  // steep, drawn upwards after reordering
    EXPECT_EQ(ink_count(40, 10, 60, 20), 11);
    EXPECT_EQ(pixel(47, 10), ink);
    EXPECT_EQ(pixel(50, 20), ink);

    move_to(100, 100);
    line_rel(5, 0, 12);
    EXPECT_EQ(current_point().x, 105);
    line_to(105, 110, 12);
    // The first line has 6 dots. The second has 11 but shares the corner at (105, 100), so it adds
    // 10.
    EXPECT_EQ(ink_count(100, 100, 105, 110), 6 + 10);
}

TEST(Frames, CornersTakeTheColourOfTheEdgeDrawnLast) {
    start_screen(platform::Adapter::vga);
    // The corners are passed in reverse. The high byte, 15, colours the top and left edges and the
    // low byte, 8, the bottom and right ones. Dots (9, 0) and (0, 9) show that top is drawn after
    // right and left after bottom, an order to keep if the edges are rearranged.
    draw_frame(9, 9, 0, 0, 0x0F08);
    EXPECT_EQ(pixel(0, 0), 15);
    EXPECT_EQ(pixel(5, 0), 15);
    EXPECT_EQ(pixel(0, 5), 15);
    EXPECT_EQ(pixel(0, 9), 15);
    EXPECT_EQ(pixel(9, 0), 15);
    EXPECT_EQ(pixel(9, 9), 8);
    EXPECT_EQ(pixel(5, 9), 8);
    EXPECT_EQ(pixel(9, 5), 8);
    EXPECT_EQ(pixel(5, 5), 0);
    EXPECT_EQ(current_point().x, 9);
    EXPECT_EQ(current_point().y, 0);

    start_screen(platform::Adapter::hercules);
    draw_frame(0, 0, 9, 9, 0x0000);  // Hercules lights every frame pixel, whatever the colours
    // Four sides of 10 dots share four corners: 40 - 4 = 36.
    EXPECT_EQ(ink_count(0, 0, 9, 9), 36);
}

TEST_P(Primitives, FillBoxWithOneRowFillsExactlyThatRow) {
    fill_box(5, 20, 30, 20, is_vga() ? 4 : 0xFFFF);
    EXPECT_EQ(ink_count(0, 0, 639, 40), 26);
    EXPECT_EQ(ink_count(5, 20, 30, 20), 26);
}

TEST(Fills, VgaFillsTakeTheColourWithCornersInAnyOrder) {
    start_screen(platform::Adapter::vga);
    // VGA puts the corners in order first: x 3 to 20 and y 10 to 12, 18 * 3 dots. On Hercules such
    // a call draws nothing.
    fill_box(20, 12, 3, 10, 0x0109);  // only the low four bits are a colour
    EXPECT_EQ(pixel(3, 10), 9);
    EXPECT_EQ(pixel(20, 12), 9);
    EXPECT_EQ(pixel(2, 10), 0);
    EXPECT_EQ(pixel(21, 12), 0);
    EXPECT_EQ(ink_count(0, 0, 639, 30), 18 * 3);
    // Column and width are in bytes, y and height in rows: columns 2 to 4 are x 16 to 39, and 24 *
    // 2 = 48 dots.
    fill_byte_box(2, 100, 3, 2, 14);
    EXPECT_EQ(ink_count(0, 99, 639, 102), 48);
    EXPECT_EQ(pixel(16, 100), 14);
    EXPECT_EQ(pixel(39, 101), 14);
}

TEST(Fills, HerculesFillWordsBecomePatterns) {
    start_screen(platform::Adapter::hercules);
    // The low byte of the word is the pattern of row 0 and the high byte that of row 1, repeating
    // every two rows.
    fill_byte_box(0, 0, 4, 4, 0x33CC);  // high byte neither 0 nor 1: the word itself
    EXPECT_EQ(byte_of(0, 0), 0xCC);
    EXPECT_EQ(byte_of(0, 1), 0x33);
    EXPECT_EQ(byte_of(3, 2), 0xCC);
    fill_box(0, 0, 31, 3, 0x000F);  // a plain colour darkens
    EXPECT_EQ(ink_count(0, 0, 31, 3), 0);

    // A high byte of 1 selects a pattern by the low byte instead.
    fill_byte_box(0, 10, 2, 4, 0x0107);  // checkerboard, 0x55 on the first row
    EXPECT_EQ(byte_of(0, 10), 0x55);
    EXPECT_EQ(byte_of(1, 11), 0xAA);
    EXPECT_EQ(byte_of(0, 12), 0x55);

    // Inside a row only the pixels x1..x2 take the pattern.
    fill_byte_box(0, 20, 2, 2, 0x02FF);
    // White goes down first, so the pattern drawn next has to darken dots as well as light them.
    fill_box(3, 20, 12, 21, 0x010E);  // entry 14: white
    fill_box(3, 20, 12, 21, 0x0102);  // entry 2: 0x22 / 0x88
    // Dots 0 to 2 keep 0xE0 of the old 0xFF and dots 3 to 7 take 0x22 & 0x1F = 0x02, giving 0xE2.
    // In the next byte dots 8 to 12 take 0x22 & 0xF8 = 0x20 and the last three keep 0x07, giving
    // 0x27.
    EXPECT_EQ(byte_of(0, 20), 0xE2);
    EXPECT_EQ(byte_of(1, 20), 0x27);
    EXPECT_EQ(byte_of(0, 21), 0x08);  // 0x02 outside (second row of 0x02FF), 0x88 inside
    fill_box(12, 30, 3, 31, 0xFFFF);  // corners out of order: nothing
    EXPECT_EQ(ink_count(0, 30, 20, 31), 0);
    EXPECT_EQ(hercules_fill_pattern(0x0117), 0xAA55);
}

TEST_P(Primitives, ZeroSizedFillsDrawNothing) {
    screen_test::fill_video_memory(0);
    fill_byte_box(3, 10, 0, 16, 0xFFFF);
    fill_byte_box(3, 10, 4, 0, 0xFFFF);
    EXPECT_EQ(ink_count(0, 0, 639, 40), 0);
}

TEST(Bitmaps, ClipAtTheRightAndBottomEdges) {
    start_screen(platform::Adapter::vga);
    std::vector<uint8_t> solid(2 * 32, 0xFF);
    put_bitmap(636, 0, 16, 16, solid.data(), 10);
    EXPECT_EQ(ink_count(600, 0, 639, 15), 4 * 16);
    EXPECT_EQ(ink_count(0, 1, 20, 17), 0);  // nothing wrapped into the next row
    put_bitmap(100, 470, 16, 32, solid.data(), 10);
    EXPECT_EQ(ink_count(100, 460, 115, 479), 16 * 10);
    EXPECT_EQ(platform::video_memory().vga_planes[1][38400 + 1], 0);  // save area untouched
}

TEST(Bitmaps, VgaInkTakesTheColourAndZeroBitsAreTransparent) {
    start_screen(platform::Adapter::vga);
    fill_box(0, 0, 40, 1, 2);
    const uint8_t bitmap[] = {0xF0, 0x0F, 0x81, 0x00};
    put_bitmap(3, 0, 16, 2, bitmap, 0x140E);  // the high byte means nothing on VGA
    for (int i = 0; i < 16; ++i) {
        const bool ink = (bitmap[i / 8] >> (7 - i % 8)) & 1;
        EXPECT_EQ(pixel(3 + i, 0), ink ? 14 : 2) << i;
    }
    EXPECT_EQ(pixel(3, 1), 14);
    EXPECT_EQ(pixel(4, 1), 2);
}

// Bitmaps at a byte boundary take their bytes whole; a width that ends inside a byte, or the
// right edge of the screen, cuts the last byte.
TEST(Bitmaps, ByteAlignedBitmapsStopAtTheirWidthAndAtTheEdge) {
    struct Case {
        int x, width;
        int inked;  // pixels of the row that take the ink
    };
    // The row below has 24 set bits, so a blitter that wrote whole bytes past the width would
    // leave ink behind. From 96 a width of 3 must stop inside the first byte; at 632 the screen
    // ends after 8 dots; from 624 the 12 dots end at 635, inside the last byte.
    const Case cases[] = {{96, 3, 3}, {96, 12, 12}, {96, 16, 16}, {632, 16, 8}, {624, 12, 12}};
    const uint8_t row[] = {0xFF, 0xFF, 0xFF};
    for (const Case& c : cases) {
        start_screen(platform::Adapter::vga);
        fill_box(c.x - 8, 0, 639, 0, 2);
        put_bitmap(c.x, 0, c.width, 1, row, 14);
        for (int i = -8; i < 24 && c.x + i < 640; ++i)
            EXPECT_EQ(pixel(c.x + i, 0), i >= 0 && i < c.inked ? 14 : 2) << c.x << " " << c.width << " " << i;
    }
}

TEST(Bitmaps, HerculesOperationsCombineOnlyInsideTheBitmap) {
    start_screen(platform::Adapter::hercules);
    const uint8_t bitmap[] = {0xF0, 0x0F};
    struct Case {
        uint16_t op;
        // XOR traced: the bitmap owns the low half of byte 0, where 0x0C ^ 0x0F = 0x03, while the
        // high half keeps 0x30, giving 0x33. COPY puts 0x0F there instead, giving 0x3F. AND leaves
        // 0x0C & 0x0F = 0x0C, so byte 0 stays 0x3C. The middle byte meets a bitmap byte of 0.
        uint8_t left, right;  // screen bytes 0 and 2 after drawing at x = 4 over 0x3C bytes
        uint8_t middle;
    };
    // Bitmap pixels 4..19: F0 0F shifted by 4 gives 0F 00 F0 over three bytes.
    const Case cases[] = {
        {BITMAP_COPY, 0x3F, 0xFC, 0x00},
        {BITMAP_AND, 0x3C, 0x3C, 0x00},
        {BITMAP_OR, 0x3F, 0xFC, 0x3C},
        {BITMAP_XOR, 0x33, 0xCC, 0x3C},
    };
    for (const Case& c : cases) {
        start_screen(platform::Adapter::hercules);
        fill_byte_box(0, 0, 3, 1, 0x3C3C);
        put_bitmap(4, 0, 16, 1, bitmap, c.op);
        EXPECT_EQ(byte_of(0, 0), c.left) << std::hex << c.op;
        EXPECT_EQ(byte_of(1, 0), c.middle) << std::hex << c.op;
        EXPECT_EQ(byte_of(2, 0), c.right) << std::hex << c.op;
    }
}

TEST_P(Primitives, OffScreenCoordinatesAndNarrowBitmapsStayInsideTheScreen) {
    screen_test::fill_video_memory(0);
    const std::vector<uint8_t> solid(4 * 64, 0xFF);
    put_bitmap(-5, -3, 16, 16, solid.data(), 0x0F);
    put_bitmap(700, 10, 16, 16, solid.data(), 0x0F);
    put_bitmap(10, 2000, 16, 16, solid.data(), 0x0F);
    put_bitmap(-30000, 30000, 32, 32, solid.data(), 0x0F);
    put_bitmap(101, 50, 3, 2, solid.data(), 0x0F);  // narrow, inside one screen byte
    put_pixel(-1, 0, 15);
    // Without a range check x = 640 would land at the start of a row further down.
    put_pixel(640, 0, 15);
    put_pixel(0, -1, 15);
    put_pixel(0, 480, 15);
    draw_line(-100, -50, 700, 900, 15);
    fill_box(-20, -20, 5000, 3, 15);
    fill_byte_box(78, 470, 10, 40, 15);
    fill_byte_box(-3, -5, 4, 4, 15);
    // Visible effects stay on the screen...
    EXPECT_EQ(ink_count(101, 50, 103, 51), 6);
    EXPECT_EQ(ink_count(100, 50, 100, 51) + ink_count(104, 50, 104, 51), 0);
    // ...and the save area past the screen is never written.
    const auto& mem = platform::video_memory();
    const size_t from = is_vga() ? 38400 : 32768;
    for (size_t i = from; i < 65536; ++i) {
        ASSERT_EQ(mem.hercules[i], 0) << i;
        for (int p = 0; p < 4; ++p) ASSERT_EQ(mem.vga_planes[p][i], 0) << i;
    }
}

TEST_P(Primitives, ImagesAndOffScreenSavesGiveBackTheScreen) {
    for (int y = 0; y < 40; ++y) draw_line(0, y, 200, y + 30, is_vga() ? y % 16 : 1);
    // static keeps this copy of the whole video memory off the stack.
    static platform::VideoMemory before;
    before = platform::video_memory();

    std::vector<uint8_t> image(image_size(5, 20));
    // The 4 bytes are the header. VGA stores four planes: 4 * 5 * 20 + 4 = 404 bytes, against 104
    // on Hercules.
    EXPECT_EQ(image.size(), is_vga() ? 4u * 5 * 20 + 4 : 5u * 20 + 4);
    ASSERT_TRUE(get_image(3, 10, 5, 20, image));
    EXPECT_FALSE(get_image(3, 10, 5, 21, image));  // buffer too small
    ASSERT_TRUE(save_offscreen(3, 10, 5, 20, 100));
    // Wiping the area first means that the bytes compared below must have been written back.
    fill_byte_box(0, 0, 20, 60, is_vga() ? 3 : 0x00FF);
    put_image(3, 10, image);
    // No size is passed: the rectangle's width and height come from the save at offset 100.
    restore_offscreen(3, 30, 100);  // the same rectangle, 20 rows lower
    // Compare the two copies byte for byte with the original memory.
    const platform::VideoMemory& saved_before = before;
    for (int r = 0; r < 20; ++r)
        for (int c = 3; c < 8; ++c) {
            const auto orig = static_cast<size_t>(fb::row_offset(10 + r) + c);
            const auto copy = static_cast<size_t>(fb::row_offset(30 + r) + c);
            if (is_vga()) {
                for (int p = 0; p < 4; ++p) {
                    ASSERT_EQ(platform::video_memory().vga_planes[p][orig], saved_before.vga_planes[p][orig]);
                    ASSERT_EQ(platform::video_memory().vga_planes[p][copy], saved_before.vga_planes[p][orig]);
                }
            } else {
                ASSERT_EQ(platform::video_memory().hercules[orig], saved_before.hercules[orig]);
                ASSERT_EQ(platform::video_memory().hercules[copy], saved_before.hercules[orig]);
            }
        }
}

// Rectangles that hang over the edges of the screen: the bytes off the screen read 0 in an
// image, are stored as 0 in a save, and are never written back.
TEST_P(Primitives, ImagesAndSavesClipAtTheScreenEdges) {
    const int height = screen_info().screen_height, line = screen_info().bytes_per_line;
    struct Case {
        int column, y, width, rows;
    };
    // The rectangles hang over the left, right and bottom edges; the last is wider than the screen
    // and hangs over left, top and right at once.
    const Case cases[] = {{-2, 5, 6, 4}, {line - 3, 10, 6, 3}, {10, height - 2, 4, 5}, {-3, -2, line + 6, 3}};
    const int planes = is_vga() ? 4 : 1;
    auto bytes = [](int p) { return is_vga() ? platform::video_memory().vga_planes[p].data() : platform::video_memory().hercules.data(); };
    for (const Case& c : cases) {
        for (int y = 0; y < height; ++y) draw_line(0, y, 639, y, is_vga() ? y % 16 : y % 2);
        static platform::VideoMemory before;
        before = platform::video_memory();
        auto original = [&](int p, size_t at) { return is_vga() ? before.vga_planes[p][at] : before.hercules[at]; };
        auto on = [&](int column, int y) { return column >= 0 && column < line && y >= 0 && y < height; };
        std::vector<uint8_t> image(image_size(c.width, c.rows));
        ASSERT_TRUE(get_image(c.column, c.y, c.width, c.rows, image));
        ASSERT_TRUE(save_offscreen(c.column, c.y, c.width, c.rows, 0));
        // Skips the header. The bytes then follow by row, within it by plane, then by column: on
        // VGA with width 6, row 1, plane 2 starts at 4 + (1 * 4 + 2) * 6 = 40.
        size_t at = 4;
        for (int r = 0; r < c.rows; ++r)
            for (int p = 0; p < planes; ++p)
                for (int b = 0; b < c.width; ++b, ++at) {
                    const int column = c.column + b, y = c.y + r;
                    const uint8_t want = on(column, y) ? original(p, static_cast<size_t>(fb::row_offset(y) + column)) : 0;
                    ASSERT_EQ(image[at], want) << c.column << "," << c.y << " r" << r << " p" << p << " b" << b;
                }
        fill_byte_box(0, 0, line - 1, height - 1, is_vga() ? 5 : 0x00AA);
        static platform::VideoMemory filled;
        // The copy is taken after save_offscreen(), so a save held in video memory survives when
        // the memory is set back from it before each way of restoring.
        filled = platform::video_memory();
        for (const bool from_save : {false, true}) {
            platform::video_memory() = filled;
            if (from_save)
                restore_offscreen(c.column, c.y, 0);
            else
                put_image(c.column, c.y, image);
            for (int y = 0; y < height; ++y)
                for (int column = 0; column < line; ++column) {
                    const auto off = static_cast<size_t>(fb::row_offset(y) + column);
                    const bool inside = column >= c.column && column < c.column + c.width && y >= c.y && y < c.y + c.rows;
                    for (int p = 0; p < planes; ++p) {
                        const uint8_t want = inside ? original(p, off) : (is_vga() ? filled.vga_planes[p][off] : filled.hercules[off]);
                        ASSERT_EQ(bytes(p)[off], want) << from_save << " " << c.column << "," << c.y << " at " << column << "," << y;
                    }
                }
        }
    }
}

TEST_P(Primitives, OffScreenSavesThatDoNotFitAreRefused) {
    const uint32_t capacity = offscreen_capacity();
    EXPECT_EQ(capacity, is_vga() ? 65536u - 38401 : 32768u);
    // The save takes 4 + 10 * 10 = 104 addresses, which the VGA planes share, so it just fits
    // here. One address further it is refused.
    EXPECT_TRUE(save_offscreen(0, 0, 10, 10, capacity - 104));
    EXPECT_FALSE(save_offscreen(0, 0, 10, 10, capacity - 103));
    // 80 * 480 = 38400 bytes a plane exceed the VGA capacity of 27135. The call runs on both
    // adapters, but its result counts on VGA alone.
    EXPECT_FALSE(save_offscreen(0, 0, 80, 480, 0) && is_vga());
    restore_offscreen(0, 0, capacity - 2);  // a header past the end is not read
}

INSTANTIATE_TEST_SUITE_P(Adapters, Primitives, ::testing::Values(platform::Adapter::vga, platform::Adapter::hercules),
                         screen_test::adapter_param_name);

}  // namespace
