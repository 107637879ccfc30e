// Hanja conversion: the reading lookups as tables, the "한자사전" list driven by the key script,
// and F9's conversion at the cursor both ways.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "dict/hanja_tables.h"
#include "johab/hanja_code.h"
#include "platform/frontend.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/trace.h"
#include "johab/johab_unicode.h"
#include "screen/windows.h"
#include "tests/textui/textui_fixture.h"
#include "textui/dialogs.h"
#include "textui/hangul_automaton.h"
#include "textui/hanja_conversion.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/selection_grid.h"

namespace {

namespace fs = std::filesystem;
using namespace textui;

// The high byte comes first, as a two-byte character lies in the text: 0x8841 gives the bytes 0x88
// 0x41.
std::string text_of(uint16_t code) {
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}
// Reverses text_of for the first character of the string, which must be a two-byte one. The casts
// through uint8_t matter where char is signed: a lead byte of 0x80 or more would otherwise
// sign-extend and spoil the high bits.
uint16_t code_of(const char* utf8) {
    const std::string t = johab::from_utf8(utf8);
    return static_cast<uint16_t>(static_cast<uint8_t>(t[0]) << 8 | static_cast<uint8_t>(t[1]));
}

// Key names are separated by blanks, so "Right Enter" becomes the lines "key Right" and "key
// Enter". An empty string gives an empty script, for rows that expect no key to be read.
std::string script_of(const std::string& keys) {
    std::string script;
    std::istringstream in(keys);
    std::string name;
    while (in >> name) script += "key " + name + "\n";
    return script;
}

// The table tests call SetUp again for each row, so it runs several times before the one TearDown.
class Conversion : public ::testing::Test {
protected:
    std::string trace_path = screen_test::tmp_path("conversion_trace.txt");

    void SetUp() override {
        screen_test::start_text_screen(platform::Adapter::vga, trace_path);
    }
    void TearDown() override {
        screen_test::stop_text_screen();
        std::remove(trace_path.c_str());
    }
    // Returns void because ASSERT_EQ needs it; a failed parse leaves only this helper, and the
    // calling test runs on without the new script.
    static void feed(const std::string& keys) {
        const platform::KeyScript script = platform::parse_key_script(script_of(keys));
        ASSERT_EQ(script.error_line, 0) << script.error;
        platform::install_key_script(script.events);
    }
    // The flush comes first because the file is read through a separate stream, which sees only
    // what has been written out. An empty trace gives an empty string.
    std::string last_trace_line() const {
        platform::trace_flush();
        std::ifstream in(trace_path);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        return last;
    }
};

// -1 stands for no reading: a lone jamo, a syllable that has no Hanja, ASCII, and a code that is
// itself a Hanja.
TEST_F(Conversion, FindReading) {
    const std::vector<std::pair<std::string, int>> cases{
        {johab::from_utf8("가"), 0},     {johab::from_utf8("기"), 56},  {johab::from_utf8("힐"), 472},
        {text_of(0x8841), -1},           {johab::from_utf8("갛"), -1},
        {"ab", -1},                       {text_of(0xE031), -1},
    };
    for (const auto& [text, entry] : cases) {
        SCOPED_TRACE(johab::to_utf8(text));
        EXPECT_EQ(find_reading(text.c_str()), entry);
    }
}

// A lead byte covers 188 codes: trail bytes 0x31 to 0x7E hold the first 78 and 0x91 to 0xFE the
// other 110. So index 78 jumps to 0xE091, 188 starts lead 0xE1, and 4887 = 25 * 188 + 187 ends at
// 0xF9FE.
TEST_F(Conversion, HanjaCodeWords) {
    const std::vector<std::pair<int, uint16_t>> cases{
        {0, 0xE031}, {77, 0xE07E}, {78, 0xE091}, {187, 0xE0FE}, {188, 0xE131}, {4887, 0xF9FE},
    };
    for (const auto& [index, code] : cases) EXPECT_EQ(johab::hanja_code(index), code) << index;
}

TEST_F(Conversion, ReadingOfCode) {
    // Every Hanja gets the reading of its index, through the bisection over the entries.
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        // Kept in a named string because the returned pointer may be the argument itself, and the
        // checks below still use it.
        const std::string code = text_of(johab::hanja_code(i));
        const char* reading = reading_of_code(code.c_str());
        ASSERT_NE(reading, code.c_str()) << i;
        ASSERT_EQ(std::string(reading), std::string(dict::reading_of(i).data(), 2)) << i;
    }
    EXPECT_EQ(johab::to_utf8(reading_of_code(text_of(0xE031).c_str())), "가");
    EXPECT_EQ(johab::to_utf8(reading_of_code(text_of(0xF9FE).c_str())), "힐");
    // Anything else comes back as it is: a syllable, ASCII, a lead byte past the Hanja rows,
    // a trail byte below the Hanja columns.
    for (const std::string& other : {johab::from_utf8("가"), std::string("ab"), text_of(0xFA31), text_of(0xE020)}) {
        // Both sides are const char*, so this compares addresses: the very pointer passed in must
        // come back, not a copy of its text.
        EXPECT_EQ(reading_of_code(other.c_str()), other.c_str()) << johab::to_utf8(other);
    }
}

TEST_F(Conversion, ChooseHanjaOffersTheSyllableAndItsHanja) {
    const std::string han = johab::from_utf8("한");
    struct Case {
        const char* syllable;
        const char* keys;
        int count;        // cells offered
        uint16_t result;  // code chosen
    };
    // Cell 0 is the syllable and the Hanja follow, so the count is one more than the Hanja. 한 has
    // 14, indices 4463 to 4476, which Right and End reach. For 가, whose Hanja start at index 0,
    // Down goes from cell 0 to cell 7, index 6.
    const std::vector<Case> cases{
        {"한", "Enter", 15, code_of("한")},
        {"한", "Right Enter", 15, johab::hanja_code(4463)},
        {"한", "End Enter", 15, johab::hanja_code(4476)},
        {"한", "Right Esc", 15, code_of("한")},
        // 기 has the most Hanja: 65 cells, two pages.
        {"기", "End Enter", 65, johab::hanja_code(637 + 63)},
        {"가", "Down Enter", 30, johab::hanja_code(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.syllable) + ": " + c.keys);
        SetUp();
        feed(c.keys);
        EXPECT_EQ(choose_hanja(johab::from_utf8(c.syllable).c_str()), c.result);
        EXPECT_EQ(grid_state().grid_count, c.count);
        EXPECT_EQ(screen::window_depth(), 0);
        EXPECT_FALSE(platform::key_script_has_presses());
    }
    // The second list of the same syllable opens on the Hanja chosen the first time.
    SetUp();
    // The first call uses up Right Right Enter and takes cell 2, index 4464. The last Enter
    // accepts whatever cell the second list opens on; opening on cell 0 would return the syllable
    // instead.
    feed("Right Right Enter Enter");
    EXPECT_EQ(choose_hanja(han.c_str()), johab::hanja_code(4464));
    EXPECT_EQ(choose_hanja(han.c_str()), johab::hanja_code(4464));
    // No reading: no grid, no key read.
    SetUp();
    // This Enter must be left over at the end: a call that opened a list would have consumed it.
    feed("Enter");
    EXPECT_EQ(choose_hanja(text_of(0x8841).c_str()), 0x8841);
    EXPECT_EQ(choose_hanja("ab"), 0x6162);
    EXPECT_TRUE(platform::key_script_has_presses());
}

TEST_F(Conversion, ConvertAtCursor) {
    struct Case {
        const char* start;  // UTF-8, ^ marks edit_cursor
        const char* keys;
        const char* after;
    };
    // The cursor ends behind the character whether it was converted, cancelled with Esc or has no
    // reading; at the end of the text it stays. Hanja to Hangul opens no list, hence the empty key
    // strings.
    const std::vector<Case> cases{
        {"^伽", "", "가^"},
        {"^가", "Right Enter", "伽^"},
        {"^가", "Esc", "가^"},
        {"^가", "Enter", "가^"},
        {"나^한a", "End Enter", "나韓^a"},
        {"^韓국", "", "한^국"},
        {"^ㄱ", "", "ㄱ^"},
        {"a^b", "", "ab^"},
        {"ab^", "", "ab^"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ": " + c.keys);
        SetUp();
        const std::string start(c.start);
        // The mark is cut out before conversion so that the cursor counts Johab bytes: 나 takes
        // three bytes in UTF-8 but two in the buffer.
        const size_t at = start.find('^');
        const std::string before = johab::from_utf8(start.substr(0, at));
        char buffer[16] = {};
        std::strcpy(buffer, (before + johab::from_utf8(start.substr(at + 1))).c_str());
        set_edit_cursor(static_cast<int>(before.size()));
        screen::text_position() = {10, 100};
        feed(c.keys);

        convert_at_cursor(buffer);
        const std::string text(buffer);
        const size_t cursor = static_cast<size_t>(line_editor().edit_cursor);
        EXPECT_EQ(johab::to_utf8(text.substr(0, cursor)) + "^" + johab::to_utf8(text.substr(cursor)), c.after);
        EXPECT_FALSE(platform::key_script_has_presses());
        // The text from the converted character is drawn at the text position, left in place.
        if (before.size() < std::strlen(buffer)) {
            // Column 10 is pixel 80 in the trace. The expected text starts at the old cursor, so
            // it includes the converted character.
            EXPECT_EQ(last_trace_line(), "80 100 " + johab::to_utf8(text.substr(before.size())));
        }
        EXPECT_EQ(screen::text_position().text_column, 10);
    }
    // A lead byte cut off by the end of the text is left alone: the terminator stays.
    SetUp();
    // Taking 0xD0 as a whole character would use the terminator as its trail byte, and overwriting
    // that would let the text run on into 'Z'. The cursor moves one byte, to 2, and not past the
    // terminator.
    char cut[4] = {'a', static_cast<char>(0xD0), '\0', 'Z'};
    set_edit_cursor(1);
    convert_at_cursor(cut);
    EXPECT_EQ(cut[2], '\0');
    EXPECT_EQ(line_editor().edit_cursor, 2);
}

}  // namespace
