// The physical keys of a US PC keyboard and the BIOS key words they give with Shift, Ctrl, Alt
// and the lock keys, as INT 16h function 0 returns them. One table serves every front-end: each
// key carries the name the browser gives it (KeyboardEvent.code) and its USB HID usage, which
// is also SDL's scancode. No SDL or browser header is needed here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

constexpr uint8_t SHIFT_NUM_LOCK = 0x20;

struct KeyModifiers {
    bool left_shift = false, right_shift = false, ctrl = false, alt = false, caps = false, num = false;
    bool shift() const { return left_shift || right_shift; }
};

// The BIOS shift flags of a modifier state.
uint8_t shift_flags_of_modifiers(const KeyModifiers& m);

// The USB HID usage (SDL scancode) of a browser key name ("KeyA", "ArrowUp", "Numpad7"...);
// empty for a name the table does not hold.
std::optional<uint16_t> usage_of_dom_code(std::string_view code);

// The key word a press of the key with this usage puts into the BIOS buffer; empty for keys
// that give none (Shift, Ctrl, Alt, the lock keys themselves, keys a PC keyboard does not have,
// Alt with a keypad digit).
std::optional<uint16_t> key_word_of_usage(uint16_t usage, const KeyModifiers& m);

}  // namespace platform
