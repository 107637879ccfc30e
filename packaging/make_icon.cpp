// Draws the program's icon from its own Hanja fonts: the glyph of 漢 in white on the blue of
// the desktop, scaled by whole pixels, written as a PNG with libpng. Each size takes the
// largest whole multiple of the 24-dot or the 16-dot glyph that leaves a margin of an eighth
// of the size on each side (the 16-dot glyph alone fills the smallest icon).
// Usage: make_icon HANJA24.FNT hanja.fnt SIZE OUTPUT.png (SIZE 16 to 1024).
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace {

struct Glyph {
    int size = 0;  // 24 or 16 pixels square
    std::vector<uint8_t> bits;
};

struct Rgba {
    uint8_t r, g, b, a;
};
// VGA blue and bright white, the colours of the desktop and of highlighted text.
constexpr Rgba BACKGROUND{0x00, 0x00, 0xAA, 0xFF};
constexpr Rgba INK{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Rgba CLEAR{0x00, 0x00, 0x00, 0x00};

// Reads the glyph of one Hanja index from a font of square glyphs of that size; rows of whole
// bytes, the leftmost pixel in the high bit.
bool read_glyph(const char* path, int index, int size, Glyph& glyph) {
    glyph.size = size;
    glyph.bits.assign(static_cast<size_t>(size * size / 8), 0);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    const bool ok = std::fseek(f, static_cast<long>(index) * static_cast<long>(glyph.bits.size()), SEEK_SET) == 0 &&
                    std::fread(glyph.bits.data(), 1, glyph.bits.size(), f) == glyph.bits.size();
    std::fclose(f);
    return ok;
}

bool lit(const Glyph& glyph, int x, int y) {
    return (glyph.bits[static_cast<size_t>(y * (glyph.size / 8) + x / 8)] & (0x80 >> (x % 8))) != 0;
}

// The drawn size of a glyph of that many pixels at the icon size: its largest multiple within
// three quarters of the icon, or 0 when not even one fits there.
int drawn_size(int glyph, int icon) { return icon * 3 / 4 / glyph * glyph; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: make_icon HANJA24.FNT hanja.fnt SIZE OUTPUT.png\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: size %s is not between 16 and 1024\n", argv[3]);
        return 2;
    }
    const std::string code = johab::from_utf8("漢");
    const int index = johab::hanja_index_of_text(code.c_str());
    // The finer 24-dot glyph unless the 16-dot one is drawn larger; at the smallest sizes the
    // 16-dot glyph fills the icon.
    const bool use24 = drawn_size(24, size) > 0 && drawn_size(24, size) >= drawn_size(16, size);
    Glyph glyph;
    const char* font = use24 ? argv[1] : argv[2];
    if (!read_glyph(font, index, use24 ? 24 : 16, glyph)) {
        std::fprintf(stderr, "make_icon: no glyph %d in %s\n", index, font);
        return 1;
    }
    const int drawn = std::max(glyph.size, drawn_size(glyph.size, size));
    const int scale = drawn / glyph.size;
    const int margin = (size - drawn) / 2;
    // The square's corners are cut off by a quarter circle of an eighth of the size.
    const int radius = size / 8;
    std::vector<Rgba> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = x < radius ? radius - x : x >= size - radius ? x - (size - radius - 1) : 0;
            const int dy = y < radius ? radius - y : y >= size - radius ? y - (size - radius - 1) : 0;
            const int gx = (x - margin) / scale, gy = (y - margin) / scale;
            const bool inside = x >= margin && y >= margin && gx < glyph.size && gy < glyph.size;
            Rgba p = inside && lit(glyph, gx, gy) ? INK : BACKGROUND;
            if (dx * dx + dy * dy > radius * radius) p = CLEAR;
            pixels[static_cast<size_t>(y * size + x)] = p;
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(size);
    png.height = static_cast<png_uint_32>(size);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, argv[4], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[4], png.message);
        return 1;
    }
    return 0;
}
