// String output on the graphics screen: Johab texts at text positions (8-pixel columns, pixel
// rows) or at any pixel position, clipped to a field width, with a colour or glyph effects for
// one call. Routines named put_... leave the text position as they found it, draw_... leave it
// after the drawn text.
#pragma once

#include <cstdint>

#include "screen/colors.h"

namespace textui {

// Position of the next glyph for the pixel-positioned routines, apart from the text position.
struct PixelTextPosition {
    int text_pixel_x = 0;
    int text_pixel_y = 0;
};
PixelTextPosition& pixel_text_position();

// Room of the print_... format buffer, terminator included.
constexpr int PRINT_BUFFER_SIZE = 124;

void draw_text_at(int column, int y, const char* text);
void put_text_at(int column, int y, const char* text);
void print_at(int column, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void print_at_cell(int column, int y, int width, const char* format, ...) __attribute__((format(printf, 4, 5)));
void print_at_pixel(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void put_text_with_effects(int column, int y, const char* text, uint8_t effects);
void put_text_with_colour(int column, int y, const char* text, screen::ColorAttr colour);
void put_text_with_colour_effects(int column, int y, const char* text, screen::ColorAttr colour, uint8_t effects);
// Every byte (also 0x80 and above) as a one-column glyph of the ASCII font; at most n bytes,
// stopping at a NUL.
void put_glyph_bytes(int column, int y, const uint8_t* bytes, int n);
void draw_text_clipped(int column, int y, const char* text, int width);
void put_text_clipped(int column, int y, const char* text, int width);
void put_text_clipped_with_effects(int column, int y, const char* text, int width, uint8_t effects);
// Index of the last character start at or before byte index limit (the text length if the
// text ends sooner).
int char_start_at_or_before(int limit, const char* text);
// Redraws a one-line field from byte index of its text, clipped to width columns, and clears
// the rest of the field.
void redraw_field_from(int column, int y, const char* text, int index, int width);
void draw_text_at_pixel(int x, int y, const char* text);
// Paints the text's background box first.
void put_text_at_pixel(int x, int y, const char* text);

// Pixel text position back to (0, 0) (tests).
void text_output_reset();

}  // namespace textui
