// The glyph provider: composition of two-byte codes from the Hangul piece font, the ASCII
// font, and the hand-over of Hanja codes to the installed Hanja source.
#include "screen/glyphs.h"

#include <cstring>

#include "screen/hanja_source.h"

namespace screen {
namespace {

struct GlyphState {
    GlyphBuffer buffer{};
    const uint8_t* hangul_font = nullptr;
    const uint8_t* ascii_font = nullptr;
};

GlyphState& state() {
    static GlyphState s;
    return s;
}

// Field value -> glyph index (0: no jamo of this kind).
constexpr std::array<uint8_t, 32> initial_index{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 32> medial_index{0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11,
                                               0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0, 0};
constexpr std::array<uint8_t, 32> final_index{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                              15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0};

constexpr std::array<uint8_t, 22> initial_set_no_final{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3,
                                                       3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
constexpr std::array<uint8_t, 22> initial_set_with_final{0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7,
                                                         7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
constexpr std::array<uint8_t, 20> medial_set_no_final{1, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                                      1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
constexpr std::array<uint8_t, 20> medial_set_with_final{3, 2, 3, 3, 3, 3, 3, 3, 3, 3,
                                                        3, 3, 3, 3, 3, 3, 2, 3, 3, 3};
constexpr std::array<uint8_t, 22> final_set_by_medial{0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0,
                                                      2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};

void compose_hangul(const uint8_t* font, uint16_t code, uint8_t* out) {
    const int ci = initial_index[(code >> 10) & 0x1F];
    const int vi = medial_index[(code >> 5) & 0x1F];
    const int fi = final_index[code & 0x1F];
    const int fset = final_set_by_medial[static_cast<size_t>(vi)];
    const int mset = fi ? medial_set_with_final[static_cast<size_t>(ci)] : medial_set_no_final[static_cast<size_t>(ci)];
    const int iset = fi ? initial_set_with_final[static_cast<size_t>(vi)] : initial_set_no_final[static_cast<size_t>(vi)];
    if (ci)
        std::memcpy(out, font + HANGUL_INITIAL_BLOCK + iset * 640 + ci * 32, GLYPH16_BYTES);
    else
        std::memset(out, 0, GLYPH16_BYTES);
    auto or_piece = [out](const uint8_t* piece) {
        for (int i = 0; i < GLYPH16_BYTES; ++i) out[i] = static_cast<uint8_t>(out[i] | piece[i]);
    };
    if (vi) or_piece(font + HANGUL_MEDIAL_BLOCK + mset * 704 + vi * 32);
    if (fi) or_piece(font + HANGUL_FINAL_BLOCK + fset * 896 + fi * 32);
}

}  // namespace

GlyphBuffer& glyph_buffer() { return state().buffer; }

void set_font_references(const uint8_t* hangul_font, const uint8_t* ascii_font) {
    state().hangul_font = hangul_font;
    state().ascii_font = ascii_font;
}

void compose_glyph(uint8_t lead, uint8_t trail) {
    GlyphState& s = state();
    if (hanja_source_installed() && lead >= 0xE0) {
        if (HanjaFetch fetch = hanja_fetch()) {
            fetch(lead, trail);
            return;
        }
    }
    if (!s.hangul_font) {
        s.buffer.fill(0);
        return;
    }
    compose_hangul(s.hangul_font, static_cast<uint16_t>(lead << 8 | trail), s.buffer.data());
}

void load_ascii_glyph(uint8_t code) {
    GlyphState& s = state();
    if (!s.ascii_font) {
        std::memset(s.buffer.data(), 0, GLYPH8_BYTES);
        return;
    }
    std::memcpy(s.buffer.data(), s.ascii_font + code * GLYPH8_BYTES, GLYPH8_BYTES);
}

void or_glyph_piece(const uint8_t* piece) {
    GlyphBuffer& g = glyph_buffer();
    for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<uint8_t>(g[i] | piece[i]);
}

int hanja_glyph_index(uint8_t lead, uint8_t trail) {
    if (lead < 0xE0 || lead > 0xF9) return -1;
    int column;
    if (trail >= 0x31 && trail <= 0x7E)
        column = trail - 0x31;
    else if (trail >= 0x91 && trail <= 0xFE)
        column = trail - 0x43;
    else
        return -1;
    return (lead - 0xE0) * 188 + column;
}

}  // namespace screen
