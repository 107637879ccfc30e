// The information panel end to end: the key scripts of tests/e2e/panel/ drive the real
// hanjadic through the dictionary editor, in a copy of the program directory so that edits and
// a missing 24-dot font touch only the copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dict/meaning_record.h"
#include "johab/johab_unicode.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::Image;
using e2e::RunResult;
using platform::Adapter;

// The panel is centred: 27 columns from column 26, 116 pixels high; contents 19 pixels down.
constexpr int C0 = 26;
constexpr int GLYPH_X = 8 * C0 + 4;
int panel_top(Adapter a) { return a == Adapter::vga ? 182 : 142; }
int contents(Adapter a) { return panel_top(a) + 19; }

// A copy of the program directory for one test, optionally without HANJA24.FNT.
fs::path program_copy(const std::string& name, bool with_24_dot_font = true) {
    const fs::path dir = fs::path(HJ_TEST_TMP) / "e2e" / ("panel_" + name) / "prog";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::directory_entry& e : fs::directory_iterator(HJ_PROGRAM_DIR))
        if (e.is_regular_file() && (with_24_dot_font || e.path().filename() != "HANJA24.FNT"))
            fs::copy_file(e.path(), dir / e.path().filename());
    return dir;
}

// Runs the copied program headless on a script of tests/e2e/panel/, in a fresh run directory.
RunResult run_copy(const fs::path& program, const std::string& script, Adapter adapter, const std::string& run) {
    e2e::Run r;
    r.program = program / "hanjadic";
    r.dir = program.parent_path() / run;
    r.video = e2e::video_option(adapter);
    fs::remove_all(r.dir);
    return e2e::run_headless(r, e2e::script_path("panel/" + script));
}

// Ink of the panel: red on VGA, lit on Hercules.
int ink(Adapter a, const Image& img, int x1, int y1, int x2, int y2) {
    return img.count(x1, y1, x2, y2, a == Adapter::vga ? e2e::RED : e2e::WHITE);
}

std::string test_name() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

class PanelE2E : public ::testing::TestWithParam<Adapter> {};

TEST_P(PanelE2E, PanelOfTheEditorsEntryWith24DotGlyphRadicalStrokesAndMeanings) {
    const Adapter a = GetParam();
    const RunResult r = run_copy(program_copy(test_name()), "panel.keys", a, "run");
    ASSERT_EQ(r.status, 0) << r.err;
    const int r0 = panel_top(a), r1 = contents(a);
    const int title = r.find("한자 뜻", 0, -1, r0);
    ASSERT_GE(title, 0);
    // F3 on the main screen opened nothing: the first panel comes after the editor's counter.
    EXPECT_LT(r.find("현재위치"), title);
    EXPECT_GT(r.find("부수:  (사람인변)", static_cast<size_t>(title), 8 * (C0 + 6), r1 + 8), title);
    EXPECT_GT(r.find("획수:6   총획:8 ", static_cast<size_t>(title), 8 * (C0 + 6), r1 + 24), title);
    EXPECT_GT(r.find("가", static_cast<size_t>(title), 8 * (C0 + 1), r1 + 56), title);
    EXPECT_GT(r.find("아름다울", static_cast<size_t>(title), 8 * (C0 + 4), r1 + 56), title);

    const Image panel = e2e::read_png(r.shot("panel.png"));
    const Image closed = e2e::read_png(r.shot("closed.png"));
    const Image main = e2e::read_png(r.shot("main.png"));
    ASSERT_EQ(panel.height, a == Adapter::vga ? 480 : 400);
    // The 24-dot glyph fills its 24x24 box and nothing of the 32x32 one around it.
    EXPECT_GT(ink(a, panel, GLYPH_X, r1 + 8, GLYPH_X + 23, r1 + 31), 40);
    EXPECT_EQ(ink(a, panel, GLYPH_X + 24, r1 + 8, GLYPH_X + 31, r1 + 39), 0);
    EXPECT_EQ(ink(a, panel, GLYPH_X, r1 + 32, GLYPH_X + 31, r1 + 39), 0);
    // The radical glyph between "부수:" and the name: neither blank nor a solid box.
    const uint32_t radical_ink = a == Adapter::vga ? e2e::LIGHT_GREY : e2e::WHITE;
    const int x = 8 * (C0 + 11);
    const int radical = panel.count(x, r1 + 8, x + 15, r1 + 23, radical_ink);
    EXPECT_GT(radical, 10);
    EXPECT_LT(radical, 246);
    if (a == Adapter::vga) {
        // The etched separator under the large Hanja.
        EXPECT_EQ(panel.count(8 * C0, r1 + 47, 8 * C0 + 216, r1 + 47, e2e::BLACK), 217);
        EXPECT_EQ(panel.count(8 * C0, r1 + 48, 8 * C0 + 216, r1 + 48, e2e::WHITE), 217);
    }
    // Closing the panel gives the editor's screen back (no red there on VGA); the main screen
    // after F3 had no panel.
    EXPECT_FALSE(closed.same_as(panel));
    if (a == Adapter::vga) {
        EXPECT_EQ(ink(a, closed, 8 * C0, r0, 8 * (C0 + 27), r0 + 115), 0);
    }
    EXPECT_EQ(ink(a, main, 8 * C0, r0, 8 * (C0 + 27), r0 + 115), 0);
}

TEST_P(PanelE2E, WithoutTheTwentyFourDotFontTheGlyphIsEnlargedTo32x32) {
    const Adapter a = GetParam();
    const RunResult r = run_copy(program_copy(test_name(), false), "panel.keys", a, "run");
    ASSERT_EQ(r.status, 0) << r.err;
    const int r1 = contents(a);
    EXPECT_GE(r.find("아름다울", 0, 8 * (C0 + 4), r1 + 56), 0);
    const Image panel = e2e::read_png(r.shot("panel.png"));
    // The enlargement reaches 8 pixels further right and down than the 24-dot glyph.
    EXPECT_GT(ink(a, panel, GLYPH_X, r1 + 8, GLYPH_X + 31, r1 + 39), 40);
    EXPECT_GT(ink(a, panel, GLYPH_X + 24, r1 + 8, GLYPH_X + 31, r1 + 39) + ink(a, panel, GLYPH_X, r1 + 32, GLYPH_X + 31, r1 + 39), 0);
}

TEST_P(PanelE2E, F3OverTheRadicalSearchGridShowsTheHighlightedHanja) {
    const Adapter a = GetParam();
    const RunResult r = run_copy(program_copy(test_name()), "quick_view.keys", a, "run");
    ASSERT_EQ(r.status, 0) << r.err;
    const int r1 = contents(a);
    const int title = r.find("한자 뜻", 0, -1, panel_top(a));
    ASSERT_GE(title, 0);
    EXPECT_GT(r.find("부수:  (사람인변)", static_cast<size_t>(title), 8 * (C0 + 6), r1 + 8), title);
    EXPECT_GT(r.find("획수:6   총획:8 ", static_cast<size_t>(title), 8 * (C0 + 6), r1 + 24), title);
    EXPECT_GT(r.find("아름다울", static_cast<size_t>(title), 8 * (C0 + 4), r1 + 56), title);
    const Image quick = e2e::read_png(r.shot("quick.png"));
    EXPECT_GT(ink(a, quick, GLYPH_X, r1 + 8, GLYPH_X + 23, r1 + 31), 40);
    // Enter closed the panel and gave the grid back as it was.
    EXPECT_TRUE(e2e::read_png(r.shot("grid_again.png")).same_as(e2e::read_png(r.shot("grid.png"))));
}

INSTANTIATE_TEST_SUITE_P(Adapters, PanelE2E, ::testing::Values(Adapter::vga, Adapter::hercules),
                         [](const ::testing::TestParamInfo<Adapter>& i) { return i.param == Adapter::vga ? "VGA" : "Hercules"; });

TEST(PanelEditE2E, StrokesAndMeaningEditedInThePanelAreThereAfterARestart) {
    const fs::path program = program_copy("edit");
    const RunResult edit = run_copy(program, "edit.keys", Adapter::vga, "edit");
    ASSERT_EQ(edit.status, 0) << edit.err;
    const int r1 = contents(Adapter::vga);
    // Strokes 12 on 사람인변 (2 strokes): the total 14 is shown at once.
    EXPECT_GE(edit.find("14", 0, 8 * (C0 + 20), r1 + 24), 0);
    EXPECT_GE(edit.find("곱", 0, -1, r1 + 56), 0);

    // The record of 佳 in the copy's meaning file.
    std::ifstream in(program / "hmean.dat", std::ios::binary);
    dict::MeaningRecord rec{};
    in.seekg(dict::MEANING_RECORD_SIZE);
    in.read(reinterpret_cast<char*>(rec.bytes), dict::MEANING_RECORD_SIZE);
    ASSERT_TRUE(in.good());
    EXPECT_EQ(dict::record_strokes(rec), 12);
    EXPECT_EQ(dict::record_total_strokes(rec), 14);
    EXPECT_EQ(johab::to_utf8(std::string(dict::record_meaning1_text(rec))), "아름다울곱다");

    const RunResult again = run_copy(program, "reopen.keys", Adapter::vga, "reopen");
    ASSERT_EQ(again.status, 0) << again.err;
    const int title = again.find("한자 뜻");
    ASSERT_GE(title, 0);
    EXPECT_GT(again.find("획수:12  총획:14", static_cast<size_t>(title), 8 * (C0 + 6), r1 + 24), title);
    EXPECT_GT(again.find("아름다울곱다", static_cast<size_t>(title), 8 * (C0 + 4), r1 + 56), title);
}

TEST(PanelEditE2E, F2EditOfAMeaningIsThereAfterARestart) {
    const fs::path program = program_copy("f2");
    const RunResult edit = run_copy(program, "f2_edit.keys", Adapter::vga, "edit");
    ASSERT_EQ(edit.status, 0) << edit.err;
    const int r1 = contents(Adapter::vga);
    EXPECT_GE(edit.find("곱", 0, -1, r1 + 56), 0);

    const RunResult again = run_copy(program, "f2_reopen.keys", Adapter::vga, "reopen");
    ASSERT_EQ(again.status, 0) << again.err;
    const int title = again.find("한자 뜻");
    ASSERT_GE(title, 0);
    EXPECT_GT(again.find("아름다울곱다", static_cast<size_t>(title), 8 * (C0 + 4), r1 + 56), title);
}

}  // namespace
