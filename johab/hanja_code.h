// The Hanja area of the Johab code: leads 0xE0..0xF9, each with 188 trails (0x31..0x7E and
// 0x91..0xFE), 4888 Hanja in all, numbered by their index in code order.
#pragma once

#include <cstdint>

namespace johab {

constexpr uint8_t FIRST_HANJA_LEAD = 0xE0;
constexpr uint8_t LAST_HANJA_LEAD = 0xF9;
constexpr int HANJA_PER_LEAD = 188;
constexpr int HANJA_COUNT = (LAST_HANJA_LEAD - FIRST_HANJA_LEAD + 1) * HANJA_PER_LEAD;  // 4888

// Whether a lead byte of a text starts a two-byte character of the Hanja area (the trail is
// not looked at: in a text the pair is one character whatever it holds).
constexpr bool is_hanja_lead(uint8_t lead) { return lead >= FIRST_HANJA_LEAD; }

constexpr bool is_hanja_trail(uint8_t trail) { return (trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xFE); }

// Whether a code (lead * 256 + trail) is one of the 4888 Hanja.
constexpr bool is_hanja_code(uint16_t code) {
    const auto lead = static_cast<uint8_t>(code >> 8);
    return lead >= FIRST_HANJA_LEAD && lead <= LAST_HANJA_LEAD && is_hanja_trail(static_cast<uint8_t>(code & 0xFF));
}

// Index 0..4887 of a Hanja code; -1 for any other code.
constexpr int hanja_index(uint16_t code) {
    if (!is_hanja_code(code)) return -1;
    const int lead = code >> 8, trail = code & 0xFF;
    return (lead - FIRST_HANJA_LEAD) * HANJA_PER_LEAD + (trail <= 0x7E ? trail - 0x31 : trail - 0x43);
}

// Index 0..4887 of the Hanja whose code stands in the first two bytes of a text; -1 for any
// other text (the second byte is read only after a lead byte, so a text of one byte is safe).
constexpr int hanja_index_of_text(const char* text) {
    const auto lead = static_cast<uint8_t>(text[0]);
    if (!is_hanja_lead(lead)) return -1;
    return hanja_index(static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(text[1])));
}

// Code of a Hanja index; 0 for an index outside 0..4887.
constexpr uint16_t hanja_code(int index) {
    if (index < 0 || index >= HANJA_COUNT) return 0;
    const int column = index % HANJA_PER_LEAD;
    const int trail = column < 78 ? 0x31 + column : 0x43 + column;
    return static_cast<uint16_t>((FIRST_HANJA_LEAD + index / HANJA_PER_LEAD) << 8 | trail);
}

}  // namespace johab
