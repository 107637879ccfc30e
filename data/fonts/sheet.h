// A grey-scale picture for looking at fonts, written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/fonts/bitmap.h"

namespace fonts {

struct Sheet {
    int width, height;
    std::vector<uint8_t> pixels;  // 255 white, 0 black

    Sheet(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 255) {}
    // Draws the ink of a cell at (x, y), each pixel as scale x scale; the cell's frame in light grey.
    void draw(int x, int y, const Cell& cell, int scale, bool frame = true);
    // Draws ASCII text with an 8x16 font of 256 glyphs.
    void text(int x, int y, const std::string& s, const std::vector<uint8_t>& ascii_font, int scale = 1);
    void put(int x, int y, uint8_t v);
};

bool write_png(const std::string& path, const Sheet& sheet);

}  // namespace fonts
