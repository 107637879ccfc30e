// Readers of the freely licensed font sources: gzip-compressed PCF bitmap fonts, PSF console
// fonts with their Unicode table, and the Unifont hex file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/fonts/bitmap.h"

namespace fonts {

// The whole content of a file, inflated when it is gzip-compressed; false on a read error.
bool read_file(const std::string& path, std::vector<uint8_t>& out);

// One glyph of a PCF font: its ink bitmap and where it sits relative to the origin on the baseline.
struct PcfGlyph {
    int left_bearing = 0, right_bearing = 0, width = 0, ascent = 0, descent = 0;
    std::vector<uint32_t> rows;  // ascent + descent rows, bit 31 the pixel at left_bearing
    bool present = false;
};

struct PcfFont {
    std::string encoding;  // CHARSET_REGISTRY-CHARSET_ENCODING, e.g. "ksc5601.1987-0"
    int font_ascent = 0, font_descent = 0;
    int min_byte1 = 0, max_byte1 = 0, min_byte2 = 0, max_byte2 = 0;
    std::vector<PcfGlyph> glyphs;
    std::vector<int> glyph_of_code;  // by (byte1 - min_byte1) * span2 + (byte2 - min_byte2); -1 none

    // Glyph of a two-byte code in the font's own encoding; nullptr when it has none.
    const PcfGlyph* find(int byte1, int byte2) const;
};

// Parses a PCF font; the error text says what is wrong when it returns false.
bool parse_pcf(const std::vector<uint8_t>& data, PcfFont& font, std::string& error);

// A PSF (version 1 or 2) console font.
struct PsfFont {
    int width = 8, height = 16;
    std::vector<Cell> glyphs;
    std::vector<std::vector<char32_t>> unicode;  // the scalars each glyph shows
};
bool parse_psf(const std::vector<uint8_t>& data, PsfFont& font, std::string& error);

// The Basic Multilingual Plane of a Unifont hex file: 8x16 or 16x16 glyphs by code point.
struct HexFont {
    std::vector<Cell> glyphs;       // 65536 entries
    std::vector<uint8_t> present;   // 0 none, 8 or 16 = width

    const Cell* find(char32_t ch) const;
};
bool parse_hex(const std::vector<uint8_t>& data, HexFont& font, std::string& error);

}  // namespace fonts
