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
constexpr uint16_t KEY_F9 = 0x4300;
constexpr uint16_t KEY_F10 = 0x4400;
constexpr uint16_t KEY_ALT_ENTER = 0x1C00;
constexpr uint16_t KEY_CTRL_INSERT = 0x9200;
// Shift-Insert is the Insert key word with a Shift flag; Ctrl-letter keys are the letter's
// scan code with the control character 1..26.
constexpr uint16_t KEY_CTRL_C = 0x2E03;
constexpr uint16_t KEY_CTRL_V = 0x2F16;
// Not a key of the keyboard: the word a text entry receives when text from the clipboard or
// the desktop's input method is waiting to go in (see textui/desktop.h).
constexpr uint16_t KEY_TEXT_WAITING = 0xFF00;
// Not a key of the keyboard either: a click has moved a screen's cursor, which the screen
// then draws where it now is (every screen ignores it otherwise).
constexpr uint16_t KEY_POINTER_MOVED = 0xFE00;

// Ctrl+letter ('A'..'Z' or 'a'..'z'): scan code with the control character; 0 for others.
uint16_t ctrl_letter_key(char letter);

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

// Key word of a key name of the key script ("Enter", "F5", "Alt-H", "Ctrl-C", "Pad7", "a",
// "0x1C0D"...), with the shift state it implies (Shift-Space, Shift-Insert, and Hangul, the
// Korean keyboard's mode key, which is Shift-Space; Hanja, its conversion key, is F9).
std::optional<TypedKey> key_of_name(std::string_view name);

}  // namespace platform
