// Parser of the key script: one command per line, expanded into key presses with the shift
// flags a US keyboard (and, for Hangul text, the 2-beolsik layout) would give them.
#include "platform/key_script.h"

#include <array>
#include <charconv>

#include "platform/keyboard.h"
#include "platform/keycodes.h"

namespace platform {
namespace {

// 2-beolsik keys of the jamo: initials, medials and finals in Unicode syllable order, and the
// compatibility jamo U+3131..U+3163. Shifted letters are written upper case; compound vowels
// and compound finals are typed as their parts.
constexpr std::array<std::string_view, 19> kInitialKeys = {"r", "R", "s", "e", "E", "f", "a", "q", "Q", "t",
                                                          "T", "d", "w", "W", "c", "z", "x", "v", "g"};
// Also used for the compatibility vowels U+314F..U+3163, which run in the same order as the
// syllable medials: U+3163 gives index 20, the last entry.
constexpr std::array<std::string_view, 21> kMedialKeys = {"k", "o",  "i",  "O",  "j", "p",  "u",
                                                         "P", "h",  "hk", "ho", "hl", "y",  "n",
                                                         "nj", "np", "nl", "b", "m",  "ml", "l"};
// Index 0 stands for a syllable without a final; its empty string makes layout_keys type nothing.
constexpr std::array<std::string_view, 28> kFinalKeys = {"",   "r",  "R",  "rt", "s",  "sw", "sg",
                                                        "e",  "f",  "fr", "fa", "fq", "ft", "fx",
                                                        "fv", "fg", "a",  "q",  "qt", "t",  "T",
                                                        "d",  "w",  "c",  "z",  "x",  "v",  "g"};
// A table of its own because this block mixes single, doubled and compound consonants in one run,
// so neither the initial nor the final index fits it.
constexpr std::array<std::string_view, 30> kCompatConsonantKeys = {
    "r", "R", "rt", "s", "sw", "sg", "e", "E", "f", "fr", "fa", "fq", "ft", "fx", "fv",
    "fg", "a", "q", "Q", "qt", "t", "T", "d", "w", "W", "c", "z", "x", "v", "g"};

bool is_space(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
// Toggles the ASCII case bit, so it is meaningful for letters only: 'r' (0x72) and 'R' (0x52)
// differ by 0x20.
char flip_case(char c) { return static_cast<char>(c ^ 0x20); }

// State carried from line to line while parse_key_script feeds command() one line at a time.
// Helpers return false after fail() has recorded the error, and each caller passes that false up
// until parsing stops.
struct Parser {
    KeyScript script;
    // Caps Lock as the script has set it so far. It changes the Shift flag and the flags byte of
    // the keys on later lines, so commands must be handled in script order.
    bool caps = false;
    int line = 0;

    uint8_t caps_flag() const { return caps ? SHIFT_CAPS_LOCK : 0; }

    // Always returns false, so that a caller can record the error and leave in one statement.
    bool fail(std::string message) {
        script.error_line = line;
        script.error = std::move(message);
        return false;
    }

    // A character as typed: the character itself reaches the program; with Caps Lock on, a
    // letter needs Shift for lower case instead of upper case.
    bool typed_char(char c, std::vector<ScriptKey>& out) {
        const auto k = key_of_char(c);
        if (!k) return fail("cannot type this character");
        bool shifted = k->shifted;
        // With Caps Lock on, 'a' needs Shift and 'A' does not. Digits and punctuation keep the
        // Shift state from the key table, as Caps Lock does not affect them.
        if (is_letter(c) && caps) shifted = !is_upper(c);
        out.push_back({k->key, static_cast<uint8_t>((shifted ? SHIFT_LEFT : 0) | caps_flag())});
        return true;
    }

    // A physical letter key of the layout: upper case means Shift held; the character the
    // keyboard delivers follows Shift and Caps Lock together.
    void layout_keys(std::string_view keys, std::vector<ScriptKey>& out) const {
        for (const char k : keys) {
            const bool shifted = is_upper(k);
            const char lower = shifted ? flip_case(k) : k;
            // Shift and Caps Lock cancel each other: "R" with Caps Lock on delivers 'r' but still
            // carries the Shift flag, while "r" delivers 'R' without it.
            const char delivered = shifted != caps ? flip_case(lower) : lower;
            // Scan code in the high byte, delivered character in the low byte. The scan code is
            // looked up by the lower-case letter because the physical key is the same in both
            // cases.
            const uint16_t word = static_cast<uint16_t>(letter_scan_code(lower) << 8 | static_cast<uint8_t>(delivered));
            out.push_back({word, static_cast<uint8_t>((shifted ? SHIFT_LEFT : 0) | caps_flag())});
        }
    }

    bool named_key(std::string_view name, std::vector<ScriptKey>& out) {
        // A single character is typed as it stands, so "key A" gets its Shift flag the same way as
        // "type A"; longer words are looked up as key names.
        if (name.size() == 1) return typed_char(name[0], out);
        const auto k = key_of_name(name);
        if (!k) return fail("unknown key name '" + std::string(name) + "'");
        uint8_t flags = caps_flag();
        if (k->shifted) flags |= SHIFT_LEFT;
        // The flag comes from the spelling of the name: the prefix must stand at the very start
        // and match in case.
        if (name.substr(0, 4) == "Alt-") flags |= SHIFT_ALT;
        if (name.substr(0, 5) == "Ctrl-") flags |= SHIFT_CTRL;
        out.push_back({k->key, flags});
        return true;
    }

    // The words of a line's rest, split at blanks.
    static std::vector<std::string_view> words(std::string_view rest) {
        // The views point into the caller's text and must not outlive it.
        std::vector<std::string_view> out;
        size_t pos = 0;
        while (pos < rest.size()) {
            while (pos < rest.size() && is_space(rest[pos])) ++pos;
            size_t end = pos;
            while (end < rest.size() && !is_space(rest[end])) ++end;
            // Trailing blanks leave end equal to pos, and no empty word is added for them.
            if (end > pos) out.push_back(rest.substr(pos, end - pos));
            pos = end;
        }
        return out;
    }

    // A whole word of decimal digits (a sign for signed numbers) that fits the number type.
    template <typename Number>
    static bool whole_number(std::string_view word, Number& out) {
        // from_chars skips no blanks and takes no plus sign. The end check refuses "12x", the
        // error code a number too large for the type, and an unsigned type also refuses "-5".
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        return !word.empty() && ec == std::errc() && ptr == word.data() + word.size();
    }

    bool key_names(std::string_view rest, std::vector<ScriptKey>& out) {
        for (const std::string_view name : words(rest))
            if (!named_key(name, out)) return false;
        // Callers pass an empty vector, so an empty one here means that the line held nothing but
        // blanks after the command.
        if (out.empty()) return fail("no key named");
        return true;
    }

    bool hangul_text(std::string_view text, std::vector<ScriptKey>& out) {
        size_t pos = 0;
        while (pos < text.size()) {
            // Unsigned, since a plain char may be negative for bytes from 0x80 up and would then
            // pass the ASCII test.
            const unsigned char c = static_cast<unsigned char>(text[pos]);
            if (c < 0x80) {
                if (!typed_char(static_cast<char>(c), out)) return false;
                ++pos;
                continue;
            }
            const char32_t ch = decode_utf8(text, pos);
            if (ch >= 0xAC00 && ch <= 0xD7A3) {
                // Syllables are numbered as (initial * 21 + medial) * 28 + final. U+D55C gives s =
                // 10588: initial 18 "g", medial 378 % 21 = 0 "k", final 4 "s", so the keys are g,
                // k, s.
                const unsigned s = static_cast<unsigned>(ch - 0xAC00);
                layout_keys(kInitialKeys[s / (21 * 28)], out);
                layout_keys(kMedialKeys[s / 28 % 21], out);
                layout_keys(kFinalKeys[s % 28], out);
            } else if (ch >= 0x3131 && ch <= 0x314E) {
                layout_keys(kCompatConsonantKeys[ch - 0x3131], out);
            } else if (ch >= 0x314F && ch <= 0x3163) {
                layout_keys(kMedialKeys[ch - 0x314F], out);
            } else {
                return fail("not a Hangul syllable, jamo or ASCII character");
            }
        }
        return true;
    }

    // One UTF-8 scalar; U+FFFD for a malformed sequence (which then fails as "not Hangul").
    static char32_t decode_utf8(std::string_view text, size_t& pos) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        // The lead byte tells the length. A stray continuation byte (0x80..0xBF) falls through to
        // 1 and is reported as malformed, as ASCII never gets here from hangul_text.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length == 1 || pos + static_cast<size_t>(length) > text.size()) {
            ++pos;
            return 0xFFFD;
        }
        // Keeps the payload bits of the lead byte: for three bytes the mask is 0x0F, so ED 95 9C
        // starts with 0xD and grows to 0x355, then 0xD55C.
        char32_t ch = c & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const unsigned char d = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
            if ((d & 0xC0) != 0x80) {
                ++pos;
                return 0xFFFD;
            }
            ch = ch << 6 | (d & 0x3F);
        }
        pos += static_cast<size_t>(length);
        return ch;
    }

    bool command(std::string_view text) {
        size_t start = 0;
        while (start < text.size() && is_space(text[start])) ++start;
        // A '#' starts a comment only as the first non-blank character; further on it belongs to
        // the command's text.
        if (start == text.size() || text[start] == '#') return true;
        size_t end = start;
        while (end < text.size() && !is_space(text[end])) ++end;
        const std::string_view word = text.substr(start, end - start);
        // The argument begins after the one blank that ends the command word, so that
        // "type" and "hangul" keep leading blanks of their text.
        const std::string_view rest = end < text.size() ? text.substr(end + 1) : std::string_view{};
        ScriptEvent event;
        event.line = line;
        if (word == "key") {
            // Collected apart first, so that a bad name late in the line leaves none of its
            // presses in the script. Each key becomes a press event of its own, whereas burst
            // keeps them together in one event.
            std::vector<ScriptKey> keys;
            if (!key_names(rest, keys)) return false;
            for (const ScriptKey& k : keys) add_press(k);
            return true;
        }
        if (word == "burst") {
            event.kind = ScriptEventKind::burst;
            if (!key_names(rest, event.keys)) return false;
            if (event.keys.size() > static_cast<size_t>(BURST_MAX))
                return fail("a burst holds at most " + std::to_string(BURST_MAX) + " keys");
        } else if (word == "type" || word == "hangul") {
            // Only a missing text is refused: blanks after the separating one count as text.
            if (rest.empty()) return fail(std::string(word) + " needs a text");
            std::vector<ScriptKey> keys;
            if (word == "type") {
                for (const char c : rest)
                    if (!typed_char(c, keys)) return false;
            } else if (!hangul_text(rest, keys)) {
                return false;
            }
            for (const ScriptKey& k : keys) add_press(k);
            return true;
        } else if (word == "caps") {
            const std::string_view arg = trim(rest);
            if (arg != "on" && arg != "off") return fail("caps takes on or off");
            // Set here for the keys of the following lines, and sent as an event so that the
            // change has its place among the presses.
            caps = arg == "on";
            event.kind = ScriptEventKind::caps;
            event.caps_on = caps;
        } else if (word == "wait") {
            unsigned ms = 0;
            if (!whole_number(trim(rest), ms)) return fail("wait takes a number of milliseconds");
            event.kind = ScriptEventKind::wait;
            event.wait_ms = ms;
        } else if (word == "text") {
            if (rest.empty()) return fail("text needs a text");
            event.kind = ScriptEventKind::text;
            event.text = std::string(rest);
        } else if (word == "clipboard") {
            // Unlike text, an empty argument is accepted and gives an event with empty text.
            event.kind = ScriptEventKind::clipboard;
            event.text = std::string(rest);
        } else if (word == "clipboard-save") {
            // Blanks around the name are dropped, but those inside it stay, so a file name may
            // contain spaces.
            const std::string_view arg = trim(rest);
            if (arg.empty()) return fail("clipboard-save needs a file name");
            event.kind = ScriptEventKind::clipboard_save;
            event.shot_file = std::string(arg);
        } else if (word == "click" || word == "wheel") {
            if (!pointer(word, rest, event)) return false;
        } else if (word == "shot") {
            const std::string_view arg = trim(rest);
            if (arg.empty()) return fail("shot needs a file name");
            event.kind = ScriptEventKind::shot;
            event.shot_file = std::string(arg);
        } else {
            return fail("unknown command '" + std::string(word) + "'");
        }
        // Reached by the commands that make exactly one event; key, type and hangul have added
        // their presses and returned above.
        script.events.push_back(std::move(event));
        return true;
    }

    // click X Y [right] [double] and wheel X Y N.
    bool pointer(std::string_view word, std::string_view rest, ScriptEvent& event) {
        const std::vector<std::string_view> args = words(rest);
        // The count is tested first, which keeps args[0] and args[1] within the vector. Zero is a
        // valid coordinate.
        if (args.size() < 2 || !whole_number(args[0], event.x) || !whole_number(args[1], event.y) || event.x < 0 ||
            event.y < 0)
            return fail(std::string(word) + " needs a pixel X Y");
        if (word == "wheel") {
            // The sign of the steps is kept: "wheel 10 20 -3" gives x 10, y 20, steps -3.
            if (args.size() != 3 || !whole_number(args[2], event.steps) || event.steps == 0)
                return fail("wheel takes X Y and a non-zero number of steps");
            event.kind = ScriptEventKind::wheel;
            return true;
        }
        event.kind = ScriptEventKind::click;
        // The two words may come in either order, and repeating one changes nothing.
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "right") event.right = true;
            else if (args[i] == "double") event.double_click = true;
            else return fail("click takes right or double after X Y");
        }
        return true;
    }

    void add_press(const ScriptKey& k) {
        ScriptEvent event;
        event.kind = ScriptEventKind::press;
        event.line = line;
        event.keys.push_back(k);
        script.events.push_back(std::move(event));
    }

    static std::string_view trim(std::string_view s) {
        while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
        while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
        return s;
    }
};

}  // namespace

KeyScript parse_key_script(std::string_view text) {
    Parser p;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its newline; pos then becomes size + 1 and ends the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Accepts CRLF line ends; is_space does not count '\r' as a blank, so it would otherwise
        // stick to the last word or text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Counted before parsing, blank and comment lines included, so that events and errors
        // carry line numbers starting at 1.
        ++p.line;
        // The first error ends parsing; the events of earlier lines stay in the result beside the
        // error, so a caller has to look at the error too.
        if (!p.command(line)) break;
        pos = end + 1;
    }
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return; without it all events would be copied.
    return std::move(p.script);
}

}  // namespace platform
