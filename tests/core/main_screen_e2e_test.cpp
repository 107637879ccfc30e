// The main screen end to end: the key scripts of tests/e2e/ drive the real hanjadic headless,
// and the trace lines, the PNG shots and the exit status show what the user would see.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::Image;
using e2e::RunResult;
using platform::Adapter;

// The key help is the first text of the main screen.
const std::string kKeyHelp = "F1:도움말  F10:메뉴  ALT-3:3벌식";
const std::string kQuestion = " 끝내시겠습니까? ";
const std::string kCredit = "hanjadic 개발진이 만들었습니다";

std::string status_text(const std::string& mode) { return "입력상태:" + mode; }

class E2E : public ::testing::TestWithParam<Adapter> {
protected:
    Adapter adapter() const { return GetParam(); }
    bool vga() const { return adapter() == Adapter::vga; }
    int height() const { return vga() ? 480 : 400; }

    RunResult go(const std::string& script) {
        const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string dir;
        for (char c : name) dir += c == '/' ? '_' : c;
        return e2e::run_program(script, adapter(), dir);
    }
};

// Every script starts on the main screen, whose first text is the key help.
#define ASSERT_MAIN_SCREEN(r) ASSERT_GE((r).find(kKeyHelp), 0) << "no main screen; status " << (r).status << ": " << (r).err

// Hercules shots are black and white: lit pixels.
int lit(const Image& img, int x1, int y1, int x2, int y2) { return img.count(x1, y1, x2, y2, e2e::WHITE); }

TEST_P(E2E, AboutBoxOverTheMainScreenThenTheMainScreen) {
    const RunResult r = go("main_screen.keys");
    ASSERT_MAIN_SCREEN(r);
    const int h = height();
    const int about_y = (h - 110) / 2;
    // Main screen first, then the About box over it.
    const int help = r.find(kKeyHelp, 0, 320, h - 24);
    ASSERT_GE(help, 0);
    EXPECT_GE(r.find(status_text(" 한 글2 "), 0, 8, h - 24), 0);
    EXPECT_GT(r.find(kCredit, static_cast<size_t>(help), 200, about_y + 85), help);
    EXPECT_GE(r.find("가람글빛 한자 사전", 0, 248, about_y + 45), 0);

    const Image about = e2e::read_png(r.shot("about.png"));
    const Image main = e2e::read_png(r.shot("main.png"));
    ASSERT_EQ(about.width, 640);
    ASSERT_EQ(about.height, h);
    ASSERT_EQ(main.height, h);
    // A patch of the box's body between its text lines: desktop again once the box is closed.
    const int bx1 = 200, by1 = about_y + 38, bx2 = 440, by2 = about_y + 42;
    const int patch = (bx2 - bx1 + 1) * (by2 - by1 + 1);
    if (vga()) {
        EXPECT_EQ(about.count(bx1, by1, bx2, by2, e2e::LIGHT_GREY), patch);
        EXPECT_EQ(main.count(bx1, by1, bx2, by2, e2e::BLUE), patch);
        // The title in 24-dot Hanja, red on grey.
        EXPECT_GT(about.count(252, about_y + 10, 383, about_y + 33, e2e::RED), 200);
        // Bands: grey top and bottom, the light-blue line around the desktop.
        EXPECT_EQ(main.at(2, 15), e2e::LIGHT_GREY);
        EXPECT_EQ(main.at(600, h - 15), e2e::LIGHT_GREY);
        EXPECT_EQ(main.at(0, 200), e2e::LIGHT_BLUE);
        EXPECT_EQ(main.at(5, 200), e2e::BLACK);
        EXPECT_EQ(main.at(634, 200), e2e::LIGHT_BLUE);
        EXPECT_EQ(main.at(100, 200), e2e::BLUE);
    } else {
        // Hercules: white text and frames on black; the box's lines are gone afterwards.
        EXPECT_GT(lit(about, 200, about_y + 45, 440, about_y + 100), 500);
        EXPECT_EQ(lit(main, 200, about_y + 45, 440, about_y + 100), 0);
        EXPECT_EQ(lit(main, 100, 100, 500, 300), 0);
    }
    // The big title in the top band on both adapters.
    EXPECT_GT(vga() ? main.count(216, 8, 423, 23, e2e::BLACK) : lit(main, 216, 8, 423, 23), 100);
    // Only the second Alt-X asked.
    EXPECT_EQ(r.count(kQuestion), 1);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_P(E2E, StatusLineFollowsTheInputMode) {
    const RunResult r = go("status_line.keys");
    ASSERT_MAIN_SCREEN(r);
    const int y = height() - 24;
    // Shift+Space toggles English and 2-beolsik, Alt-3 selects 3-beolsik, Shift+Space from
    // there goes to English and on to 2-beolsik.
    int at = r.find(status_text(" 한 글2 "), 0, 8, y);
    ASSERT_GE(at, 0);
    for (const char* mode : {" 영  문 ", " 한 글3 ", " 영  문 ", " 한 글2 "}) {
        const int next = r.find(status_text(mode), static_cast<size_t>(at) + 1, 8, y);
        ASSERT_GT(next, at) << mode;
        at = next;
    }
    EXPECT_EQ(r.status, 0) << r.err;
}

class E2EVga : public E2E {};

TEST_P(E2EVga, MenuBarFirstUseMovingWrappingAndRemembered) {
    const RunResult r = go("menus.keys");
    ASSERT_MAIN_SCREEN(r);
    const Image main = e2e::read_png(r.shot("main.png"));
    const Image bar = e2e::read_png(r.shot("bar.png"));
    const Image bar_right = e2e::read_png(r.shot("bar_right.png"));
    const Image list1 = e2e::read_png(r.shot("list1.png"));
    const Image list0 = e2e::read_png(r.shot("list0_wrapped.png"));
    const Image list3 = e2e::read_png(r.shot("list3_wrapped.png"));
    const Image list3_item1 = e2e::read_png(r.shot("list3_item1.png"));
    const Image closed = e2e::read_png(r.shot("closed.png"));
    const Image reopened = e2e::read_png(r.shot("reopened.png"));
    const Image by_up = e2e::read_png(r.shot("reopened_by_up.png"));
    ASSERT_EQ(main.width, 640);

    // A highlighted title or item is white on black; a normal one black on grey.
    auto dark = [](const Image& img, int x1, int y1, int x2, int y2) {
        return img.count(x1, y1, x2, y2, e2e::BLACK) * 2 > (x2 - x1 + 1) * (y2 - y1 + 1);
    };
    // The bar: its line under the titles, first title highlighted, no list yet.
    EXPECT_EQ(bar.count(400, 20, 639, 20, e2e::BLACK), 240);
    EXPECT_NE(main.at(500, 20), e2e::BLACK);
    EXPECT_TRUE(dark(bar, 16, 4, 63, 19));
    EXPECT_FALSE(dark(bar, 64, 4, 111, 19));
    EXPECT_EQ(bar.at(100, 60), e2e::BLUE);
    // Right moves along the bar.
    EXPECT_FALSE(dark(bar_right, 16, 4, 63, 19));
    EXPECT_TRUE(dark(bar_right, 64, 4, 111, 19));
    // Enter opens the list of menu 1 (columns 8..27) on its first item.
    EXPECT_EQ(list1.at(208, 90), e2e::LIGHT_GREY);
    EXPECT_TRUE(dark(list1, 64, 22, 215, 37));
    EXPECT_FALSE(dark(list1, 64, 38, 215, 53));
    // Right from the last menu wraps to the first; the list of menu 1 is gone.
    EXPECT_EQ(list0.at(136, 100), e2e::LIGHT_GREY);
    EXPECT_EQ(list0.at(200, 90), e2e::BLUE);
    EXPECT_TRUE(dark(list0, 16, 4, 63, 19));
    // Left from the first wraps to the last (menu 3, columns 20..38, two items).
    EXPECT_EQ(list3.at(296, 45), e2e::LIGHT_GREY);
    EXPECT_EQ(list3.at(100, 100), e2e::BLUE);
    EXPECT_TRUE(dark(list3, 160, 22, 303, 37));
    EXPECT_TRUE(dark(list3_item1, 160, 38, 303, 53));
    EXPECT_FALSE(dark(list3_item1, 160, 22, 303, 37));
    // Esc closes list and bar together: the main screen as it was.
    EXPECT_TRUE(closed.same_as(main));
    // The second F10 opens menu 3 at once, on item 1; Up does the same.
    EXPECT_TRUE(dark(reopened, 160, 4, 207, 19));
    EXPECT_TRUE(dark(reopened, 160, 38, 303, 53));
    EXPECT_TRUE(reopened.same_as(list3_item1));
    EXPECT_TRUE(by_up.same_as(reopened));

    // The item texts as they stand, blanks included.
    EXPECT_GE(r.find("  부수 찾기    @B  ", 0, 64, 22), 0);
    EXPECT_GE(r.find("  숙어 등록   @R  ", 0, 160, 38), 0);
    EXPECT_GE(r.find(" 숙어 ", 0, 160, 4), 0);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_P(E2EVga, ExitQuestionAnsweredNoEscAndYes) {
    const RunResult r = go("exit.keys");
    ASSERT_MAIN_SCREEN(r);
    EXPECT_EQ(r.count(kQuestion), 3);
    EXPECT_EQ(r.status, 0) << r.err;
    const Image q = e2e::read_png(r.shot("question.png"));
    const Image after = e2e::read_png(r.shot("after_no.png"));
    // The box in the middle of the screen, gone after n.
    EXPECT_EQ(q.at(320, 233), e2e::LIGHT_GREY);
    EXPECT_EQ(after.at(320, 233), e2e::BLUE);
}

TEST_P(E2EVga, ExitFromTheFirstMenu) {
    const RunResult r = go("exit_menu.keys");
    ASSERT_MAIN_SCREEN(r);
    EXPECT_GE(r.find("  끝        @X  ", 0, 16, 102), 0);
    EXPECT_EQ(r.count(kQuestion), 1);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_P(E2EVga, OtherKeysDoNothingAndCommandsGiveTheScreenBack) {
    const RunResult r = go("ignored_keys.keys");
    ASSERT_MAIN_SCREEN(r);
    const Image before = e2e::read_png(r.shot("before.png"));
    ASSERT_EQ(before.width, 640);
    EXPECT_TRUE(e2e::read_png(r.shot("after.png")).same_as(before));
    // Alt-H opens its input box, F1 the help window; Esc ends each and the loop goes on.
    EXPECT_FALSE(e2e::read_png(r.shot("command.png")).same_as(before));
    EXPECT_FALSE(e2e::read_png(r.shot("help.png")).same_as(before));
    EXPECT_TRUE(e2e::read_png(r.shot("after_command.png")).same_as(before));
    EXPECT_TRUE(e2e::read_png(r.shot("after_help.png")).same_as(before));
    EXPECT_EQ(r.status, 0) << r.err;
}

std::string param_name(const ::testing::TestParamInfo<Adapter>& info) {
    return info.param == Adapter::vga ? "Vga" : "Hercules";
}

INSTANTIATE_TEST_SUITE_P(BothAdapters, E2E, ::testing::Values(Adapter::vga, Adapter::hercules), param_name);
INSTANTIATE_TEST_SUITE_P(Vga, E2EVga, ::testing::Values(Adapter::vga), param_name);

}  // namespace
