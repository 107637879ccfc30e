// The radical picker: where each kind of answer starts the list, the name look-up, the list
// cursor keys, the page drawing, and whole picks driven by key scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "core/radical_picker.h"
#include "core/resources.h"
#include "core/store.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "johab/johab_unicode.h"
#include "tests/e2e/e2e_support.h"
#include "tests/core/core_fixture.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"

namespace {

using namespace core;

std::string j(const char* utf8) { return johab::from_utf8(utf8); }

TEST(RadicalStart, EachAnswerStartsTheListWhereItShould) {
    struct Row {
        const char* answer;  // UTF-8
        int start;
    };
    // The last radical chosen is 64 (개사슴록변) throughout.
    const std::vector<Row> rows = {
        {"1", 0},       {"4", 68},     {"17", 235},  {"19", 0},     {"22", 68},    {"18", 64},
        {"36", 64},     {"0", 64},     {"-1", 64},   {"-19", 64},   {"", 64},      {"abc", 64},
        {"4x", 68},     {" 2", 6},     {"+3", 31},   {"사람", 8},   {"사람인변", 9}, {"둥글월문", 73},
        {"그물망", 110}, {"없는이름", 64},
        // 10^18 leaves 10 modulo 18: no overflow on a full box of digits.
        {"1000000000000000000", 208},
    };
    for (const Row& r : rows) EXPECT_EQ(radical_start_for_answer(j(r.answer).c_str(), 64), r.start) << r.answer;
}

TEST(FindRadicalByName, FirstNameThatBeginsWithTheText) {
    struct Row {
        const char* text;
        int radical;
    };
    const std::vector<Row> rows = {
        {"한일", 0},  {"한일(1)", 0}, {"사람", 8}, {"사람인변", 9}, {"고기육", 83},
        {"피리약(17)", 235}, {"피리약(17)x", -1}, {"zz", -1}, {"", 0},
    };
    for (const Row& r : rows) EXPECT_EQ(find_radical_by_name(j(r.text).c_str()), r.radical) << r.text;
}

TEST(StepListCursor, MovesWrapsAndClampsWithinTheList) {
    using namespace platform;
    struct Row {
        uint16_t key;
        int current, expected;
    };
    const std::vector<Row> rows = {
        {KEY_HOME, 50, 0},    {KEY_END, 50, 235},   {KEY_UP, 50, 49},     {KEY_LEFT, 50, 49},
        {KEY_UP, 0, 235},     {KEY_DOWN, 235, 0},   {KEY_RIGHT, 50, 51},  {KEY_DOWN, 50, 51},
        {KEY_PGUP, 50, 30},   {KEY_PGUP, 10, 0},    {KEY_PGDN, 50, 70},   {KEY_PGDN, 230, 235},
        {KEY_ENTER, 50, 50},  {0x4838, 50, 50},  // keypad 8 carries a character: no move
        {KEY_F1, 50, 50},
    };
    for (const Row& r : rows) EXPECT_EQ(step_list_cursor(r.key, r.current, 0, 235, 20), r.expected) << std::hex << r.key;
}

class Picker : public ::testing::Test {
protected:
    std::string trace_path = screen_test::tmp_path("picker_trace.txt");
    std::string saved_dir;

    void SetUp() override {
        screen_test::start_core_screen(platform::Adapter::vga, trace_path);
        saved_dir = data_directory();
        set_data_directory(std::string(HJ_PROGRAM_DIR) + "/");
        ASSERT_EQ(load_radical_glyphs(make_data_path("hbusu.fnt")), RadicalFontLoad::loaded);
    }
    void TearDown() override {
        screen_test::stop_core_screen();
        set_data_directory(saved_dir);
        std::remove(trace_path.c_str());
    }
    static void feed(const std::string& script) {
        const platform::KeyScript s = platform::parse_key_script(script);
        ASSERT_EQ(s.error_line, 0) << s.error;
        platform::install_key_script(s.events);
    }
    std::vector<e2e::TraceLine> trace() const {
        platform::trace_flush();
        return e2e::read_trace(trace_path);
    }
    static int list_x() { return screen::center_column(RADICAL_WINDOW_COLUMNS); }
    static int list_y() { return screen::center_row(RADICAL_WINDOW_HEIGHT) + 20; }
};

// ":" and the name padded to 12 bytes, in UTF-8 as the trace shows it.
std::string row_of(int radical) {
    std::string name = dict::radical_name(radical);
    name.resize(12, ' ');
    return johab::to_utf8(":" + name);
}

TEST_F(Picker, AnswersAndListKeysChooseTheirRadical) {
    std::string twenty_downs;
    for (int i = 0; i < 20; ++i) twenty_downs += "key Down\n";
    struct Row {
        std::string script;
        int last_before;
        int result;
        int last_after;
        int top;  // radical on the first row of the last page drawn
    };
    const std::vector<Row> rows = {
        {"type 1\nkey Enter\nkey Enter\n", 64, 0, 0, 0},
        {"type 4\nkey Enter\nkey Enter\n", 0, 68, 68, 68},
        {"type 17\nkey Enter\nkey Enter\n", 0, 235, 235, 235},
        {"type 19\nkey Enter\nkey Enter\n", 64, 0, 0, 0},
        {"type 18\nkey Enter\nkey Enter\n", 64, 64, 64, 64},
        {"hangul 사람\nkey Enter\nkey Enter\n", 0, 8, 8, 8},
        // A few Latin letters start at the last radical chosen.
        {"key Shift-Space\ntype xy\nkey Enter\nkey Down\nkey Enter\n", 64, 65, 65, 64},
        // Up on radical 0 wraps to 235, which starts a page of its own.
        {"type 1\nkey Enter\nkey Up\nkey Enter\n", 7, 235, 235, 235},
        // Down from the last row of a page scrolls by one row; PgDn jumps a page.
        {"type 1\nkey Enter\n" + twenty_downs + "key Enter\n", 7, 20, 20, 1},
        {"type 1\nkey Enter\nkey PgDn\nkey Enter\n", 7, 20, 20, 20},
        {"type 1\nkey Enter\nkey PgDn\nkey Up\nkey Enter\n", 7, 19, 19, 19},
        // Esc in the list or in the answer box: nothing chosen, the last radical stays.
        {"type 4\nkey Enter\nkey Down\nkey Esc\n", 64, -1, 64, 68},
        {"key Esc\n", 64, -1, 64, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        // The trace alone starts again, in a fresh file for this row; the screen stays up.
        platform::trace_reset();
        set_last_radical(r.last_before);
        feed(r.script);
        EXPECT_EQ(pick_radical(), r.result);
        EXPECT_EQ(radical_picker_state().last_radical, r.last_after);
        if (r.top < 0) continue;
        const std::vector<e2e::TraceLine> t = trace();
        int last_top = -1;
        for (const e2e::TraceLine& l : t)
            if (l.x == 8 * (list_x() + 2) && l.y == list_y()) last_top = static_cast<int>(&l - t.data());
        ASSERT_GE(last_top, 0);
        EXPECT_EQ(t[static_cast<size_t>(last_top)].text, row_of(r.top));
    }
}

TEST_F(Picker, PageFromTheLastRadicalClearsTheRowsAfterIt) {
    screen::set_colors(0, screen::COLOR_LIGHT_GREY);
    screen_test::fill_video_memory(0xFF);
    const int x = list_x();
    const int y = list_y();
    draw_radical_page(x, y, 235, 20, 0x0700);
    // Row 0: the glyph in red on grey, then the name.
    EXPECT_GT(screen_test::ink_count(8 * x, y, 8 * x + 15, y + 15), 0);
    int red = 0;
    for (int py = y; py < y + 16; ++py)
        for (int px = 8 * x; px < 8 * x + 16; ++px) red += screen_test::pixel(px, py) == screen::COLOR_RED;
    EXPECT_GT(red, 10);
    // Rows 1..19 are the background across the window's 15 columns; the column after is untouched.
    int grey = 0;
    for (int py = y + 16; py < y + 320; ++py)
        for (int px = 8 * x; px < 8 * (x + 15); ++px) grey += screen_test::pixel(px, py) == screen::COLOR_LIGHT_GREY;
    EXPECT_EQ(grey, 19 * 16 * 120);
    EXPECT_EQ(screen_test::pixel(8 * (x + 15), y + 100), 15);
    // A first radical past the table draws no row and clears the whole page.
    draw_radical_page(x, y, 300, 20, 0x0700);
    EXPECT_EQ(screen_test::pixel(8 * x + 3, y + 3), screen::COLOR_LIGHT_GREY);
}

}  // namespace
