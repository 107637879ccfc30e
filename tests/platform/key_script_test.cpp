// The key script parser: every kind of command becomes the key words and shift flags a US
// keyboard (2-beolsik for Hangul) would give, and a bad line is reported with its number.
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace platform {
// Found by argument lookup from the comparisons and messages of the tests below.
bool operator==(const ScriptKey& a, const ScriptKey& b) { return a.key == b.key && a.shift_flags == b.shift_flags; }
// The cast makes the flags print as a number, where a byte-wide type would come out as a
// character: {0x1C0D, 0} reads {0x1c0d, 0x0} in a failure message.
void PrintTo(const ScriptKey& k, std::ostream* os) {
    *os << std::hex << "{0x" << k.key << ", 0x" << static_cast<int>(k.shift_flags) << "}";
}
}  // namespace platform

namespace {

using platform::ScriptEventKind;
using platform::ScriptKey;

// The flags are bits and combine: S | C is Shift held while Caps Lock is on.
constexpr uint8_t S = platform::SHIFT_LEFT;
constexpr uint8_t C = platform::SHIFT_CAPS_LOCK;

// All presses of a script in order (bursts flattened), for scripts of key commands only.
std::vector<ScriptKey> presses(const std::string& text) {
    const platform::KeyScript script = platform::parse_key_script(text);
    // EXPECT, not ASSERT, which can stand only in a function returning void; a script that fails
    // to parse still goes on to the caller's comparison.
    EXPECT_EQ(script.error_line, 0) << text << ": " << script.error;
    std::vector<ScriptKey> keys;
    // Events that hold no keys, such as caps, add nothing here; their effect shows only in the
    // presses after them.
    for (const auto& e : script.events)
        for (const ScriptKey& k : e.keys) keys.push_back(k);
    return keys;
}

TEST(KeyScript, CommandsGiveTheirKeyWordsAndShiftFlags) {
    struct Case {
        const char* script;
        std::vector<ScriptKey> keys;
    };
    // A key word has the scan code in its high byte and the character in its low byte: a is
    // 0x1E61, A is 0x1E41 with Shift. Keys without a character have 0 there, as F1 0x3B00, and
    // Ctrl with a letter gives its place in the alphabet, Ctrl-C 0x2E03. Under Caps Lock, Shift
    // follows from the character wanted: for aB, a needs Shift and B does not. Hangul goes by the
    // key instead, so 까 is Shift-R, which now gives r, then K.
    const Case cases[] = {
        {"key Enter Esc Backspace Tab Space", {{0x1C0D, 0}, {0x011B, 0}, {0x0E08, 0}, {0x0F09, 0}, {0x3920, 0}}},
        {"key Shift-Space", {{0x3920, S}}},
        {"key Up Down Left Right Home End", {{0x4800, 0}, {0x5000, 0}, {0x4B00, 0}, {0x4D00, 0}, {0x4700, 0}, {0x4F00, 0}}},
        {"key PgUp PgDn Insert Delete", {{0x4900, 0}, {0x5100, 0}, {0x5200, 0}, {0x5300, 0}}},
        {"key Ctrl-PgUp Ctrl-PgDn", {{0x8400, platform::SHIFT_CTRL}, {0x7600, platform::SHIFT_CTRL}}},
        {"key F1 F3 F9 F10 F11 F12", {{0x3B00, 0}, {0x3D00, 0}, {0x4300, 0}, {0x4400, 0}, {0x8500, 0}, {0x8600, 0}}},
        {"key Alt-H Alt-X Alt-3 Alt-1 Alt-0",
         {{0x2300, platform::SHIFT_ALT}, {0x2D00, platform::SHIFT_ALT}, {0x7A00, platform::SHIFT_ALT},
          {0x7800, platform::SHIFT_ALT}, {0x8100, platform::SHIFT_ALT}}},
        {"key Pad7 Pad0 Pad5", {{0x4737, 0}, {0x5230, 0}, {0x4C35, 0}}},
        {"key a A # 0x1C0D", {{0x1E61, 0}, {0x1E41, S}, {0x0423, S}, {0x1C0D, 0}}},
        {"type Hi, 2+", {{0x2348, S}, {0x1769, 0}, {0x332C, 0}, {0x3920, 0}, {0x0332, 0}, {0x0D2B, S}}},
        {"type  x", {{0x3920, 0}, {0x2D78, 0}}},  // blanks after the first belong to the text
        {"hangul 한", {{0x2267, 0}, {0x256B, 0}, {0x1F73, 0}}},
        // Shifted initials, compound vowels and compound finals typed as their parts.
        {"hangul 꽃", {{0x1352, S}, {0x2368, 0}, {0x2E63, 0}}},
        {"hangul 왜", {{0x2064, 0}, {0x2368, 0}, {0x186F, 0}}},
        {"hangul 닭", {{0x1265, 0}, {0x256B, 0}, {0x2166, 0}, {0x1372, 0}}},
        {"hangul 의", {{0x2064, 0}, {0x326D, 0}, {0x266C, 0}}},
        {"hangul 녜", {{0x1F73, 0}, {0x1950, S}}},
        {"hangul 가 1ㄱ", {{0x1372, 0}, {0x256B, 0}, {0x3920, 0}, {0x0231, 0}, {0x1372, 0}}},
        // With Caps Lock on the keyboard delivers the other case; Hangul keys stay the same keys.
        {"caps on\nhangul 까\ntype aB\ncaps off\ntype a",
         {{0x1372, S | C}, {0x254B, C}, {0x1E61, S | C}, {0x3042, C}, {0x1E61, 0}}},
        {"burst a b c", {{0x1E61, 0}, {0x3062, 0}, {0x2E63, 0}}},
        // The desktop's keys: copy and paste, Alt-Enter, Ctrl letters, the Korean keyboard's two.
        {"key Ctrl-C Ctrl-V Ctrl-A Ctrl-Z",
         {{0x2E03, platform::SHIFT_CTRL}, {0x2F16, platform::SHIFT_CTRL}, {0x1E01, platform::SHIFT_CTRL},
          {0x2C1A, platform::SHIFT_CTRL}}},
        {"key Ctrl-Insert Shift-Insert Alt-Enter", {{0x9200, platform::SHIFT_CTRL}, {0x5200, S}, {0x1C00, platform::SHIFT_ALT}}},
        {"key Hangul Hanja", {{0x3920, S}, {0x4300, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(presses(c.script), c.keys) << c.script;
}

TEST(KeyScript, EventsKeepScriptOrderAndLineNumbers) {
    const platform::KeyScript s =
        platform::parse_key_script("# start\n\nkey a b\r\nwait 250\nshot out/one.png\ncaps on\nburst x y\n  # indented comment\n");
    ASSERT_EQ(s.error_line, 0) << s.error;
    ASSERT_EQ(s.events.size(), 6u);
    const ScriptEventKind kinds[] = {ScriptEventKind::press, ScriptEventKind::press, ScriptEventKind::wait,
                                     ScriptEventKind::shot,  ScriptEventKind::caps,  ScriptEventKind::burst};
    const int lines[] = {3, 3, 4, 5, 6, 7};
    for (size_t i = 0; i < s.events.size(); ++i) {
        EXPECT_EQ(s.events[i].kind, kinds[i]) << i;
        EXPECT_EQ(s.events[i].line, lines[i]) << i;
    }
    EXPECT_EQ(s.events[2].wait_ms, 250u);
    EXPECT_EQ(s.events[3].shot_file, "out/one.png");
    EXPECT_TRUE(s.events[4].caps_on);
    EXPECT_EQ(s.events[5].keys.size(), 2u);
}

TEST(KeyScript, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* script;
        int line;
    };
    // Several lines fail by one detail next to an accepted form: a letter after Alt or Ctrl must
    // be a capital, 0x1C0 is a digit short of the accepted 0x1C0D, and the burst here has sixteen
    // keys. Where a good line or a comment comes first, the number is still that of the bad line,
    // counted from 1.
    const Case cases[] = {
        {"jump", 1},
        {"key", 1},
        {"# comment\n\nkey Enter NoSuchKey", 3},
        {"key F13", 1},
        {"key F0", 1},
        {"key Alt-a", 1},
        {"key 0x1C0", 1},
        {"key é", 1},
        {"burst 1 2 3 4 5 6 7 8 9 0 a b c d e f", 1},
        {"wait", 1},
        {"wait 12ms", 1},
        {"wait -5", 1},
        {"shot", 1},
        {"caps maybe", 1},
        {"type", 1},
        {"key a\ntype naïve", 2},
        {"hangul 漢字", 1},
        {"Key a", 1},
        {"key Ctrl-c", 1},
        {"text", 1},
        {"clipboard-save", 1},
        {"click 10", 1},
        {"click 10 20 middle", 1},
        {"click -1 5", 1},
        {"wheel 10 20", 1},
        {"wheel 10 20 0", 1},
        {"wheel 10 20 up", 1},
    };
    for (const Case& c : cases) {
        const platform::KeyScript s = platform::parse_key_script(c.script);
        EXPECT_EQ(s.error_line, c.line) << c.script;
        EXPECT_FALSE(s.error.empty()) << c.script;
    }
    // Fifteen keys are the most one burst may hold.
    EXPECT_EQ(platform::parse_key_script("burst 1 2 3 4 5 6 7 8 9 0 a b c d e").error_line, 0);
}

TEST(KeyScript, DesktopEventsCarryTheirTextAndPoint) {
    const platform::KeyScript s = platform::parse_key_script(
        "text 天 한\nclipboard  a b\nclipboard\nclipboard-save out/c.txt\nclick 10 20\nclick 3 4 right double\nwheel 5 6 -3\n");
    ASSERT_EQ(s.error_line, 0) << s.error;
    ASSERT_EQ(s.events.size(), 7u);
    EXPECT_EQ(s.events[0].kind, ScriptEventKind::text);
    EXPECT_EQ(s.events[0].text, "天 한");
    EXPECT_EQ(s.events[1].kind, ScriptEventKind::clipboard);
    EXPECT_EQ(s.events[1].text, " a b");  // the text begins after the one blank
    // A bare clipboard command is valid and carries empty text, whereas a bare text command is
    // refused above.
    EXPECT_EQ(s.events[2].text, "");
    EXPECT_EQ(s.events[3].kind, ScriptEventKind::clipboard_save);
    // The path of clipboard-save travels in shot_file, the field the shot command uses too.
    EXPECT_EQ(s.events[3].shot_file, "out/c.txt");
    EXPECT_EQ(s.events[4].kind, ScriptEventKind::click);
    EXPECT_EQ(s.events[4].x, 10);
    EXPECT_EQ(s.events[4].y, 20);
    EXPECT_FALSE(s.events[4].right || s.events[4].double_click);
    EXPECT_TRUE(s.events[5].right && s.events[5].double_click);
    EXPECT_EQ(s.events[6].kind, ScriptEventKind::wheel);
    EXPECT_EQ(s.events[6].steps, -3);
}

// Arbitrary bytes (cut UTF-8, NULs, stray commands) are refused or parsed, never read past.
TEST(KeyScript, ArbitraryBytesNeverCrashTheParser) {
    // Whole commands, separators and cut UTF-8 are mixed so that broken characters can land
    // anywhere in a line. The NUL needs the string constructor, since a literal "\0" would convert
    // to an empty string.
    const std::string pieces[] = {"key ", "type ", "hangul ", "burst ", "wait ", "shot ", "caps ", "\n", " ",
                                  "\xED\x95", "\xEA\xB0\x80", "\xF0\x9F", "\xC3", "a", "Enter", "0x", std::string(1, '\0'), "#"};
    // A fixed start value makes each run build the same 3000 scripts, so a failure can be
    // repeated.
    uint32_t seed = 7;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int parts = static_cast<int>(seed % 12);
        for (int i = 0; i < parts; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 16) % std::size(pieces)];
        }
        // Steps the seed outside the inner loop too: with no parts that loop leaves it unchanged,
        // and every later round would build the same empty text.
        seed = seed * 1103515245u + 12345u;
        const platform::KeyScript s = platform::parse_key_script(text);
        // Line number and message must come together: both set on an error, both unset otherwise.
        EXPECT_EQ(s.error_line != 0, !s.error.empty()) << text;
        for (const auto& e : s.events) ASSERT_LE(e.keys.size(), static_cast<size_t>(platform::BURST_MAX));
    }
}

}  // namespace
