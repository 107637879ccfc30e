// The glyph provider: every character becomes a bitmap in the one shared glyph_buffer, Hangul
// composed from the built-in piece font, ASCII from the built-in 8x16 font, Hanja from the
// installed Hanja source (hanja_source.h).
#pragma once

#include <array>
#include <cstdint>

namespace screen {

using JohabCode = uint16_t;

constexpr int GLYPH16_BYTES = 32;  // 16x16: 16 rows of two bytes, left byte first
constexpr int GLYPH8_BYTES = 16;   // 8x16: one byte per row

// Offsets of the three piece blocks inside the built-in Hangul font.
constexpr int HANGUL_INITIAL_BLOCK = 0;
constexpr int HANGUL_MEDIAL_BLOCK = 5120;
constexpr int HANGUL_FINAL_BLOCK = 7936;
constexpr int HANGUL_FONT_BYTES = 11520;
constexpr int ASCII_FONT_BYTES = 4096;

using GlyphBuffer = std::array<uint8_t, GLYPH16_BYTES>;
// The one buffer every drawn character passes through.
GlyphBuffer& glyph_buffer();

// Recorded by init_screen: where the Hangul pieces and the ASCII font are. Until then every
// glyph comes out blank.
void set_font_references(const uint8_t* hangul_font, const uint8_t* ascii_font);

// Fills all 32 bytes with the 16x16 glyph of a two-byte code.
void compose_glyph(uint8_t lead, uint8_t trail);
// Copies the 8x16 glyph into bytes 0-15; bytes 16-31 stay as they are.
void load_ascii_glyph(uint8_t code);

}  // namespace screen
