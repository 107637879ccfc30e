// Internal to screen/: byte addressing of the emulated VGA planes and Hercules memory, and the
// masked byte writes the primitives and blitters are built from. Every write goes through
// these helpers, which keep it inside the displayed screen.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/video_memory.h"
#include "screen/screen_info.h"

namespace screen::fb {

using platform::HERCULES_BANK_SIZE;
using platform::HERCULES_PAGE_SIZE;

inline bool row_on_screen(int y) { return y >= 0 && y < screen_info().screen_height; }
inline bool column_on_screen(int column) { return column >= 0 && column < screen_info().bytes_per_line; }

// Byte offset of the start of pixel row y in displayed memory (row on screen).
inline int row_offset(int y) {
    const ScreenInfo& s = screen_info();
    if (s.display_kind == VIDEO_VGA) return y * s.bytes_per_line;
    return HERCULES_BANK_SIZE * (y % 4) + s.bytes_per_line * (y / 4);
}

// Hercules: one row down is the next bank; past the last bank, back to bank 0 one line further.
inline int hercules_row_below(int offset) {
    offset += HERCULES_BANK_SIZE;
    if (offset >= HERCULES_PAGE_SIZE) offset -= screen_info().bank_wrap;
    return offset;
}
inline int hercules_row_above(int offset) {
    offset -= HERCULES_BANK_SIZE;
    if (offset < 0) offset += screen_info().bank_wrap;
    return offset;
}

// VGA: the pixels of mask in the byte at offset take the colour (low 4 bits).
inline void vga_paint(int offset, uint8_t mask, int color) {
    auto& planes = platform::video_memory().vga_planes;
    for (int p = 0; p < 4; ++p) {
        uint8_t& b = planes[p][static_cast<size_t>(offset)];
        b = static_cast<uint8_t>((color >> p) & 1 ? (b | mask) : (b & ~mask));
    }
}

inline uint8_t& hercules_byte(int offset) { return platform::video_memory().hercules[static_cast<size_t>(offset)]; }

// Hercules: the pixels of mask take the matching bits of value.
inline void hercules_replace(int offset, uint8_t mask, uint8_t value) {
    uint8_t& b = hercules_byte(offset);
    b = static_cast<uint8_t>((b & ~mask) | (value & mask));
}

// VGA: the count whole bytes from offset take the colour.
inline void vga_fill(int offset, int count, int color) {
    auto& planes = platform::video_memory().vga_planes;
    for (int p = 0; p < 4; ++p) {
        uint8_t* b = planes[p].data() + offset;
        const auto v = static_cast<uint8_t>((color >> p) & 1 ? 0xFF : 0x00);
        // Most fills are a few bytes wide (a glyph's box, the end of a field), where a call
        // costs more than the stores.
        if (count <= 16)
            for (int i = 0; i < count; ++i) b[i] = v;
        else
            std::memset(b, v, static_cast<size_t>(count));
    }
}

// Calls f(offset, mask) for the partial screen bytes at the ends of the pixels xa..xb of row y
// and run(offset, count) for the whole bytes, clipped to the screen; nothing when
// the row is off the screen or xa > xb.
template <typename F, typename R>
void for_span_runs(int y, int xa, int xb, F&& f, R&& run) {
    const ScreenInfo& s = screen_info();
    if (!row_on_screen(y)) return;
    if (xa < 0) xa = 0;
    if (xb > s.max_x) xb = s.max_x;
    if (xa > xb) return;
    const int base = row_offset(y);
    const int first = xa / 8, last = xb / 8;
    const auto left = static_cast<uint8_t>(0xFF >> (xa % 8));
    const auto right = static_cast<uint8_t>(0xFF << (7 - xb % 8));
    if (first == last) {
        f(base + first, static_cast<uint8_t>(left & right));
        return;
    }
    // Edge bytes that the span covers whole join the run.
    const int run_first = left == 0xFF ? first : first + 1;
    const int run_last = right == 0xFF ? last : last - 1;
    if (run_first != first) f(base + first, left);
    if (run_last >= run_first) run(base + run_first, run_last - run_first + 1);
    if (run_last != last) f(base + last, right);
}

// Calls f(offset, mask) for every screen byte of the pixels xa..xb of row y, clipped to the
// screen; nothing when the row is off the screen or xa > xb.
template <typename F>
void for_span(int y, int xa, int xb, F&& f) {
    for_span_runs(y, xa, xb, f, [&f](int offset, int count) {
        for (int c = 0; c < count; ++c) f(offset + c, static_cast<uint8_t>(0xFF));
    });
}

}  // namespace screen::fb
