// The glyph provider: composition of two-byte codes from the Hangul piece font, the ASCII
// font, and the hand-over of Hanja codes to the installed Hanja source.
#include "screen/glyphs.h"

#include <cstring>

#include "johab/hanja_code.h"
#include "screen/hanja_source.h"
#include "johab/hangul_compose.h"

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

}  // namespace

GlyphBuffer& glyph_buffer() { return state().buffer; }

void set_font_references(const uint8_t* hangul_font, const uint8_t* ascii_font) {
    state().hangul_font = hangul_font;
    state().ascii_font = ascii_font;
}

void compose_glyph(uint8_t lead, uint8_t trail) {
    GlyphState& s = state();
    if (hanja_source_installed() && johab::is_hanja_lead(lead)) {
        if (HanjaFetch fetch = hanja_fetch()) {
            fetch(lead, trail);
            return;
        }
    }
    if (!s.hangul_font) {
        s.buffer.fill(0);
        return;
    }
    johab::compose_hangul(s.hangul_font, lead, trail, s.buffer.data());
}

void load_ascii_glyph(uint8_t code) {
    GlyphState& s = state();
    if (!s.ascii_font) {
        std::memset(s.buffer.data(), 0, GLYPH8_BYTES);
        return;
    }
    std::memcpy(s.buffer.data(), s.ascii_font + code * GLYPH8_BYTES, GLYPH8_BYTES);
}


}  // namespace screen
