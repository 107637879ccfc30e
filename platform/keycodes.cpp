// Key words of a US PC keyboard: printable characters, Alt and keypad keys, and the key names
// of the key script.
#include "platform/keycodes.h"

#include <array>
#include <charconv>

namespace platform {
namespace {

// Scan code and shift need of every printable ASCII character 0x20..0x7E on a US keyboard.
struct CharKey {
    // Becomes the high byte of the key word that key_of_char builds.
    uint8_t scan;
    // The key word has no room for the shift state, so it is kept beside it: '1' and '!' share
    // scan code 0x02 and differ here and in the character byte.
    bool shifted;
};
// Indexed by character minus 0x20, so the rows must stay in ASCII order without gaps: 'A' (0x41)
// is entry 33. A row dropped or moved would silently give every character after it the wrong scan
// code.
constexpr std::array<CharKey, 95> kCharKeys = {{
    {0x39, false},  // ' '
    {0x02, true},   // !
    {0x28, true},   // "
    {0x04, true},   // #
    {0x05, true},   // $
    {0x06, true},   // %
    {0x08, true},   // &
    {0x28, false},  // '
    {0x0A, true},   // (
    {0x0B, true},   // )
    {0x09, true},   // *
    {0x0D, true},   // +
    {0x33, false},  // ,
    {0x0C, false},  // -
    {0x34, false},  // .
    {0x35, false},  // /
    {0x0B, false},  // 0
    {0x02, false},  // 1
    {0x03, false},  // 2
    {0x04, false},  // 3
    {0x05, false},  // 4
    {0x06, false},  // 5
    {0x07, false},  // 6
    {0x08, false},  // 7
    {0x09, false},  // 8
    {0x0A, false},  // 9
    {0x27, true},   // :
    {0x27, false},  // ;
    {0x33, true},   // <
    {0x0D, false},  // =
    {0x34, true},   // >
    {0x35, true},   // ?
    {0x03, true},   // @
    {0x1E, true}, {0x30, true}, {0x2E, true}, {0x20, true}, {0x12, true}, {0x21, true},  // A-F
    {0x22, true}, {0x23, true}, {0x17, true}, {0x24, true}, {0x25, true}, {0x26, true},  // G-L
    {0x32, true}, {0x31, true}, {0x18, true}, {0x19, true}, {0x10, true}, {0x13, true},  // M-R
    {0x1F, true}, {0x14, true}, {0x16, true}, {0x2F, true}, {0x11, true}, {0x2D, true},  // S-X
    {0x15, true}, {0x2C, true},                                                          // Y-Z
    {0x1A, false},  // [
    {0x2B, false},  // backslash
    {0x1B, false},  // ]
    {0x07, true},   // ^
    {0x0C, true},   // _
    {0x29, false},  // `
    {0x1E, false}, {0x30, false}, {0x2E, false}, {0x20, false}, {0x12, false}, {0x21, false},  // a-f
    {0x22, false}, {0x23, false}, {0x17, false}, {0x24, false}, {0x25, false}, {0x26, false},  // g-l
    {0x32, false}, {0x31, false}, {0x18, false}, {0x19, false}, {0x10, false}, {0x13, false},  // m-r
    {0x1F, false}, {0x14, false}, {0x16, false}, {0x2F, false}, {0x11, false}, {0x2D, false},  // s-x
    {0x15, false}, {0x2C, false},                                                              // y-z
    {0x1A, true},   // {
    {0x2B, true},   // |
    {0x1B, true},   // }
    {0x29, true},   // ~
}};

// A name is matched whole and case-sensitively, and its key word is handed on as it stands.
struct NamedKey {
    std::string_view name;
    uint16_t key;
    // The only difference between Space and Shift-Space, which carry the same key word.
    bool shifted;
};
// Two names may give one key: Hangul equals Shift-Space, and Hanja equals F9. F11 and F12 need
// entries because key_of_name computes only F1 to F10.
constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"Enter", KEY_ENTER, false},     {"Esc", KEY_ESC, false},         {"Backspace", KEY_BACKSPACE, false},
    {"Tab", KEY_TAB, false},         {"Space", KEY_SPACE, false},     {"Shift-Space", KEY_SPACE, true},
    {"Up", KEY_UP, false},           {"Down", KEY_DOWN, false},       {"Left", KEY_LEFT, false},
    {"Right", KEY_RIGHT, false},     {"Home", KEY_HOME, false},       {"End", KEY_END, false},
    {"PgUp", KEY_PGUP, false},       {"PgDn", KEY_PGDN, false},       {"Ctrl-PgUp", KEY_CTRL_PGUP, false},
    {"Ctrl-PgDn", KEY_CTRL_PGDN, false}, {"Insert", KEY_INSERT, false}, {"Delete", KEY_DELETE, false},
    {"F11", KEY_F11, false},         {"F12", KEY_F12, false},
    {"Ctrl-Insert", KEY_CTRL_INSERT, false}, {"Shift-Insert", KEY_INSERT, true},
    {"Alt-Enter", KEY_ALT_ENTER, false}, {"Hangul", KEY_SPACE, true}, {"Hanja", KEY_F9, false},
}};

// Keypad scan codes of the digits 0..9.
constexpr std::array<uint8_t, 10> kKeypadScan = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// Gives nothing for control characters and for bytes above 0x7E; where char is signed, bytes from
// 0x80 up are negative and fail the first test. '!' is entry 1, scan code 0x02, so its word is
// 0x0221 with shift.
std::optional<TypedKey> key_of_char(char c) {
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    const CharKey& k = kCharKeys[static_cast<size_t>(c - 0x20)];
    return TypedKey{static_cast<uint16_t>(k.scan << 8 | static_cast<uint8_t>(c)), k.shifted};
}

// Both cases of a letter give the same code, and 0 means not a letter; ctrl_letter_key relies on
// that 0.
uint8_t letter_scan_code(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return 0;
    return kCharKeys[static_cast<size_t>(c - 0x20)].scan;
}

// The character byte stays 0, so 'A' gives 0x1E00; a non-letter gives 0.
uint16_t alt_letter_key(char letter) { return static_cast<uint16_t>(letter_scan_code(letter) << 8); }

// The low byte is the letter's place in the alphabet: 'C' has scan code 0x2E and is third, giving
// 0x2E03.
uint16_t ctrl_letter_key(char letter) {
    const uint8_t scan = letter_scan_code(letter);
    if (scan == 0) return 0;
    // The scan test above has left only letters, so comparing with 'a' is enough to tell the case.
    const int index = (letter >= 'a' ? letter - 'a' : letter - 'A') + 1;
    return static_cast<uint16_t>(scan << 8 | index);
}

// The codes run in keyboard order, with 0 after 9: '1' gives 0x7800, '9' gives 0x8000 and '0'
// gives 0x8100.
uint16_t alt_digit_key(char digit) {
    if (!is_digit(digit)) return 0;
    if (digit == '0') return 0x8100;
    return static_cast<uint16_t>((0x78 + (digit - '1')) << 8);
}

// Same character as the main row but another scan code: '7' gives 0x4737 here and 0x0837 from
// key_of_char.
uint16_t keypad_digit_key(char digit) {
    if (!is_digit(digit)) return 0;
    return static_cast<uint16_t>(kKeypadScan[static_cast<size_t>(digit - '0')] << 8 | static_cast<uint8_t>(digit));
}

// Tries the forms in turn and gives nothing for an unknown name. Single characters go first, so
// "F" is the letter and not a broken function key name.
std::optional<TypedKey> key_of_name(std::string_view name) {
    if (name.size() == 1) return key_of_char(name[0]);
    // Must come before the F branch, which would refuse F11 and F12.
    for (const NamedKey& k : kNamedKeys)
        if (k.name == name) return TypedKey{k.key, k.shifted};
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        const auto [ptr, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        // The number must fill the rest of the name, so "F1x" fails; "F01" fails on its leading
        // zero. Each step up adds one to the scan code, so F3 is KEY_F1 + 0x0200.
        if (ec == std::errc() && ptr == name.data() + name.size() && n >= 1 && n <= 10 && name[1] != '0')
            return TypedKey{static_cast<uint16_t>(KEY_F1 + ((n - 1) << 8)), false};
        return std::nullopt;
    }
    // Only capitals are accepted, so "Alt-a" is refused although alt_letter_key would take it.
    if (name.size() == 5 && name.substr(0, 4) == "Alt-") {
        if (is_upper(name[4])) return TypedKey{alt_letter_key(name[4]), false};
        if (is_digit(name[4])) return TypedKey{alt_digit_key(name[4]), false};
        return std::nullopt;
    }
    if (name.size() == 6 && name.substr(0, 5) == "Ctrl-") {
        if (is_upper(name[5])) return TypedKey{ctrl_letter_key(name[5]), false};
        return std::nullopt;
    }
    if (name.size() == 4 && name.substr(0, 3) == "Pad" && is_digit(name[3]))
        return TypedKey{keypad_digit_key(name[3]), false};
    // A raw key word of exactly four hex digits, which always fits 16 bits. The prefix is skipped
    // because from_chars does not accept one.
    if (name.size() == 6 && (name.substr(0, 2) == "0x" || name.substr(0, 2) == "0X")) {
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), value, 16);
        if (ec == std::errc() && ptr == name.data() + name.size()) return TypedKey{static_cast<uint16_t>(value), false};
    }
    return std::nullopt;
}

}  // namespace platform
