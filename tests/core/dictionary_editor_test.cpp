// The dictionary editor: its paging rules as a table on both page heights, and the command run
// in process on VGA and Hercules over a numbered meaning file: the first page, the position
// counter, paging to the end, interrupted page drawing, keys lost while drawing, the kept
// position and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/dictionary_editor.h"
#include "core/resources.h"
#include "core/store.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "tests/e2e/e2e_support.h"
#include "tests/core/core_fixture.h"

namespace {

namespace fs = std::filesystem;
using core::EditorState;
using platform::Adapter;

struct MoveRow {
    const char* what;
    int top, cursor;
    uint8_t scan;
    int new_top, new_cursor;
    bool redraw;
    std::string_view set;
};

// The rows for a page of p rows.
std::vector<MoveRow> move_rows(int p) {
    const int last = 4887;
    return {
        {"down inside the page", 0, 0, 0x50, 0, 1, false, core::INTERRUPT_NONE},
        {"down off the last row scrolls", 0, p - 1, 0x50, 1, p, true, core::INTERRUPT_DOWN},
        {"down onto the last Hanja", 4888 - p - 1, last - 1, 0x50, 4888 - p, last, true, core::INTERRUPT_NONE},
        {"down at the last Hanja", 4888 - p, last, 0x50, 4888 - p, last, false, core::INTERRUPT_NONE},
        {"up inside the page", 10, 12, 0x48, 10, 11, false, core::INTERRUPT_NONE},
        {"up off the first row scrolls", 10, 10, 0x48, 9, 9, true, core::INTERRUPT_UP},
        {"up scrolling to the start", 1, 1, 0x48, 0, 0, true, core::INTERRUPT_NONE},
        {"up at the first Hanja", 0, 0, 0x48, 0, 0, false, core::INTERRUPT_NONE},
        {"page up with top below a page", 10, 15, 0x49, 0, 0, true, core::INTERRUPT_NONE},
        {"page up by a page", 2 * p + 1, 2 * p + 3, 0x49, p + 1, p + 3, true, core::INTERRUPT_PAGE_UP},
        {"page up onto the start", p, p + 2, 0x49, 0, 2, true, core::INTERRUPT_NONE},
        {"page up at the start", 0, 3, 0x49, 0, 3, false, core::INTERRUPT_NONE},
        {"page down", 0, 2, 0x51, p, p + 2, true, core::INTERRUPT_PAGE_DOWN},
        {"page down to the last page", 4888 - 2 * p, last - p, 0x51, 4888 - p, last, true, core::INTERRUPT_NONE},
        {"page down that would pass the end", 4888 - p, 4880, 0x51, 4888 - p, 4880, false, core::INTERRUPT_NONE},
        {"ctrl page down", 0, 0, 0x76, 4888 - p, last, true, core::INTERRUPT_NONE},
        {"ctrl page up", 2000, 2005, 0x84, 0, 0, true, core::INTERRUPT_NONE},
        {"left is no move", 5, 6, 0x4B, 5, 6, false, core::INTERRUPT_NONE},
    };
}

TEST(EditorPaging, MovesOnBothPageHeights) {
    for (const int p : {24, 19}) {
        for (const MoveRow& r : move_rows(p)) {
            SCOPED_TRACE(std::to_string(p) + " rows: " + r.what);
            EditorState s{r.top, r.cursor};
            const core::EditorMove m = core::move_editor(s, r.scan, p);
            EXPECT_EQ(s.top, r.new_top);
            EXPECT_EQ(s.cursor, r.new_cursor);
            EXPECT_EQ(m.redraw, r.redraw);
            EXPECT_EQ(m.interrupt_set, r.set);
        }
    }
}

// Record i: radical i mod 236, strokes i mod 20, total one more, meanings "m<i>" and "w".
void write_numbered_meanings(const fs::path& p) {
    std::ofstream out(p, std::ios::binary);
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        dict::MeaningRecord r{};
        dict::set_record_field(r, dict::RECORD_RADICAL, i % 236);
        dict::set_record_field(r, dict::RECORD_STROKES, i % 20);
        dict::set_record_field(r, dict::RECORD_TOTAL_STROKES, i % 20 + 1);
        std::snprintf(dict::record_meaning1(r), dict::MEANING1_FIELD, "m%d", i);
        std::snprintf(dict::record_meaning2(r), dict::MEANING2_FIELD, "w");
        out.write(reinterpret_cast<const char*>(r.bytes), sizeof r.bytes);
    }
}

class DictionaryEditor : public ::testing::TestWithParam<Adapter> {
protected:
    fs::path dir;
    std::string trace_file;
    int rows = 0;

    void SetUp() override {
        dir = fs::path(HJ_TEST_TMP) / "dictionary_editor" /
              (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               screen_test::adapter_name(GetParam()));
        trace_file = (dir / "trace.txt").string();
        screen_test::start_core_screen(GetParam(), trace_file);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        core::set_data_directory(dir.string() + "/");
        write_numbered_meanings(dir / "hmean.dat");
        ASSERT_TRUE(core::open_meaning_file(core::make_data_path("hmean.dat")));
        core::fill_record_cache();
        rows = core::editor_rows_per_page();
    }
    void TearDown() override { screen_test::stop_core_screen(); }

    // Runs the editor on a key script, which must end it; the trace lines drawn meanwhile.
    std::vector<e2e::TraceLine> run(const std::string& script) {
        platform::trace_flush();
        const size_t before = e2e::read_trace(trace_file).size();
        platform::install_key_script(platform::parse_key_script(script).events);
        core::edit_dictionary();
        EXPECT_TRUE(platform::key_script_exhausted());
        platform::trace_flush();
        std::vector<e2e::TraceLine> all = e2e::read_trace(trace_file);
        return std::vector<e2e::TraceLine>(all.begin() + static_cast<long>(before), all.end());
    }
    // Number of times the row of Hanja index i was drawn, and the last row it was drawn at.
    static int drawn(const std::vector<e2e::TraceLine>& lines, int i, int* y = nullptr) {
        const std::string mark = "   m" + std::to_string(i) + " w";
        int n = 0;
        for (const e2e::TraceLine& l : lines)
            if (l.x == 8 && l.text.size() >= mark.size() && l.text.compare(l.text.size() - mark.size(), mark.size(), mark) == 0) {
                ++n;
                if (y) *y = l.y;
            }
        return n;
    }
    static std::string last_counter(const std::vector<e2e::TraceLine>& lines) {
        std::string c;
        for (const e2e::TraceLine& l : lines)
            if (l.text.rfind("현재위치 : ", 0) == 0) c = l.text;
        return c;
    }
    static int count(const std::vector<e2e::TraceLine>& lines, const std::string& text) {
        int n = 0;
        for (const e2e::TraceLine& l : lines) n += l.text == text;
        return n;
    }
};

TEST_P(DictionaryEditor, FirstOpeningShowsTheFirstPageWithTheCursorOnTheFirstHanja) {
    const auto lines = run("key Esc\nkey n\n");
    for (int i = 0; i < rows; ++i) {
        int y = -1;
        ASSERT_GE(drawn(lines, i, &y), 1) << i;
        EXPECT_EQ(y, 50 + 16 * i) << i;
    }
    EXPECT_EQ(drawn(lines, rows), 0);
    EXPECT_EQ(last_counter(lines), "현재위치 :    1/4888");
    EXPECT_EQ(count(lines, "한 자 사 전    편 집"), 1);
    for (const char* label : {"한자", "부수", "획수", "총획", " 뜻 "}) EXPECT_EQ(count(lines, label), 1) << label;
    // Row 0 in full: Hanja, reading, the blank columns under the radical glyph, both counts;
    // drawn on the page, then highlighted across all 78 columns and drawn plain again when the
    // key has come.
    std::vector<std::string> row0;
    for (const e2e::TraceLine& l : lines)
        if (l.y == 50 && l.x == 8) row0.push_back(l.text);
    const std::string text = "伽(가)         0    1   m0 w";  // 28 columns
    ASSERT_EQ(row0.size(), 3u);
    EXPECT_EQ(row0[0], text);
    EXPECT_EQ(row0[1], text + std::string(78 - 28, ' '));
    EXPECT_EQ(row0[2], row0[1]);
    EXPECT_EQ(count(lines, "Index Table을 바꿀까요?(약20s소요)"), 1);
    EXPECT_EQ(core::editor_state().top, 0);
}

TEST_P(DictionaryEditor, CtrlPageDownShowsTheLastPageAndPageDownThereDoesNothing) {
    const auto lines = run("key Ctrl-PgDn\nkey PgDn\nkey Up\nkey Esc\nkey Esc\n");
    const int top = 4888 - rows;
    int y = -1;
    EXPECT_GE(drawn(lines, 4887, &y), 1);
    EXPECT_EQ(y, 50 + 16 * (rows - 1));
    EXPECT_GE(drawn(lines, top, &y), 1);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(core::editor_state().top, top);
    EXPECT_EQ(core::editor_state().cursor, 4886);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const e2e::TraceLine& l) { return l.text == "현재위치 : 4888/4888"; }),
              lines.end());
}

TEST_P(DictionaryEditor, KeysInABurstStopThePageDrawingAndOtherKeysAreLost) {
    // Three pages down at once: the first two pages are abandoned before their first row.
    auto lines = run("burst PgDn PgDn PgDn\nkey Esc\nkey n\n");
    EXPECT_EQ(drawn(lines, rows), 0);
    EXPECT_EQ(drawn(lines, 2 * rows), 0);
    for (int i = 3 * rows; i < 4 * rows; ++i) EXPECT_GE(drawn(lines, i), 1) << i;
    EXPECT_EQ(core::editor_state().top, 3 * rows);

    // An Esc that arrives while a page is drawn is dropped; the page goes on, then the
    // next page down stops it.
    core::set_editor_position(0, 0);
    lines = run("burst PgDn Esc PgDn\nkey Esc\nkey n\n");
    EXPECT_EQ(drawn(lines, rows), 1);
    EXPECT_EQ(drawn(lines, rows + 1), 0);
    EXPECT_EQ(core::editor_state().top, 2 * rows);
    EXPECT_EQ(count(lines, "Index Table을 바꿀까요?(약20s소요)"), 1);
}

TEST_P(DictionaryEditor, ReopensWhereItWasLeft) {
    run("key Ctrl-PgDn\nkey Ctrl-PgUp\nkey PgDn\nkey Down\nkey Esc\nkey n\n");
    EXPECT_EQ(core::editor_state().top, rows);
    EXPECT_EQ(core::editor_state().cursor, rows + 1);
    const auto lines = run("key Esc\nkey n\n");
    int y = -1;
    EXPECT_GE(drawn(lines, rows, &y), 1);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(drawn(lines, 0), 0);
    EXPECT_EQ(last_counter(lines), "현재위치 : " + std::string(rows + 2 < 100 ? "  " : " ") + std::to_string(rows + 2) + "/4888");
}

TEST_P(DictionaryEditor, ReopensOnAShortLastPageReachedWithPageDown) {
    // PgDn may leave fewer than a page of rows below top; that page is kept too.
    const int top = 4888 - 8;
    core::set_editor_position(top - rows, top - rows);
    run("key PgDn\nkey Esc\nkey n\n");
    ASSERT_EQ(core::editor_state().top, top);
    const auto lines = run("key Esc\nkey n\n");
    int y = -1;
    EXPECT_GE(drawn(lines, top, &y), 1);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(drawn(lines, 0), 0);
    EXPECT_EQ(core::editor_state().cursor, top);
    EXPECT_EQ(last_counter(lines), "현재위치 : " + std::to_string(top + 1) + "/4888");
}

TEST_P(DictionaryEditor, LeavingRedrawsTheMainScreenAndRebuildsTheIndexOnlyForYes) {
    for (const char* answer : {"n", "Esc", "y"}) {
        SCOPED_TRACE(answer);
        fs::remove(dir / "hanja.tbl");
        const auto lines = run(std::string("key Esc\nkey ") + answer + "\n");
        EXPECT_EQ(count(lines, "F1:도움말  F10:메뉴  ALT-3:3벌식"), 1);
        EXPECT_EQ(count(lines, "한자 인덱스"), std::string(answer) == "y" ? 1 : 0);
        EXPECT_EQ(fs::exists(dir / "hanja.tbl"), std::string(answer) == "y");
    }
    EXPECT_EQ(core::index_tables().radical_groups[5].count, 21);  // 5, 241, ..., 4725
}

INSTANTIATE_TEST_SUITE_P(BothAdapters, DictionaryEditor, ::testing::Values(Adapter::vga, Adapter::hercules),
                         screen_test::adapter_param_name);

}  // namespace
