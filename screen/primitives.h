// Drawing primitives on both adapters: pixels, lines, frames, fills, bitmaps, and copies of
// screen rectangles to main memory and to the off-screen save area. Coordinates are pixels
// except where a width or position is given in 8-pixel columns. Anything off the screen is
// clipped away; no primitive writes outside the displayed screen or its save area.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace screen {

// High byte: top and left edges; low byte: bottom and right edges.
using FrameColors = uint16_t;

// Hercules fill patterns by colour (low byte on the first row, high byte on the next).
constexpr std::array<uint16_t, 16> hercules_patterns{
    0x0000, 0x0000, 0x8822, 0x8822, 0x8822, 0x8822, 0x8822, 0xAA55,
    0x8822, 0x55AA, 0x55AA, 0x55AA, 0x55AA, 0x55AA, 0xFFFF, 0xFFFF,
};
// The pattern word a colour or fill word stands for on Hercules.
uint16_t hercules_fill_pattern(uint16_t fill);

// put_bitmap's combining operation on Hercules (high byte of the colour word).
constexpr uint16_t BITMAP_COPY = 0x0000;
constexpr uint16_t BITMAP_AND = 0x0800;
constexpr uint16_t BITMAP_OR = 0x1000;
constexpr uint16_t BITMAP_XOR = 0x1800;

struct Point {
    int x = 0, y = 0;
};
Point current_point();

void put_pixel(int x, int y, int color);
void draw_line(int x1, int y1, int x2, int y2, int color);
void move_to(int x, int y);
void move_rel(int dx, int dy);
void line_to(int x, int y, int color);
void line_rel(int dx, int dy, int color);
void draw_frame(int x1, int y1, int x2, int y2, FrameColors colors);
void fill_box(int x1, int y1, int x2, int y2, uint16_t fill);
void fill_byte_box(int column, int y, int width, int height, uint16_t fill);
// A 1-bit bitmap, rows of (width + 7) / 8 bytes, bit 7 leftmost.
void put_bitmap(int x, int y, int width, int height, const uint8_t* bitmap, uint16_t color_word);

// Image buffers: width in columns and height (16-bit little-endian words), then the rows (on
// VGA each row holds plane 0's bytes, then planes 1, 2 and 3).
uint32_t image_size(int width, int height);
// False (and nothing copied) when the buffer is smaller than image_size.
bool get_image(int column, int y, int width, int height, std::span<uint8_t> buffer);
void put_image(int column, int y, std::span<const uint8_t> buffer);

// The off-screen save area: VGA from offscreen_offset + 1 to the end of the planes (every
// plane), Hercules page 1. False, and nothing stored, when the save would not fit.
bool save_offscreen(int column, int y, int width, int height, uint32_t offset);
void restore_offscreen(int column, int y, uint32_t offset);
// Bytes available in the save area from offset 0.
uint32_t offscreen_capacity();

// Current point back to (0, 0) (tests).
void primitives_reset();

}  // namespace screen
