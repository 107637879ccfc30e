// Small monochrome bitmaps used while building the fonts: a cell of up to 32x32 pixels kept as
// rows of bits (bit 31 the leftmost pixel), with the conversions to the files' byte layouts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fonts {

struct Cell {
    int width = 16;
    int height = 16;
    std::array<uint32_t, 32> rows{};

    bool get(int x, int y) const { return (rows[static_cast<std::size_t>(y)] >> (31 - x)) & 1u; }
    void set(int x, int y) { rows[static_cast<std::size_t>(y)] |= 1u << (31 - x); }
    bool empty() const;
    int ink() const;
};

// Rows top to bottom, (width + 7) / 8 bytes a row, left byte first, bit 7 the leftmost pixel.
std::vector<uint8_t> to_bytes(const Cell& cell);
Cell from_bytes(const uint8_t* bytes, int width, int height);

// Ink bounding box; left > right when the cell is empty.
struct Box {
    int left = 99, right = -1, top = 99, bottom = -1;
    bool empty() const { return right < left; }
};
Box ink_box(const Cell& cell);

}  // namespace fonts
