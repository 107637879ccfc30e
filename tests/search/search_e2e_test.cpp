// The Hanja searches end to end: the key scripts of tests/e2e/search/ drive the real hanjadic
// headless on VGA, and the trace lines, the PNG shots and the exit status show what the user
// sees, from the first box through the result grid and the information panel and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "dict/index_file.h"
#include "johab/johab_unicode.h"
#include "search/result_lists.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::Image;
using e2e::RunResult;

// VGA places: the grid's title row and its first cell, the information panel's rows.
constexpr int GRID_TITLE_Y = 158;
constexpr int CELL_X = 240, CELL_Y = 177, CELL_W = 24, CELL_H = 16;
constexpr int PANEL_TITLE_Y = 182;
constexpr int PANEL_X = 208;  // 8 x panel column
constexpr int PANEL_CONTENT_Y = 201;
constexpr int STROKE_LINE_X = 256, STROKE_LINE_Y = 225;
constexpr int MEANING_X = 240, MEANING_Y = 257;

const std::string kBar = "▌  ▐";
const std::string kNotFound = " 찾는 한자가 없습니다. ";
const std::string kPanelTitle = "한자 뜻";
const std::string kExitQuestion = " 끝내시겠습니까? ";

fs::path test_dir() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return fs::path(HJ_TEST_TMP) / "search_e2e" / name;
}

// Runs the script in a fresh directory with the program of program_dir; the shots land there.
RunResult run(const std::string& script, const fs::path& dir, const fs::path& program_dir = HJ_PROGRAM_DIR,
              const std::string& video = "vga") {
    e2e::Run run;
    run.program = program_dir / "hanjadic";
    run.dir = dir;
    run.video = video;
    return e2e::run_headless(run, e2e::script_path("search/" + script));
}

RunResult run_fresh(const std::string& script, const std::string& video = "vga") {
    fs::remove_all(test_dir());
    return run(script, test_dir(), HJ_PROGRAM_DIR, video);
}

// The codes a grid page drew after its title line at index title: the cells up to the first
// highlight bar, in order.
std::vector<std::string> grid_page(const RunResult& r, int title) {
    std::vector<std::string> cells;
    for (size_t i = static_cast<size_t>(title) + 1; i < r.trace.size() && r.trace[i].text != kBar; ++i) {
        const e2e::TraceLine& l = r.trace[i];
        const int k = (l.x - CELL_X) / CELL_W + 7 * ((l.y - CELL_Y) / CELL_H);
        EXPECT_EQ(l.x, CELL_X + CELL_W * (k % 7)) << l.text;
        EXPECT_EQ(l.y, CELL_Y + CELL_H * (k / 7)) << l.text;
        cells.push_back(l.text);
    }
    return cells;
}

std::string utf8_of_index(int h) { return johab::to_utf8(dict::hanja_code_of(h).data()); }

dict::IndexTables real_index() {
    std::ifstream in(std::string(HJ_PROGRAM_DIR) + "/hanja.tbl", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dict::IndexFileResult parsed = dict::parse_index_file(bytes);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.tables;
}

// The Hanja of a group of the delivered index (with a remaining-stroke filter), as UTF-8.
std::vector<std::string> group_texts(std::span<const dict::Group> groups, std::span<const int16_t> order, int g,
                                     const dict::IndexTables& t, int want = -1) {
    std::vector<std::string> texts;
    for (const int16_t h : search::group_members(groups, g, order))
        if (want == -1 || t.remaining_strokes[static_cast<size_t>(h)] == want) texts.push_back(utf8_of_index(h));
    return texts;
}

std::vector<std::string> first_page(std::vector<std::string> texts) {
    if (texts.size() > 63) texts.resize(63);
    return texts;
}

// Index of the first line at or after from that is exactly text at (x, y); -1 when none.
int find_at(const RunResult& r, const std::string& text, int x, int y, int from = 0) {
    for (int i = r.find(text, static_cast<size_t>(from), x, y); i >= 0; i = r.find(text, static_cast<size_t>(i + 1), x, y))
        if (r.trace[static_cast<size_t>(i)].text == text) return i;
    return -1;
}

#define ASSERT_RAN(r) ASSERT_EQ((r).status, 0) << (r).err

TEST(SearchE2E, ReadingListPanelAndBackOnTheSameCell) {
    const RunResult r = run_fresh("reading.keys");
    ASSERT_RAN(r);
    ASSERT_GE(r.find(" 한자음을 입력하세요. ", 0, 248, 224), 0);
    const int title = find_at(r, "한자사전", 288, GRID_TITLE_Y);
    ASSERT_GE(title, 0);
    // The syllable, then its 14 Hanja in index order.
    std::vector<std::string> expected{"한"};
    for (int h = 4463; h <= 4476; ++h) expected.push_back(utf8_of_index(h));
    EXPECT_EQ(grid_page(r, title), expected);

    // Two cells on: 恨, shown in the panel with its radical, strokes, reading and meaning.
    const int panel = find_at(r, kPanelTitle, 288, PANEL_TITLE_Y, title);
    ASSERT_GT(panel, title);
    EXPECT_GE(r.find("(심방변)", static_cast<size_t>(panel), STROKE_LINE_X, PANEL_CONTENT_Y + 8), panel);
    EXPECT_GE(find_at(r, "획수:6   총획:9 ", STROKE_LINE_X, STROKE_LINE_Y, panel), panel);
    EXPECT_GE(find_at(r, "한", 216, MEANING_Y, panel), panel);
    EXPECT_GE(find_at(r, "한,한탄할,한될", MEANING_X, MEANING_Y, panel), panel);
    const Image shot = e2e::read_png(r.shot("panel.png"));
    ASSERT_EQ(shot.height, 480);
    // The large Hanja in red from the 24-dot font: ink inside its 24x24 cell and none in the
    // 8 pixels an enlarged 16x16 glyph would also cover.
    const int gx = PANEL_X + 4, gy = PANEL_CONTENT_Y + 8;
    EXPECT_GT(shot.count(gx, gy, gx + 23, gy + 23, e2e::RED), 40);
    EXPECT_EQ(shot.count(gx + 24, gy, gx + 31, gy + 31, e2e::RED) + shot.count(gx, gy + 24, gx + 23, gy + 31, e2e::RED), 0);

    // Esc on the panel: the same list again, the bar on 恨 (cell 2).
    const int again = find_at(r, "한자사전", 288, GRID_TITLE_Y, panel);
    ASSERT_GT(again, panel);
    EXPECT_EQ(grid_page(r, again), expected);
    EXPECT_EQ(r.find(kBar, static_cast<size_t>(again)), find_at(r, kBar, CELL_X - 8 + 2 * CELL_W, CELL_Y, again));
    const Image back = e2e::read_png(r.shot("back.png"));
    const Image main = e2e::read_png(r.shot("main.png"));
    const int bx = CELL_X + 2 * CELL_W;
    EXPECT_GT(back.count(bx, CELL_Y, bx + 15, CELL_Y + 15, e2e::BLACK),
              back.count(bx + CELL_W, CELL_Y, bx + CELL_W + 15, CELL_Y + 15, e2e::BLACK));
    // Esc in the grid gives the desktop back.
    EXPECT_EQ(main.count(240, 180, 400, 300, e2e::BLUE), 161 * 121);

    // Choosing the syllable itself ends the command: no panel before the exit question.
    const int second = find_at(r, "한자사전", 288, GRID_TITLE_Y, again + 1);
    ASSERT_GT(second, again);
    const int exit = r.find(kExitQuestion, static_cast<size_t>(second));
    ASSERT_GT(exit, second);
    const int late_panel = r.find(kPanelTitle, static_cast<size_t>(second));
    EXPECT_TRUE(late_panel < 0 || late_panel > exit);
}

// A Hanja put into the box with F9 opens no list: its panel once, then Esc ends the command
// (it used to bring the same panel back for ever).
TEST(SearchE2E, ReadingBoxHoldingAHanjaShowsItOnceAndEnds) {
    const RunResult r = run_fresh("reading_hanja.keys");
    ASSERT_RAN(r);
    EXPECT_EQ(r.count(kPanelTitle), 1);
    EXPECT_EQ(r.count("한자사전"), 1);  // only the list F9 opened in the box
    EXPECT_GT(r.find(kExitQuestion), r.find(kPanelTitle));
    EXPECT_EQ(e2e::read_png(r.shot("main.png")).count(240, 180, 400, 300, e2e::BLUE), 161 * 121);
}

// On Hercules (640x400) the grid and the panel are centred by the same formulas, 40 rows higher.
TEST(SearchE2E, ReadingListAndPanelOnHercules) {
    const RunResult r = run_fresh("reading.keys", "hercules");
    ASSERT_RAN(r);
    const int title = find_at(r, "한자사전", 288, GRID_TITLE_Y - 40);
    ASSERT_GE(title, 0);
    const int panel = find_at(r, kPanelTitle, 288, PANEL_TITLE_Y - 40, title);
    ASSERT_GT(panel, title);
    EXPECT_GE(find_at(r, "한,한탄할,한될", MEANING_X, MEANING_Y - 40, panel), panel);
    const Image shot = e2e::read_png(r.shot("panel.png"));
    ASSERT_EQ(shot.height, 400);
    const int gx = PANEL_X + 4, gy = PANEL_CONTENT_Y - 40 + 8;
    EXPECT_GT(shot.count(gx, gy, gx + 23, gy + 23, e2e::WHITE), 40);
    EXPECT_EQ(e2e::read_png(r.shot("main.png")).count(240, 140, 400, 260, e2e::WHITE), 0);
}

TEST(SearchE2E, EverySearchFromItsMenuItem) {
    const RunResult r = run_fresh("menu.keys");
    ASSERT_RAN(r);
    int at = 0;
    for (const char* box : {" 부수의 획수나 이름을 입력하세요 ", " 총획수를 입력하세요 ", " 한자음을 입력하세요. ",
                            "   복합키 검색", " 한자새김을 입력하세요."}) {
        const int i = r.find(box, static_cast<size_t>(at));
        EXPECT_GT(i, at) << box;
        if (i > at) at = i;
    }
    const Image main = e2e::read_png(r.shot("main.png"));
    EXPECT_EQ(main.count(100, 100, 540, 400, e2e::BLUE), 441 * 301);
}

TEST(SearchE2E, RadicalWithAndWithoutRemainingStrokes) {
    const RunResult r = run_fresh("radical.keys");
    ASSERT_RAN(r);
    const dict::IndexTables t = real_index();
    constexpr int WOOD = 84;  // 나무목
    const auto all = group_texts(t.radical_groups, t.radical_order, WOOD, t);
    ASSERT_GT(all.size(), 126u);

    const int picker = r.find(":나무목");
    const int remaining = r.find("  나머지 획수는?  ", static_cast<size_t>(std::max(picker, 0)));
    ASSERT_GT(picker, 0);
    ASSERT_GT(remaining, picker);
    int title = find_at(r, "부수찾기", 288, GRID_TITLE_Y, remaining);
    ASSERT_GT(title, remaining);
    EXPECT_EQ(grid_page(r, title), first_page(all));

    // End: the last page holds the rest after the whole pages of 63.
    const Image end = e2e::read_png(r.shot("grid_end.png"));
    const size_t last = all.size() - 1;
    const int cell = static_cast<int>(last % 63);
    const int ex = CELL_X + CELL_W * (cell % 7), ey = CELL_Y + CELL_H * (cell / 7);
    EXPECT_GE(find_at(r, all[last], ex, ey, title), title);
    EXPECT_GT(end.count(ex - 8, ey, ex + 15, ey + 15, e2e::BLACK), 100);

    // F3 shows the panel of the Hanja under the cursor over the grid; Esc gives the grid back.
    const int quick = r.find(kPanelTitle, static_cast<size_t>(title));
    ASSERT_GT(quick, title);
    const int last_hanja = search::group_members(t.radical_groups, WOOD, t.radical_order).back();
    EXPECT_GE(find_at(r, johab::to_utf8(dict::reading_of(last_hanja).data()), 216, MEANING_Y, quick), quick);
    const Image after = e2e::read_png(r.shot("grid_after_f3.png"));
    EXPECT_TRUE(after.same_as(end));

    // Remaining strokes 4: only those Hanja; -1: the whole radical again; 30: message 0.
    title = find_at(r, "부수찾기", 288, GRID_TITLE_Y, quick);
    ASSERT_GT(title, quick);
    const auto four = group_texts(t.radical_groups, t.radical_order, WOOD, t, 4);
    ASSERT_FALSE(four.empty());
    ASSERT_LT(four.size(), all.size());
    EXPECT_EQ(grid_page(r, title), first_page(four));
    title = find_at(r, "부수찾기", 288, GRID_TITLE_Y, title + 1);
    ASSERT_GT(title, 0);
    EXPECT_EQ(grid_page(r, title), first_page(all));
    const int none = r.find(kNotFound, static_cast<size_t>(title));
    EXPECT_GT(none, title);
    EXPECT_LT(none, r.find(kExitQuestion));
    EXPECT_EQ(find_at(r, "부수찾기", 288, GRID_TITLE_Y, title + 1), -1);
}

TEST(SearchE2E, TotalStrokesWrapAndNegativeOrEmptyFindNothing) {
    const RunResult r = run_fresh("strokes.keys");
    ASSERT_RAN(r);
    const dict::IndexTables t = real_index();
    const int title = find_at(r, "총획찾기", 288, GRID_TITLE_Y);
    ASSERT_GE(title, 0);
    const auto seven = group_texts(t.stroke_groups, t.stroke_order, 7, t);
    EXPECT_EQ(grid_page(r, title), first_page(seven));
    const int panel = r.find(kPanelTitle, static_cast<size_t>(title));
    ASSERT_GT(panel, title);
    EXPECT_GE(r.find("총획:7 ", static_cast<size_t>(panel), STROKE_LINE_X, STROKE_LINE_Y), panel);
    // -3 and the empty answer (group 0, empty in the delivered data): message 0 each.
    EXPECT_TRUE(search::group_members(t.stroke_groups, 0, t.stroke_order).empty());
    EXPECT_EQ(r.count(kNotFound), 2);
    EXPECT_EQ(r.count("총획찾기"), 2);  // the grid, and once more after the panel
    const Image negative = e2e::read_png(r.shot("negative.png"));
    EXPECT_GT(negative.count(240, 230, 400, 250, e2e::LIGHT_GREY), 1000);
}

TEST(SearchE2E, CompoundKeyBothSearches) {
    const RunResult r = run_fresh("compound.keys");
    ASSERT_RAN(r);
    const int menu = r.find("   복합키 검색");
    ASSERT_GE(menu, 0);
    EXPECT_GE(r.find(" 한자음-총획 찾기 ", static_cast<size_t>(menu)), menu);
    EXPECT_GE(r.find(" 한자음-부수 찾기 ", static_cast<size_t>(menu)), menu);
    const Image shot = e2e::read_png(r.shot("menu.png"));
    EXPECT_GT(shot.count(248, 215, 380, 265, e2e::LIGHT_GREY), 1000);

    // 한 with 7 strokes: 旱 and 罕; the first in its panel; then 40, which wraps to 7.
    const std::vector<std::string> seven{utf8_of_index(4466), utf8_of_index(4471)};
    int title = find_at(r, "한자음-총획 찾기", 256, GRID_TITLE_Y);
    ASSERT_GT(title, menu);
    EXPECT_EQ(grid_page(r, title), seven);
    const int panel = r.find(kPanelTitle, static_cast<size_t>(title));
    EXPECT_GE(find_at(r, "가물", MEANING_X, MEANING_Y, panel), panel);
    title = find_at(r, "한자음-총획 찾기", 256, GRID_TITLE_Y, panel);
    title = find_at(r, "한자음-총획 찾기", 256, GRID_TITLE_Y, title + 1);
    ASSERT_GT(title, panel);
    EXPECT_EQ(grid_page(r, title), seven);

    // 한 with the radical 삼수변: 汗 漢 澣 瀚.
    const int picker = r.find(":삼수변", static_cast<size_t>(title));
    ASSERT_GT(picker, title);
    title = find_at(r, "한자음-부수 찾기", 256, GRID_TITLE_Y, picker);
    ASSERT_GT(title, picker);
    EXPECT_EQ(grid_page(r, title), (std::vector<std::string>{utf8_of_index(4467), utf8_of_index(4468),
                                                              utf8_of_index(4469), utf8_of_index(4470)}));
    // Two Latin letters are no reading: message 0, then the menu is left with Esc.
    const int none = r.find(kNotFound, static_cast<size_t>(title));
    EXPECT_GT(none, title);
    EXPECT_EQ(r.count(kNotFound), 1);
}

TEST(SearchE2E, MeaningFindsSkyWithOrWithoutSpaceAndBySecondText) {
    const RunResult r = run_fresh("meaning.keys");
    ASSERT_RAN(r);
    const std::string sky = utf8_of_index(3971);  // 天
    int title = find_at(r, "한자 새김 찾기", 264, GRID_TITLE_Y);
    ASSERT_GE(title, 0);
    const auto page = grid_page(r, title);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page[0], sky);
    const int panel = r.find(kPanelTitle, static_cast<size_t>(title));
    EXPECT_GE(find_at(r, "하늘", MEANING_X, MEANING_Y, panel), panel);
    title = find_at(r, "한자 새김 찾기", 264, GRID_TITLE_Y, panel);      // back from the panel
    title = find_at(r, "한자 새김 찾기", 264, GRID_TITLE_Y, title + 1);  // "하늘천"
    ASSERT_GT(title, panel);
    EXPECT_EQ(grid_page(r, title), page);
    title = find_at(r, "한자 새김 찾기", 264, GRID_TITLE_Y, title + 1);  // "한나라 한"
    ASSERT_GT(title, 0);
    EXPECT_EQ(grid_page(r, title), std::vector<std::string>{utf8_of_index(4476)});  // 韓
    // A lone reading, and a space after the reading: message 0 each, no grid.
    EXPECT_GT(r.find(kNotFound, static_cast<size_t>(title)), title);
    EXPECT_EQ(r.count(kNotFound), 2);
    EXPECT_EQ(find_at(r, "한자 새김 찾기", 264, GRID_TITLE_Y, title + 1), -1);
}

// F2 on the panel edits the entry; the change is in the meaning file when the program starts
// again, in a copy of the program directory.
TEST(SearchE2E, MeaningEditedWithF2SurvivesARestart) {
    const fs::path dir = test_dir();
    fs::remove_all(dir);
    const fs::path program = dir / "program";
    fs::create_directories(program);
    for (const fs::directory_entry& e : fs::directory_iterator(HJ_PROGRAM_DIR))
        if (e.is_regular_file()) fs::copy_file(e.path(), program / e.path().filename());

    const RunResult edit = run("edit.keys", dir / "edit", program);
    ASSERT_RAN(edit);
    EXPECT_GE(find_at(edit, "공", -1, MEANING_Y), 0);
    const RunResult again = run("edited.keys", dir / "again", program);
    ASSERT_RAN(again);
    const int title = find_at(again, "한자 새김 찾기", 264, GRID_TITLE_Y);
    ASSERT_GE(title, 0);
    EXPECT_EQ(grid_page(again, title), std::vector<std::string>{utf8_of_index(3971)});
    EXPECT_GE(find_at(again, "하늘,창공", MEANING_X, MEANING_Y, title), title);
    // The change reached the copy's meaning file, not the build's.
    EXPECT_NE(e2e::read_file(program / "hmean.dat"), e2e::read_file(fs::path(HJ_PROGRAM_DIR) / "hmean.dat"));
}

}  // namespace
