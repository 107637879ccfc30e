// Glyph effects in their order, the five blitters of each adapter, enlargement and big text.
#include <gtest/gtest.h>

#include <cstring>

#include "private/framebuffer.h"
#include "tests/screen/screen_fixture.h"

namespace {

using namespace screen;
using screen_test::byte_of;
using screen_test::ink_count;
using screen_test::pixel;
using screen_test::start_screen;

// `size` is the glyph's length in bytes: 16 for 8x16, 32 for 16x16. The glyph is built in the
// shared buffer and returned as a copy, so a later call does not change an earlier result.
GlyphBuffer with_effects(uint8_t effects, int size, std::initializer_list<std::pair<int, uint8_t>> bytes) {
    GlyphBuffer& g = glyph_buffer();
    g.fill(0);
    for (auto [at, v] : bytes) g[static_cast<size_t>(at)] = v;
    replace_glyph_effects(effects);
    apply_glyph_effects(size);
    replace_glyph_effects(0);
    return g;
}

TEST(GlyphEffects, EachEffectOnASmallGlyph) {
    start_screen(platform::Adapter::vga);
    struct Case {
        const char* name;
        uint8_t effects;
        int size;
        std::initializer_list<std::pair<int, uint8_t>> in, out;
    };
    // An outline clears the dot and lights its neighbours: 0x08 becomes 0x10 | 0x04 = 0x14, with
    // 0x08 in the rows above and below. A 16x16 row has two bytes, so there the rows are two bytes
    // apart. Bold adds the byte shifted right by one, 0x81 | 0x40 = 0xC1, and the bit shifted out
    // is dropped.
    const Case cases[] = {
        {"underline 8x16", EFFECT_UNDERLINE, 16, {}, {{15, 0xFF}}},
        {"underline 16x16", EFFECT_UNDERLINE, 32, {}, {{30, 0xFF}, {31, 0xFF}}},
        {"outline", EFFECT_OUTLINE, 16, {{5, 0x08}}, {{4, 0x08}, {5, 0x14}, {6, 0x08}}},
        {"outline in the last row", EFFECT_OUTLINE, 16, {{15, 0x08}}, {{14, 0x08}, {15, 0x14}}},
        {"outline keeps to its byte", EFFECT_OUTLINE, 32, {{10, 0x01}}, {{8, 0x01}, {10, 0x02}, {12, 0x01}}},
        {"shadow", EFFECT_SHADOW, 16, {{5, 0x08}}, {{5, 0x04}, {6, 0x08}}},
        {"shadow on 16x16 goes two bytes down", EFFECT_SHADOW, 32, {{3, 0x80}}, {{3, 0x40}, {5, 0x80}}},
        {"bold carries nothing over", EFFECT_BOLD, 16, {{0, 0x81}}, {{0, 0xC1}}},
        {"underline then bold", EFFECT_UNDERLINE | EFFECT_BOLD, 16, {}, {{15, 0xFF}}},
    };
    for (const Case& c : cases) {
        GlyphBuffer expected{};
        for (auto [at, v] : c.out) expected[static_cast<size_t>(at)] = v;
        EXPECT_EQ(with_effects(c.effects, c.size, c.in), expected) << c.name;
    }
}

TEST(GlyphEffects, ShadeComesBeforeReverse) {
    start_screen(platform::Adapter::vga);
    const GlyphBuffer g = with_effects(EFFECT_SHADE | EFFECT_REVERSE, 16, {});
    // Shade turns blank rows into 0xAA and 0x55 by turns, and reverse then inverts them, so row 0
    // is 0x55.
    for (int r = 0; r < 16; ++r) EXPECT_EQ(g[static_cast<size_t>(r)], r % 2 ? 0xAA : 0x55) << r;
    for (int i = 16; i < 32; ++i) EXPECT_EQ(g[static_cast<size_t>(i)], 0) << "an 8x16 glyph has 16 bytes";
    const GlyphBuffer wide = with_effects(EFFECT_SHADE, 32, {});
    EXPECT_EQ(wide[0], 0xAA);
    EXPECT_EQ(wide[1], 0xAA);
    EXPECT_EQ(wide[2], 0x55);
    // Outline before reverse: the hollow outline inverted.
    const GlyphBuffer ro = with_effects(EFFECT_OUTLINE | EFFECT_REVERSE, 16, {{5, 0x08}});
    EXPECT_EQ(ro[5], 0xEB);
    EXPECT_EQ(ro[4], 0xF7);
}

TEST(GlyphEffects, SetAndRestoreKeepOneLevel) {
    start_screen(platform::Adapter::vga);
    // The first call saves 0 and the second saves EFFECT_BOLD over it, so both restores below
    // bring back bold.
    set_glyph_effects(EFFECT_BOLD);
    set_glyph_effects(EFFECT_REVERSE);
    restore_glyph_effects();
    EXPECT_EQ(glyph_effects(), EFFECT_BOLD);
    restore_glyph_effects();
    EXPECT_EQ(glyph_effects(), EFFECT_BOLD);  // the first saved value (0) is lost
}

void load_test_glyph() {
    GlyphBuffer& g = glyph_buffer();
    // Even bytes start with bits 111 and odd ones with 000, so a 16x16 glyph with its halves
    // swapped cannot pass.
    for (int i = 0; i < 32; ++i) g[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 2 ? 0x0F ^ i : 0xF0 ^ i);
}

TEST(CellBlitters, VgaCellsAreOpaqueInTheCurrentColours) {
    start_screen(platform::Adapter::vga);
    fill_box(0, 0, 639, 100, 4);
    replace_color_attr(0x010F);
    load_test_glyph();
    text_position() = {10, 33};
    glyph_blitters().blit16_at_cell();
    const GlyphBuffer& g = glyph_buffer();
    for (int r = 0; r < 16; ++r)
        for (int x = 80; x < 96; ++x) {
            // Two bytes make a row: for x = 90 the byte is r * 2 + 1 and the bit is 7 - 2 = 5. x %
            // 8 counts from the cell's left edge because 80 is a multiple of 8.
            const bool ink = (g[static_cast<size_t>(r * 2 + (x - 80) / 8)] >> (7 - x % 8)) & 1;
            ASSERT_EQ(pixel(x, 33 + r), ink ? 15 : 1) << x << "," << r;
        }
    EXPECT_EQ(pixel(79, 33), 4);
    EXPECT_EQ(pixel(96, 33), 4);
    EXPECT_EQ(pixel(80, 32), 4);
    EXPECT_EQ(pixel(80, 49), 4);

    text_position() = {3, 0};
    glyph_blitters().blit8_at_cell();
    for (int r = 0; r < 16; ++r) EXPECT_EQ(byte_of(3, r, 15), g[static_cast<size_t>(r)]);
    EXPECT_EQ(pixel(32, 0), 4);
}

TEST(CellBlitters, HalvesDrawOnlyTheirColumn) {
    for (auto adapter : {platform::Adapter::vga, platform::Adapter::hercules}) {
        start_screen(adapter);
        load_test_glyph();
        const GlyphBuffer& g = glyph_buffer();
        text_position() = {10, 20};
        // 0 draws the left half at the cell's column. -1 below draws the right half one column
        // further on, and 1 draws both. A fresh screen before each part keeps the ink counts free
        // of the part before.
        glyph_blitters().blit_half_at_cell(0);
        for (int r = 0; r < 16; ++r) ASSERT_EQ(byte_of(10, 20 + r), g[static_cast<size_t>(r * 2)]);
        EXPECT_EQ(ink_count(88, 0, 639, 40), 0);
        EXPECT_EQ(ink_count(0, 0, 79, 40), 0);

        start_screen(adapter);
        load_test_glyph();
        text_position() = {10, 20};
        glyph_blitters().blit_half_at_cell(-1);
        for (int r = 0; r < 16; ++r) ASSERT_EQ(byte_of(11, 20 + r), g[static_cast<size_t>(r * 2 + 1)]);
        EXPECT_EQ(ink_count(0, 0, 87, 40), 0);

        start_screen(adapter);
        load_test_glyph();
        text_position() = {10, 20};
        glyph_blitters().blit_half_at_cell(1);
        for (int r = 0; r < 16; ++r) ASSERT_EQ(byte_of(11, 20 + r), g[static_cast<size_t>(r * 2 + 1)]);
        for (int r = 0; r < 16; ++r) ASSERT_EQ(byte_of(10, 20 + r), g[static_cast<size_t>(r * 2)]);
    }
}

TEST(CellBlitters, HerculesCellsReplaceTheBytesThroughTheBanks) {
    start_screen(platform::Adapter::hercules);
    // With the screen lit beforehand, the zero bits of the glyph have to clear dots; a blit that
    // merely added ink would fail.
    fill_byte_box(0, 0, 80, 60, 0xFFFF);
    load_test_glyph();
    text_position() = {4, 2};
    glyph_blitters().blit16_at_cell();
    const GlyphBuffer& g = glyph_buffer();
    const auto& mem = platform::video_memory().hercules;
    for (int r = 0; r < 16; ++r) {
        const int y = 2 + r;
        // Row y lies in bank y % 4 at line y / 4. The first row, y = 2, is at 2 * 8192 + 4 =
        // 16388, and y = 4 is back in bank 0 at 80 + 4 = 84.
        const auto off = static_cast<size_t>(8192 * (y % 4) + 80 * (y / 4) + 4);
        ASSERT_EQ(mem[off], g[static_cast<size_t>(r * 2)]) << r;
        ASSERT_EQ(mem[off + 1], g[static_cast<size_t>(r * 2 + 1)]) << r;
    }
    EXPECT_EQ(byte_of(4, 1), 0xFF);
    EXPECT_EQ(byte_of(4, 18), 0xFF);
}

TEST(CellBlitters, NothingIsDrawnPastTheScreen) {
    for (auto adapter : {platform::Adapter::vga, platform::Adapter::hercules}) {
        start_screen(adapter);
        screen_test::fill_video_memory(0);
        glyph_buffer().fill(0xFF);
        replace_color_attr(0x0F0F);
        for (TextPosition p : {TextPosition{79, 0}, TextPosition{-1, 0}, TextPosition{0, 470}, TextPosition{0, -8},
                               TextPosition{200, 30000}}) {
            text_position() = p;
            glyph_blitters().blit16_at_cell();
            glyph_blitters().blit8_at_cell();
        }
        // Of the wide cell at column 79 the left half stays, 8 * 16 = 128 dots.
        EXPECT_EQ(ink_count(632, 0, 639, 15), 128) << screen_test::adapter_name(adapter);
        // The right half of the wide cell at column -1 falls in column 0 and inks it down to row
        // 15.
        EXPECT_EQ(ink_count(0, 1, 7, 15), 15 * 8);
        const auto& mem = platform::video_memory();
        // 38400 is 80 * 480, the end of the VGA picture, and 32768 is the end of the four Hercules
        // banks.
        for (size_t i = static_cast<size_t>(is_vga() ? 38400 : 32768); i < 65536; ++i) {
            ASSERT_EQ(mem.hercules[i], 0);
            ASSERT_EQ(mem.vga_planes[3][i], 0);
        }
    }
}

TEST(PixelBlitters, AreTransparentAndSplitBytesAtAnyX) {
    for (auto adapter : {platform::Adapter::vga, platform::Adapter::hercules}) {
        start_screen(adapter);
        replace_color_attr(0x040E);
        fill_byte_box(0, 0, 10, 20, is_vga() ? 2 : 0x0000);
        GlyphBuffer g{};
        g[0] = 0xFF;
        g[1] = 0x81;
        g[31] = 0x01;
        // x = 13 is five dots into a byte, so each glyph byte is split over two screen bytes. 0xFF
        // covers x 13 to 20, 0x81 lights 21 and 28, and the last byte lights x = 28 in row 2 + 15
        // = 17.
        glyph_blitters().blit16_at(13, 2, g.data());
        const int ink = is_vga() ? 14 : 1, paper = is_vga() ? 2 : 0;
        for (int x = 13; x < 22; ++x) EXPECT_EQ(pixel(x, 2), ink) << x;
        EXPECT_EQ(pixel(22, 2), paper);
        EXPECT_EQ(pixel(28, 2), ink);
        EXPECT_EQ(pixel(12, 2), paper);
        EXPECT_EQ(pixel(28, 17), ink);
        // Hercules counts 8 + 2 + 1 = 11 lit dots. On VGA the paper of colour 2 counts as ink too,
        // so the whole area does.
        EXPECT_EQ(ink_count(0, 0, 79, 19), is_vga() ? 10 * 8 * 20 : 11);
        glyph_blitters().blit8_at(70, 0, g.data());
        EXPECT_EQ(pixel(70, 0), ink);
        EXPECT_EQ(pixel(77, 0), ink);
        EXPECT_EQ(pixel(70, 1), ink);  // byte 1 is the 8x16 glyph's second row
        EXPECT_EQ(pixel(71, 1), paper);
    }
}

TEST(Magnify, DoublesRowsAndPixels) {
    uint8_t src[32] = {};
    src[0] = 0x81;
    src[1] = 0x3C;
    src[2] = 0xFF;
    uint8_t dest[128];
    // 0xEE marks the bytes that magnify_glyph() leaves untouched.
    std::memset(dest, 0xEE, sizeof dest);
    magnify_glyph(1, BIG_WIDE, src, dest);
    // Each bit is doubled: 0x81 is 1000 0001 and becomes 11000000 00000011.
    EXPECT_EQ(dest[0], 0xC0);
    EXPECT_EQ(dest[1], 0x03);
    EXPECT_EQ(dest[2], 0x0F);  // row 1 = 0x3C
    EXPECT_EQ(dest[3], 0xF0);
    EXPECT_EQ(dest[32], 0xEE);  // 16 rows of 2 bytes

    std::memset(dest, 0xEE, sizeof dest);
    // The first argument is the bytes per row; a tall glyph repeats each two-byte row, 16 * 2 * 2
    // = 64 bytes in all.
    magnify_glyph(2, BIG_TALL, src, dest);
    EXPECT_EQ(dest[0], 0x81);
    EXPECT_EQ(dest[1], 0x3C);
    EXPECT_EQ(dest[2], 0x81);
    EXPECT_EQ(dest[3], 0x3C);
    EXPECT_EQ(dest[4], 0xFF);
    EXPECT_EQ(dest[64], 0xEE);

    magnify_glyph(2, BIG_TALL | BIG_WIDE, src, dest);
    const uint8_t row0[] = {0xC0, 0x03, 0x0F, 0xF0};
    EXPECT_EQ(0, std::memcmp(dest, row0, 4));
    EXPECT_EQ(0, std::memcmp(dest + 4, row0, 4));
    EXPECT_EQ(dest[8], 0xFF);
}

TEST(BigText, PaintsTheBackgroundBoxAndTheEnlargedGlyph) {
    start_screen(platform::Adapter::vga);
    fill_box(0, 0, 100, 60, 4);
    replace_color_attr(0x010E);
    draw_big_text(8, 8, "A", BIG_WIDE);
    const uint8_t* a = screen_test::ascii_glyph('A');
    for (int r = 0; r < 16; ++r)
        for (int x = 0; x < 16; ++x) {
            const bool ink = (a[r] >> (7 - x / 2)) & 1;
            ASSERT_EQ(pixel(8 + x, 8 + r), ink ? 14 : 1) << x << "," << r;
        }
    EXPECT_EQ(pixel(24, 8), 4);
    EXPECT_EQ(pixel(8, 24), 4);

    // Tall and wide two-byte text: 32 x 32 per glyph; a lead byte before the end draws one more.
    draw_big_text(0, 100, "\xD0\x65\xD0", BIG_TALL | BIG_WIDE);
    // The background is colour 1, so it counts as ink and the box is full.
    EXPECT_EQ(ink_count(0, 100, 47, 131), 48 * 32);  // the box: 3 bytes, 8 pixels each, doubled
    EXPECT_EQ(ink_count(0, 132, 63, 140), 0);
    // Glyph two starts at x = 32 and is 32 dots wide, while the box ends at 47.
    EXPECT_GT(ink_count(48, 100, 63, 131), 0);  // the second glyph reaches past the box
    EXPECT_EQ(ink_count(64, 100, 100, 131), 0);
}

}  // namespace
