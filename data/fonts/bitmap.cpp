// Cell helpers.
#include "data/fonts/bitmap.h"

#include <bit>

namespace fonts {

// Tests all 32 rows whatever the height, so ink outside the cell's width or height counts too, as
// it does in ink().
bool Cell::empty() const {
    for (uint32_t r : rows)
        if (r) return false;
    return true;
}

int Cell::ink() const {
    int n = 0;
    for (uint32_t r : rows) n += std::popcount(r);
    return n;
}

std::vector<uint8_t> to_bytes(const Cell& cell) {
    const int row_bytes = (cell.width + 7) / 8;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(row_bytes * cell.height));
    // A 24-pixel row gives 3 bytes, taken with shifts 24, 16 and 8; a width above 32 would make
    // the shift negative.
    for (int y = 0; y < cell.height; ++y)
        for (int b = 0; b < row_bytes; ++b)
            out.push_back(static_cast<uint8_t>(cell.rows[static_cast<size_t>(y)] >> (24 - 8 * b)));
    return out;
}

// The caller must supply height * ((width + 7) / 8) bytes, with height at most 32; padding bits
// beyond width are kept.
Cell from_bytes(const uint8_t* bytes, int width, int height) {
    Cell c;
    c.width = width;
    c.height = height;
    const int row_bytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y)
        for (int b = 0; b < row_bytes; ++b)
            c.rows[static_cast<size_t>(y)] |= static_cast<uint32_t>(bytes[y * row_bytes + b]) << (24 - 8 * b);
    return c;
}

Box ink_box(const Cell& cell) {
    Box box;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            if (cell.get(x, y)) {
                // The 99 and -1 starting values make the first inked pixel set all four edges.
                if (x < box.left) box.left = x;
                if (x > box.right) box.right = x;
                if (y < box.top) box.top = y;
                if (y > box.bottom) box.bottom = y;
            }
    return box;
}

}  // namespace fonts
