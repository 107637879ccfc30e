// The drawing primitives for the VGA planes and the Hercules banks. VGA pixels take a colour;
// Hercules pixels are lit, and filled areas take a pattern.
#include "screen/primitives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "private/framebuffer.h"
#include "screen/screen_info.h"

namespace screen {
namespace {

// Draws lines, boxes, bitmaps and saved screen blocks in video memory, choosing the VGA or
// Hercules path by is_vga. Lines, frames and fills come down to plot, line_span or pattern_span;
// put_bitmap builds its own byte masks, and the image and off-screen routines copy whole bytes
// clipped by visible_columns. The one state kept here is the current point, which draw_line leaves
// at its second endpoint for line_to and line_rel to continue from. Coordinates are pixels, except
// that fill_byte_box and the copy routines take columns and widths in bytes.
struct PrimitiveState {
    Point current;
};

PrimitiveState& state() {
    static PrimitiveState s;
    return s;
}

// Words are stored low byte first; the caller must make sure that at + 1 is inside the span.
uint16_t read_word(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
void write_word(std::span<uint8_t> b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Lines light or colour their pixels; clipped pixel by pixel.
void plot(int x, int y, int color) {
    const ScreenInfo& s = screen_info();
    if (x < 0 || x > s.max_x || !fb::row_on_screen(y)) return;
    const int off = fb::row_offset(y) + x / 8;
    // The leftmost pixel of a byte is its top bit: x = 10 falls in byte 1 with mask 0x20.
    const auto mask = static_cast<uint8_t>(0x80 >> (x % 8));
    if (is_vga())
        fb::vga_paint(off, mask, color);
    else
        fb::hercules_byte(off) |= mask;
}

// On VGA the span is split into masked edge bytes and runs of whole bytes, which are filled in one
// call. On Hercules the bits are only ORed in, so the colour has no effect and nothing is ever
// darkened.
void line_span(int y, int xa, int xb, int color) {
    if (is_vga())
        fb::for_span_runs(
            y, xa, xb, [color](int off, uint8_t mask) { fb::vga_paint(off, mask, color); },
            [color](int off, int count) { fb::vga_fill(off, count, color); });
    else
        fb::for_span(y, xa, xb, [](int off, uint8_t mask) { fb::hercules_byte(off) |= mask; });
}

// Hercules fills: the pattern byte of the row replaces the pixels of the span.
void pattern_span(int y, int xa, int xb, uint8_t pattern) {
    fb::for_span(y, xa, xb, [pattern](int off, uint8_t mask) { fb::hercules_replace(off, mask, pattern); });
}

// Even rows take the low byte and odd rows the high byte. Callers count rows from the top of the
// box, so the pattern moves with the box and not with the screen.
uint8_t pattern_byte(uint16_t pattern, int row_index) {
    return static_cast<uint8_t>(row_index % 2 == 0 ? pattern & 0xFF : pattern >> 8);
}

// Base address of the off-screen save area inside the 64 KB memory.
int offscreen_base() { return is_vga() ? screen_info().offscreen_offset + 1 : fb::HERCULES_PAGE_SIZE; }

// Plane 0 is enough on VGA because save_offscreen writes its header to all four planes.
uint8_t read_offscreen(int at) {
    return is_vga() ? platform::video_memory().vga_planes[0][static_cast<size_t>(at)] : fb::hercules_byte(at);
}

}  // namespace

// The high byte picks the meaning: 0x00 gives an empty pattern, 0x01 selects a table entry by the
// low four bits, so 0x0103 is entry 3, and anything else, such as 0xAA55, is itself the pattern.
uint16_t hercules_fill_pattern(uint16_t fill) {
    const int high = fill >> 8;
    if (high == 0) return 0x0000;
    if (high == 1) return hercules_patterns[fill & 0x0F];
    return fill;
}

Point current_point() { return state().current; }

void put_pixel(int x, int y, int color) { plot(x, y, color); }

void draw_line(int x1, int y1, int x2, int y2, int color) {
    // Taken before the swap below, so that the current point becomes the caller's second endpoint
    // even when the line is drawn from the other end.
    const Point end{x2, y2};
    // After this x never decreases along the line, and only y needs a signed step.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    const int ystep = y2 >= y1 ? 1 : -1;
    if (dy == 0) {
        line_span(y1, x1, x2, color);
    } else if (dx == 0) {
        for (int i = 0, y = y1; i <= dy; ++i, y += ystep) plot(x1, y, color);
    } else if (dx > dy) {
        // d carries the doubled error, which keeps the slope in integers. From (0,0) to (4,2) it
        // starts at 0 and alternates between -4 and 0, giving y = 0, 1, 1, 2, 2.
        int d = 2 * dy - dx;
        for (int i = 0, x = x1, y = y1; i <= dx; ++i, ++x) {
            plot(x, y, color);
            if (d >= 0) {
                y += ystep;
                d += 2 * dy - 2 * dx;
            } else {
                d += 2 * dy;
            }
        }
    } else {
        // The same method with the axes exchanged. Exact diagonals land here too: d then stays at
        // dy, so x moves on every row.
        int d = 2 * dx - dy;
        for (int i = 0, x = x1, y = y1; i <= dy; ++i, y += ystep) {
            plot(x, y, color);
            if (d >= 0) {
                ++x;
                d += 2 * dx - 2 * dy;
            } else {
                d += 2 * dx;
            }
        }
    }
    state().current = end;
}

void move_to(int x, int y) { state().current = {x, y}; }
void move_rel(int dx, int dy) {
    Point& p = state().current;
    p = {p.x + dx, p.y + dy};
}
void line_to(int x, int y, int color) {
    const Point p = state().current;
    draw_line(p.x, p.y, x, y, color);
}
void line_rel(int dx, int dy, int color) {
    const Point p = state().current;
    draw_line(p.x, p.y, p.x + dx, p.y + dy, color);
}

// The high byte colours the left and top edges, the low byte the right and bottom ones. The light
// edges are drawn last and so own the top-right and bottom-left corners on VGA. The current point
// ends at the top-right corner.
void draw_frame(int x1, int y1, int x2, int y2, FrameColors colors) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int light = colors >> 8, dark = colors & 0xFF;
    draw_line(x1, y2, x2, y2, dark);
    draw_line(x2, y1, x2, y2, dark);
    draw_line(x1, y1, x1, y2, light);
    draw_line(x1, y1, x2, y1, light);
}

void fill_box(int x1, int y1, int x2, int y2, uint16_t fill) {
    if (is_vga()) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        for (int y = y1; y <= y2; ++y) line_span(y, x1, x2, fill);
        return;
    }
    // Corners are put in order only on the VGA path; here a reversed box draws nothing.
    if (x1 > x2 || y1 > y2) return;
    const uint16_t pattern = hercules_fill_pattern(fill);
    for (int y = y1; y <= y2; ++y) pattern_span(y, x1, x2, pattern_byte(pattern, y - y1));
}

void fill_byte_box(int column, int y, int width, int height, uint16_t fill) {
    if (width <= 0 || height <= 0) return;
    // Column 2 with width 3 covers pixels 16 to 39, both ends included.
    const int xa = column * 8, xb = (column + width) * 8 - 1;
    if (is_vga()) {
        for (int r = 0; r < height; ++r) line_span(y + r, xa, xb, fill);
        return;
    }
    const uint16_t pattern = hercules_fill_pattern(fill);
    for (int r = 0; r < height; ++r) pattern_span(y + r, xa, xb, pattern_byte(pattern, r));
}

void put_bitmap(int x, int y, int width, int height, const uint8_t* bitmap, uint16_t color_word) {
    const ScreenInfo& s = screen_info();
    if (!bitmap || width <= 0 || height <= 0) return;
    // Bitmap rows are padded to whole bytes, so 12 pixels take 2 bytes. Clipping must not change
    // this step, since it also finds the next row.
    const int stride = (width + 7) / 8;
    // Clip to the right and bottom edges; pixels left of or above the screen are skipped too.
    const int draw_width = x + width > s.screen_width ? s.screen_width - x : width;
    const int draw_height = y + height > s.screen_height ? s.screen_height - y : height;
    if (draw_width <= 0 || draw_height <= 0) return;
    // The remainder of a negative x is negative in C++, so it is brought back to 0..7. For x = -3
    // the shift is 5 and first_byte is -1, with the division exact.
    const int shift = ((x % 8) + 8) % 8;
    const int first_byte = (x - shift) / 8;
    // The high byte selects how Hercules pixels combine; the VGA path hands the whole word to
    // vga_paint instead.
    const int op = color_word >> 8;
    const bool vga = is_vga();
    for (int r = 0; r < draw_height; ++r) {
        const int row = y + r;
        if (!fb::row_on_screen(row)) continue;
        const uint8_t* src = bitmap + static_cast<ptrdiff_t>(r) * stride;
        const int base = fb::row_offset(row);
        // Screen bytes covered by pixels 0 .. draw_width - 1 of this bitmap row.
        const int bytes = (shift + draw_width + 7) / 8;
        // A shift of 5 and 16 drawn pixels touch three screen bytes. Bytes beyond either side are
        // skipped one at a time, so the bitmap position stays right for the rest.
        for (int j = 0; j < bytes; ++j) {
            const int column = first_byte + j;
            if (column < 0 || column >= s.bytes_per_line) continue;
            // Bitmap pixels i = 8j - shift .. 8j - shift + 7 land in this byte.
            const int lo = 8 * j - shift;
            unsigned bits = 0, extent = 0;
            if (shift == 0) {
                // Byte-aligned: the bitmap byte is the screen byte, cut at the drawn width.
                const int left = draw_width - lo;
                // With 12 pixels drawn, the second byte has left = 4 and extent = 0xF0, which
                // keeps padding bits off the screen.
                extent = left >= 8 ? 0xFFu : (0xFF00u >> left) & 0xFFu;
                bits = src[j] & extent;
            } else {
                for (int b = 0; b < 8; ++b) {
                    const int i = lo + b;
                    if (i < 0 || i >= draw_width) continue;
                    // extent marks the pixels that belong to the bitmap, bits those that are set
                    // in it; the difference matters to the replacing and ANDing modes below.
                    extent |= 0x80u >> b;
                    if ((src[i / 8] >> (7 - i % 8)) & 1) bits |= 0x80u >> b;
                }
            }
            const auto m = static_cast<uint8_t>(extent), v = static_cast<uint8_t>(bits);
            const int off = base + column;
            if (vga) {
                // Only set pixels are painted, so clear ones leave the VGA screen as it was.
                fb::vga_paint(off, v, color_word);
                continue;
            }
            uint8_t& screen_byte = fb::hercules_byte(off);
            switch (op) {
                case 0x00: fb::hercules_replace(off, m, v); break;
                // ANDing with v alone would also clear neighbours outside the bitmap, so the bits
                // outside m are held at 1. OR and XOR need no such care, because v is already 0
                // there.
                case 0x08: screen_byte = static_cast<uint8_t>(screen_byte & (v | ~m)); break;
                case 0x10: screen_byte = static_cast<uint8_t>(screen_byte | v); break;
                default: screen_byte = static_cast<uint8_t>(screen_byte ^ v); break;
            }
        }
    }
}

uint32_t image_size(int width, int height) {
    if (width <= 0 || height <= 0) return 4;
    const uint32_t bytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    // Width is in bytes, and VGA stores one copy per plane: 10 by 20 takes 804 bytes there and 204
    // on Hercules, header included.
    return (is_vga() ? 4 * bytes : bytes) + 4;
}

namespace {

// The part of the screen bytes column..column + width - 1 that lies on the screen: lead bytes
// before it, then count bytes from screen column first.
struct ColumnRun {
    int lead = 0, first = 0, count = 0;
};

// Column -2 with width 5 gives lead 2, first 0 and count 3. When nothing is visible lead equals
// the full width, which makes copy_row_out write only zeros.
ColumnRun visible_columns(int column, int width) {
    const int first = std::max(column, 0);
    const int end = std::min(column + width, screen_info().bytes_per_line);
    if (end <= first) return {width, first, 0};
    return {first - column, first, end - first};
}

// The 64 KB of plane p (VGA) or of the Hercules memory.
uint8_t* memory_bytes(platform::VideoMemory& mem, int p) {
    return is_vga() ? mem.vga_planes[static_cast<size_t>(p)].data() : mem.hercules.data();
}
const uint8_t* memory_bytes(const platform::VideoMemory& mem, int p) {
    return is_vga() ? mem.vga_planes[static_cast<size_t>(p)].data() : mem.hercules.data();
}

// Copies width bytes of a screen row into out: the bytes off the screen (all of them when the
// row is off it) read 0.
void copy_row_out(const uint8_t* plane, bool on, int base, int width, const ColumnRun& run, uint8_t* out) {
    const int count = on ? run.count : 0;
    const int lead = on ? run.lead : width;
    std::memset(out, 0, static_cast<size_t>(std::min(lead, width)));
    // save_offscreen copies within one plane, so the source and destination may belong to the same
    // memory; memmove allows for overlap.
    if (count > 0) std::memmove(out + lead, plane + base + run.first, static_cast<size_t>(count));
    if (lead + count < width) std::memset(out + lead + count, 0, static_cast<size_t>(width - lead - count));
}

}  // namespace

bool get_image(int column, int y, int width, int height, std::span<uint8_t> buffer) {
    // The size test comes before any write, so a refused call leaves the buffer untouched. It also
    // guarantees room for the four header bytes.
    if (width < 0 || height < 0 || buffer.size() < image_size(width, height)) return false;
    write_word(buffer, 0, static_cast<uint16_t>(width));
    write_word(buffer, 2, static_cast<uint16_t>(height));
    const platform::VideoMemory& mem = platform::video_memory_view();
    const int planes = is_vga() ? 4 : 1;
    const ColumnRun run = visible_columns(column, width);
    // After the header the planes of one row follow each other, so plane p of row r starts at 4 +
    // (r * planes + p) * width.
    size_t at = 4;
    for (int r = 0; r < height; ++r) {
        const int row = y + r;
        const bool on = fb::row_on_screen(row);
        const int base = on ? fb::row_offset(row) : 0;
        for (int p = 0; p < planes; ++p, at += static_cast<size_t>(width))
            copy_row_out(memory_bytes(mem, p), on, base, width, run, buffer.data() + at);
    }
    return true;
}

void put_image(int column, int y, std::span<const uint8_t> buffer) {
    if (buffer.size() < 4) return;
    const int width = read_word(buffer, 0), height = read_word(buffer, 2);
    // The expected size depends on the current mode, so an image has to be put back in the kind of
    // mode it was taken in.
    if (buffer.size() < image_size(width, height)) return;
    platform::VideoMemory& mem = platform::video_memory();
    const int planes = is_vga() ? 4 : 1;
    const ColumnRun run = visible_columns(column, width);
    size_t at = 4;
    for (int r = 0; r < height; ++r) {
        const int row = y + r;
        const bool on = fb::row_on_screen(row);
        const int base = on ? fb::row_offset(row) : 0;
        // The position advances even when a row is off the screen, which keeps the following rows
        // in step with the buffer.
        for (int p = 0; p < planes; ++p, at += static_cast<size_t>(width))
            if (on && run.count > 0)
                std::memcpy(memory_bytes(mem, p) + base + run.first, buffer.data() + at + run.lead,
                            static_cast<size_t>(run.count));
    }
}

uint32_t offscreen_capacity() { return static_cast<uint32_t>(platform::VIDEO_PLANE_SIZE - offscreen_base()); }

bool save_offscreen(int column, int y, int width, int height, uint32_t offset) {
    if (width < 0 || height < 0) return false;
    // The sum is done in 64 bits so that a large offset or size cannot wrap past the check. No
    // factor of four is needed on VGA, as the planes share addresses: 10 by 20 needs 204.
    const uint64_t need = uint64_t{offset} + 4 + uint64_t(width) * uint64_t(height);
    if (need > offscreen_capacity()) return false;
    platform::VideoMemory& mem = platform::video_memory();
    const int start = offscreen_base() + static_cast<int>(offset);
    // One stored byte carries the byte of every plane, as a latch copy does.
    const int planes = is_vga() ? 4 : 1;
    const uint8_t header[4] = {static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
                               static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8)};
    for (int p = 0; p < planes; ++p) std::memcpy(memory_bytes(mem, p) + start, header, sizeof header);
    const ColumnRun run = visible_columns(column, width);
    int at = start + 4;
    for (int r = 0; r < height; ++r, at += width) {
        const int row = y + r;
        const bool on = fb::row_on_screen(row);
        const int base = on ? fb::row_offset(row) : 0;
        for (int p = 0; p < planes; ++p) {
            uint8_t* bytes = memory_bytes(mem, p);
            // Parts of the block that lie off the screen are stored as zeros, so each saved row
            // keeps its full width.
            copy_row_out(bytes, on, base, width, run, bytes + at);
        }
    }
    return true;
}

void restore_offscreen(int column, int y, uint32_t offset) {
    // The header must lie inside the area before it can be read.
    if (uint64_t{offset} + 4 > offscreen_capacity()) return;
    const int start = offscreen_base() + static_cast<int>(offset);
    const int width = read_offscreen(start) | (read_offscreen(start + 1) << 8);
    const int height = read_offscreen(start + 2) | (read_offscreen(start + 3) << 8);
    // The size comes from memory and not from the caller, so the whole block is checked again
    // before copying.
    if (uint64_t{offset} + 4 + uint64_t(width) * uint64_t(height) > offscreen_capacity()) return;
    platform::VideoMemory& mem = platform::video_memory();
    const int planes = is_vga() ? 4 : 1;
    const ColumnRun run = visible_columns(column, width);
    int at = start + 4;
    for (int r = 0; r < height; ++r, at += width) {
        const int row = y + r;
        // Skipping still runs the loop's at += width, so later rows read their own data.
        if (!fb::row_on_screen(row) || run.count == 0) continue;
        const int base = fb::row_offset(row);
        for (int p = 0; p < planes; ++p) {
            uint8_t* bytes = memory_bytes(mem, p);
            // run.lead passes over saved bytes that would fall left of the screen at the new
            // position.
            std::memmove(bytes + base + run.first, bytes + at + run.lead, static_cast<size_t>(run.count));
        }
    }
}

void primitives_reset() { state() = PrimitiveState{}; }

}  // namespace screen
