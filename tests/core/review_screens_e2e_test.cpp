// A walk through the screens of the main loop on both adapters: every box, list and
// full-screen command gives back the main screen whole, and the boxes stand where their
// centring formulas put them on a 480-line and a 400-line screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::Image;
using e2e::RunResult;
using platform::Adapter;

class ReviewScreens : public ::testing::TestWithParam<Adapter> {
protected:
    bool vga() const { return GetParam() == Adapter::vga; }
    int height() const { return vga() ? 480 : 400; }
    int text_rows() const { return height() / 16; }

    RunResult go(const std::string& script) {
        return e2e::run_program("review_screens/" + script, GetParam(),
                                std::string("review_") + (vga() ? "vga" : "hercules"));
    }
};

TEST_P(ReviewScreens, EveryBoxAndCommandGivesTheMainScreenBack) {
    const RunResult r = go("give_back.keys");
    ASSERT_EQ(r.status, 0) << r.err;
    const Image main = e2e::read_png(r.shot("main.png"));
    ASSERT_EQ(main.height, height());
    for (const char* shot : {"bar_cancelled.png", "list_closed.png", "list_moved.png", "help_closed.png",
                             "grid_closed.png", "editor_left.png", "dos_escaped.png", "exit_no.png", "exit_esc.png"})
        EXPECT_TRUE(e2e::read_png(r.shot(shot)).same_as(main)) << shot;

    // The grid: 22 columns centred, its title centred over them, the reading in the first cell.
    const int grid_column = (80 - 22) / 2, grid_y = (height() - 163) / 2;
    EXPECT_GE(r.find("한자사전", 0, 8 * (grid_column + (22 - 8) / 2), grid_y), 0);
    EXPECT_GE(r.find("가", 0, 8 * (grid_column + 1), grid_y + 19), 0);
    EXPECT_GE(r.find("伽", 0, 8 * (grid_column + 4), grid_y + 19), 0);

    // The DOS command's box: 62 columns (60 bytes and the margins) centred as a 60-column box
    // of 40 rows, the prompt centred over the field.
    const int dos_column = (80 - 60) / 2, dos_y = (height() - 40) / 2;
    EXPECT_GE(r.find("도스 명령어를 입력하세요", 0, 8 * (dos_column + 1 + (60 - 24) / 2), dos_y + 4), 0);

    // The yes/no box: 34 columns centred, the question centred in them, the answers below.
    const int yn_column = (80 - 34) / 2, yn_y = (text_rows() - 2) * 8 - 2;
    const int question = r.find(" 끝내시겠습니까? ", 0, 8 * (yn_column + (34 - 17) / 2), yn_y + 2);
    ASSERT_GE(question, 0);
    EXPECT_GT(r.find("       예        ", static_cast<size_t>(question), 8 * yn_column, yn_y + 20), question);
    EXPECT_GT(r.find("     아니오      ", static_cast<size_t>(question), 8 * (yn_column + 17), yn_y + 20), question);
    EXPECT_GE(r.find("Index Table을 바꿀까요?(약20s소요)", 0, 8 * yn_column, yn_y + 2), 0);
}

std::string adapter_name(const ::testing::TestParamInfo<Adapter>& info) {
    return info.param == Adapter::vga ? "Vga" : "Hercules";
}

INSTANTIATE_TEST_SUITE_P(BothAdapters, ReviewScreens, ::testing::Values(Adapter::vga, Adapter::hercules), adapter_name);

}  // namespace
