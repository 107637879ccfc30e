// Alt-I and Alt-R end to end: the real program, headless, on key scripts of tests/e2e/idiom/,
// in a copy of the program directory; trace lines, shots and the idiom file left behind.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "johab/johab_unicode.h"
#include "tests/e2e/idiom/program_copy.h"
#include "tests/unprivileged.h"

namespace {

using e2e::RunResult;
using idiom_e2e::ProgramCopy;
namespace fs = std::filesystem;

const std::string kPanelTitle = " 한자 숙어 뜻 ";
const std::string kNotFound = " 찾는 숙어가 없습니다. ";
const std::string kNoRoom = " 더이상 추가할 수 없습니다. ";
const std::string kExitQuestion = " 끝내시겠습니까? ";
const std::string kPrompt = "숙어의 한자음은?";
const std::string kCannotOpen = " 숙어사전을 열 수 없습니다. ";

std::string test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// The idiom texts of the panels shown between trace lines from and to, in order.
std::vector<std::string> panels_between(const RunResult& r, int from, int to) {
    std::vector<std::string> idioms;
    for (int i = from; i >= 0 && i < to; ++i) {
        if (r.trace[static_cast<size_t>(i)].text != kPanelTitle) continue;
        const std::string& line = r.trace[static_cast<size_t>(i) + 1].text;
        const std::string label = "한자 숙어:";
        idioms.push_back(line.rfind(label, 0) == 0 ? line.substr(label.size()) : "?" + line);
    }
    return idioms;
}

TEST(IdiomFindE2E, StarStepsThroughMatchesPlainShowsTheFirst) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    const RunResult r = idiom_e2e::run_in_copy(copy, "idiom/find.keys", "run");
    ASSERT_EQ(r.status, 0) << r.err;
    const int first = r.find(kPrompt);
    const int second = r.find(kPrompt, static_cast<size_t>(first) + 1);
    const int third = r.find(kPrompt, static_cast<size_t>(second) + 1);
    const int exit = r.find(kExitQuestion);
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    ASSERT_GT(third, second);
    ASSERT_GT(exit, third);
    // 가*: the six readings starting with 가 in file order, then message 7.
    EXPECT_EQ(panels_between(r, first, second), (std::vector<std::string>{"家家戶戶", "街談巷說", "苛斂誅求",
                                                                         "佳人薄命", "苛政猛於虎", "家和萬事成"}));
    const int not_found = r.find(kNotFound, static_cast<size_t>(first));
    EXPECT_GT(not_found, first);
    EXPECT_LT(not_found, second);
    // 각인 without a star: the first match only, no message.
    EXPECT_EQ(panels_between(r, second, third), std::vector<std::string>{"各人各色"});
    // Esc on the second panel of 가*: no message.
    EXPECT_EQ(panels_between(r, third, exit), (std::vector<std::string>{"家家戶戶", "街談巷說"}));
    EXPECT_EQ(r.count(kNotFound), 1);

    // The panel: 40 columns by 120 pixels in the middle, a cyan title bar, the separator line
    // dark above white; the desktop again once it is closed.
    const e2e::Image panel = e2e::read_png(r.shot("first.png"));
    const e2e::Image main = e2e::read_png(r.shot("main.png"));
    ASSERT_EQ(panel.height, 480);
    EXPECT_GT(panel.count(162, 182, 470, 194, e2e::CYAN), 2000);
    EXPECT_EQ(panel.at(300, 248), e2e::WHITE);
    EXPECT_EQ(panel.at(300, 247), 0x555555u);
    EXPECT_EQ(panel.at(220, 247), e2e::LIGHT_GREY);  // between the label and the separator
    EXPECT_EQ(main.count(162, 182, 470, 294, e2e::BLUE), (470 - 162 + 1) * (294 - 182 + 1));
}

// Registration in a copy: the new idiom is appended, the header counts it, and a new run of
// the program finds it.
TEST(IdiomRegisterE2E, NewIdiomSurvivesARestart) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    const idiom_e2e::IdiomFileContents before = idiom_e2e::read_idiom_file(copy.idiom_file());
    const RunResult r = idiom_e2e::run_in_copy(copy, "idiom/register.keys", "register");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(r.find("숙어사전에 추가할까요?"), 0);

    const idiom_e2e::IdiomFileContents after = idiom_e2e::read_idiom_file(copy.idiom_file());
    ASSERT_EQ(after.records.size(), before.records.size() + 1);
    EXPECT_EQ(after.header_count, before.header_count + 1);
    const idiom::IdiomRecord& added = after.records.back();
    using idiom_e2e::text_of;
    EXPECT_EQ(text_of(added.hanja, sizeof added.hanja), johab::from_utf8("一夕"));
    EXPECT_EQ(text_of(added.reading, sizeof added.reading), johab::from_utf8("일석"));
    // The meaning typed past the first line's 40 bytes goes on in the second: the syllable that
    // found no room (39 bytes and a space used) is composed on at the start of the second line.
    EXPECT_EQ(text_of(added.meaning1, sizeof added.meaning1), johab::from_utf8("하룻저녁이란 뜻으로 아주 짧은 시간이나 "));
    EXPECT_EQ(text_of(added.meaning2, sizeof added.meaning2), johab::from_utf8("어느 날 저녁을 이르는 말"));

    const RunResult again = idiom_e2e::run_in_copy(copy, "idiom/register_check.keys", "check");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(panels_between(again, 0, static_cast<int>(again.trace.size())),
              (std::vector<std::string>{"一石二鳥", "一夕"}));
    EXPECT_GE(again.find("하룻저녁이란 뜻으로 아주 짧은 시간이나"), 0);
}

// The shell escape while the program has its idiom dictionary open: the interpreter gets only
// the three standard streams (no descriptor of a dictionary file to write into), and mirvak
// leaves the dictionary the program holds alone, so the idiom registered afterwards is counted
// with all the others.
TEST(IdiomRegisterE2E, TheShellGetsNoDictionaryAndMirvakLeavesTheOpenOneAlone) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    const idiom_e2e::IdiomFileContents before = idiom_e2e::read_idiom_file(copy.idiom_file());
    const RunResult r = idiom_e2e::run_in_copy(copy, "idiom/shell_merge.keys", "shell_merge");
    ASSERT_EQ(r.status, 0) << r.err;
    // ls reads the list through a descriptor of its own, 3.
    const std::string out = e2e::read_file(r.dir / "out.txt");
    EXPECT_NE(out.find("0\n1\n2\n3\nDestination is in use!\nPress any key to return......"), std::string::npos) << out;
    const idiom_e2e::IdiomFileContents after = idiom_e2e::read_idiom_file(copy.idiom_file());
    ASSERT_EQ(after.records.size(), before.records.size() + 1);
    EXPECT_EQ(after.header_count, before.header_count + 1);
    for (size_t k = 0; k < before.records.size(); ++k)
        ASSERT_EQ(std::memcmp(&after.records[k], &before.records[k], sizeof before.records[k]), 0) << k;
}

// The form's field moves seen in where the typed syllables land: the panel's left text column is
// pixel 160, the idiom field starts at 240 on row 200, the meaning lines on rows 260 and 280.
// Answering n adds nothing.
TEST(IdiomRegisterE2E, FormMovesBetweenFieldsAndNoAddsNothing) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    const std::string bytes = e2e::read_file(copy.idiom_file());
    const RunResult r = idiom_e2e::run_in_copy(copy, "idiom/form.keys", "run");
    ASSERT_EQ(r.status, 0) << r.err;
    const int up = r.find("가", 0, 160, 260);           // Up from the idiom: first meaning line
    const int back = r.find("다", 0, 176, 260);         // Backspace at the second's start: after 가
    const int wrapped = r.find("라", 0, 240, 200);      // Down, Down: the second line, then the idiom
    EXPECT_GE(up, 0);
    EXPECT_GT(back, up);
    EXPECT_GT(wrapped, back);
    EXPECT_GE(r.find(" ", static_cast<size_t>(up), 160, 280), 0);  // the cursor visited the second line
    EXPECT_EQ(e2e::read_file(copy.idiom_file()), bytes);
}

// 999 idioms, and a file of more than the program loads: refused before the form, nothing
// written.
TEST(IdiomRegisterE2E, FullDictionaryIsRefusedBeforeTheForm) {
    for (const int records : {999, 1001}) {
        const ProgramCopy copy = idiom_e2e::make_program_copy(test_name() + std::to_string(records));
        idiom_e2e::write_idiom_file(copy.idiom_file(), records, records);
        const std::string bytes = e2e::read_file(copy.idiom_file());
        const RunResult r = idiom_e2e::run_in_copy(copy, "idiom/full.keys", "run");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_GE(r.find(kNoRoom), 0) << records;
        EXPECT_LT(r.find(kPanelTitle), 0) << records;
        EXPECT_EQ(e2e::read_file(copy.idiom_file()), bytes) << records;
    }
}

// Alt-R on a dictionary that is there but may not be read: it is reported, not made anew (which
// would empty it). Root reads every file, so then the program runs as the unprivileged user, over
// copies of the files it writes that it owns.
TEST(IdiomRegisterE2E, AnUnreadableDictionaryIsReportedNotEmptied) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    const std::string bytes = e2e::read_file(copy.idiom_file());
    const fs::path dir = copy.root / "run";
    fs::create_directories(dir);
    fs::permissions(copy.idiom_file(), fs::perms::owner_write);
    const passwd* nobody = ::getpwnam("nobody");
    const bool as_root = ::geteuid() == 0;
    if (as_root) {
        if (nobody == nullptr) GTEST_SKIP() << "no unprivileged user to run as";
        // The program itself is a hard link to the build's: its owner is left alone.
        for (const fs::path& p : {copy.root, copy.program_dir(), dir, copy.idiom_file(),
                                  copy.program_dir() / "hmean.dat", copy.program_dir() / "hanja.tbl"})
            ASSERT_EQ(::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << p;
    }
    const fs::path program = copy.program_dir() / "hanjadic";
    const fs::path script = e2e::script_path("idiom/unreadable.keys");
    const fs::path font = copy.program_dir() / "hanja.fnt";
    // The child ends with 125 when that user cannot reach the program, its fonts or the script.
    constexpr int UNREACHABLE = 125;
    e2e::Run run;
    run.program = program;
    run.dir = dir;
    run.prepare = [&] {
        if (as_root && !test_support::become_user(nobody->pw_uid, nobody->pw_gid)) return 126;
        if (::access(program.c_str(), X_OK) != 0 || ::access(script.c_str(), R_OK) != 0 ||
            ::access(font.c_str(), R_OK) != 0)
            return UNREACHABLE;
        return 0;
    };
    const RunResult r = e2e::run_headless(run, script);
    fs::permissions(copy.idiom_file(), fs::perms::owner_read | fs::perms::owner_write);
    if (r.status == UNREACHABLE) GTEST_SKIP() << "the unprivileged user cannot reach the build";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GE(r.find(kCannotOpen), 0);
    EXPECT_LT(r.find(kPanelTitle), 0);
    const std::string after = e2e::read_file(copy.idiom_file());
    EXPECT_TRUE(after == bytes) << "the file holds " << after.size() << " bytes of " << bytes.size();
}

}  // namespace
