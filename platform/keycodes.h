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
constexpr uint16_t KEY_F1 = 0x3B00;
constexpr uint16_t KEY_F2 = 0x3C00;
constexpr uint16_t KEY_F3 = 0x3D00;
constexpr uint16_t KEY_F4 = 0x3E00;
constexpr uint16_t KEY_F5 = 0x3F00;
constexpr uint16_t KEY_F6 = 0x4000;
constexpr uint16_t KEY_F7 = 0x4100;
constexpr uint16_t KEY_F8 = 0x4200;
constexpr uint16_t KEY_F9 = 0x4300;
constexpr uint16_t KEY_F10 = 0x4400;
constexpr uint16_t KEY_F11 = 0x8500;
constexpr uint16_t KEY_F12 = 0x8600;
// Alt with a letter: the letter key's scan code, no character.
constexpr uint16_t KEY_ALT_A = 0x1E00;
constexpr uint16_t KEY_ALT_B = 0x3000;
constexpr uint16_t KEY_ALT_C = 0x2E00;
constexpr uint16_t KEY_ALT_D = 0x2000;
constexpr uint16_t KEY_ALT_E = 0x1200;
constexpr uint16_t KEY_ALT_F = 0x2100;
constexpr uint16_t KEY_ALT_G = 0x2200;
constexpr uint16_t KEY_ALT_H = 0x2300;
constexpr uint16_t KEY_ALT_I = 0x1700;
constexpr uint16_t KEY_ALT_J = 0x2400;
constexpr uint16_t KEY_ALT_K = 0x2500;
constexpr uint16_t KEY_ALT_L = 0x2600;
constexpr uint16_t KEY_ALT_M = 0x3200;
constexpr uint16_t KEY_ALT_N = 0x3100;
constexpr uint16_t KEY_ALT_O = 0x1800;
constexpr uint16_t KEY_ALT_P = 0x1900;
constexpr uint16_t KEY_ALT_Q = 0x1000;
constexpr uint16_t KEY_ALT_R = 0x1300;
constexpr uint16_t KEY_ALT_S = 0x1F00;
constexpr uint16_t KEY_ALT_T = 0x1400;
constexpr uint16_t KEY_ALT_U = 0x1600;
constexpr uint16_t KEY_ALT_V = 0x2F00;
constexpr uint16_t KEY_ALT_W = 0x1100;
constexpr uint16_t KEY_ALT_X = 0x2D00;
constexpr uint16_t KEY_ALT_Y = 0x1500;
constexpr uint16_t KEY_ALT_Z = 0x2C00;
constexpr uint16_t KEY_ALT_3 = 0x7A00;

// The scan code of a key word: keys without a character are told apart by it alone.
constexpr uint8_t scan_code(uint16_t key) { return static_cast<uint8_t>(key >> 8); }
constexpr uint8_t SCAN_HOME = scan_code(KEY_HOME);
constexpr uint8_t SCAN_UP = scan_code(KEY_UP);
constexpr uint8_t SCAN_PGUP = scan_code(KEY_PGUP);
constexpr uint8_t SCAN_LEFT = scan_code(KEY_LEFT);
constexpr uint8_t SCAN_RIGHT = scan_code(KEY_RIGHT);
constexpr uint8_t SCAN_END = scan_code(KEY_END);
constexpr uint8_t SCAN_DOWN = scan_code(KEY_DOWN);
constexpr uint8_t SCAN_PGDN = scan_code(KEY_PGDN);
constexpr uint8_t SCAN_INSERT = scan_code(KEY_INSERT);
constexpr uint8_t SCAN_DELETE = scan_code(KEY_DELETE);
constexpr uint8_t SCAN_CTRL_PGUP = scan_code(KEY_CTRL_PGUP);
constexpr uint8_t SCAN_CTRL_PGDN = scan_code(KEY_CTRL_PGDN);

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
