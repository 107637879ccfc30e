// The help viewer in the real program: F1 inside an input box and the menu's help item, on
// both adapters; paging moves the thumb, Esc gives back the screen, reopening shows the page
// last viewed.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

using platform::Adapter;

class HelpE2e : public ::testing::TestWithParam<Adapter> {};

std::string adapter_name(const ::testing::TestParamInfo<Adapter>& p) { return e2e::video_option(p.param); }

TEST_P(HelpE2e, F1InsideADialogPagesAndCloses) {
    const Adapter a = GetParam();
    const e2e::RunResult r = e2e::run_program("help/help_dialog.keys", a, std::string("help_dialog_") + e2e::video_option(a));
    ASSERT_EQ(r.status, 0) << r.err;
    // The 62-column window of 20 rows, centred; its title over the input box's prompt.
    const int y = a == Adapter::vga ? 70 : 30;
    const int prompt = r.find("한자음을 입력하세요");
    const int title = r.find("도 움 말", 0, 288, y);
    ASSERT_GE(prompt, 0);
    ASSERT_GT(title, prompt);
    EXPECT_GE(r.find("漢 字 辭 典   도 움 말", static_cast<size_t>(title), 72, y + 20), 0);
    // PgDn draws line 20 on the first row.
    EXPECT_GE(r.find("1. 첫 화면과 키", static_cast<size_t>(title), 72, y + 20 + 16 * 4), 0);

    const e2e::Image dialog = e2e::read_png(r.shot("dialog.png"));
    EXPECT_TRUE(e2e::read_png(r.shot("dialog_again.png")).same_as(dialog)) << "Esc gives back the input box";
    if (a != Adapter::vga) return;
    // Thumb of 480 lines on 20 rows: 12 pixels long, 12 pixels down after PgDn, 14 after two
    // more lines; its white top edge in the cyan track at x 552..567 from row 90.
    const auto thumb_top = [](const e2e::Image& img) {
        for (int row = 91; row < 410; ++row)
            if (img.at(557, row) == e2e::WHITE) return row - 91;
        return -1;
    };
    const e2e::Image first = e2e::read_png(r.shot("help_first.png"));
    EXPECT_EQ(first.at(557, 90 + 20), e2e::CYAN);
    EXPECT_EQ(thumb_top(first), 0);
    EXPECT_EQ(thumb_top(e2e::read_png(r.shot("help_pgdn.png"))), 12);
    EXPECT_EQ(thumb_top(e2e::read_png(r.shot("help_down2.png"))), 14);
}

TEST_P(HelpE2e, MenuItemAndReopeningAtThePageLastViewed) {
    const Adapter a = GetParam();
    const e2e::RunResult r = e2e::run_program("help/help_menu.keys", a, std::string("help_menu_") + e2e::video_option(a));
    ASSERT_EQ(r.status, 0) << r.err;
    // Two title bars; the file's first line only once, as the second opening starts at line 40.
    EXPECT_EQ(r.count("도 움 말"), 3);
    const e2e::Image paged = e2e::read_png(r.shot("help_paged.png"));
    EXPECT_FALSE(paged.same_as(e2e::read_png(r.shot("help_menu.png"))));
    EXPECT_TRUE(e2e::read_png(r.shot("reopened.png")).same_as(paged));
    const e2e::Image closed = e2e::read_png(r.shot("closed.png"));
    if (a == Adapter::vga) {
        EXPECT_EQ(closed.count(80, 60, 560, 400, e2e::BLUE), 481 * 341);
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, HelpE2e, ::testing::Values(Adapter::vga, Adapter::hercules),
                         adapter_name);

}  // namespace
