// The Hangul line editor driven through the key script: rows of start text, keys and the
// buffer after every key, each run in a buffer with guard bytes past capacity + 1; plus the
// text-editing helpers, resuming a syllable, the conversion hook and scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "johab/johab_unicode.h"
#include "tests/textui/textui_fixture.h"
#include "textui/hangul_automaton.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/reset.h"

namespace {

using namespace textui;

constexpr uint16_t ESC = platform::KEY_ESC;
constexpr uint16_t BS = platform::KEY_BACKSPACE;
constexpr uint16_t LEFT = platform::KEY_LEFT;
constexpr uint16_t RIGHT = platform::KEY_RIGHT;
constexpr uint16_t UP = platform::KEY_UP;
constexpr uint16_t TAB = platform::KEY_TAB;
constexpr uint16_t F2 = platform::KEY_F2;

constexpr char SENTINEL = 0x5A;
constexpr int GUARD = 8;

// Keys as typed characters, {NAME} for a key-script key name (Enter, Esc, Shift-Space, F9 ...).
std::string script_of(std::string_view keys) {
    std::string s;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '{') {
            const size_t end = keys.find('}', i);
            s += "key " + std::string(keys.substr(i + 1, end - i - 1)) + "\n";
            i = end;
        } else if (keys[i] == ' ') {
            s += "key Space\n";
        } else {
            s += std::string("key ") + keys[i] + "\n";
        }
    }
    return s;
}

// "text^rest" (UTF-8, ^ marks the cursor) as Johab text and cursor index.
struct Marked {
    std::string text;
    int cursor;
};
Marked parse_marked(std::string_view utf8) {
    const size_t at = utf8.find('^');
    const std::string before = johab::from_utf8(utf8.substr(0, at));
    return {before + johab::from_utf8(at == std::string_view::npos ? "" : utf8.substr(at + 1)),
            static_cast<int>(before.size())};
}
std::string marked(const char* text, int cursor) {
    const std::string_view t(text);
    const size_t c = std::min(static_cast<size_t>(std::max(cursor, 0)), t.size());
    return johab::to_utf8(t.substr(0, c)) + "^" + johab::to_utf8(t.substr(c));
}

std::vector<std::string> snapshots;
void record_snapshot(char* text) { snapshots.push_back(marked(text, line_editor().edit_cursor)); }

// A buffer of capacity + 1 bytes followed by guard bytes no store may reach.
struct GuardedBuffer {
    std::vector<char> bytes;
    int capacity;
    GuardedBuffer(const std::string& text, int cap) : bytes(static_cast<size_t>(cap + 1 + GUARD), SENTINEL), capacity(cap) {
        std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
    }
    char* data() { return bytes.data(); }
    bool guard_intact() const {
        for (size_t i = static_cast<size_t>(capacity) + 1; i < bytes.size(); ++i)
            if (bytes[i] != SENTINEL) return false;
        return true;
    }
};

class LineInput : public ::testing::Test {
protected:
    void SetUp() override {
        screen_test::start_text_screen(platform::Adapter::vga);
        snapshots.clear();
    }
    void TearDown() override {
        platform::install_key_script({});
        screen_test::stop_text_screen();
    }

    // 'E' English only, 'N' numbers, '2' / '3' the Hangul classes.
    static void select_layout(char layout) {
        const int cls = layout == 'E' ? CLASS_ENGLISH : layout == 'N' ? CLASS_NUMBER : layout == '3' ? CLASS_HANGUL3 : CLASS_HANGUL2;
        set_input_class(cls);
    }
    static void feed(std::string_view keys) {
        const platform::KeyScript script = platform::parse_key_script(script_of(keys));
        ASSERT_EQ(script.error_line, 0) << script.error;
        platform::install_key_script(script.events);
    }
    // Calls hangul_input at (10, 100) until Enter or Esc, or the keys run out.
    static std::vector<uint16_t> edit(GuardedBuffer& buffer) {
        std::vector<uint16_t> results;
        while (platform::key_script_has_presses()) {
            screen::text_position() = {10, 100};
            const uint16_t r = hangul_input(buffer.data(), buffer.capacity);
            results.push_back(r);
            if (r == LINE_ENTER || r == ESC) break;
        }
        return results;
    }
};

struct Row {
    const char* start;  // ^ marks edit_cursor
    char mode;          // 'i' insert, 'o' overwrite
    char layout;
    int capacity;
    const char* keys;
    std::vector<const char*> after;  // buffer after each key but the last
    const char* final_text;          // buffer and edit_cursor after the last call
    std::vector<uint16_t> results;   // hangul_input result of each call
};

const std::vector<Row>& rows() {
    static const std::vector<Row> r{
        // Composing stores the syllable at the cursor; the cursor moves on only when a later
        // key completes it; Enter stores a CR behind it.
        {"^", 'i', '2', 10, "gks{Enter}", {"^ㅎ", "^하", "^한"}, "^한\r", {1}},
        {"^", 'i', '2', 10, "gksk{Esc}", {"^ㅎ", "^하", "^한", "하^나"}, "하나^", {ESC}},
        {"^", 'i', '2', 10, "gk1{Esc}", {"^ㅎ", "^하", "하1^"}, "하1^", {ESC}},
        {"^", 'i', '2', 10, "{Alt-3}kf{Esc}", {"^", "^ㄱ", "^가"}, "가^", {ESC}},
        // Backspace undoes the syllable keystroke by keystroke, then deletes before the cursor.
        {"가^", 'i', '2', 10, "gks{Backspace}{Backspace}{Backspace}{Backspace}{Esc}",
         {"가^ㅎ", "가^하", "가^한", "가^하", "가^ㅎ", "가^", "^"}, "^", {ESC}},
        // Insert before 나; Shift+Space steps past the syllable, and the next jamo is inserted.
        {"가^나", 'i', '2', 10, "gk{Shift-Space}{Shift-Space}g{Esc}",
         {"가^ㅎ나", "가^하나", "가하^나", "가하^나", "가하^ㅎ나"}, "가하ㅎ^나", {ESC}},
        // Overwrite: a one-byte character over 가 leaves a space; a syllable replaces two
        // one-byte characters, or one before 가, keeping 가 whole.
        {"^가", 'o', 'E', 10, "a{Esc}", {"a^ "}, "a^ ", {ESC}},
        {"^ab", 'o', '2', 10, "g{Esc}", {"^ㅎ"}, "ㅎ^", {ESC}},
        {"^a가", 'o', '2', 10, "g{Esc}", {"^ㅎ가"}, "ㅎ^가", {ESC}},
        {"^ab", 'i', 'E', 10, "{Insert}x{Insert}y{Esc}", {"^ab", "x^b", "x^b", "xy^b"}, "xy^b", {ESC}},
        // Cursor keys over one- and two-byte characters.
        {"가a^나", 'i', 'E', 10, "{Left}{Left}{Delete}{End}{Home}{Right}{Esc}",
         {"가^a나", "^가a나", "^a나", "a나^", "^a나", "a^나"}, "a^나", {ESC}},
        {"가^나", 'i', '2', 10, "{Enter}", {}, "^가\r나", {1}},
        // Enter in overwrite mode keeps the character under the cursor, one- or two-byte.
        {"a^b", 'o', 'E', 10, "{Enter}", {}, "^a\rb", {1}},
        {"a^가", 'o', 'E', 10, "{Enter}", {}, "^a\r가", {1}},
        // Keys for the caller.
        {"^ab", 'i', 'E', 10, "{Left}", {}, "^ab", {LEFT}},
        {"ab^", 'i', 'E', 10, "{Right}", {}, "ab^", {RIGHT}},
        {"^ab", 'i', 'E', 10, "{Backspace}", {}, "^ab", {BS}},
        {"^", 'i', '2', 10, "{Up}", {}, "^", {UP}},
        {"^", 'i', '2', 10, "{Tab}", {}, "^", {TAB}},
        {"^", 'i', '2', 10, "gk{F2}", {"^ㅎ", "^하"}, "하^", {F2}},
        // Numbers: letters are ignored, digits and . + - accepted.
        {"^", 'i', 'N', 10, "a1-.+b{Enter}", {"^", "1^", "1-^", "1-.^", "1-.+^", "1-.+^"}, "^1-.+\r", {1}},
        // Capacity: a syllable that does not fit ends the call with 0 and is not stored;
        // Enter on a full text stores no CR and still returns 1; the character that fills
        // the text ends the call with the cursor on it.
        {"^", 'i', '2', 2, "gksr{Enter}", {"^ㅎ", "^하", "^한", "^한"}, "^한", {0, 1}},
        {"ab^", 'i', '2', 3, "g{Enter}", {"ab^"}, "^ab\r", {0, 1}},
        {"ab^", 'i', '2', 4, "gksr{Enter}", {"ab^ㅎ", "ab^하", "ab^한", "ab^한"}, "^ab한", {0, 1}},
        // Overwrite mode counts only what a piece adds: a syllable over the last one-byte
        // character of a full text fits.
        {"a^b", 'o', '2', 3, "g{Esc}", {"a^ㅎ"}, "aㅎ^", {ESC}},
        {"^a", 'o', '2', 2, "gk{Esc}", {"^ㅎ", "^하"}, "하^", {ESC}},
        {"ab^", 'i', 'E', 2, "x{Enter}", {"ab^"}, "^ab", {0, 1}},
        {"ab^", 'i', 'E', 3, "c{Enter}", {"ab^c"}, "^abc", {0, 1}},
        {"abc^", 'i', 'E', 3, "{End}{Right}{Esc}", {"ab^c", "ab^c"}, "ab^c", {ESC}},
        {"a^", 'o', '2', 3, "gks{Enter}", {"a^ㅎ", "a^하", "a^한"}, "^a한", {1}},
    };
    return r;
}

TEST_F(LineInput, KeySequences) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(std::string(row.start) + " | " + row.keys);
        SetUp();
        select_layout(row.layout);
        set_insert_mode(row.mode == 'i');
        const Marked start = parse_marked(row.start);
        GuardedBuffer buffer(start.text, row.capacity);
        set_edit_cursor(start.cursor);
        set_key_hook(record_snapshot);
        feed(row.keys);

        EXPECT_EQ(edit(buffer), row.results);
        EXPECT_EQ(marked(buffer.data(), line_editor().edit_cursor), row.final_text);
        ASSERT_FALSE(snapshots.empty());
        const std::vector<std::string> after(snapshots.begin() + 1, snapshots.end());
        EXPECT_EQ(after, std::vector<std::string>(row.after.begin(), row.after.end()));
        EXPECT_TRUE(buffer.guard_intact());
        EXPECT_TRUE(platform::key_script_exhausted());
    }
}

TEST_F(LineInput, EnterMarkIsRemovedByTheCaller) {
    feed("gks{Enter}");
    GuardedBuffer buffer("", 10);
    EXPECT_EQ(edit(buffer), std::vector<uint16_t>{1});
    remove_first_char(buffer.data(), '\r');
    EXPECT_EQ(johab::to_utf8(buffer.data()), "한");
    EXPECT_EQ(line_editor().edit_cursor, 0);
}

int status_calls = 0;

// The status line is redrawn before every key, so a mode switch shows at once; the key hook
// follows it, and removing it stops the calls.
TEST_F(LineInput, HooksRunBeforeEveryKey) {
    status_calls = 0;
    set_status_hook([] {
        ++status_calls;
        EXPECT_EQ(snapshots.size(), static_cast<size_t>(status_calls - 1));
    });
    set_key_hook(record_snapshot);
    feed("gk{Shift-Space}{Enter}");
    GuardedBuffer buffer("", 10);
    EXPECT_EQ(edit(buffer), std::vector<uint16_t>{1});
    EXPECT_EQ(status_calls, 4);
    EXPECT_EQ(snapshots.size(), 4u);
    set_key_hook(nullptr);
    feed("{Esc}");
    edit(buffer);
    EXPECT_EQ(status_calls, 5);
    EXPECT_EQ(snapshots.size(), 4u);
}

// The syllable that did not fit goes on composing at the start of the next field.
TEST_F(LineInput, ResumedSyllableContinuesInTheNextField) {
    feed("gksr");
    GuardedBuffer first("", 2);
    EXPECT_EQ(edit(first), std::vector<uint16_t>{0});
    GuardedBuffer second(johab::from_utf8("x"), 10);
    set_edit_cursor(0);
    resume_syllable(second.data(), second.capacity);
    EXPECT_EQ(marked(second.data(), line_editor().edit_cursor), "^ㄱx");
    EXPECT_TRUE(line_editor().syllable_in_text);
    feed("k{Esc}");
    EXPECT_EQ(edit(second), std::vector<uint16_t>{ESC});
    EXPECT_EQ(marked(second.data(), line_editor().edit_cursor), "가^x");
}

TEST_F(LineInput, ResumeStaysWithinCapacity) {
    feed("gksr");
    GuardedBuffer first("", 2);
    edit(first);
    // A full field keeps its text, and the syllable stays available for another.
    GuardedBuffer full("ab", 2);
    set_edit_cursor(1);
    resume_syllable(full.data(), full.capacity);
    EXPECT_STREQ(full.data(), "ab");
    EXPECT_FALSE(line_editor().syllable_in_text);
    EXPECT_TRUE(full.guard_intact());
    // In overwrite mode a two-byte syllable over a last one-byte character fits exactly.
    set_insert_mode(false);
    GuardedBuffer one("a", 2);
    resume_syllable(one.data(), one.capacity);
    EXPECT_EQ(marked(one.data(), line_editor().edit_cursor), "^ㄱ");
    EXPECT_TRUE(one.guard_intact());
    // Nothing committed: nothing stored.
    textui::reset_textui();
    GuardedBuffer empty("z", 5);
    resume_syllable(empty.data(), empty.capacity);
    EXPECT_STREQ(empty.data(), "z");
}

// A caller that leaves a field on the scroll result while a syllable is being composed and
// enters a full one: the syllable is not at the cursor there, so nothing is written over it.
TEST_F(LineInput, StaleSyllableFlagNeverWritesPastCapacity) {
    feed("g");
    GuardedBuffer wide("ab", 10);
    set_edit_cursor(2);
    EXPECT_EQ(line_input(10, 100, wide.data(), 0, 3, 10), LINE_FULL_OR_SCROLLED);
    EXPECT_EQ(line_editor().first_visible, 1);
    EXPECT_TRUE(line_editor().syllable_in_text);
    GuardedBuffer full("xyz", 3);
    set_edit_cursor(3);
    feed("k{Esc}");
    EXPECT_EQ(line_input(10, 120, full.data(), 0, 3, 3), LINE_FULL_OR_SCROLLED);
    EXPECT_EQ(line_input(10, 120, full.data(), 0, 3, 3), ESC);
    EXPECT_STREQ(full.data(), "xyz");
    EXPECT_TRUE(full.guard_intact());
}

int conversions = 0;
// Stands in for the Hanja conversion: the syllable at the cursor becomes the Hanja 0xE031.
void fake_conversion(char* text) {
    ++conversions;
    char* p = text + line_editor().edit_cursor;
    p[0] = static_cast<char>(0xE0);
    p[1] = 0x31;
    set_edit_cursor(line_editor().edit_cursor + 2);
}

TEST_F(LineInput, ConversionKeyCallsTheHookAndTheCursorFollowsIt) {
    conversions = 0;
    // Without a hook F9 changes nothing and does not end the entry.
    feed("gks{F9}{Esc}");
    GuardedBuffer none("", 10);
    EXPECT_EQ(edit(none), std::vector<uint16_t>{ESC});
    EXPECT_EQ(johab::to_utf8(none.data()), "한");

    set_conversion_key(platform::KEY_F9, fake_conversion);
    set_edit_cursor(0);
    feed("gks{F9}1{Enter}");
    GuardedBuffer buffer("", 10);
    EXPECT_EQ(edit(buffer), std::vector<uint16_t>{1});
    EXPECT_EQ(conversions, 1);
    EXPECT_STREQ(buffer.data(), "\xE0\x31" "1\r");

    // A lead byte cut off by the end of the text is no character: the hook is not called,
    // so the terminator behind it stays.
    GuardedBuffer cut("a\x88", 2);
    set_edit_cursor(1);
    feed("{F9}{Esc}");
    EXPECT_EQ(edit(cut), std::vector<uint16_t>{ESC});
    EXPECT_EQ(conversions, 1);
    EXPECT_STREQ(cut.data(), "a\x88");
    EXPECT_TRUE(cut.guard_intact());
}

// A field narrower than its capacity: moving the cursor past its last column returns 0 with
// the new first visible index; a two-byte character in the last column scrolls by one.
TEST_F(LineInput, NarrowFieldScrolls) {
    select_layout('E');
    GuardedBuffer buffer("", 10);
    feed("abcd");
    EXPECT_EQ(line_input(10, 100, buffer.data(), 0, 4, 10), LINE_FULL_OR_SCROLLED);
    EXPECT_STREQ(buffer.data(), "abcd");
    EXPECT_EQ(line_editor().edit_cursor, 4);
    EXPECT_EQ(line_editor().first_visible, 2);
    feed("e{Enter}");
    EXPECT_EQ(line_input(10, 100, buffer.data(), line_editor().first_visible, 4, 10), LINE_ENTER);
    EXPECT_STREQ(buffer.data(), "abcde\r");

    GuardedBuffer wide(johab::from_utf8("abc가"), 10);
    set_edit_cursor(2);
    feed("{Right}");
    EXPECT_EQ(line_input(10, 100, wide.data(), 0, 4, 10), LINE_FULL_OR_SCROLLED);
    EXPECT_EQ(line_editor().first_visible, 1);
}

// The field on the screen follows the buffer: typed text, the composed syllable and the
// cleared rest of the field after a deletion.
TEST_F(LineInput, FieldShowsTheBuffer) {
    feed("ab{Left}{Delete}{Esc}");
    select_layout('E');
    GuardedBuffer buffer("", 6);
    edit(buffer);
    EXPECT_STREQ(buffer.data(), "a");
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(screen_test::byte_of(10, 100 + r), screen_test::ascii_glyph('a')[r]) << r;
        EXPECT_EQ(screen_test::byte_of(11, 100 + r), screen_test::ascii_glyph(' ')[r]) << r;
    }
    EXPECT_EQ(screen_test::ink_count(12 * 8, 100, 16 * 8 - 1, 115), 0);
}

}  // namespace
