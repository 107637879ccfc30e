// The command windows on the 400-line Hercules screen: the radical list, the idiom editor's
// page, the idiom panel and the quiz window must follow the screen height, not VGA's 480.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::RunResult;

TEST(ReviewCommandsE2E, HerculesListsAndWindowsFollowTheScreenHeight) {
    const RunResult r =
        e2e::run_program("review_commands/hercules_lists.keys", platform::Adapter::hercules, "review_hercules_lists");
    ASSERT_EQ(r.status, 0) << r.err;

    // Radical list: centred 340 pixels high from row 30, its rows from 50; the stroke answer 17
    // gives the last radical alone and the 19 rows under it cleared.
    EXPECT_GE(r.find("한자 부수", 0, 280, 30), 0);
    EXPECT_GE(r.find(":피리약(17)  ", 0, 272, 50), 0);
    const e2e::Image picker = e2e::read_png(r.shot("picker.png"));
    ASSERT_EQ(picker.height, 400);
    EXPECT_GT(picker.count(258, 50, 373, 65, e2e::WHITE), 500);
    EXPECT_EQ(picker.count(258, 66, 373, 365, e2e::WHITE), 0);

    // The idiom editor shows (400 - 75) / 16 = 20 rows, so PgDn moves the cursor by 20.
    EXPECT_GE(r.find("현재위치 :   21/ 850", 0, 448, 23), 0);
    EXPECT_LT(r.find("현재위치 :   26/ 850"), 0);

    // Idiom panel 120 pixels high from row 140; quiz window 260 pixels high from row 70.
    EXPECT_GE(r.find(" 한자 숙어 뜻 ", 0, 264, 140), 0);
    EXPECT_GE(r.find("한자 숙어:家家戶戶", 0, 160, 160), 0);
    EXPECT_GE(r.find("한자 학습", 0, 280, 70), 0);
    EXPECT_GE(r.find("문제 1)", 0, 120, 90), 0);
    EXPECT_GE(r.find("다음 한자의 독음은?", 0, 184, 90), 0);
}

}  // namespace
