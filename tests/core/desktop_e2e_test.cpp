// The desktop around the emulated PC, end to end and headless: what Ctrl-C and Ctrl-Insert
// put on the clipboard from each place, what a paste or committed text puts into a text entry
// (and finds), and what clicks and the wheel do to grids, menus, buttons, editors and help.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::RunResult;

std::string saved(const RunResult& r, const std::string& name) { return e2e::read_file(r.dir / name); }

struct Expected {
    const char* file;
    const char* text;
};

void expect_files(const RunResult& r, std::initializer_list<Expected> files) {
    for (const Expected& e : files) EXPECT_EQ(saved(r, e.file), e.text) << e.file;
}

TEST(DesktopE2e, CopyTakesWhatEachPlaceShows) {
    const RunResult r = e2e::run_program("desktop/copy.keys", platform::Adapter::vga, "desktop_copy");
    ASSERT_EQ(r.status, 0) << r.err;
    expect_files(r, {
                        {"grid.txt", "今"},
                        {"panel.txt", "今 이제 금 — 부수 人(2획), 총 4획"},
                        // 金 under 김 is stored at a duplicate code: copied as the unified U+91D1.
                        {"duplicate.txt", "\u91D1"},
                        // The entry's text, with the syllable still being composed.
                        {"entry.txt", "하"},
                        {"idiom.txt", "街談巷說 가담항설 — 길거리에 떠도는 뜬소문"},
                        {"hanja_row.txt", "佳 아름다울 가 — 부수 亻(2획), 총 8획"},
                        {"idiom_row.txt", "街談巷說 가담항설 — 길거리에 떠도는 뜬소문"},
                    });
    // The note on the status band says what was copied, and is gone with the next key.
    const int note = r.find("복사: 今");
    ASSERT_GE(note, 0);
    EXPECT_EQ(r.trace[static_cast<size_t>(note)].y, 456);
    const e2e::Image shot = e2e::read_png(r.shot("grid_note.png"));
    EXPECT_GT(shot.count(0, 456, 639, 471, e2e::BLUE), 1000);
    const e2e::Image after = e2e::read_png(r.shot("note_gone.png"));
    EXPECT_EQ(after.count(0, 456, 639, 471, e2e::BLUE), 0);
    EXPECT_GT(after.count(0, 456, 639, 471, e2e::LIGHT_GREY), 1000);
}

TEST(DesktopE2e, PasteAndCommittedTextGoInAsTypingWould) {
    const RunResult r = e2e::run_program("desktop/paste.keys", platform::Adapter::vga, "desktop_paste");
    ASSERT_EQ(r.status, 0) << r.err;
    const char* heaven = "天 하늘 천 — 부수 大(3획), 총 4획";
    expect_files(r, {
                        // The reading box holds one character: of 天地人 only 天 goes in, and
                        // the search shows its panel as F9's Hanja would.
                        {"reading_paste.txt", heaven},
                        {"grid_paste.txt", "한"},
                        {"reading_text.txt", heaven},
                        // 하늘 from the input method finds 天 by its meaning.
                        {"meaning_text.txt", heaven},
                        // Typed 2-beolsik keys, then committed text without what Johab cannot
                        // hold (the emoji), then a paste: in that order.
                        {"mixed.txt", "뮤천지"},
                        {"number.txt", "123"},
                        {"command.txt", "echo  hi"},
                    });
}

TEST(DesktopE2e, ClicksAndTheWheelMoveAndChoose) {
    const RunResult r = e2e::run_program("desktop/mouse.keys", platform::Adapter::vga, "desktop_mouse");
    // The last double click on 예 answers the exit question.
    ASSERT_EQ(r.status, 0) << r.err;
    expect_files(r, {
                        // A click on the third cell moves the bar there; a second click opens it.
                        {"cell.txt", "妗"},
                        // A click outside the panel closed it (Esc), back to the grid, where a
                        // double click on the first cell of the second row opens that at once.
                        {"double.txt", "禁 금할 금 — 부수 示(5획), 총 13획"},
                        // The fourth editor row, then five rows further down with the wheel.
                        {"editor_click.txt", "價 값 가 — 부수 亻(2획), 총 15획"},
                        {"editor_wheel.txt", "嘉 아름다울 가 — 부수 口(3획), 총 14획"},
                    });
    // The panel (its cyan title bar) is open after the second click.
    EXPECT_GT(e2e::read_png(r.shot("cell_panel.png")).count(208, 182, 420, 198, e2e::CYAN), 0);
    // A click on the bar's 검색 opens its list; one on 총획 찾기 highlights it, a second runs it.
    EXPECT_GE(r.find("총획 찾기"), 0);
    EXPECT_GE(r.find("총획수를 입력하세요"), 0);
    // The first click on 아니오 only highlights it; the second answers no, so the question
    // comes again later.
    EXPECT_EQ(r.count(" 끝내시겠습니까? "), 2);
    // In the radical picker the wheel moved the bar two rows down and a click one row back up
    // (the second row, 뚫을곤, is reversed); after a click on the last row, two clicks back there
    // chose it, so the stroke question came.
    const e2e::Image picker = e2e::read_png(r.shot("picker_click.png"));
    EXPECT_GT(picker.count(272, 106, 351, 121, e2e::BLACK), 4 * picker.count(272, 122, 351, 137, e2e::BLACK));
    // A click on the last row of the page, farther than the key buffer holds keys, moves the
    // bar all the way there (row 19, not row 15).
    const e2e::Image far = e2e::read_png(r.shot("picker_far.png"));
    EXPECT_GT(far.count(272, 394, 351, 409, e2e::BLACK), 4 * far.count(272, 330, 351, 345, e2e::BLACK));
    EXPECT_GE(r.find("나머지 획수는"), 0);
    // The wheel scrolled the help text three lines down.
    const e2e::Image top = e2e::read_png(r.shot("help_top.png"));
    const e2e::Image scrolled = e2e::read_png(r.shot("help_wheel.png"));
    EXPECT_FALSE(top.same_as(scrolled));
}

}  // namespace
