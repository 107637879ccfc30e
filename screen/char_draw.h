// Putting glyphs on the screen: the text position, the glyph effects, the five per-adapter
// blitters, and enlarged text.
#pragma once

#include <cstdint>

#include "screen/screen_info.h"

namespace screen {

// Where the cell blitters draw: column in 8-pixel units, pixel row of the glyph's top.
struct TextPosition {
    int text_column = 0;
    int text_y = 0;
};
TextPosition& text_position();

constexpr uint8_t EFFECT_SHADE = 0x01;
constexpr uint8_t EFFECT_REVERSE = 0x02;
constexpr uint8_t EFFECT_OUTLINE = 0x04;
constexpr uint8_t EFFECT_SHADOW = 0x08;
constexpr uint8_t EFFECT_BOLD = 0x10;
constexpr uint8_t EFFECT_UNDERLINE = 0x20;

uint8_t glyph_effects();
// Remembers the current effects (one level) and sets new ones.
void set_glyph_effects(uint8_t effects);
void restore_glyph_effects();
// Sets the effects without touching the remembered value (for callers that keep their own).
void replace_glyph_effects(uint8_t effects);
// Applies every set effect to glyph_buffer: size 16 for an 8x16 glyph, 32 for a 16x16 one.
void apply_glyph_effects(int size);

struct GlyphBlitters {
    void (*blit16_at_cell)();
    void (*blit8_at_cell)();
    // part > 0: both halves; 0: the left half only; < 0: the right half only, in the column after.
    void (*blit_half_at_cell)(int part);
    void (*blit16_at)(int x, int y, const uint8_t* glyph);
    void (*blit8_at)(int x, int y, const uint8_t* glyph);
};
// Until a video driver is selected every entry draws nothing.
const GlyphBlitters& glyph_blitters();
void install_glyph_blitters(VideoKind kind);

// While a cell run is open, the VGA cell blitters gather the cells of a string and write them
// to the planes when the outermost run closes (or another colour, row or blitter needs the
// planes), a row at a time. The pixels are the same as drawn cell by cell. Hercules draws
// directly. Whoever opens a run draws only cells and blank cells until it closes it.
void open_cell_run();
void close_cell_run();
// width blank 8x16 cells in the background colour from the column at pixel row y: the same
// pixels as fill_byte_box with that colour, gathered into an open run on VGA.
void blank_cells(int column, int y, int width);
// Opens a cell run for the lifetime of the object.
struct CellRunScope {
    CellRunScope() { open_cell_run(); }
    ~CellRunScope() { close_cell_run(); }
    CellRunScope(const CellRunScope&) = delete;
    CellRunScope& operator=(const CellRunScope&) = delete;
};

constexpr uint8_t BIG_TALL = 0x40;
constexpr uint8_t BIG_WIDE = 0x80;
// Enlarges a 16-row glyph of 1 or 2 bytes per row into dest (at most 128 bytes).
void magnify_glyph(int bytes_per_row, uint8_t flags, const uint8_t* source, uint8_t* dest);
// Draws a Johab text enlarged, over a box of the background colour.
void draw_big_text(int x, int y, const char* text, uint8_t flags);

// Text position (0, 0), no effects, no blitters (tests).
void char_draw_reset();

}  // namespace screen
