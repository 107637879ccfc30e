// Key words of a US PC keyboard: scan code in the high byte, character in the low byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint16_t KEY_BACKSPACE = 0x0E08;
constexpr uint16_t KEY_TAB = 0x0F09;
constexpr uint16_t KEY_SPACE = 0x3920;
constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_HOME = 0x4700;
constexpr uint16_t KEY_END = 0x4F00;
constexpr uint16_t KEY_PGUP = 0x4900;
constexpr uint16_t KEY_PGDN = 0x5100;
constexpr uint16_t KEY_CTRL_PGUP = 0x8400;
constexpr uint16_t KEY_CTRL_PGDN = 0x7600;
constexpr uint16_t KEY_INSERT = 0x5200;
constexpr uint16_t KEY_DELETE = 0x5300;
constexpr uint16_t KEY_F1 = 0x3B00;  // F1..F10 are 0x3B00..0x4400
constexpr uint16_t KEY_F11 = 0x8500;
constexpr uint16_t KEY_F12 = 0x8600;
constexpr uint16_t KEY_ALT_3 = 0x7A00;

// The key word of a printable ASCII character typed on a US keyboard, and whether Shift is
// needed for it. Empty for characters outside 0x20..0x7E.
struct TypedKey {
    uint16_t key;
    bool shifted;
};
std::optional<TypedKey> key_of_char(char c);

// Scan code of a letter key ('a'..'z' or 'A'..'Z').
uint8_t letter_scan_code(char c);

// Alt+letter (scan code, character 0), Alt+digit (0x7800.. for 1..9, 0x8100 for 0).
uint16_t alt_letter_key(char letter);
uint16_t alt_digit_key(char digit);
// Keypad digit: keypad scan code (0x47..0x53) with the digit character.
uint16_t keypad_digit_key(char digit);

// Key word of a key name of the key script ("Enter", "F5", "Alt-H", "Pad7", "a", "0x1C0D"...),
// with the shift state it implies (Shift-Space).
std::optional<TypedKey> key_of_name(std::string_view name);

}  // namespace platform
