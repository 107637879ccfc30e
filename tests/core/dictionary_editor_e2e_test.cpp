// The dictionary editor and the index build end to end: the key scripts of tests/e2e/editor/
// drive the real hanjadic headless in a copy of the program directory (the scripts change its
// data files), and the trace, the shots and the files it leaves show what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dict/index_build.h"
#include "dict/meaning_record.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::Image;
using e2e::RunResult;
using platform::Adapter;

const std::string kQuestion = "Index Table을 바꿀까요?(약20s소요)";
const std::string kKeyHelp = "F1:도움말  F10:메뉴  ALT-3:3벌식";

// A fresh directory holding a copy of the program directory under prog/.
fs::path make_copy(const std::string& name) {
    const fs::path dir = fs::path(HJ_TEST_TMP) / "editor_e2e" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(HJ_PROGRAM_DIR, dir / "prog", fs::copy_options::recursive);
    return dir;
}

// Runs the copy on a script from the directory above it, where its shots and the trace land.
RunResult run_copy(const fs::path& dir, const std::string& script, Adapter adapter) {
    e2e::Run run;
    run.program = dir / "prog" / "hanjadic";
    run.dir = dir;
    run.video = e2e::video_option(adapter);
    return e2e::run_headless(run, e2e::script_path("editor/" + script));
}

RunResult run_in_copy(const std::string& script, Adapter adapter, const std::string& name) {
    return run_copy(make_copy(name), script, adapter);
}

std::string test_name() {
    std::string n;
    for (char c : std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) n += c == '/' ? '_' : c;
    return n;
}

std::vector<dict::MeaningRecord> records_of(const std::string& bytes) {
    std::vector<dict::MeaningRecord> records(dict::HANJA_COUNT);
    for (size_t i = 0; i < records.size() && (i + 1) * dict::MEANING_RECORD_SIZE <= bytes.size(); ++i)
        std::memcpy(records[i].bytes, bytes.data() + i * dict::MEANING_RECORD_SIZE, dict::MEANING_RECORD_SIZE);
    return records;
}

class EditorE2E : public ::testing::TestWithParam<Adapter> {
protected:
    bool vga() const { return GetParam() == Adapter::vga; }
    int rows() const { return vga() ? 24 : 19; }
};

TEST_P(EditorE2E, PagingToTheEndAndLeavingWithoutRebuilding) {
    const RunResult r = run_in_copy("paging.keys", GetParam(), test_name());
    ASSERT_EQ(r.status, 0) << r.err;
    const int p = rows();
    // The first page: Hanja 0 on row 0, the counter at 1; PgDn puts Hanja p on row 0.
    const int title = r.find("한 자 사 전    편 집");
    ASSERT_GE(title, 0);
    EXPECT_GE(r.find("伽(가)", static_cast<size_t>(title), 8, 50), 0);
    const int second = r.find("현재위치 :   " + std::to_string(p + 1) + "/4888", static_cast<size_t>(title), 8 * 56, 24);
    EXPECT_GT(second, title);
    // Ctrl-PgDn: the last Hanja (詰, read 힐) on the last row, the counter at 4888.
    const int end = r.find("현재위치 : 4888/4888", static_cast<size_t>(title), 8 * 56, 24);
    ASSERT_GT(end, second);
    EXPECT_GE(r.find("(힐)", static_cast<size_t>(second), 8, 50 + 16 * (p - 1)), 0);
    // Nothing after it moves: PgDn and Down leave the counter as it is.
    for (size_t k = static_cast<size_t>(end); k < r.trace.size(); ++k)
        if (r.trace[k].text.rfind("현재위치 :", 0) == 0) {
            EXPECT_EQ(r.trace[k].text, "현재위치 : 4888/4888") << k;
        }
    EXPECT_GT(r.find(kQuestion, static_cast<size_t>(end)), end);
    EXPECT_EQ(r.find("한자 인덱스"), -1);
    EXPECT_GT(r.find(kKeyHelp, static_cast<size_t>(end)), end);
    // The index was left alone.
    EXPECT_EQ(e2e::read_file(r.dir / "prog/hanja.tbl"), e2e::read_file(fs::path(HJ_PROGRAM_DIR) / "hanja.tbl"));

    const Image first = e2e::read_png(r.shot("first.png"));
    const Image last = e2e::read_png(r.shot("end.png"));
    const Image main = e2e::read_png(r.shot("main.png"));
    ASSERT_EQ(first.height, vga() ? 480 : 400);
    ASSERT_EQ(last.height, first.height);
    if (vga()) {
        // Title bar in cyan left of its text, the etched separator, the highlight bar in black.
        EXPECT_EQ(first.count(20, 10, 220, 10, e2e::CYAN), 201);
        EXPECT_EQ(first.count(8, 47, 631, 47, e2e::BLACK), 624);
        EXPECT_EQ(first.count(8, 48, 631, 48, e2e::WHITE), 624);
        EXPECT_GT(first.count(8, 51, 631, 51, e2e::BLACK), 500);
        EXPECT_LT(last.count(8, 51, 631, 51, e2e::BLACK), 100);
        const int y = 50 + 16 * (p - 1) + 1;
        EXPECT_GT(last.count(8, y, 631, y, e2e::BLACK), 500);
        // Back on the main screen: the blue desktop where the rows were.
        EXPECT_EQ(main.count(300, 100, 339, 100, e2e::BLUE), 40);
    }
}

INSTANTIATE_TEST_SUITE_P(BothAdapters, EditorE2E, ::testing::Values(Adapter::vga, Adapter::hercules),
                         [](const ::testing::TestParamInfo<Adapter>& param) {
                             return std::string(param.param == Adapter::vga ? "VGA" : "Hercules");
                         });

TEST(EditorFilesE2E, EditingAnEntryThenRebuildingTheIndexFromIt) {
    const RunResult r = run_in_copy("edit.keys", Adapter::vga, "edit");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(r.find("한자 뜻"), 0);
    // The third Hanja (假, radical 사람인변 of 2 strokes): 12 strokes beyond the radical, 14 in
    // all, written to the meaning file and shown on its row when the panel has closed.
    const int row = r.find("假(가)        12   14   ", 0, 8, 82);
    EXPECT_GE(row, 0);
    std::string expected = e2e::read_file(fs::path(HJ_PROGRAM_DIR) / "hmean.dat");
    std::vector<dict::MeaningRecord> records = records_of(expected);
    ASSERT_EQ(dict::record_radical(records[2]), 9);
    dict::set_record_field(records[2], dict::RECORD_STROKES, 12);
    dict::set_record_field(records[2], dict::RECORD_TOTAL_STROKES, 14);
    std::memcpy(expected.data() + 2 * dict::MEANING_RECORD_SIZE, records[2].bytes, dict::MEANING_RECORD_SIZE);
    EXPECT_EQ(e2e::read_file(r.dir / "prog/hmean.dat"), expected);
    // Esc answered y: the index of the edited file, in the file's layout.
    EXPECT_GT(r.find("한자 인덱스", static_cast<size_t>(row)), row);
    const auto index = dict::serialize_index_tables(
        dict::build_index_tables(std::span<const dict::MeaningRecord, dict::HANJA_COUNT>(records.data(), records.size())));
    EXPECT_EQ(e2e::read_file(r.dir / "prog/hanja.tbl"), std::string(index.begin(), index.end()));

    const Image panel = e2e::read_png(r.shot("panel.png"));
    const Image edited = e2e::read_png(r.shot("edited.png"));
    ASSERT_EQ(panel.width, 640);
    // The panel's cyan title bar over the list, gone again once editing ends.
    const int c0 = (80 - 27) / 2, r0 = (480 - 116) / 2;
    EXPECT_EQ(panel.count(8 * c0 + 4, r0 + 8, 8 * c0 + 20, r0 + 8, e2e::CYAN), 17);
    EXPECT_EQ(edited.count(8 * c0 + 4, r0 + 8, 8 * c0 + 20, r0 + 8, e2e::CYAN), 0);
}

TEST(EditorFilesE2E, RebuiltIndexIsByteIdenticalToTheShippedOne) {
    const fs::path shipped = fs::path(HJ_PROGRAM_DIR) / "hanja.tbl";
    const fs::path dir = make_copy("rebuild");
    struct stat before {}, after {};
    ASSERT_EQ(::stat((dir / "prog/hanja.tbl").c_str(), &before), 0);
    const RunResult r = run_copy(dir, "rebuild.keys", Adapter::vga);
    ASSERT_EQ(r.status, 0) << r.err;
    const int x = (80 - 20) / 2, y = (480 - 60) / 2;
    EXPECT_GE(r.find("한자 인덱스"), 0);
    EXPECT_GE(r.find("4888", 0, 8 * (x + 5), y + 25), 0);
    EXPECT_EQ(e2e::read_file(dir / "prog/hanja.tbl"), e2e::read_file(shipped));
    EXPECT_FALSE(fs::exists(dir / "prog/hanja.tbl.new"));
    // Not rewritten in place: a new file renamed over the old one.
    ASSERT_EQ(::stat((dir / "prog/hanja.tbl").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

// Alt-L where hanja.tbl cannot be replaced: message 3 over the full progress bar, the old file
// kept, the screen given back.
TEST(EditorFilesE2E, IndexThatCannotBeWrittenShowsMessage3AndKeepsTheOldFile) {
    const fs::path dir = make_copy("build_fails");
    e2e::make_unreplaceable(dir / "prog/hanja.tbl", e2e::read_file(dir / "prog/hanja.tbl"));
    const RunResult r = run_copy(dir, "build_fails.keys", Adapter::vga);
    ASSERT_EQ(r.status, 0) << r.err;
    const int message = r.find(" 출력 화일을 열 수 없습니다. ");
    EXPECT_GT(message, r.find("한자 인덱스"));
    EXPECT_EQ(e2e::read_file(dir / "prog/hanja.tbl"), e2e::read_file(fs::path(HJ_PROGRAM_DIR) / "hanja.tbl"));
    const Image shot = e2e::read_png(r.shot("message.png"));
    ASSERT_EQ(shot.width, 640);
    constexpr uint32_t YELLOW = 0xFFFF55;
    const int x = (80 - 20) / 2, y = (480 - 60) / 2;
    EXPECT_EQ(shot.count(8 * x + 8, y + 52, 8 * x + 160, y + 52, YELLOW), 143);
    EXPECT_TRUE(e2e::read_png(r.shot("after.png")).same_as(e2e::read_png(r.shot("before.png"))));
}

}  // namespace
