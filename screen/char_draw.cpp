// The glyph effects, the cell and pixel blitters of both adapters, and enlarged text.
#include "screen/char_draw.h"

#include <array>
#include <cstring>

#include "platform/trace.h"
#include "screen/colors.h"
#include "private/framebuffer.h"
#include "screen/glyphs.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"

namespace screen {
namespace {

void no_blit() {}
void no_blit_half(int) {}
void no_blit_at(int, int, const uint8_t*) {}

constexpr GlyphBlitters empty_blitters{no_blit, no_blit, no_blit_half, no_blit_at, no_blit_at};

// Opaque VGA cells of one string, gathered row by row while a cell run is open: the glyph
// bits of the columns first..last at pixel rows y + r0 .. y + r1 - 1, all in one colour.
// Written to the planes a row at a time when the run closes, so each plane byte is stored
// once in a row-wise sweep instead of 64 scattered stores per cell.
constexpr int RUN_COLUMNS = 128;
struct CellRun {
    int depth = 0;  // open runs, nested
    bool empty = true;
    int y = 0, r0 = 0, r1 = 0;
    int first = 0, last = 0;
    ColorAttr colour{};
    std::array<std::array<uint8_t, RUN_COLUMNS>, 16> bits{};
};

struct CharDrawState {
    TextPosition position;
    uint8_t effects = 0;
    uint8_t saved_effects = 0;
    GlyphBlitters blitters = empty_blitters;
    CellRun run;
};

CharDrawState& state() {
    static CharDrawState s;
    return s;
}

constexpr std::array<uint8_t, 16> nibble_double{0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                                                0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};

// Sixteen plane bytes at a time; unaligned loads and stores go through memcpy.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

// Writes the gathered cells of the run to the four planes and empties it. Each plane byte is
// (bits & keep) ^ flip: ink and paper of a plane decide whether it is 0x00, 0xFF, the glyph
// bits or their complement.
void flush_cell_run() {
    CellRun& run = state().run;
    if (run.empty) return;
    run.empty = true;
    const int fg = foreground_of(run.colour), bg = background_of(run.colour);
    std::array<uint8_t, 4> keep{}, flip{};
    for (size_t p = 0; p < 4; ++p) {
        const bool ink = (fg >> p) & 1, paper = (bg >> p) & 1;
        keep[p] = ink != paper ? 0xFF : 0x00;
        flip[p] = paper ? 0xFF : 0x00;
    }
    auto& planes = platform::video_memory().vga_planes;
    const int line = screen_info().bytes_per_line;
    const int count = run.last - run.first + 1;
    for (int r = run.r0; r < run.r1; ++r) {
        const uint8_t* bits = run.bits[static_cast<size_t>(r)].data() + run.first;
        const auto start = static_cast<size_t>((run.y + r) * line + run.first);
        if (count < 16) {
            for (int i = 0; i < count; ++i)
                for (size_t p = 0; p < 4; ++p)
                    planes[p][start + static_cast<size_t>(i)] = static_cast<uint8_t>((bits[i] & keep[p]) ^ flip[p]);
            continue;
        }
        // The last block ends at the last byte, overlapping the one before: the same bytes
        // are written twice with the same values.
        for (int i = 0;; i += 16) {
            if (i > count - 16) i = count - 16;
            Bytes16 v;
            std::memcpy(&v, bits + i, 16);
            for (size_t p = 0; p < 4; ++p) {
                const Bytes16 out = (v & keep[p]) ^ flip[p];
                std::memcpy(planes[p].data() + start + static_cast<size_t>(i), &out, 16);
            }
            if (i == count - 16) break;
        }
    }
}

// The rows r0 <= r < r1 of a 16-row cell at pixel row y that lie on the screen.
struct CellRows {
    int r0, r1;
};
CellRows cell_rows_on_screen(int y) {
    const int height = screen_info().screen_height;
    return {y < 0 ? -y : 0, height - y < 16 ? height - y : 16};
}

// Makes the open run take count byte columns from column at pixel row y (rows r0..r1 on the
// screen); false when they cannot join it (then they are drawn directly).
[[gnu::always_inline]] inline bool join_cell_run(int column, int count, int y, int r0, int r1) {
    CellRun& run = state().run;
    if (run.depth == 0 || column + count > RUN_COLUMNS) return false;
    const ColorAttr a = color_attr();
    // A run holds one colour and one row of adjoining cells, each drawn over the ones before.
    if (!run.empty && (y != run.y || a != run.colour || column < run.first || column > run.last + 1)) flush_cell_run();
    if (run.empty) {
        run.empty = false;
        run.y = y;
        run.r0 = r0;
        run.r1 = r1;
        run.first = column;
        run.last = column;
        run.colour = a;
    }
    if (column + count - 1 > run.last) run.last = column + count - 1;
    return true;
}

// Gathers Width byte columns of a cell into the open run; false when the cell cannot join it.
template <int Width>
bool gather_cells(int column, int y, int r0, int r1, const uint8_t* rows, int stride) {
    if (!join_cell_run(column, Width, y, r0, r1)) return false;
    CellRun& run = state().run;
    const auto copy = [&](int from, int to) {
        for (int r = from; r < to; ++r)
            for (int b = 0; b < Width; ++b) run.bits[static_cast<size_t>(r)][static_cast<size_t>(column + b)] = rows[r * stride + b];
    };
    // A whole cell, the usual case, with constant bounds the compiler unrolls.
    if (r0 == 0 && r1 == 16)
        copy(0, 16);
    else
        copy(r0, r1);
    return true;
}

// Width (1 or 2) neighbouring byte columns of a glyph (16 rows, `stride` bytes apart in the
// glyph) at screen column `column` from pixel row y, opaque: ink takes the foreground, the
// rest the background. Every plane byte is decided by the two colours alone, so it is written
// without reading it; a 16-dot glyph is drawn in one pass over its rows.
// In an open cell run the cell is gathered instead.
template <int Width>
void vga_cells(int column, int y, const uint8_t* rows, int stride) {
    const ScreenInfo& s = screen_info();
    const bool on_screen = column >= 0 && column < s.bytes_per_line;
    if (Width == 2 && !(on_screen && column + 1 < s.bytes_per_line)) {
        vga_cells<1>(column, y, rows, stride);
        vga_cells<1>(column + 1, y, rows + 1, stride);
        return;
    }
    if (!on_screen) return;
    const auto [r0, r1] = cell_rows_on_screen(y);
    if (r0 >= r1) return;
    if (gather_cells<Width>(column, y, r0, r1, rows, stride)) return;
    const ColorAttr a = color_attr();
    const int fg = foreground_of(a), bg = background_of(a);
    std::array<uint8_t, 4> ink{}, paper{};
    for (int p = 0; p < 4; ++p) {
        ink[static_cast<size_t>(p)] = (fg >> p) & 1 ? 0xFF : 0x00;
        paper[static_cast<size_t>(p)] = (bg >> p) & 1 ? 0xFF : 0x00;
    }
    auto& planes = platform::video_memory().vga_planes;
    const int line = s.bytes_per_line;
    const auto start = static_cast<size_t>((y + r0) * line + column);
    uint8_t* p0 = planes[0].data() + start;
    uint8_t* p1 = planes[1].data() + start;
    uint8_t* p2 = planes[2].data() + start;
    uint8_t* p3 = planes[3].data() + start;
    for (int r = r0, off = 0; r < r1; ++r, off += line) {
        for (int b = 0; b < Width; ++b) {
            const uint8_t bits = rows[r * stride + b];
            const auto none = static_cast<uint8_t>(~bits);
            p0[off + b] = static_cast<uint8_t>((bits & ink[0]) | (none & paper[0]));
            p1[off + b] = static_cast<uint8_t>((bits & ink[1]) | (none & paper[1]));
            p2[off + b] = static_cast<uint8_t>((bits & ink[2]) | (none & paper[2]));
            p3[off + b] = static_cast<uint8_t>((bits & ink[3]) | (none & paper[3]));
        }
    }
}

void vga_cell_column(int column, int y, const uint8_t* rows, int stride) { vga_cells<1>(column, y, rows, stride); }

void hercules_cell_column(int column, int y, const uint8_t* rows, int stride) {
    if (!fb::column_on_screen(column)) return;
    for (int r = 0; r < 16; ++r)
        if (fb::row_on_screen(y + r)) fb::hercules_byte(fb::row_offset(y + r) + column) = rows[r * stride];
}

// Draws byte columns first..last (0 or 1) of the 16x16 glyph at the text position; the glyph's
// byte 0 of each row goes to text_column.
template <void (*Column)(int, int, const uint8_t*, int)>
void cell16(int first, int last) {
    const TextPosition& p = state().position;
    const GlyphBuffer& g = glyph_buffer();
    for (int b = first; b <= last; ++b) Column(p.text_column + b, p.text_y, g.data() + b, 2);
}

template <void (*Column)(int, int, const uint8_t*, int)>
void blit16_cell() { cell16<Column>(0, 1); }

template <void (*Column)(int, int, const uint8_t*, int)>
void blit8_cell() {
    const TextPosition& p = state().position;
    Column(p.text_column, p.text_y, glyph_buffer().data(), 1);
}

template <void (*Column)(int, int, const uint8_t*, int)>
void blit_half_cell(int part) {
    if (part > 0)
        cell16<Column>(0, 1);
    else if (part == 0)
        cell16<Column>(0, 0);
    else
        cell16<Column>(1, 1);
}

void vga_blit16_cell() {
    const TextPosition& p = state().position;
    vga_cells<2>(p.text_column, p.text_y, glyph_buffer().data(), 2);
}

void vga_blit_half_cell(int part) {
    if (part > 0)
        vga_blit16_cell();
    else
        blit_half_cell<vga_cell_column>(part);
}

// Transparent pixel blitters: ink takes the foreground (VGA) or is ORed in (Hercules).
void vga_blit16_at(int x, int y, const uint8_t* glyph) {
    flush_cell_run();
    put_bitmap(x, y, 16, 16, glyph, static_cast<uint16_t>(foreground_of(color_attr())));
}
void vga_blit8_at(int x, int y, const uint8_t* glyph) {
    flush_cell_run();
    put_bitmap(x, y, 8, 16, glyph, static_cast<uint16_t>(foreground_of(color_attr())));
}
void hercules_blit16_at(int x, int y, const uint8_t* glyph) { put_bitmap(x, y, 16, 16, glyph, BITMAP_OR); }
void hercules_blit8_at(int x, int y, const uint8_t* glyph) { put_bitmap(x, y, 8, 16, glyph, BITMAP_OR); }

constexpr GlyphBlitters vga_blitters{vga_blit16_cell, blit8_cell<vga_cell_column>, vga_blit_half_cell,
                                     vga_blit16_at, vga_blit8_at};
constexpr GlyphBlitters hercules_blitters{blit16_cell<hercules_cell_column>, blit8_cell<hercules_cell_column>,
                                          blit_half_cell<hercules_cell_column>, hercules_blit16_at,
                                          hercules_blit8_at};

uint8_t shr(uint8_t b) { return static_cast<uint8_t>(b >> 1); }
uint8_t shl(uint8_t b) { return static_cast<uint8_t>(b << 1); }

}  // namespace

TextPosition& text_position() { return state().position; }

uint8_t glyph_effects() { return state().effects; }
void set_glyph_effects(uint8_t effects) {
    CharDrawState& s = state();
    s.saved_effects = s.effects;
    s.effects = effects;
}
void restore_glyph_effects() { state().effects = state().saved_effects; }
void replace_glyph_effects(uint8_t effects) { state().effects = effects; }

void apply_glyph_effects(int size) {
    const uint8_t e = state().effects;
    GlyphBuffer& g = glyph_buffer();
    const int n = size == 16 ? 16 : 32;
    const int r = n == 16 ? 1 : 2;
    if (e & EFFECT_UNDERLINE)
        for (int i = n - r; i < n; ++i) g[static_cast<size_t>(i)] = 0xFF;
    if (e & EFFECT_OUTLINE) {
        const GlyphBuffer o = g;
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<size_t>(i);
            g[u] = static_cast<uint8_t>(g[u] | shr(o[u]) | shl(o[u]));
        }
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<size_t>(i);
            if (i + r < n) g[u + static_cast<size_t>(r)] |= o[u];
            if (i - r >= 0) g[u - static_cast<size_t>(r)] |= o[u];
        }
        for (int i = 0; i < n; ++i) g[static_cast<size_t>(i)] ^= o[static_cast<size_t>(i)];
    }
    if (e & EFFECT_SHADOW) {
        const GlyphBuffer o = g;
        for (int i = 0; i < n; ++i) g[static_cast<size_t>(i)] |= shr(o[static_cast<size_t>(i)]);
        for (int i = 0; i + r < n; ++i) g[static_cast<size_t>(i + r)] |= o[static_cast<size_t>(i)];
        for (int i = 0; i < n; ++i) g[static_cast<size_t>(i)] ^= o[static_cast<size_t>(i)];
    }
    if (e & EFFECT_BOLD)
        for (int i = 0; i < n; ++i) g[static_cast<size_t>(i)] |= shr(g[static_cast<size_t>(i)]);
    if (e & EFFECT_SHADE)
        for (int i = 0; i < n; ++i) g[static_cast<size_t>(i)] |= static_cast<uint8_t>((i / r) % 2 == 0 ? 0xAA : 0x55);
    if (e & EFFECT_REVERSE)
        for (int i = 0; i < n; ++i) g[static_cast<size_t>(i)] = static_cast<uint8_t>(~g[static_cast<size_t>(i)]);
}

const GlyphBlitters& glyph_blitters() { return state().blitters; }

void open_cell_run() { ++state().run.depth; }

void close_cell_run() {
    CellRun& run = state().run;
    if (run.depth > 0 && --run.depth == 0) flush_cell_run();
}

void blank_cells(int column, int y, int width) {
    const ScreenInfo& s = screen_info();
    const auto [r0, r1] = cell_rows_on_screen(y);
    const int first = column < 0 ? 0 : column;
    const int end = column + width < s.bytes_per_line ? column + width : s.bytes_per_line;
    if (s.display_kind == VIDEO_VGA && r0 < r1 && first < end && join_cell_run(first, end - first, y, r0, r1)) {
        CellRun& run = state().run;
        for (int r = r0; r < r1; ++r)
            std::memset(run.bits[static_cast<size_t>(r)].data() + first, 0, static_cast<size_t>(end - first));
        return;
    }
    fill_byte_box(column, y, width, 16, static_cast<uint16_t>(background_of(color_attr())));
}

void install_glyph_blitters(VideoKind kind) {
    if (kind == VIDEO_VGA) state().blitters = vga_blitters;
    if (kind == VIDEO_HERCULES) state().blitters = hercules_blitters;
}

void magnify_glyph(int bytes_per_row, uint8_t flags, const uint8_t* source, uint8_t* dest) {
    const int n = bytes_per_row == 2 ? 2 : 1;
    const bool tall = flags & BIG_TALL, wide = flags & BIG_WIDE;
    uint8_t* out = dest;
    for (int row = 0; row < 16; ++row) {
        const uint8_t* src = source + row * n;
        for (int copy = 0; copy < (tall ? 2 : 1); ++copy)
            for (int b = 0; b < n; ++b) {
                if (wide) {
                    *out++ = nibble_double[src[b] >> 4];
                    *out++ = nibble_double[src[b] & 0x0F];
                } else {
                    *out++ = src[b];
                }
            }
    }
}

void draw_big_text(int x, int y, const char* text, uint8_t flags) {
    if (!text) return;
    const int hf = flags & BIG_TALL ? 2 : 1, wf = flags & BIG_WIDE ? 2 : 1;
    const auto* t = reinterpret_cast<const uint8_t*>(text);
    const auto length = static_cast<int>(std::strlen(text));
    if (length == 0) return;
    if (platform::trace_enabled()) platform::trace_text(x, y, johab::to_utf8(text));
    fill_box(x, y, x + wf * length * 8 - 1, y + hf * 16 - 1, static_cast<uint16_t>(background_of(color_attr())));
    std::array<uint8_t, 128> big{};
    GlyphBuffer& g = glyph_buffer();
    for (size_t i = 0; t[i] != 0;) {
        const bool two = t[i] >= 0x80;
        if (two) {
            compose_glyph(t[i], t[i + 1]);
            if (glyph_effects()) apply_glyph_effects(32);
        } else {
            load_ascii_glyph(t[i]);
            if (glyph_effects()) apply_glyph_effects(16);
        }
        const int n = two ? 2 : 1;
        magnify_glyph(n, flags, g.data(), big.data());
        const int w = wf * 8 * n;
        put_bitmap(x, y, w, hf * 16, big.data(), color_attr());
        x += w;
        if (two && t[i + 1] == 0) break;
        i += static_cast<size_t>(n);
    }
}

void char_draw_reset() { state() = CharDrawState{}; }

}  // namespace screen
