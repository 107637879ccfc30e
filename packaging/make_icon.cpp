// Draws the program's icon from its own 24x24 Hanja font: the glyph of 漢 in white on the blue
// of the desktop, scaled by whole pixels and framed by a margin of a sixth of the glyph, written
// as a PNG with libpng. Usage: make_icon HANJA24.FNT SIZE OUTPUT.png (SIZE a multiple of 32).
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace {

constexpr int GLYPH_SIZE = 24;
constexpr int ICON_UNIT = 32;  // the glyph and a margin of 4 on each side, in glyph pixels
constexpr int GLYPH_BYTES = GLYPH_SIZE * GLYPH_SIZE / 8;

struct Rgba {
    uint8_t r, g, b, a;
};
// VGA blue and bright white, the colours of the desktop and of highlighted text.
constexpr Rgba BACKGROUND{0x00, 0x00, 0xAA, 0xFF};
constexpr Rgba INK{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Rgba CLEAR{0x00, 0x00, 0x00, 0x00};

// Reads the glyph of one Hanja index; rows of three bytes, the leftmost pixel in the high bit.
bool read_glyph(const char* path, int index, std::array<uint8_t, GLYPH_BYTES>& glyph) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    const bool ok = std::fseek(f, static_cast<long>(index) * GLYPH_BYTES, SEEK_SET) == 0 &&
                    std::fread(glyph.data(), 1, glyph.size(), f) == glyph.size();
    std::fclose(f);
    return ok;
}

bool lit(const std::array<uint8_t, GLYPH_BYTES>& glyph, int x, int y) {
    return (glyph[static_cast<size_t>(y * 3 + x / 8)] & (0x80 >> (x % 8))) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: make_icon HANJA24.FNT SIZE OUTPUT.png\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < ICON_UNIT || size % ICON_UNIT != 0) {
        std::fprintf(stderr, "make_icon: size %s is not a multiple of 32\n", argv[2]);
        return 2;
    }
    const std::string code = johab::from_utf8("漢");
    const int index = johab::hanja_index(static_cast<uint16_t>(static_cast<uint8_t>(code[0]) << 8 |
                                                                 static_cast<uint8_t>(code[1])));
    std::array<uint8_t, GLYPH_BYTES> glyph{};
    if (!read_glyph(argv[1], index, glyph)) {
        std::fprintf(stderr, "make_icon: no glyph %d in %s\n", index, argv[1]);
        return 1;
    }
    const int scale = size / ICON_UNIT;
    const int margin = (ICON_UNIT - GLYPH_SIZE) / 2 * scale;
    // The square's corners are cut off by a quarter circle of an eighth of the size.
    const int radius = size / 8;
    std::vector<Rgba> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = x < radius ? radius - x : x >= size - radius ? x - (size - radius - 1) : 0;
            const int dy = y < radius ? radius - y : y >= size - radius ? y - (size - radius - 1) : 0;
            const int gx = (x - margin) / scale, gy = (y - margin) / scale;
            const bool inside = x >= margin && y >= margin && gx < GLYPH_SIZE && gy < GLYPH_SIZE;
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
    if (!png_image_write_to_file(&png, argv[3], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[3], png.message);
        return 1;
    }
    return 0;
}
