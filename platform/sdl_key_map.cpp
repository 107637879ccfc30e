// The US PC keyboard seen through SDL: which key word every key press gives with Shift, Ctrl,
// Alt and the lock keys, as INT 16h function 0 returns it (grey cursor keys with character 0).
#include "private/sdl_key_map.h"

#include <array>

#include "platform/keyboard.h"
#include "platform/keycodes.h"

namespace platform {
namespace {

// A key of the main block that types a character: the character plain and with Shift.
struct CharKey {
    SDL_Scancode scancode;
    char plain, shifted;
};
constexpr std::array<CharKey, 22> CHAR_KEYS = {{
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},         {SDL_SCANCODE_3, '3', '#'},
    {SDL_SCANCODE_4, '4', '$'},           {SDL_SCANCODE_5, '5', '%'},         {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},         {SDL_SCANCODE_9, '9', '('},
    {SDL_SCANCODE_0, '0', ')'},           {SDL_SCANCODE_MINUS, '-', '_'},     {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_NONUSHASH, '\\', '|'},
    {SDL_SCANCODE_SEMICOLON, ';', ':'},   {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {SDL_SCANCODE_GRAVE, '`', '~'},       {SDL_SCANCODE_COMMA, ',', '<'},     {SDL_SCANCODE_PERIOD, '.', '>'},
    {SDL_SCANCODE_SLASH, '/', '?'},
}};

// Ctrl with a character key: the control character the BIOS gives (others give none).
struct CtrlChar {
    char plain;
    uint16_t key;
};
constexpr std::array<CtrlChar, 6> CTRL_CHARS = {{
    {'2', 0x0300}, {'6', 0x071E}, {'-', 0x0C1F}, {'[', 0x1A1B}, {']', 0x1B1D}, {'\\', 0x2B1C},
}};

// A key of the cursor block (grey keys, or the keypad with Num Lock off): plain (also with
// Shift), with Ctrl, with Alt.
struct CursorKey {
    uint16_t plain, ctrl, alt;
};
constexpr CursorKey HOME{KEY_HOME, 0x7700, 0x9700}, UP{KEY_UP, 0x8D00, 0x9800}, PGUP{KEY_PGUP, KEY_CTRL_PGUP, 0x9900},
    LEFT{KEY_LEFT, 0x7300, 0x9B00}, RIGHT{KEY_RIGHT, 0x7400, 0x9D00}, END{KEY_END, 0x7500, 0x9F00},
    DOWN{KEY_DOWN, 0x9100, 0xA000}, PGDN{KEY_PGDN, KEY_CTRL_PGDN, 0xA100}, INSERT{KEY_INSERT, 0x9200, 0xA200},
    DELETE{KEY_DELETE, 0x9300, 0xA300};

// The keypad's digit keys: the digit (or '.') with Num Lock, else the cursor key below it.
struct PadKey {
    SDL_Scancode scancode;
    char digit;
    const CursorKey* cursor;  // nullptr: the middle key, which gives nothing without Num Lock
};
constexpr std::array<PadKey, 11> PAD_KEYS = {{
    {SDL_SCANCODE_KP_7, '7', &HOME},   {SDL_SCANCODE_KP_8, '8', &UP},     {SDL_SCANCODE_KP_9, '9', &PGUP},
    {SDL_SCANCODE_KP_4, '4', &LEFT},   {SDL_SCANCODE_KP_5, '5', nullptr}, {SDL_SCANCODE_KP_6, '6', &RIGHT},
    {SDL_SCANCODE_KP_1, '1', &END},    {SDL_SCANCODE_KP_2, '2', &DOWN},   {SDL_SCANCODE_KP_3, '3', &PGDN},
    {SDL_SCANCODE_KP_0, '0', &INSERT}, {SDL_SCANCODE_KP_PERIOD, '.', &DELETE},
}};

struct Mods {
    bool shift, ctrl, alt, caps, num;
};

uint16_t cursor_word(const CursorKey& k, const Mods& m) { return m.alt ? k.alt : m.ctrl ? k.ctrl : k.plain; }

std::optional<uint16_t> typed(char c) {
    const auto key = key_of_char(c);
    if (!key) return std::nullopt;
    return key->key;
}

std::optional<uint16_t> letter_word(int index, const Mods& m) {
    const char lower = static_cast<char>('a' + index);
    if (m.alt) return alt_letter_key(lower);
    if (m.ctrl) return static_cast<uint16_t>(letter_scan_code(lower) << 8 | (index + 1));
    return typed(m.shift != m.caps ? static_cast<char>('A' + index) : lower);
}

std::optional<uint16_t> char_key_word(const CharKey& k, const Mods& m) {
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
    return typed(m.shift ? k.shifted : k.plain);
}

std::optional<uint16_t> function_key_word(int n, const Mods& m) {
    // F1..F10 run from scan code 0x3B, with Shift from 0x54, Ctrl from 0x5E, Alt from 0x68;
    // F11 and F12 are 0x85/0x86, then Shift, Ctrl, Alt in pairs.
    if (n <= 10) {
        const int base = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
        return static_cast<uint16_t>((base + n - 1) << 8);
    }
    const int base = m.alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85;
    return static_cast<uint16_t>((base + n - 11) << 8);
}

}  // namespace

uint8_t shift_flags_of(uint16_t mod) {
    uint8_t flags = 0;
    if (mod & KMOD_RSHIFT) flags |= SHIFT_RIGHT;
    if (mod & KMOD_LSHIFT) flags |= SHIFT_LEFT;
    if (mod & KMOD_CTRL) flags |= SHIFT_CTRL;
    if (mod & KMOD_ALT) flags |= SHIFT_ALT;
    if (mod & KMOD_NUM) flags |= SHIFT_NUM_LOCK;
    if (mod & KMOD_CAPS) flags |= SHIFT_CAPS_LOCK;
    return flags;
}

std::optional<uint16_t> key_word_of(SDL_Scancode sc, uint16_t mod) {
    const Mods m{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_CAPS) != 0,
                 (mod & KMOD_NUM) != 0};
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return letter_word(sc - SDL_SCANCODE_A, m);
    for (const CharKey& k : CHAR_KEYS)
        if (k.scancode == sc) return char_key_word(k, m);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return function_key_word(sc - SDL_SCANCODE_F1 + 1, m);
    for (const PadKey& k : PAD_KEYS) {
        if (k.scancode != sc) continue;
        // Alt with keypad digits types a character code on release, which is not built here.
        if (m.alt) return std::nullopt;
        // Shift turns the keypad the other way round from what Num Lock says.
        if (m.num != m.shift && !m.ctrl)
            return k.digit == '.' ? uint16_t{0x532E} : keypad_digit_key(k.digit);
        if (!k.cursor) return std::nullopt;
        return cursor_word(*k.cursor, m);
    }
    switch (sc) {
    case SDL_SCANCODE_SPACE: return KEY_SPACE;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return m.alt ? uint16_t{0x1C00} : m.ctrl ? uint16_t{0x1C0A} : KEY_ENTER;
    case SDL_SCANCODE_ESCAPE: return m.alt ? uint16_t{0x0100} : KEY_ESC;
    case SDL_SCANCODE_BACKSPACE: return m.alt ? uint16_t{0x0E00} : m.ctrl ? uint16_t{0x0E7F} : KEY_BACKSPACE;
    case SDL_SCANCODE_TAB:
        return m.alt ? uint16_t{0xA500} : m.ctrl ? uint16_t{0x9400} : m.shift ? uint16_t{0x0F00} : KEY_TAB;
    case SDL_SCANCODE_HOME: return cursor_word(HOME, m);
    case SDL_SCANCODE_UP: return cursor_word(UP, m);
    case SDL_SCANCODE_PAGEUP: return cursor_word(PGUP, m);
    case SDL_SCANCODE_LEFT: return cursor_word(LEFT, m);
    case SDL_SCANCODE_RIGHT: return cursor_word(RIGHT, m);
    case SDL_SCANCODE_END: return cursor_word(END, m);
    case SDL_SCANCODE_DOWN: return cursor_word(DOWN, m);
    case SDL_SCANCODE_PAGEDOWN: return cursor_word(PGDN, m);
    case SDL_SCANCODE_INSERT: return cursor_word(INSERT, m);
    case SDL_SCANCODE_DELETE: return cursor_word(DELETE, m);
    case SDL_SCANCODE_KP_DIVIDE: return uint16_t{0x352F};
    case SDL_SCANCODE_KP_MULTIPLY: return uint16_t{0x372A};
    case SDL_SCANCODE_KP_MINUS: return uint16_t{0x4A2D};
    case SDL_SCANCODE_KP_PLUS: return uint16_t{0x4E2B};
    default: return std::nullopt;
    }
}

}  // namespace platform
