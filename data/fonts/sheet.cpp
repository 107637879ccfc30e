// PNG sheets of the built fonts (libpng).
#include "data/fonts/sheet.h"

#include <png.h>

#include <cstdio>

namespace fonts {

// Paints cells as enlarged pixels into a grey picture held in memory and saves that picture as an
// 8-bit grey PNG. Text is drawn by turning characters into cells, and cells end up as single
// pixels in put, which drops coordinates outside the picture, so a drawing may hang over an edge.
// Nothing reaches the disk until write_png is called.
void Sheet::put(int x, int y, uint8_t v) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = v;
}

void Sheet::draw(int x, int y, const Cell& cell, int scale, bool frame) {
    for (int cy = 0; cy < cell.height; ++cy)
        for (int cx = 0; cx < cell.width; ++cx) {
            const bool ink = cell.get(cx, cy);
            if (!ink && !frame) continue;
            const uint8_t v = ink ? 0 : 235;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) put(x + cx * scale + dx, y + cy * scale + dy, v);
        }
}

void Sheet::text(int x, int y, const std::string& s, const std::vector<uint8_t>& ascii_font, int scale) {
    for (unsigned char ch : s) {
        // Glyphs lie 16 bytes apart, so 'A' (65) starts at byte 1040. With a font under 4096 bytes
        // the text is left blank.
        if (ascii_font.size() >= 4096) draw(x, y, from_bytes(ascii_font.data() + ch * 16, 8, 16), scale, false);
        x += 8 * scale;
    }
}

bool write_png(const std::string& path, const Sheet& sheet) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The structs are tested before setjmp because png_jmpbuf needs a valid png. An error in a
    // later libpng call jumps back here with a nonzero value and takes this same cleanup path.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(sheet.width), static_cast<png_uint_32>(sheet.height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < sheet.height; ++y)
        png_write_row(png, sheet.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(sheet.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may be written only now, so a failed close counts as a failed write.
    return std::fclose(f) == 0;
}

}  // namespace fonts
