// The US PC keyboard: one table of physical keys (browser name, USB usage) and what each gives
// with Shift, Ctrl, Alt and the lock keys (grey cursor keys with character 0).
#include "private/key_map.h"

#include <array>

#include "platform/keyboard.h"
#include "platform/keycodes.h"

namespace platform {
namespace {

// A key of the cursor block (grey keys, or the keypad with Num Lock off): plain (also with
// Shift), with Ctrl, with Alt.
struct CursorKey {
    uint16_t plain, ctrl, alt;
};
constexpr CursorKey HOME{KEY_HOME, 0x7700, 0x9700}, UP{KEY_UP, 0x8D00, 0x9800}, PGUP{KEY_PGUP, KEY_CTRL_PGUP, 0x9900},
    LEFT{KEY_LEFT, 0x7300, 0x9B00}, RIGHT{KEY_RIGHT, 0x7400, 0x9D00}, END{KEY_END, 0x7500, 0x9F00},
    DOWN{KEY_DOWN, 0x9100, 0xA000}, PGDN{KEY_PGDN, KEY_CTRL_PGDN, 0xA100}, INSERT{KEY_INSERT, 0x9200, 0xA200},
    DELETE{KEY_DELETE, 0x9300, 0xA300};

// A key with fixed words: plain, with Shift, with Ctrl, with Alt (0: none).
struct FixedKey {
    uint16_t plain, shift, ctrl, alt;
};
constexpr FixedKey SPACE{KEY_SPACE, KEY_SPACE, KEY_SPACE, KEY_SPACE},
    ENTER{KEY_ENTER, KEY_ENTER, 0x1C0A, 0x1C00}, ESC{KEY_ESC, KEY_ESC, KEY_ESC, 0x0100},
    BACKSPACE{KEY_BACKSPACE, KEY_BACKSPACE, 0x0E7F, 0x0E00}, TAB{KEY_TAB, 0x0F00, 0x9400, 0xA500},
    PAD_DIVIDE{0x352F, 0x352F, 0x352F, 0x352F}, PAD_MULTIPLY{0x372A, 0x372A, 0x372A, 0x372A},
    PAD_MINUS{0x4A2D, 0x4A2D, 0x4A2D, 0x4A2D}, PAD_PLUS{0x4E2B, 0x4E2B, 0x4E2B, 0x4E2B};

enum class Kind : uint8_t { letter, character, function, pad, cursor, fixed };

// One physical key. letter: plain is the lower-case letter; character: plain and shifted;
// function: plain is the number 1..12; pad: plain is the digit ('.' for the decimal key) and
// cursor the key it is without Num Lock (nullptr: the middle key, which then gives nothing).
struct PhysicalKey {
    std::string_view dom_code;  // empty: the browser has no name of its own for it
    uint16_t usage;
    Kind kind;
    char plain = 0, shifted = 0;
    const CursorKey* cursor = nullptr;
    const FixedKey* fixed = nullptr;
};

constexpr PhysicalKey letter(std::string_view code, uint16_t usage, char c) { return {code, usage, Kind::letter, c}; }
constexpr PhysicalKey character(std::string_view code, uint16_t usage, char plain, char shifted) {
    return {code, usage, Kind::character, plain, shifted};
}
constexpr PhysicalKey function(std::string_view code, uint16_t usage, int n) {
    return {code, usage, Kind::function, static_cast<char>(n)};
}
constexpr PhysicalKey pad(std::string_view code, uint16_t usage, char digit, const CursorKey* cursor) {
    return {code, usage, Kind::pad, digit, 0, cursor};
}
constexpr PhysicalKey cursor(std::string_view code, uint16_t usage, const CursorKey& k) {
    return {code, usage, Kind::cursor, 0, 0, &k};
}
constexpr PhysicalKey fixed(std::string_view code, uint16_t usage, const FixedKey& k) {
    return {code, usage, Kind::fixed, 0, 0, nullptr, &k};
}

// Usages from the USB HID keyboard page, the numbers SDL's scancodes have.
constexpr std::array KEYS = {
    letter("KeyA", 4, 'a'), letter("KeyB", 5, 'b'), letter("KeyC", 6, 'c'), letter("KeyD", 7, 'd'),
    letter("KeyE", 8, 'e'), letter("KeyF", 9, 'f'), letter("KeyG", 10, 'g'), letter("KeyH", 11, 'h'),
    letter("KeyI", 12, 'i'), letter("KeyJ", 13, 'j'), letter("KeyK", 14, 'k'), letter("KeyL", 15, 'l'),
    letter("KeyM", 16, 'm'), letter("KeyN", 17, 'n'), letter("KeyO", 18, 'o'), letter("KeyP", 19, 'p'),
    letter("KeyQ", 20, 'q'), letter("KeyR", 21, 'r'), letter("KeyS", 22, 's'), letter("KeyT", 23, 't'),
    letter("KeyU", 24, 'u'), letter("KeyV", 25, 'v'), letter("KeyW", 26, 'w'), letter("KeyX", 27, 'x'),
    letter("KeyY", 28, 'y'), letter("KeyZ", 29, 'z'),
    character("Digit1", 30, '1', '!'), character("Digit2", 31, '2', '@'), character("Digit3", 32, '3', '#'),
    character("Digit4", 33, '4', '$'), character("Digit5", 34, '5', '%'), character("Digit6", 35, '6', '^'),
    character("Digit7", 36, '7', '&'), character("Digit8", 37, '8', '*'), character("Digit9", 38, '9', '('),
    character("Digit0", 39, '0', ')'),
    fixed("Enter", 40, ENTER), fixed("Escape", 41, ESC), fixed("Backspace", 42, BACKSPACE), fixed("Tab", 43, TAB),
    fixed("Space", 44, SPACE),
    character("Minus", 45, '-', '_'), character("Equal", 46, '=', '+'), character("BracketLeft", 47, '[', '{'),
    character("BracketRight", 48, ']', '}'), character("Backslash", 49, '\\', '|'),
    // The key left of Enter on international keyboards; browsers call it Backslash too.
    character("", 50, '\\', '|'),
    character("Semicolon", 51, ';', ':'), character("Quote", 52, '\'', '"'), character("Backquote", 53, '`', '~'),
    character("Comma", 54, ',', '<'), character("Period", 55, '.', '>'), character("Slash", 56, '/', '?'),
    function("F1", 58, 1), function("F2", 59, 2), function("F3", 60, 3), function("F4", 61, 4),
    function("F5", 62, 5), function("F6", 63, 6), function("F7", 64, 7), function("F8", 65, 8),
    function("F9", 66, 9), function("F10", 67, 10), function("F11", 68, 11), function("F12", 69, 12),
    cursor("Insert", 73, INSERT), cursor("Home", 74, HOME), cursor("PageUp", 75, PGUP), cursor("Delete", 76, DELETE),
    cursor("End", 77, END), cursor("PageDown", 78, PGDN), cursor("ArrowRight", 79, RIGHT),
    cursor("ArrowLeft", 80, LEFT), cursor("ArrowDown", 81, DOWN), cursor("ArrowUp", 82, UP),
    fixed("NumpadDivide", 84, PAD_DIVIDE), fixed("NumpadMultiply", 85, PAD_MULTIPLY),
    fixed("NumpadSubtract", 86, PAD_MINUS), fixed("NumpadAdd", 87, PAD_PLUS), fixed("NumpadEnter", 88, ENTER),
    pad("Numpad1", 89, '1', &END), pad("Numpad2", 90, '2', &DOWN), pad("Numpad3", 91, '3', &PGDN),
    pad("Numpad4", 92, '4', &LEFT), pad("Numpad5", 93, '5', nullptr), pad("Numpad6", 94, '6', &RIGHT),
    pad("Numpad7", 95, '7', &HOME), pad("Numpad8", 96, '8', &UP), pad("Numpad9", 97, '9', &PGUP),
    pad("Numpad0", 98, '0', &INSERT), pad("NumpadDecimal", 99, '.', &DELETE),
};

// Ctrl with a character key: the control character the BIOS gives (others give none).
struct CtrlChar {
    char plain;
    uint16_t key;
};
constexpr std::array<CtrlChar, 6> CTRL_CHARS = {{
    {'2', 0x0300}, {'6', 0x071E}, {'-', 0x0C1F}, {'[', 0x1A1B}, {']', 0x1B1D}, {'\\', 0x2B1C},
}};

uint16_t cursor_word(const CursorKey& k, const KeyModifiers& m) { return m.alt ? k.alt : m.ctrl ? k.ctrl : k.plain; }

std::optional<uint16_t> typed(char c) {
    const auto key = key_of_char(c);
    if (!key) return std::nullopt;
    return key->key;
}

std::optional<uint16_t> letter_word(char lower, const KeyModifiers& m) {
    if (m.alt) return alt_letter_key(lower);
    if (m.ctrl) return ctrl_letter_key(lower);
    return typed(m.shift() != m.caps ? static_cast<char>(lower - 'a' + 'A') : lower);
}

std::optional<uint16_t> character_word(const PhysicalKey& k, const KeyModifiers& m) {
    const auto plain = typed(k.plain);
    if (!plain) return std::nullopt;
    const uint16_t scan = static_cast<uint16_t>(*plain & 0xFF00);
    if (m.alt) {
        if (k.plain >= '0' && k.plain <= '9') return alt_digit_key(k.plain);
        if (k.plain == '-') return uint16_t{0x8200};
        if (k.plain == '=') return uint16_t{0x8300};
        return scan;
    }
    if (m.ctrl) {
        for (const CtrlChar& c : CTRL_CHARS)
            if (c.plain == k.plain) return c.key;
        return std::nullopt;
    }
    return typed(m.shift() ? k.shifted : k.plain);
}

uint16_t function_word(int n, const KeyModifiers& m) {
    // F1..F10 run from scan code 0x3B, with Shift from 0x54, Ctrl from 0x5E, Alt from 0x68;
    // F11 and F12 are 0x85/0x86, then Shift, Ctrl, Alt in pairs.
    if (n <= 10) {
        const int base = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift() ? 0x54 : 0x3B;
        return static_cast<uint16_t>((base + n - 1) << 8);
    }
    const int base = m.alt ? 0x8B : m.ctrl ? 0x89 : m.shift() ? 0x87 : 0x85;
    return static_cast<uint16_t>((base + n - 11) << 8);
}

std::optional<uint16_t> pad_word(const PhysicalKey& k, const KeyModifiers& m) {
    // Alt with keypad digits types a character code on release, which is not built here.
    if (m.alt) return std::nullopt;
    // Shift turns the keypad the other way round from what Num Lock says.
    if (m.num != m.shift() && !m.ctrl) return k.plain == '.' ? uint16_t{0x532E} : keypad_digit_key(k.plain);
    if (!k.cursor) return std::nullopt;
    return cursor_word(*k.cursor, m);
}

std::optional<uint16_t> fixed_word(const FixedKey& k, const KeyModifiers& m) {
    const uint16_t word = m.alt ? k.alt : m.ctrl ? k.ctrl : m.shift() ? k.shift : k.plain;
    if (word == 0) return std::nullopt;
    return word;
}

}  // namespace

uint8_t shift_flags_of_modifiers(const KeyModifiers& m) {
    uint8_t flags = 0;
    if (m.right_shift) flags |= SHIFT_RIGHT;
    if (m.left_shift) flags |= SHIFT_LEFT;
    if (m.ctrl) flags |= SHIFT_CTRL;
    if (m.alt) flags |= SHIFT_ALT;
    if (m.num) flags |= SHIFT_NUM_LOCK;
    if (m.caps) flags |= SHIFT_CAPS_LOCK;
    return flags;
}

std::optional<uint16_t> usage_of_dom_code(std::string_view code) {
    if (code.empty()) return std::nullopt;
    for (const PhysicalKey& k : KEYS)
        if (k.dom_code == code) return k.usage;
    return std::nullopt;
}

std::optional<uint16_t> key_word_of_usage(uint16_t usage, const KeyModifiers& m) {
    for (const PhysicalKey& k : KEYS) {
        if (k.usage != usage) continue;
        switch (k.kind) {
            case Kind::letter: return letter_word(k.plain, m);
            case Kind::character: return character_word(k, m);
            case Kind::function: return function_word(k.plain, m);
            case Kind::pad: return pad_word(k, m);
            case Kind::cursor: return cursor_word(*k.cursor, m);
            case Kind::fixed: return fixed_word(*k.fixed, m);
        }
    }
    return std::nullopt;
}

}  // namespace platform
