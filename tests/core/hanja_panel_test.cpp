// The information panel in process: its fields for empty and out-of-range records, the 24x24
// drawing with and without HANJA24.FNT, the entry editor's field cycle driven by key scripts,
// an edit that survives the process being killed, and F3 over an open grid.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands.h"
#include "dict/hanja_tables.h"
#include "core/hanja_panel.h"
#include "core/radical_picker.h"
#include "core/resources.h"
#include "core/store.h"
#include "johab/hanja_code.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "johab/johab_unicode.h"
#include "tests/e2e/e2e_support.h"
#include "tests/core/core_fixture.h"
#include "textui/screen_areas.h"
#include "textui/hanja_conversion.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/selection_grid.h"

namespace {

namespace fs = std::filesystem;
using namespace core;
using platform::Adapter;

std::string j(const char* utf8) { return johab::from_utf8(utf8); }

TEST(FieldCycle, UpGoesBackDownAndEnterGoForwardBothWrapping) {
    struct Row {
        int field, result, next;
    };
    const std::vector<Row> rows = {
        {FIELD_RADICAL, platform::KEY_UP, FIELD_MEANINGS}, {FIELD_MEANINGS, platform::KEY_DOWN, FIELD_RADICAL},
        {FIELD_STROKES, FIELD_ENTER, FIELD_TOTAL}, {FIELD_MEANINGS, FIELD_ENTER, FIELD_RADICAL},
        {FIELD_TOTAL, platform::KEY_UP, FIELD_STROKES},     {FIELD_RADICAL, 0x4838, FIELD_MEANINGS},  // keypad 8
        {FIELD_TOTAL, 0, FIELD_TOTAL},            {FIELD_STROKES, platform::KEY_ESC, FIELD_STROKES},
    };
    for (const Row& r : rows) EXPECT_EQ(next_field(r.field, r.result), r.next) << r.field << " " << std::hex << r.result;
}

// A scratch program directory: the real data files, the meaning file a copy the test may change.
class Panel : public ::testing::TestWithParam<Adapter> {
protected:
    std::string trace_path = screen_test::tmp_path("panel_trace.txt");
    fs::path dir = fs::path(screen_test::tmp_path("panel_data"));
    std::string saved_dir;

    void SetUp() override {
        screen_test::start_core_screen(GetParam(), trace_path);
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* f : {"hmean.dat", "hbusu.fnt", "HANJA24.FNT", "hanja.fnt"})
            fs::copy_file(fs::path(HJ_PROGRAM_DIR) / f, dir / f);
        saved_dir = data_directory();
        set_data_directory(dir.string() + "/");
        ASSERT_EQ(load_radical_glyphs(make_data_path("hbusu.fnt")), RadicalFontLoad::loaded);
        ASSERT_TRUE(open_meaning_file(make_data_path("hmean.dat")));
        fill_record_cache();
    }
    void TearDown() override {
        screen_test::stop_core_screen();
        set_data_directory(saved_dir);
        fs::remove_all(dir);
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
    bool traced(int column, int line, const std::string& text) const {
        for (const e2e::TraceLine& l : trace())
            if (l.x == 8 * (panel_column() + column) && l.y == panel_row() + 19 + line && l.text == text) return true;
        return false;
    }
    static dict::MeaningRecord file_record(const fs::path& file, int index) {
        dict::MeaningRecord r{};
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(index) * dict::MEANING_RECORD_SIZE);
        in.read(reinterpret_cast<char*>(r.bytes), dict::MEANING_RECORD_SIZE);
        return r;
    }
    static int ink(int x1, int y1, int x2, int y2) { return screen_test::ink_count(x1, y1, x2, y2); }
    // VGA pixels of one colour in a box of width x height pixels.
    static int count(int x, int y, int width, int height, int colour) {
        int n = 0;
        for (int py = y; py < y + height; ++py)
            for (int px = x; px < x + width; ++px) n += screen_test::pixel(px, py) == colour;
        return n;
    }
    static int glyph_x() { return 8 * panel_column() + 4; }
    static int glyph_y() { return panel_row() + 19 + 8; }
};

TEST_P(Panel, EmptyRecordShowsRadicalOneZeroStrokesAndEmptyMeanings) {
    const dict::MeaningRecord empty{};
    show_hanja_panel(dict::hanja_code_of(0).data(), empty);
    EXPECT_TRUE(traced(6, 8, "부수:  (한일(1))"));
    EXPECT_TRUE(traced(6, 24, "획수:0   총획:0 "));
    EXPECT_TRUE(traced(1, 56, "가"));
    if (screen::is_vga()) {
        // The radical glyph of 한일 in black in the two blank columns of the radical line, the
        // large Hanja in red.
        EXPECT_GT(count(8 * (panel_column() + 11), glyph_y(), 16, 16, screen::COLOR_BLACK), 8);
        EXPECT_GT(count(glyph_x(), glyph_y(), 24, 24, screen::COLOR_RED), 40);
    }
    close_hanja_panel();
    EXPECT_EQ(textui::area_stack_info().depth, 0);
}

TEST_P(Panel, RadicalAndStrokesOutsideTheTablesShowWithoutReadingPastThem) {
    for (const int radical : {236, 300, -3, 32767}) {
        SCOPED_TRACE(radical);
        // The trace alone starts again, in a fresh file for this radical; the screen stays up.
        platform::trace_reset();
        dict::MeaningRecord r{};
        dict::set_record_field(r, dict::RECORD_RADICAL, radical);
        dict::set_record_field(r, dict::RECORD_STROKES, 99);
        dict::set_record_field(r, dict::RECORD_TOTAL_STROKES, -123);
        // Meaning fields without their NUL: the panel shows 19 bytes of each.
        std::memset(r.bytes + dict::RECORD_MEANING1, 'a', dict::MEANING1_FIELD + dict::MEANING2_FIELD);
        show_hanja_panel(dict::hanja_code_of(4887).data(), r);
        EXPECT_TRUE(traced(6, 8, "부수:  (?)"));
        // Numbers are clipped to their two columns.
        EXPECT_TRUE(traced(6, 24, "획수:99  총획:-1"));
        EXPECT_TRUE(traced(4, 56, std::string(19, 'a')));
        // No glyph for a number outside the font: the two columns stay the background.
        if (screen::is_vga()) {
            EXPECT_EQ(count(8 * (panel_column() + 11), glyph_y(), 16, 16, screen::COLOR_LIGHT_GREY), 256);
        }
        close_hanja_panel();
    }
}

// A damaged stroke count draws no further than its field: nothing of it is left on the screen
// once the panel is closed.
TEST_P(Panel, DamagedStrokeCountsStayInTheirFields) {
    auto visible = [] {
        std::vector<int> v;
        for (int y = 0; y < screen::screen_info().screen_height; ++y)
            for (int x = 0; x < screen::screen_info().screen_width; ++x) v.push_back(screen_test::pixel(x, y));
        return v;
    };
    const std::vector<int> before = visible();
    dict::MeaningRecord r{};
    dict::set_record_field(r, dict::RECORD_STROKES, -20319);
    dict::set_record_field(r, dict::RECORD_TOTAL_STROKES, 32767);
    show_hanja_panel(dict::hanja_code_of(0).data(), r);
    EXPECT_TRUE(traced(6, 24, "획수:-2  총획:32"));
    close_hanja_panel();
    EXPECT_TRUE(visible() == before);
}

// The radical glyph: its box in the background colour and the ink in the foreground, the same
// picture at a byte boundary as between two, nothing drawn beside it, and glyph effects applied.
TEST_P(Panel, RadicalGlyphIsTheSameBoxAtAnyX) {
    const int ink_colour = screen::is_vga() ? screen::COLOR_WHITE : 1;
    for (const uint8_t effects : {uint8_t{0}, screen::EFFECT_REVERSE}) {
        SCOPED_TRACE(effects);
        screen::fill_box(0, 0, 639, 399, screen::COLOR_GREEN);
        std::vector<int> beside;
        for (int r = -1; r <= 16; ++r)
            for (const int x : {79, 96, 202, 219}) beside.push_back(screen_test::pixel(x, 100 + r));
        screen::set_glyph_effects(effects);
        draw_radical_glyph(80, 100, 84, 0x000F);  // 나무목: white on black
        draw_radical_glyph(203, 100, 84, 0x000F);
        screen::restore_glyph_effects();
        int ink_pixels = 0;
        for (int r = 0; r < 16; ++r)
            for (int i = 0; i < 16; ++i) {
                const int a = screen_test::pixel(80 + i, 100 + r);
                ASSERT_EQ(a, screen_test::pixel(203 + i, 100 + r)) << r << " " << i;
                ASSERT_TRUE(a == ink_colour || a == 0) << a;
                ink_pixels += a == ink_colour;
            }
        EXPECT_GT(ink_pixels, 8);
        EXPECT_LT(ink_pixels, 256 - 8);
        std::vector<int> after;
        for (int r = -1; r <= 16; ++r)
            for (const int x : {79, 96, 202, 219}) after.push_back(screen_test::pixel(x, 100 + r));
        EXPECT_EQ(after, beside);
    }
}

TEST_P(Panel, TwentyFourDotGlyphOrTheEnlargedSixteenDotOne) {
    const std::string code = dict::hanja_code_of(1).data();
    screen::set_colors(15, 0);
    screen_test::fill_video_memory(0);
    EXPECT_TRUE(draw_hanja24(100, 100, code.c_str()));
    EXPECT_GT(ink(100, 100, 123, 123), 40);
    EXPECT_EQ(ink(124, 100, 140, 140) + ink(100, 124, 140, 140), 0);
    // A text: the second Hanja 24 + 12 pixels on, the blank between them not drawn.
    screen_test::fill_video_memory(0);
    draw_hanja24_string(100, 100, (code + " " + code).c_str());
    EXPECT_GT(ink(136, 100, 159, 123), 40);
    EXPECT_EQ(ink(124, 100, 135, 140), 0);
    // A code that is no Hanja draws nothing.
    screen_test::fill_video_memory(0);
    EXPECT_TRUE(draw_hanja24(100, 100, j("가").c_str()));
    EXPECT_EQ(ink(90, 90, 150, 150), 0);

    fs::remove(dir / "HANJA24.FNT");
    ASSERT_EQ(screen::open_hanja_font(make_data_path("hanja.fnt"), 10), 1);
    // The 24-dot cache may still hold index 1: use another Hanja.
    const std::string other = dict::hanja_code_of(2).data();
    screen_test::fill_video_memory(0);
    EXPECT_FALSE(draw_hanja24(100, 100, other.c_str()));
    EXPECT_GT(ink(124, 100, 131, 131) + ink(100, 124, 131, 131), 0);
    EXPECT_EQ(ink(132, 100, 150, 150), 0);
    // In a text the enlarged glyph takes 8 pixels more.
    screen_test::fill_video_memory(0);
    draw_hanja24_string(100, 100, (other + " " + other).c_str());
    EXPECT_EQ(ink(132, 100, 143, 140), 0);
    EXPECT_GT(ink(144, 100, 175, 131), 40);
}

TEST_P(Panel, EntryEditorRunsTheFieldCycleAndWritesTheRecord) {
    // 佳: radical 사람인변 (2 strokes), meaning 아름다울.
    dict::MeaningRecord& rec = *fetch_meaning_record(1);
    ASSERT_EQ(dict::record_radical(rec), 9);
    const std::string code = dict::hanja_code_of(1).data();
    feed(
        // Up from the radical field to meaning line 0; Down, Down back to the radical field.
        "key Up\nkey End\nhangul 곱다\nkey Down\nkey Down\n"
        // Esc in the picker's box leaves the radical field as it was; then 4 strokes, 마음심.
        "key Enter\nkey Esc\nkey Enter\ntype 4\nkey Enter\nkey Enter\n"
        // Strokes: a letter is refused, 12 is taken and the total becomes 4 + 12.
        "key Delete\nkey Delete\ntype x12\nkey Enter\n"
        // Esc on the total field ends editing.
        "key Esc\n");
    view_and_edit_entry(code.c_str(), rec);
    EXPECT_EQ(dict::record_radical(rec), 68);
    EXPECT_EQ(dict::record_strokes(rec), 12);
    EXPECT_EQ(dict::record_total_strokes(rec), 16);
    EXPECT_EQ(johab::to_utf8(std::string(dict::record_meaning1_text(rec))), "아름다울곱다");
    EXPECT_TRUE(traced(20, 24, "16"));
    EXPECT_TRUE(traced(13, 8, "(마음심(4))"));
    EXPECT_EQ(radical_picker_state().last_radical, 68);
    // Written through: the file holds the same bytes.
    const dict::MeaningRecord on_disk = file_record(dir / "hmean.dat", 1);
    EXPECT_EQ(std::memcmp(on_disk.bytes, rec.bytes, sizeof rec.bytes), 0);
    EXPECT_EQ(textui::area_stack_info().depth, 0);
}

TEST_P(Panel, MeaningLinesEnterMovesDownAndEscKeepsTheChange) {
    dict::MeaningRecord& rec = *fetch_meaning_record(2);
    const std::string code = dict::hanja_code_of(2).data();
    const std::string before = std::string(dict::record_meaning2_text(rec));
    // Enter on line 0 goes to line 1, Enter on line 1 to the radical field, Up to line 0.
    feed("key Up\nkey End\nhangul 값\nkey Enter\nkey End\ntype !\nkey Enter\nkey Up\nkey Esc\n");
    view_and_edit_entry(code.c_str(), rec);
    // The carriage return Enter leaves in the text is taken out.
    const std::string meaning1 = johab::to_utf8(std::string(dict::record_meaning1_text(rec)));
    EXPECT_TRUE(meaning1.ends_with("값")) << meaning1;
    EXPECT_EQ(std::string(dict::record_meaning2_text(rec)), before + "!");
    EXPECT_EQ(std::string(dict::record_meaning2_text(rec)).find('\r'), std::string::npos);
}

TEST_P(Panel, AnEditSurvivesTheProcessBeingKilledAndShowsAfterReopening) {
    const std::string code = dict::hanja_code_of(3).data();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        feed("key Up\nkey End\nhangul 새값\nkey Esc\n");
        view_and_edit_entry(code.c_str(), *fetch_meaning_record(3));
        // No exit handlers, no stream flushed on the way out.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string edited = johab::to_utf8(std::string(dict::record_meaning1_text(file_record(dir / "hmean.dat", 3))));
    EXPECT_TRUE(edited.ends_with("새값")) << edited;

    // Opened again as at the next start, the panel shows the edited meaning.
    core::reset_core();
    ASSERT_EQ(load_radical_glyphs(make_data_path("hbusu.fnt")), RadicalFontLoad::loaded);
    ASSERT_TRUE(open_meaning_file(make_data_path("hmean.dat")));
    fill_record_cache();
    show_hanja_panel(code.c_str(), *fetch_meaning_record(3));
    EXPECT_TRUE(traced(4, 56, edited));
    close_hanja_panel();
}

TEST_P(Panel, QuickViewShowsTheHanjaUnderTheGridCursorOnly) {
    ASSERT_EQ(textui::register_hot_key(platform::KEY_F3, quick_view), 1);
    // F3 with no grid open does nothing.
    quick_view();
    EXPECT_EQ(textui::area_stack_info().depth, 0);
    // A list like the conversion list: the syllable first, then Hanja of its reading.
    const std::vector<uint16_t> list = {static_cast<uint16_t>(static_cast<uint8_t>(j("가")[0]) << 8 |
                                                              static_cast<uint8_t>(j("가")[1])),
                                        johab::hanja_code(0), johab::hanja_code(1)};
    // F3 on the syllable shows nothing; on 佳 its panel until Enter; Esc leaves the grid.
    feed("key F3\nkey Right\nkey Right\nkey F3\nkey Enter\nkey F3\nkey Esc\nkey Esc\n");
    EXPECT_EQ(textui::choose_from_grid(list.data(), static_cast<int>(list.size()), "grid"), textui::GRID_CANCELLED);
    textui::close_grid();
    int panels = 0;
    for (const e2e::TraceLine& l : trace()) panels += l.text == "한자 뜻";
    EXPECT_EQ(panels, 2);
    EXPECT_TRUE(traced(6, 8, "부수:  (사람인변)"));
    EXPECT_TRUE(traced(4, 56, "아름다울"));
    EXPECT_EQ(textui::area_stack_info().depth, 0);
}

TEST_P(Panel, F3OverTheConversionGridInsideAFieldLeavesTheEntryItsOwn) {
    ASSERT_EQ(textui::register_hot_key(platform::KEY_F3, quick_view), 1);
    textui::set_conversion_key(textui::CONVERSION_KEY_DEFAULT, textui::convert_at_cursor);
    // Record 0 sits in the slot the next cache miss fills.
    const dict::MeaningRecord before = file_record(dir / "hmean.dat", 0);
    const std::string meaning = std::string(dict::record_meaning1_text(before));
    ASSERT_FALSE(meaning.empty());
    const std::string code = dict::hanja_code_of(0).data();
    // F9 on the meaning's first syllable, Right to its first Hanja (far outside the cache), F3
    // on it and Enter; Esc leaves the grid, "!" is added and Esc ends editing.
    feed("key Up\nkey Home\nkey F9\nkey Right\nkey F3\nkey Enter\nkey Esc\nkey End\ntype !\nkey Esc\n");
    view_and_edit_entry(code.c_str(), *fetch_meaning_record(0));
    const dict::MeaningRecord after = file_record(dir / "hmean.dat", 0);
    EXPECT_EQ(dict::record_radical(after), dict::record_radical(before));
    EXPECT_EQ(dict::record_strokes(after), dict::record_strokes(before));
    EXPECT_EQ(dict::record_total_strokes(after), dict::record_total_strokes(before));
    EXPECT_EQ(std::string(dict::record_meaning1_text(after)), meaning + "!");
    EXPECT_EQ(std::string(dict::record_meaning1_text(*fetch_meaning_record(0))), meaning + "!");
    int panels = 0;
    for (const e2e::TraceLine& l : trace()) panels += l.text == "한자 뜻";
    EXPECT_EQ(panels, 2);
}

INSTANTIATE_TEST_SUITE_P(Adapters, Panel, ::testing::Values(Adapter::vga, Adapter::hercules), screen_test::adapter_param_name);

}  // namespace
