// The Hanja selection grid driven through the key script: moves and scrolling as a table of
// key sequences, the geometry on both adapters, page drawing and clearing, the remembered
// position, F3's view of the list, and the screen given back on close.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/trace.h"
#include "platform/video_memory.h"
#include "johab/johab_unicode.h"
#include "screen/windows.h"
#include "tests/textui/textui_fixture.h"
#include "textui/key_reader.h"
#include "textui/selection_grid.h"

namespace {

using namespace textui;

// Hangul syllables 가, 각, 갂, ... as code words: every cell shows a distinct character.
std::vector<uint16_t> codes(int n) {
    std::vector<uint16_t> list;
    for (int k = 0; k < n; ++k) list.push_back(johab::from_unicode(static_cast<char32_t>(0xAC00 + k)));
    return list;
}

std::string utf8_of(uint16_t code) {
    const char text[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), '\0'};
    return johab::to_utf8(text);
}

// "Right*3 Up Enter": key names, each optionally repeated.
std::string script_of(const std::string& keys) {
    std::string script;
    size_t i = 0;
    while (i < keys.size()) {
        size_t end = keys.find(' ', i);
        if (end == std::string::npos) end = keys.size();
        std::string name = keys.substr(i, end - i);
        int times = 1;
        if (const size_t star = name.find('*'); star != std::string::npos) {
            times = std::stoi(name.substr(star + 1));
            name.resize(star);
        }
        for (int t = 0; t < times; ++t) script += "key " + name + "\n";
        i = end + 1;
    }
    return script;
}

struct TraceLine {
    int x, y;
    std::string text;
};

class Grid : public ::testing::Test {
protected:
    std::string trace_path = screen_test::tmp_path("grid_trace.txt");

    void start(platform::Adapter adapter = platform::Adapter::vga) {
        screen_test::start_text_screen(adapter, trace_path);
    }
    void SetUp() override { start(); }
    void TearDown() override {
        screen_test::stop_text_screen();
        std::remove(trace_path.c_str());
    }

    static void feed(const std::string& keys) {
        const platform::KeyScript script = platform::parse_key_script(script_of(keys));
        ASSERT_EQ(script.error_line, 0) << script.error;
        platform::install_key_script(script.events);
    }
    // One choice over the list, the grid closed afterwards.
    static int choose(const std::vector<uint16_t>& list, const std::string& keys) {
        feed(keys);
        const int r = choose_from_grid(list.data(), static_cast<int>(list.size()), "grid");
        close_grid();
        return r;
    }
    std::vector<TraceLine> trace() const {
        platform::trace_flush();
        std::vector<TraceLine> lines;
        std::ifstream in(trace_path);
        std::string line;
        while (std::getline(in, line)) {
            const size_t a = line.find(' ');
            const size_t b = line.find(' ', a + 1);
            lines.push_back({std::stoi(line.substr(0, a)), std::stoi(line.substr(a + 1, b - a - 1)), line.substr(b + 1)});
        }
        return lines;
    }
};

struct MoveCase {
    int count;
    const char* keys;
    int cursor;  // grid_cursor at the end (the index of the code chosen)
    int top;
};

TEST_F(Grid, MovesAndScrolling) {
    const std::vector<MoveCase> cases{
        {20, "Right*3 Up Enter", 0, 0},
        {62, "End Left Down Enter", 61, 0},
        {3, "Left Right*4 Enter", 2, 0},
        {10, "Space Space Enter", 2, 0},
        {200, "PgDn PgUp Enter", 0, 0},
        // 64 codes: Right on the last cell of the first page scrolls by one row.
        {64, "Down*8 Right*6 Enter", 62, 0},
        {64, "Down*8 Right*7 Enter", 63, 7},
        // End jumps to the page that starts at a multiple of 63; Home goes back to the start.
        {64, "End Enter", 63, 63},
        {200, "End Enter", 199, 189},
        {200, "End Home Enter", 0, 0},
        {200, "End Up Up Enter", 185, 182},
        // Up scrolls back a row only when the cursor leaves the page.
        {200, "Down*9 Up*8 Enter", 7, 7},
        {200, "Down*9 Up*9 Enter", 0, 0},
        {200, "Down*9 Left*57 Enter", 6, 0},
        {100, "Down*20 Enter", 99, 42},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " codes: " + c.keys);
        start();
        const std::vector<uint16_t> list = codes(c.count);
        EXPECT_EQ(choose(list, c.keys), list[static_cast<size_t>(c.cursor)]);
        EXPECT_EQ(grid_state().grid_cursor, c.cursor);
        EXPECT_EQ(grid_state().grid_top, c.top);
        EXPECT_EQ(grid_state().grid_list, nullptr);
    }
}

TEST_F(Grid, GeometryOnBothAdapters) {
    struct Case {
        platform::Adapter adapter;
        int grid_y;
    };
    for (const Case c : {Case{platform::Adapter::vga, 158}, Case{platform::Adapter::hercules, 118}}) {
        SCOPED_TRACE(screen_test::adapter_name(c.adapter));
        start(c.adapter);
        const std::vector<uint16_t> list = codes(10);
        const std::string title = johab::from_utf8("한자사전");
        feed("Enter");
        choose_from_grid(list.data(), 10, title.c_str());
        EXPECT_EQ(grid_state().grid_column, 29);
        EXPECT_EQ(grid_state().grid_y, c.grid_y);
        // The window's frame, the separator 17 rows under the title, the title centred.
        const int lit = screen::is_vga() ? 15 : 1;
        EXPECT_EQ(screen_test::pixel(230, c.grid_y - 2), lit);
        EXPECT_EQ(screen_test::pixel(409, c.grid_y + 164), lit);
        EXPECT_EQ(screen_test::pixel(232, c.grid_y + 17), lit);
        EXPECT_EQ(screen_test::pixel(407, c.grid_y + 17), lit);
        const std::vector<TraceLine> lines = trace();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "한자사전");
        EXPECT_EQ(lines[0].x, 8 * 36);
        EXPECT_EQ(lines[0].y, c.grid_y);
        // Cell 0 and cell 9 (row 1, column 2).
        EXPECT_EQ(lines[1].text, "가");
        EXPECT_EQ(lines[1].x, 8 * 30);
        EXPECT_EQ(lines[1].y, c.grid_y + 19);
        EXPECT_EQ(lines[10].x, 8 * 36);
        EXPECT_EQ(lines[10].y, c.grid_y + 35);
        close_grid();
    }
}

// Drawn characters in a cell other than the window's background.
int cell_ink(int cell) {
    const int x = 8 * (29 + 3 * (cell % 7) + 1);
    const int y = 158 + 19 + 16 * (cell / 7);
    int n = 0;
    for (int yy = y; yy < y + 16; ++yy)
        for (int xx = x; xx < x + 16; ++xx) n += screen_test::pixel(xx, yy) != 1;
    return n;
}

TEST_F(Grid, ScrollingRedrawsThePageAndClearsWhatIsLeft) {
    // 64 codes: after one row of scrolling the 64th code starts the last row.
    std::vector<uint16_t> list = codes(64);
    feed("Down*8 Right*7 Enter");
    choose_from_grid(list.data(), 64, "grid");
    const std::vector<TraceLine> lines = trace();
    ASSERT_FALSE(lines.empty());
    bool drawn = false;
    for (const TraceLine& l : lines) drawn |= l.text == utf8_of(list[63]) && l.x == 8 * 30 && l.y == 158 + 19 + 128;
    EXPECT_TRUE(drawn);
    for (int cell = 57; cell < 63; ++cell) EXPECT_EQ(cell_ink(cell), 0) << cell;
    close_grid();

    // 200 codes: End shows 11 codes and clears the rest of their second row and the rows below.
    start();
    list = codes(200);
    feed("Down End Enter");
    choose_from_grid(list.data(), 200, "grid");
    for (int cell = 0; cell < 11; ++cell) EXPECT_GT(cell_ink(cell), 0) << cell;
    for (int cell = 11; cell < 63; ++cell) EXPECT_EQ(cell_ink(cell), 0) << cell;
    close_grid();
}

TEST_F(Grid, RemembersTheLastChoiceForTheSameList) {
    const std::vector<uint16_t> list = codes(100);
    EXPECT_EQ(choose(list, "Down*10 Enter"), list[70]);
    // Reopens on entry 70 with the same top; Esc leaves the remembered choice alone.
    EXPECT_EQ(choose(list, "Enter"), list[70]);
    EXPECT_EQ(grid_state().grid_top, 14);
    EXPECT_EQ(choose(list, "Home Esc"), GRID_CANCELLED);
    EXPECT_EQ(grid_state().grid_cursor, GRID_CANCELLED);
    EXPECT_EQ(choose(list, "Enter"), list[70]);
    // A shorter list with the same first code: clamped to its last entry, on its own page.
    const std::vector<uint16_t> short_list(list.begin(), list.begin() + 30);
    EXPECT_EQ(choose(short_list, "Enter"), list[29]);
    EXPECT_EQ(grid_state().grid_top, 0);
    // Another list starts at its beginning, and the choice there replaces the remembered one.
    const std::vector<uint16_t> other(list.begin() + 1, list.end());
    EXPECT_EQ(choose(other, "Enter"), list[1]);
    EXPECT_EQ(choose(list, "Enter"), list[0]);
}

TEST_F(Grid, HotKeysSeeTheListAndCursor) {
    struct Seen {
        const uint16_t* list = nullptr;
        int cursor = -2;
        int calls = 0;
    };
    static Seen seen;
    seen = Seen{};
    ASSERT_EQ(register_hot_key(platform::KEY_F3, [] {
                  seen.list = grid_state().grid_list;
                  seen.cursor = grid_state().grid_cursor;
                  ++seen.calls;
              }),
              1);
    const std::vector<uint16_t> list = codes(20);
    EXPECT_EQ(choose(list, "Right*2 F3 Enter"), list[2]);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.list, list.data());
    EXPECT_EQ(seen.cursor, 2);
}

TEST_F(Grid, CloseGivesTheScreenBack) {
    screen_test::fill_video_memory(0x5A);
    const auto before = platform::video_memory().vga_planes;
    const std::vector<uint16_t> list = codes(5);
    EXPECT_EQ(choose(list, "Right Esc"), GRID_CANCELLED);
    EXPECT_EQ(screen::window_depth(), 0);
    for (size_t p = 0; p < before.size(); ++p)
        EXPECT_TRUE(std::equal(before[p].begin(), before[p].begin() + 80 * 480, platform::video_memory().vga_planes[p].begin()))
            << "plane " << p;
    // No window is opened for an empty list, and closing without a grid pops nothing.
    EXPECT_EQ(choose_from_grid(list.data(), 0, "grid"), GRID_CANCELLED);
    screen::open_default_window(0, 0, 40, 40);
    close_grid();
    EXPECT_EQ(screen::window_depth(), 1);
    screen::close_window(0, 0);
}

}  // namespace
