// The window icon from the 24-dot glyph of 漢.
#include "core/window_icon.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/store.h"
#include "platform/frontend.h"
#include "platform/video_memory.h"
#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace core {
namespace {

// Looks up the code of one character, fetches its 24-dot glyph through the store and expands the
// one-bit dots into opaque 32-bit pixels for the platform window. A failed lookup returns before
// anything is handed over.
constexpr int GLYPH = 24;
constexpr int MARGIN = 4;
constexpr int ICON = GLYPH + 2 * MARGIN;
constexpr uint8_t BLUE = 1, WHITE = 15;

}  // namespace

void install_window_icon() {
    const std::string code = johab::from_utf8("漢");
    const int index = johab::hanja_index_of_text(code.c_str());
    const uint8_t* glyph = index >= 0 ? fetch_hanja24_glyph(index) : nullptr;
    if (glyph == nullptr) return;
    std::array<uint32_t, ICON * ICON> argb{};
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x) {
            const int gx = x - MARGIN, gy = y - MARGIN;
            // Rows are 3 bytes, leftmost dot in the high bit: x 13, y 4 give gx 9, gy 0, so byte
            // 1, mask 0x40. The range tests must stay first, or margin pixels would index outside
            // the glyph.
            const bool lit = gx >= 0 && gy >= 0 && gx < GLYPH && gy < GLYPH &&
                             (glyph[gy * 3 + gx / 8] & (0x80 >> (gx % 8))) != 0;
            argb[static_cast<size_t>(y * ICON + x)] = 0xFF000000u | platform::VGA_PALETTE[lit ? WHITE : BLUE];
        }
    platform::set_window_icon(argb.data(), ICON);
}

}  // namespace core
