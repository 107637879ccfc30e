// The string loops: each character goes through the glyph provider, the glyph effects and the
// adapter's blitter, and every drawn string is written to the trace.
#include "textui/text_output.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/trace.h"
#include "screen/char_draw.h"
#include "screen/glyphs.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"

namespace textui {
namespace {

// Draws strings of one- and two-byte characters at text cells or at pixels. The draw_ functions
// move a shared position along and leave it after the last glyph; the put_ functions wrap such
// drawing and set the position back. walk_glyphs splits the text and loads each glyph into the
// shared glyph buffer, and its caller blits it at once, before the next load replaces it. The
// print_ functions format into a local buffer and pass it to a put_ function. Colours and effects
// are global, so the variants that take them swap them in and restore them afterwards.
PixelTextPosition& pixel_state() {
    static PixelTextPosition p;
    return p;
}

// The upper half of the PC code page, for tracing the glyph bytes drawn by put_glyph_bytes.
constexpr std::array<char32_t, 128> cp437_upper{
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Unsigned bytes let the tests against 0x80 find lead bytes even where char is signed.
const uint8_t* bytes_of(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

void trace(int x, int y, std::string_view johab_text) {
    // Tested before the conversion, so drawing does not pay for UTF-8 when tracing is off.
    if (johab_text.empty() || !platform::trace_enabled()) return;
    platform::trace_text(x, y, johab::to_utf8(johab_text));
}

// Glyph of the two-byte character at t (effects applied).
void load_wide(const uint8_t* t) {
    screen::compose_glyph(t[0], t[1]);
    // 32 is the size of a two-column glyph: 16 rows of 2 bytes. A one-column glyph has 16.
    if (screen::glyph_effects()) screen::apply_glyph_effects(32);
}

void load_narrow(uint8_t b) {
    screen::load_ascii_glyph(b);
    if (screen::glyph_effects()) screen::apply_glyph_effects(16);
}

// Walks a Johab text glyph by glyph: loads each glyph (effects applied) and calls
// draw(wide) for it, while more() allows. Stops at the NUL or after a lead byte the NUL cuts
// off; returns the bytes walked, for the trace.
template <typename More, typename Draw>
size_t walk_glyphs(const uint8_t* t, More more, Draw draw) {
    // The bytes 41 88 61 00 give draw(false) at 0, draw(true) at 1, and a result of 3.
    size_t i = 0;
    while (t[i] != 0 && more()) {
        const bool wide = t[i] >= 0x80;
        if (wide)
            load_wide(t + i);
        else
            load_narrow(t[i]);
        draw(wide);
        if (!wide) {
            i += 1;
        } else if (t[i + 1] == 0) {
            // A lead byte with no second byte is still drawn as wide, but only one byte is
            // counted. A step of 2 would jump over the NUL and read past the text.
            i += 1;
            break;
        } else {
            i += 2;
        }
    }
    return i;
}

// Keeps the text position across a put_... call.
struct KeepTextPosition {
    // Saved on construction and put back by the destructor, so early returns restore it too.
    screen::TextPosition saved = screen::text_position();
    ~KeepTextPosition() { screen::text_position() = saved; }
};

}  // namespace

PixelTextPosition& pixel_text_position() { return pixel_state(); }

void draw_text_at(int column, int y, const char* text) {
    screen::TextPosition& p = screen::text_position();
    // Set before the null test, so a null text still moves the position.
    p.text_column = column;
    p.text_y = y;
    if (!text) return;
    const uint8_t* t = bytes_of(text);
    const auto& blit = screen::glyph_blitters();
    const screen::CellRunScope run;
    const size_t i = walk_glyphs(t, [] { return true; }, [&](bool wide) {
        if (wide)
            blit.blit16_at_cell();
        else
            blit.blit8_at_cell();
        // The cell blitters take no coordinates and draw at this shared position, so it must
        // advance after each glyph.
        p.text_column += wide ? 2 : 1;
    });
    trace(column * 8, y, std::string_view(text, i));
}

void put_text_at(int column, int y, const char* text) {
    const KeepTextPosition keep;
    draw_text_at(column, y, text);
}

namespace {
// The cut can split a two-byte character. walk_glyphs then finds a lead byte before the NUL and
// stops there.
void vformat(std::array<char, PRINT_BUFFER_SIZE>& buffer, const char* format, va_list args) {
    // A longer result is cut at the end of the buffer.
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
}
}  // namespace

void print_at(int column, int y, const char* format, ...) {
    std::array<char, PRINT_BUFFER_SIZE> buffer{};
    va_list args;
    va_start(args, format);
    vformat(buffer, format, args);
    va_end(args);
    put_text_at(column, y, buffer.data());
}

void print_at_cell(int column, int y, int width, const char* format, ...) {
    std::array<char, PRINT_BUFFER_SIZE> buffer{};
    va_list args;
    va_start(args, format);
    vformat(buffer, format, args);
    va_end(args);
    // width only limits the text; a shorter result is not padded with blanks.
    put_text_clipped(column, y, buffer.data(), width);
}

void print_at_pixel(int x, int y, const char* format, ...) {
    std::array<char, PRINT_BUFFER_SIZE> buffer{};
    va_list args;
    va_start(args, format);
    vformat(buffer, format, args);
    va_end(args);
    put_text_at_pixel(x, y, buffer.data());
}

void put_text_with_effects(int column, int y, const char* text, uint8_t effects) {
    const uint8_t saved = screen::glyph_effects();
    screen::replace_glyph_effects(effects);
    put_text_at(column, y, text);
    screen::replace_glyph_effects(saved);
}

void put_text_with_colour(int column, int y, const char* text, screen::ColorAttr colour) {
    const screen::ColorAttr saved = screen::color_attr();
    screen::replace_color_attr(colour);
    put_text_at(column, y, text);
    screen::replace_color_attr(saved);
}

void put_text_with_colour_effects(int column, int y, const char* text, screen::ColorAttr colour, uint8_t effects) {
    const screen::ColorAttr saved = screen::color_attr();
    screen::replace_color_attr(colour);
    // The inner call restores the effects and this function the colour, so both are as before on
    // return.
    put_text_with_effects(column, y, text, effects);
    screen::replace_color_attr(saved);
}

void put_glyph_bytes(int column, int y, const uint8_t* bytes, int n) {
    const KeepTextPosition keep;
    screen::TextPosition& p = screen::text_position();
    p.text_column = column;
    p.text_y = y;
    if (!bytes) return;
    std::string traced;
    const screen::CellRunScope run;
    // Does not use walk_glyphs: here a byte from 0x80 up is a one-column glyph of its own, not a
    // lead byte. The loop ends after n bytes or at a NUL, whichever comes first.
    for (int i = 0; i < n && bytes[i] != 0; ++i) {
        load_narrow(bytes[i]);
        screen::glyph_blitters().blit8_at_cell();
        p.text_column += 1;
        if (bytes[i] < 0x80)
            traced += static_cast<char>(bytes[i]);
        else
            johab::append_utf8(traced, cp437_upper[bytes[i] - 0x80u]);
    }
    // The trace takes pixels, so the column is multiplied by 8.
    if (!traced.empty() && platform::trace_enabled()) platform::trace_text(column * 8, y, traced);
}

void draw_text_clipped(int column, int y, const char* text, int width) {
    screen::TextPosition& p = screen::text_position();
    p.text_column = column;
    p.text_y = y;
    if (!text) return;
    const uint8_t* t = bytes_of(text);
    const auto& blit = screen::glyph_blitters();
    int w = width;
    const screen::CellRunScope run;
    const size_t i = walk_glyphs(t, [&] { return w > 0; }, [&](bool wide) {
        if (wide) {
            // With one column left only the left half fits.
            blit.blit_half_at_cell(w - 1);
            // w can end at -1. With width 3 and two wide characters, the first leaves w = 1, the
            // second shows only its left half, and the position ends 4 columns on, one past the
            // edge.
            w -= 2;
            p.text_column += 2;
        } else {
            blit.blit8_at_cell();
            w -= 1;
            p.text_column += 1;
        }
    });
    trace(column * 8, y, std::string_view(text, i));
}

void put_text_clipped(int column, int y, const char* text, int width) {
    const KeepTextPosition keep;
    draw_text_clipped(column, y, text, width);
}

void put_text_clipped_with_effects(int column, int y, const char* text, int width, uint8_t effects) {
    const uint8_t saved = screen::glyph_effects();
    screen::replace_glyph_effects(effects);
    put_text_clipped(column, y, text, width);
    screen::replace_glyph_effects(saved);
}

int char_start_at_or_before(int limit, const char* text) {
    if (!text || limit <= 0) return 0;
    // The walk has to start at byte 0, because a second byte cannot be told from a first one by
    // its value alone. In 41 88 61 42, limit 2 falls inside the pair at 1 and gives 1, while limit
    // 3 gives 3.
    const uint8_t* t = bytes_of(text);
    int i = 0;
    while (i < limit) {
        if (t[i] == 0) return i;
        if (t[i] >= 0x80) ++i;
        // A lead byte just before the NUL ends the text: the result is the index of the NUL, as
        // for any limit beyond the end.
        if (t[i] == 0) return i;
        ++i;
    }
    // i passes limit only when limit is the second byte of a pair, so the pair starts at limit -
    // 1.
    return i > limit ? limit - 1 : i;
}

void redraw_field_from(int column, int y, const char* text, int index, int width) {
    const KeepTextPosition keep;
    if (!text) return;
    if (index < 0) index = 0;
    const uint16_t background = static_cast<uint16_t>(screen::background_of(screen::color_attr()));
    const int s = char_start_at_or_before(index, text);
    const int d = index - s;
    const uint8_t* t = bytes_of(text);
    // A difference of 1 means that index is the second byte of a character, or one past the NUL.
    // In the second case there is nothing to draw and the whole field is cleared.
    if (d == 1) {
        if (t[s] == 0) {
            screen::fill_byte_box(column, y, width, 16, background);
            return;
        }
        screen::TextPosition& p = screen::text_position();
        // The character starts one column left of the field and only its right half is drawn, so
        // the cell before the field is untouched. With bytes 88 61 41, index 1, column 10 and
        // width 5, the half goes to column 10 and the rest is drawn from index 2 at column 11 with
        // width 4.
        p.text_column = column - 1;
        p.text_y = y;
        load_wide(t + s);
        screen::glyph_blitters().blit_half_at_cell(-1);
        trace((column - 1) * 8, y, std::string_view(text + s, 2));
        index += 1;
        column += 1;
        width -= 1;
    }
    // index may point past a trail byte that ended the text.
    const int length = static_cast<int>(std::strlen(text));
    // The text and the blank rest of the field go to the screen together.
    const screen::CellRunScope run;
    draw_text_clipped(column, y, index <= length ? text + index : "", width);
    // draw_text_clipped leaves the position after the last glyph, which shows where the blanks
    // begin. Two letters at column 10 with width 5 end at 12, so cells 12 to 14 are blanked. A
    // character halved at the edge ends past it and needs none.
    const int end = screen::text_position().text_column;
    if (end < column + width) screen::blank_cells(end, y, column + width - end);
}

void draw_text_at_pixel(int x, int y, const char* text) {
    PixelTextPosition& p = pixel_state();
    // This position is separate from the cell position used by draw_text_at, so drawing by pixels
    // does not move the text cursor.
    p.text_pixel_x = x;
    p.text_pixel_y = y;
    if (!text) return;
    const uint8_t* t = bytes_of(text);
    const auto& blit = screen::glyph_blitters();
    const screen::GlyphBuffer& g = screen::glyph_buffer();
    const size_t i = walk_glyphs(t, [] { return true; }, [&](bool wide) {
        if (wide)
            blit.blit16_at(p.text_pixel_x, y, g.data());
        else
            blit.blit8_at(p.text_pixel_x, y, g.data());
        p.text_pixel_x += wide ? 16 : 8;
    });
    trace(x, y, std::string_view(text, i));
}

void put_text_at_pixel(int x, int y, const char* text) {
    if (!text || text[0] == 0) return;
    const PixelTextPosition saved = pixel_state();
    const auto length = static_cast<int>(std::strlen(text));
    // Each byte counts for 8 pixels, which also suits a two-byte character of 16. Three bytes at x
    // = 100 clear 100 to 123, over 16 rows.
    screen::fill_box(x, y, x + 8 * length - 1, y + 15, static_cast<uint16_t>(screen::background_of(screen::color_attr())));
    draw_text_at_pixel(x, y, text);
    pixel_state() = saved;
}

void text_output_reset() { pixel_state() = PixelTextPosition{}; }

}  // namespace textui
