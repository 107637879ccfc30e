// The index build command in process: tables from the meaning file, the progress window and
// bar, hanja.tbl written in file order and replaced only when written whole, message 3 on
// failure with the old file kept and the new tables in memory.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/commands.h"
#include "dict/index_build.h"
#include "dict/index_file.h"
#include "core/index_build_command.h"
#include "core/resources.h"
#include "core/store.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "tests/e2e/e2e_support.h"
#include "tests/core/core_fixture.h"

namespace {

namespace fs = std::filesystem;
using dict::HANJA_COUNT;

dict::MeaningRecord make_record(int radical, int strokes, int total) {
    dict::MeaningRecord r{};
    dict::set_record_field(r, dict::RECORD_RADICAL, radical);
    dict::set_record_field(r, dict::RECORD_STROKES, strokes);
    dict::set_record_field(r, dict::RECORD_TOTAL_STROKES, total);
    return r;
}

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_records(const fs::path& p, const std::vector<dict::MeaningRecord>& records) {
    std::ofstream out(p, std::ios::binary);
    for (const dict::MeaningRecord& r : records) out.write(reinterpret_cast<const char*>(r.bytes), sizeof r.bytes);
}

std::string as_string(const dict::IndexTables& t) {
    const auto bytes = dict::serialize_index_tables(t);
    return std::string(bytes.begin(), bytes.end());
}

class IndexBuildCommand : public ::testing::Test {
protected:
    fs::path dir;
    const std::string trace_file = screen_test::tmp_path("index_build_trace.txt");

    void SetUp() override {
        screen_test::start_core_screen(platform::Adapter::vga, trace_file);
        dir = fs::path(HJ_TEST_TMP) / "index_build" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        // Never the program directory: the build writes hanja.tbl where make_data_path points.
        core::set_data_directory(dir.string() + "/");
    }
    void TearDown() override {
        screen_test::stop_core_screen();
        std::remove(trace_file.c_str());
    }

    void open_meanings(const std::vector<dict::MeaningRecord>& records) {
        write_records(dir / "hmean.dat", records);
        ASSERT_TRUE(core::open_meaning_file(core::make_data_path("hmean.dat")));
        core::fill_record_cache();
    }
    std::vector<e2e::TraceLine> trace() {
        platform::trace_flush();
        return e2e::read_trace(trace_file);
    }
    // The folder's names, sorted: no new file is left beside hanja.tbl.
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void keys(const std::string& script) { platform::install_key_script(platform::parse_key_script(script).events); }
};

TEST_F(IndexBuildCommand, AllEmptyFileGivesOneGroupEachAndTheFileInItsLayout) {
    open_meanings(std::vector<dict::MeaningRecord>(HANJA_COUNT));
    core::build_index();
    const dict::IndexTables& t = core::index_tables();
    EXPECT_EQ(t.radical_groups[0].first, 0);
    EXPECT_EQ(t.radical_groups[0].count, HANJA_COUNT);
    EXPECT_EQ(t.stroke_groups[0].count, HANJA_COUNT);
    for (int g = 1; g < dict::RADICAL_COUNT; ++g) ASSERT_EQ(t.radical_groups[g].count, 0) << g;
    for (int g = 1; g < dict::STROKE_GROUP_COUNT; ++g) ASSERT_EQ(t.stroke_groups[g].count, 0) << g;
    for (int i = 0; i < HANJA_COUNT; ++i) {
        ASSERT_EQ(t.radical_order[i], i);
        ASSERT_EQ(t.stroke_order[i], i);
    }
    const std::string file = read_bytes(dir / "hanja.tbl");
    ASSERT_EQ(file.size(), static_cast<size_t>(dict::INDEX_FILE_SIZE));
    // Radical group 0 = (0, 4888) first, stroke group 0 at 944, the lists from 1076 and 10852.
    EXPECT_EQ(static_cast<uint8_t>(file[2]) | static_cast<uint8_t>(file[3]) << 8, HANJA_COUNT);
    EXPECT_EQ(static_cast<uint8_t>(file[946]) | static_cast<uint8_t>(file[947]) << 8, HANJA_COUNT);
    EXPECT_EQ(static_cast<uint8_t>(file[1076 + 2 * 4887]) | static_cast<uint8_t>(file[1077 + 2 * 4887]) << 8, 4887);
    EXPECT_TRUE(dict::parse_index_file(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size())).ok);
    EXPECT_FALSE(fs::exists(dir / "hanja.tbl.new"));
}

TEST_F(IndexBuildCommand, LaterMemberJoinsItsGroupAndTwoBuildsAreIdentical) {
    std::vector<dict::MeaningRecord> records(HANJA_COUNT, make_record(5, 2, 7));
    records[0] = make_record(40, 3, 6);
    records[1] = make_record(12, 1, 3);
    records[2] = make_record(40, 5, 8);
    open_meanings(records);
    core::build_index();
    const dict::IndexTables first = core::index_tables();
    EXPECT_EQ(first.radical_order[0], 0);
    EXPECT_EQ(first.radical_order[1], 2);
    EXPECT_EQ(first.radical_order[2], 1);
    EXPECT_EQ(first.radical_groups[40].first, 0);
    EXPECT_EQ(first.radical_groups[40].count, 2);
    EXPECT_EQ(first.radical_groups[12].first, 2);
    EXPECT_EQ(first.radical_groups[12].count, 1);
    EXPECT_EQ(first.radical_groups[5].first, 3);
    EXPECT_EQ(first.remaining_strokes[2], 5);
    const std::string first_file = read_bytes(dir / "hanja.tbl");
    EXPECT_EQ(first_file, as_string(first));

    // The record cache plays no part: a build reads the file, and a second one sees the same.
    core::fetch_meaning_record(1)->bytes[0] = 77;
    core::build_index();
    EXPECT_EQ(as_string(core::index_tables()), as_string(first));
    EXPECT_EQ(read_bytes(dir / "hanja.tbl"), first_file);
}

TEST_F(IndexBuildCommand, ProgressCountsEveryRecordAndTheBarEnds143PixelsLong) {
    open_meanings(std::vector<dict::MeaningRecord>(HANJA_COUNT));
    const int x = screen::center_column(20), y = screen::center_row(60);
    // The bar is drawn over the track while the window is up; a message box would hide it, so
    // the window's last state is seen through a build whose file cannot be written: the
    // message box covers only the middle of the screen below the bar.
    e2e::make_unreplaceable(dir / "hanja.tbl", "old");
    keys("shot " + (dir / "during.png").string() + "\nkey Enter\n");
    core::build_index();
    const std::vector<e2e::TraceLine> lines = trace();
    int counts = 0, last = 0;
    for (const e2e::TraceLine& l : lines)
        if (l.x == 8 * (x + 5) && l.y == y + 25) {
            ++counts;
            last = std::atoi(l.text.c_str());
        }
    EXPECT_EQ(counts, HANJA_COUNT);
    EXPECT_EQ(last, HANJA_COUNT);
    bool title = false, counter = false;
    for (const e2e::TraceLine& l : lines) {
        title |= l.text == "한자 인덱스";
        counter |= l.x == 8 * x && l.y == y + 25 && l.text == "현재:   0자 끝남";
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(counter);
    const e2e::Image shot = e2e::read_png(dir / "during.png");
    ASSERT_EQ(shot.width, 640);
    constexpr uint32_t YELLOW = 0xFFFF55;
    EXPECT_EQ(shot.count(8 * x + 8, y + 52, 8 * x + 160, y + 52, YELLOW), 143);
    EXPECT_EQ(shot.count(8 * x + 8, y + 50, 8 * x + 150, y + 54, YELLOW), 143 * 5);
}

TEST_F(IndexBuildCommand, FileThatCannotBeWrittenShowsMessage3AndKeepsTheOldOne) {
    std::vector<dict::MeaningRecord> records(HANJA_COUNT, make_record(9, 1, 3));
    open_meanings(records);
    const std::string old_file(dict::INDEX_FILE_SIZE, '\x11');
    std::ofstream(dir / "hanja.tbl", std::ios::binary) << old_file;
    // A disk too full for the new file: it may not grow to its whole size (a limit on file
    // sizes, which root is held to as well).
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    const rlimit limit{static_cast<rlim_t>(dict::INDEX_FILE_SIZE - 1), old_limit.rlim_max};
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // The visible screen only: the save area behind it holds the windows' copies.
    auto visible = [] {
        std::vector<uint8_t> v;
        for (const auto& plane : platform::video_memory().vga_planes) v.insert(v.end(), plane.begin(), plane.begin() + 80 * 480);
        return v;
    };
    const std::vector<uint8_t> before = visible();
    keys("key Enter\n");
    ::setrlimit(RLIMIT_FSIZE, &limit);
    core::build_index();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    bool message = false;
    for (const e2e::TraceLine& l : trace()) message |= l.text == " 출력 화일을 열 수 없습니다. ";
    EXPECT_TRUE(message);
    EXPECT_EQ(read_bytes(dir / "hanja.tbl"), old_file);
    EXPECT_EQ(files(), (std::vector<std::string>{"hanja.tbl", "hmean.dat"}));
    // The new tables are in memory all the same, and the progress window is gone.
    EXPECT_EQ(core::index_tables().radical_groups[9].count, HANJA_COUNT);
    EXPECT_TRUE(visible() == before);
    EXPECT_TRUE(platform::key_script_exhausted());
}

// The new index is made under a name nobody can guess or plant a link at, and it replaces
// the file a linked hanja.tbl points to, with that file's permissions.
TEST_F(IndexBuildCommand, TheIndexReplacesTheFileALinkPointsToAndFollowsNoPlantedLink) {
    open_meanings(std::vector<dict::MeaningRecord>(HANJA_COUNT, make_record(9, 1, 3)));
    std::ofstream(dir / "victim", std::ios::binary) << "keep";
    fs::create_symlink("victim", dir / "hanja.tbl.new");
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "hanja.tbl", std::ios::binary) << "old";
    fs::permissions(dir / "real" / "hanja.tbl", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/hanja.tbl", dir / "hanja.tbl");
    core::build_index();
    EXPECT_EQ(read_bytes(dir / "victim"), "keep");
    EXPECT_TRUE(fs::is_symlink(dir / "hanja.tbl"));
    EXPECT_EQ(read_bytes(dir / "real" / "hanja.tbl"), as_string(core::index_tables()));
    EXPECT_EQ(fs::status(dir / "real" / "hanja.tbl").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(files(), (std::vector<std::string>{"hanja.tbl", "hanja.tbl.new", "hmean.dat", "real", "victim"}));
}

TEST_F(IndexBuildCommand, RecordsWithoutAGroupStayInTheListsOnlyOnce) {
    std::vector<dict::MeaningRecord> records(HANJA_COUNT, make_record(3, 1, 4));
    records[0] = make_record(236, 0, 33);
    records[10] = make_record(-1, 0, -1);
    records[11] = make_record(7, 0, 9);
    records[4887] = make_record(32767, 0, 99);
    open_meanings(records);
    core::build_index();
    const dict::IndexTables& t = core::index_tables();
    EXPECT_EQ(dict::check_index_tables(t), "");
    EXPECT_EQ(t.radical_groups[3].count, HANJA_COUNT - 4);
    EXPECT_EQ(t.radical_groups[7].count, 1);
    EXPECT_EQ(t.stroke_groups[4].count, HANJA_COUNT - 4);
    EXPECT_EQ(t.stroke_groups[9].count, 1);
    for (const auto* list : {&t.radical_order, &t.stroke_order}) {
        std::vector<int> seen(HANJA_COUNT, 0);
        for (int16_t v : *list) ++seen[static_cast<size_t>(v)];
        for (int i = 0; i < HANJA_COUNT; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], 1) << i;
    }
}

TEST_F(IndexBuildCommand, ShortMeaningFileCountsTheMissingRecordsAsEmpty) {
    open_meanings(std::vector<dict::MeaningRecord>(100, make_record(20, 1, 3)));
    core::build_index();
    EXPECT_EQ(core::index_tables().radical_groups[20].count, 100);
    EXPECT_EQ(core::index_tables().radical_groups[0].count, HANJA_COUNT - 100);
    EXPECT_EQ(dict::check_index_tables(core::index_tables()), "");
}

}  // namespace
