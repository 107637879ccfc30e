// The emulated video memory: four 64 KB VGA planes and the 64 KB Hercules memory (page 0
// shown, page 1 off-screen), and which mode the emulated adapter is in. The drawing code of
// screen/ writes these bytes; the front-ends turn them into pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/options.h"

namespace platform {

constexpr int VIDEO_PLANE_SIZE = 65536;

// The 16 colours of the VGA default palette in mode 12h, as 0xRRGGBB.
constexpr std::array<uint32_t, 16> VGA_PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

enum class VideoMode { text, vga_graphics, hercules_graphics };

struct VideoMemory {
    std::array<std::array<uint8_t, VIDEO_PLANE_SIZE>, 4> vga_planes;
    std::array<uint8_t, VIDEO_PLANE_SIZE> hercules;
};

// The memory for writing: every call counts as a change of the screen (see screen_generation),
// so whatever draws through it is shown at the next wait. Readers use video_memory_view.
VideoMemory& video_memory();
const VideoMemory& video_memory_view();

// A number that moves whenever the shown screen may have changed: video memory taken for
// writing, a mode set, text printed to the text screen. The window redraws only when it moved.
uint64_t screen_generation();
void mark_screen_changed();

// The adapter this emulated PC has (from --video).
Adapter installed_adapter();

// Mode switches: graphics modes clear the displayed memory; text mode keeps it.
void set_video_mode(VideoMode mode);
VideoMode video_mode();

// Clears all video memory and returns to text mode (tests).
void video_reset();

// Geometry of the two graphics modes.
constexpr int VGA_WIDTH = 640;
constexpr int VGA_HEIGHT = 480;
constexpr int HERCULES_WIDTH = 640;
constexpr int HERCULES_HEIGHT = 400;
constexpr int VIDEO_BYTES_PER_LINE = 80;
// Hercules: four interleaved banks of 8 KB, row y in bank y mod 4; page 0 is the shown half.
constexpr int HERCULES_BANK_SIZE = 8192;
constexpr int HERCULES_PAGE_SIZE = 32768;
constexpr int HERCULES_BANK_WRAP = HERCULES_PAGE_SIZE - VIDEO_BYTES_PER_LINE;

// Byte offset of pixel (x, y) in each VGA plane; the pixel is bit 7 - x mod 8 of that byte.
constexpr int vga_byte_offset(int x, int y) { return y * VIDEO_BYTES_PER_LINE + x / 8; }
// Byte offset of pixel (x, y) in Hercules memory (page 0 for y < 400).
constexpr int hercules_byte_offset(int x, int y) {
    return HERCULES_BANK_SIZE * (y % 4) + VIDEO_BYTES_PER_LINE * (y / 4) + x / 8;
}
// The byte one row below / above a Hercules byte offset, stepping through the four banks.
constexpr int hercules_row_down(int offset) {
    offset += HERCULES_BANK_SIZE;
    return offset >= HERCULES_PAGE_SIZE ? offset - HERCULES_BANK_WRAP : offset;
}
constexpr int hercules_row_up(int offset) {
    offset -= HERCULES_BANK_SIZE;
    return offset < 0 ? offset + HERCULES_BANK_WRAP : offset;
}
constexpr uint8_t pixel_bit(int x) { return static_cast<uint8_t>(0x80u >> (x % 8)); }

// Colour index 0..15 of a VGA pixel: bit p comes from plane p.
int vga_pixel(const VideoMemory& memory, int x, int y);
// Whether a Hercules pixel of page 0 is lit.
bool hercules_pixel(const VideoMemory& memory, int x, int y);

}  // namespace platform
