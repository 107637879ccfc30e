// The string routines: placement of mixed one- and two-byte characters, clipping, field
// redraws, pixel placement, glyph bytes, and the trace of every drawn string.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/trace.h"
#include "johab/johab_unicode.h"
#include "tests/textui/textui_fixture.h"
#include "textui/text_output.h"

namespace {

using namespace screen;
using namespace textui;
using screen_test::byte_of;
using screen_test::ink_count;
using screen_test::pixel;
using screen_test::start_text_screen;

// Draws strings through each text routine and checks the resulting screen bytes, single pixels,
// the text position or the trace file. Expected glyphs come from the same composer and ASCII font,
// so the tests check placement and clipping and not the shapes of letters. Literals are UTF-8 and
// pass through text_of, which converts them to code bytes in a ring of eight static strings. A
// reference from it therefore holds only until the eighth later call reuses its slot.
const std::string& text_of(const char* utf8) {
    static std::string storage[8];
    static int next = 0;
    std::string& s = storage[next++ % 8];
    s = johab::from_utf8(utf8);
    return s;
}

// Returns a copy, because the composer's buffer is shared and the next glyph would replace it. The
// argument must hold at least two bytes. Even bytes of the result are the left half of the rows,
// odd bytes the right half.
GlyphBuffer glyph_of(const char* johab_char) {
    const auto* t = reinterpret_cast<const uint8_t*>(johab_char);
    compose_glyph(t[0], t[1]);
    return glyph_buffer();
}

// The screen byte (column, y .. y + 15) matches glyph bytes b, b + step, ... in white on black.
void expect_cell(int column, int y, const uint8_t* bytes, int step, const char* what) {
    // A step of 2 walks one half of a two-byte glyph, a step of 1 an ASCII glyph. A failed ASSERT
    // leaves only this helper, so the calling test goes on.
    for (int r = 0; r < 16; ++r) ASSERT_EQ(byte_of(column, y + r), bytes[r * step]) << what << " row " << r;
}

class TextOutput : public ::testing::Test {
protected:
    void SetUp() override { start_text_screen(platform::Adapter::vga); }
};

TEST_F(TextOutput, MixedTextTakesTwoColumnsPerTwoByteCharacter) {
    const std::string& t = text_of("가a");
    // An arbitrary position that the put_ call must leave alone; the draw_ call below moves it to
    // 5 + 2 + 1 = 8.
    text_position() = {33, 77};
    put_text_at(5, 40, t.c_str());
    const GlyphBuffer ga = glyph_of(text_of("가").c_str());
    expect_cell(5, 40, ga.data(), 2, "left half of 가");
    expect_cell(6, 40, ga.data() + 1, 2, "right half of 가");
    expect_cell(7, 40, screen_test::ascii_glyph('a'), 1, "a");
    EXPECT_EQ(text_position().text_column, 33);
    EXPECT_EQ(text_position().text_y, 77);

    draw_text_at(5, 40, t.c_str());
    EXPECT_EQ(text_position().text_column, 8);
    EXPECT_EQ(text_position().text_y, 40);

    // A lead byte right before the end is drawn from (lead, 0) and ends the text.
    draw_text_at(0, 100, "\xD0");
    EXPECT_EQ(text_position().text_column, 2);
}

TEST_F(TextOutput, ClippingShowsTheLeftHalfOfACharacterOnTheEdge) {
    const std::string& t = text_of("가나");
    const GlyphBuffer ga = glyph_of(text_of("가").c_str());
    const GlyphBuffer na = glyph_of(text_of("나").c_str());
    fill_box(0, 0, 639, 100, 4);
    // Three columns hold 가 in 10 and 11 and the left half of 나 in 12. The position still advances
    // by whole characters, to 14 and not 13.
    draw_text_clipped(10, 0, t.c_str(), 3);
    expect_cell(10, 0, ga.data(), 2, "가");
    expect_cell(11, 0, ga.data() + 1, 2, "가");
    expect_cell(12, 0, na.data(), 2, "left half of 나");
    EXPECT_EQ(pixel(104, 0), 4);  // column 13 untouched
    EXPECT_EQ(text_position().text_column, 14);

    put_text_clipped(10, 40, t.c_str(), 1);
    expect_cell(10, 40, ga.data(), 2, "left half of 가");
    EXPECT_EQ(pixel(88, 40), 4);
    EXPECT_EQ(text_position().text_column, 14);  // put_ keeps the position

    // A width of zero draws nothing, not even half a character.
    put_text_clipped(10, 60, t.c_str(), 0);
    EXPECT_EQ(pixel(80, 60), 4);
}

TEST_F(TextOutput, CharacterStartsAtOrBeforeALimit) {
    struct Case {
        const char* utf8;
        int limit, start;
    };
    // Limits are byte offsets. In "a가b" the characters start at 0, 1 and 3, so limit 2 falls on
    // the trail byte and goes back to 1. A limit past the end gives the length, a negative one
    // gives 0.
    const Case cases[] = {
        {"가나", 3, 2}, {"가나", 1, 0}, {"가나", 0, 0}, {"가나", 2, 2}, {"가나", 4, 4}, {"가나", 9, 4},
        {"ab", 5, 2}, {"a가b", 2, 1}, {"a가b", 3, 3}, {"가나", -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(char_start_at_or_before(c.limit, text_of(c.utf8).c_str()), c.start) << c.utf8 << " " << c.limit;
}

TEST_F(TextOutput, RedrawFromATrailByteStartsWithTheRightHalf) {
    replace_color_attr(0x010F);
    // Colour 4 marks untouched pixels, since the field itself is drawn in 15 on 1.
    fill_box(0, 0, 639, 100, 4);
    const std::string& t = text_of("가나");
    const GlyphBuffer ga = glyph_of(text_of("가").c_str());
    const GlyphBuffer na = glyph_of(text_of("나").c_str());
    text_position() = {1, 2};
    // Starting at byte 1 puts the right half of 가 in column 20 and 나 in 21 and 22. The width of 6
    // runs to column 25, so the last three columns are filled with the background.
    redraw_field_from(20, 10, t.c_str(), 1, 6);
    for (int r = 0; r < 16; ++r) {
        ASSERT_EQ(byte_of(20, 10 + r), ga[static_cast<size_t>(r * 2 + 1)]) << r;
        ASSERT_EQ(byte_of(21, 10 + r), na[static_cast<size_t>(r * 2)]) << r;
        ASSERT_EQ(byte_of(22, 10 + r), na[static_cast<size_t>(r * 2 + 1)]) << r;
    }
    EXPECT_EQ(pixel(19 * 8 + 7, 10), 4);                   // nothing left of the field
    EXPECT_EQ(ink_count(23 * 8, 10, 26 * 8 - 1, 25), 3 * 8 * 16);  // the rest of the width: blue
    EXPECT_EQ(pixel(23 * 8, 10), 1);
    EXPECT_EQ(pixel(26 * 8, 10), 4);
    EXPECT_EQ(text_position().text_column, 1);

    // From the trail byte of a lead byte that ends the text: the whole field is cleared.
    redraw_field_from(40, 50, "\xD0", 1, 4);
    EXPECT_EQ(ink_count(320, 50, 351, 65), 32 * 16);
    EXPECT_EQ(pixel(320, 50), 1);
}

TEST_F(TextOutput, EffectsAndColoursLastForOneCall) {
    set_color_attr(0x0102);
    set_glyph_effects(EFFECT_BOLD);
    // The saved attribute is noted first, because a one-call colour that went through the usual
    // setter could restore the current value and still lose this one.
    const ColorAttr previous = previous_color_attr();
    put_text_with_colour_effects(0, 0, "a", 0x040E, EFFECT_REVERSE);
    EXPECT_EQ(color_attr(), 0x0102);
    EXPECT_EQ(previous_color_attr(), previous);
    EXPECT_EQ(glyph_effects(), EFFECT_BOLD);
    restore_glyph_effects();
    EXPECT_EQ(glyph_effects(), 0);  // the one-call effects did not overwrite the saved value
    const uint8_t* a = screen_test::ascii_glyph('a');
    // Attribute 0x040E is ink 14 on background 4. Reverse swaps them, so the letter's own pixels
    // appear in 4 and the rest of the cell in 14.
    for (int r = 0; r < 16; ++r) ASSERT_EQ(byte_of(0, r, 14), static_cast<uint8_t>(~a[r])) << r;
    for (int r = 0; r < 16; ++r) ASSERT_EQ(byte_of(0, r, 4), a[r]) << r;
}

TEST_F(TextOutput, GlyphBytesUseTheAsciiFontForEveryByte) {
    // As ordinary text, bytes such as 0xDD could be taken as the lead of a two-byte character.
    // Here each byte gets a column of its own.
    const uint8_t bar[] = {0xDD, 0x20, 0x20, 0xDE, 0x41};
    put_glyph_bytes(3, 20, bar, 4);
    expect_cell(3, 20, screen_test::ascii_glyph(0xDD), 1, "left half block");
    expect_cell(6, 20, screen_test::ascii_glyph(0xDE), 1, "right half block");
    EXPECT_EQ(ink_count(7 * 8, 20, 8 * 8 - 1, 35), 0);  // at most n bytes
    const uint8_t early[] = {0xB0, 0x00, 0x41};
    put_glyph_bytes(10, 60, early, 3);
    EXPECT_EQ(ink_count(11 * 8, 60, 12 * 8 - 1, 75), 0);  // stops at the NUL
}

TEST_F(TextOutput, PixelTextIsTransparentOverItsBackgroundBox) {
    replace_color_attr(0x010E);
    fill_box(0, 0, 639, 100, 4);
    textui::pixel_text_position() = {7, 9};
    // x = 13 is not a multiple of 8, so the glyph straddles two screen bytes and is checked pixel
    // by pixel. The box covers 13 to 20 across and 20 to 35 down.
    put_text_at_pixel(13, 20, "A");
    const uint8_t* a = screen_test::ascii_glyph('A');
    for (int r = 0; r < 16; ++r)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(pixel(13 + x, 20 + r), (a[r] >> (7 - x)) & 1 ? 14 : 1);
    EXPECT_EQ(pixel(12, 20), 4);
    EXPECT_EQ(pixel(21, 20), 4);
    EXPECT_EQ(pixel(13, 36), 4);
    EXPECT_EQ(textui::pixel_text_position().text_pixel_x, 7);

    // An empty string draws no background box either.
    put_text_at_pixel(100, 50, "");
    EXPECT_EQ(pixel(100, 50), 4);

    draw_text_at_pixel(200, 50, text_of("가a").c_str());
    // 200 + 16 + 8 = 224, counted in pixels and not in columns.
    EXPECT_EQ(textui::pixel_text_position().text_pixel_x, 224);
    EXPECT_EQ(pixel(200 + 24, 50), 4);  // past the text: untouched
}

TEST_F(TextOutput, FormattedOutputIsClippedToItsCells) {
    // Only "123" fits three cells, so column 2 shows the 3 and everything from pixel 24 on stays
    // empty.
    print_at_cell(0, 40, 3, "%d", 12345);
    expect_cell(2, 40, screen_test::ascii_glyph('3'), 1, "3");
    EXPECT_EQ(ink_count(24, 40, 639, 55), 0);
}

TEST_F(TextOutput, HerculesTextIsLitInkOnDark) {
    start_text_screen(platform::Adapter::hercules);
    // The area is lit beforehand, so the match also proves that the text call darkens the pixels
    // around the letter.
    fill_byte_box(0, 0, 80, 40, 0xFFFF);
    put_text_at(2, 3, "a");
    expect_cell(2, 3, screen_test::ascii_glyph('a'), 1, "a");
}

std::string read_trace(const std::string& path) {
    // Lines still held in the trace's buffer would be missing from the file without the flush.
    platform::trace_flush();
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(TextOutput, EveryDrawnStringIsTracedWithItsPixelPosition) {
    const std::string trace_file = screen_test::tmp_path("trace.txt");
    start_text_screen(platform::Adapter::vga, trace_file);
    ASSERT_TRUE(platform::trace_enabled());
    put_text_at(5, 40, text_of("가a 漢").c_str());
    // The width of 3 cuts 나 in half, yet the trace has it whole, while 다 starts beyond the edge
    // and is left out.
    put_text_clipped(10, 60, text_of("가나다").c_str(), 3);
    const uint8_t bar[] = {0xDD, 0x20, 0xDE};
    put_glyph_bytes(1, 2, bar, 3);
    put_text_at_pixel(13, 20, text_of("한자").c_str());
    draw_big_text(8, 8, text_of(" 漢 字 ").c_str(), BIG_WIDE);
    // An empty string leaves no line in the trace.
    put_text_at(0, 0, "");
    print_at(0, 100, "%s", std::string(200, 'x').c_str());  // cut to the 124-byte buffer
    // Positions are in pixels: column 5 becomes 40 and column 10 becomes 80, while the pixel
    // routines' 13 and 8 appear unchanged.
    EXPECT_EQ(read_trace(trace_file),
              "40 40 가a 漢\n"
              "80 60 가나\n"
              "8 2 ▌ ▐\n"
              "13 20 한자\n"
              "8 8  漢 字 \n"
              "0 100 " + std::string(PRINT_BUFFER_SIZE - 1, 'x') + "\n");
    screen_test::stop_text_screen();
    std::remove(trace_file.c_str());
}

}  // namespace
