// The glyph effects, the cell and pixel blitters of both adapters, and enlarged text.
#include "screen/char_draw.h"

#include <array>
#include <cstring>

#include "platform/trace.h"
#include "screen/colors.h"
#include "screen/framebuffer.h"
#include "screen/glyphs.h"
#include "screen/johab/johab_unicode.h"
#include "screen/primitives.h"

namespace screen {
namespace {

void no_blit() {}
void no_blit_half(int) {}
void no_blit_at(int, int, const uint8_t*) {}

constexpr GlyphBlitters empty_blitters{no_blit, no_blit, no_blit_half, no_blit_at, no_blit_at};

struct CharDrawState {
    TextPosition position;
    uint8_t effects = 0;
    uint8_t saved_effects = 0;
    GlyphBlitters blitters = empty_blitters;
};

CharDrawState& state() {
    static CharDrawState s;
    return s;
}

constexpr std::array<uint8_t, 16> nibble_double{0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                                                0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};

// Width (1 or 2) neighbouring byte columns of a glyph (16 rows, `stride` bytes apart in the
// glyph) at screen column `column` from pixel row y, opaque: ink takes the foreground, the
// rest the background. Every plane byte is decided by the two colours alone, so it is written
// without reading it; a 16-dot glyph is drawn in one pass over its rows.
template <int Width>
void vga_cells(int column, int y, const uint8_t* rows, int stride) {
    if (Width == 2 && !(fb::column_on_screen(column) && fb::column_on_screen(column + 1))) {
        vga_cells<1>(column, y, rows, stride);
        vga_cells<1>(column + 1, y, rows + 1, stride);
        return;
    }
    if (!fb::column_on_screen(column)) return;
    const ColorAttr a = color_attr();
    const int fg = foreground_of(a), bg = background_of(a);
    std::array<uint8_t, 4> ink{}, paper{};
    for (int p = 0; p < 4; ++p) {
        ink[static_cast<size_t>(p)] = (fg >> p) & 1 ? 0xFF : 0x00;
        paper[static_cast<size_t>(p)] = (bg >> p) & 1 ? 0xFF : 0x00;
    }
    auto& planes = platform::video_memory().vga_planes;
    const ScreenInfo& s = screen_info();
    // The rows of the cell that lie on the screen.
    const int r0 = y < 0 ? -y : 0;
    const int r1 = s.screen_height - y < 16 ? s.screen_height - y : 16;
    if (r0 >= r1) return;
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
void vga_blit16_at(int x, int y, const uint8_t* glyph) { put_bitmap(x, y, 16, 16, glyph, static_cast<uint16_t>(foreground_of(color_attr()))); }
void vga_blit8_at(int x, int y, const uint8_t* glyph) { put_bitmap(x, y, 8, 16, glyph, static_cast<uint16_t>(foreground_of(color_attr()))); }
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
