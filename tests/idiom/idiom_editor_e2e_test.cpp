// Alt-D end to end: paging, editing, Alt-I and Alt-R inside the editor, an empty dictionary and
// one of more records than the program loads, each in a copy of the program directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "johab/johab_unicode.h"
#include "tests/e2e/idiom/program_copy.h"

namespace {

using e2e::RunResult;
using idiom_e2e::ProgramCopy;
using idiom_e2e::text_of;

std::string test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// The position counter's texts in the order shown, repeats left out.
std::vector<std::string> counters(const RunResult& r) {
    std::vector<std::string> seen;
    for (const e2e::TraceLine& l : r.trace)
        if (l.text.rfind("현재위치 : ", 0) == 0 && (seen.empty() || seen.back() != l.text)) seen.push_back(l.text);
    return seen;
}

// Rows of the list lie 16 pixels apart from row 45; the highlighted one is black.
int black_in_row(const e2e::Image& img, int row) { return img.count(8, 47 + 16 * row, 150, 58 + 16 * row, e2e::BLACK); }

TEST(IdiomEditorE2E, PagingEditingFindAndRegister) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    const idiom_e2e::IdiomFileContents before = idiom_e2e::read_idiom_file(copy.idiom_file());
    ASSERT_EQ(before.records.size(), 850u);
    const RunResult r = idiom_e2e::run_in_copy(copy, "idiom/editor.keys", "run");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(counters(r), (std::vector<std::string>{"현재위치 :    1/ 850", "현재위치 :   26/ 850",
                                                     "현재위치 :  850/ 850", "현재위치 :    1/ 850",
                                                     "현재위치 :    2/ 850", "현재위치 :    2/ 851",
                                                     "현재위치 :  851/ 851"}));
    EXPECT_GE(r.find("한자음", 0, 8, 23), 0);
    EXPECT_GE(r.find("한자숙어", 0, 168, 23), 0);
    EXPECT_GE(r.find("숙어 뜻", 0, 328, 23), 0);
    EXPECT_GE(r.find("各人各色"), 0);

    // 25 rows; the highlight on the first row, then on the last one of the last page; PgDn
    // there leaves the last record alone on top, the rows under it cleared.
    const e2e::Image first = e2e::read_png(r.shot("first.png"));
    const e2e::Image last = e2e::read_png(r.shot("last.png"));
    const e2e::Image single = e2e::read_png(r.shot("single_row.png"));
    EXPECT_GT(black_in_row(first, 0), 1000);
    EXPECT_LT(black_in_row(first, 1), 300);
    EXPECT_GT(black_in_row(last, 24), 1000);
    EXPECT_LT(black_in_row(last, 23), 300);
    EXPECT_GT(black_in_row(single, 0), 1000);
    EXPECT_EQ(single.count(8, 63, 630, 444, e2e::LIGHT_GREY), (630 - 8 + 1) * (444 - 63 + 1));

    // The second idiom's first meaning line edited, the registered idiom appended, nothing
    // else changed.
    const idiom_e2e::IdiomFileContents after = idiom_e2e::read_idiom_file(copy.idiom_file());
    ASSERT_EQ(after.records.size(), 851u);
    EXPECT_EQ(after.header_count, 851);
    EXPECT_EQ(text_of(after.records[1].meaning1, 41), johab::from_utf8("길거리에 떠도는 뜬소문 모두"));
    EXPECT_EQ(text_of(after.records[850].reading, 21), johab::from_utf8("가나다"));
    for (size_t k = 0; k < before.records.size(); ++k) {
        if (k == 1) continue;
        EXPECT_EQ(std::memcmp(&before.records[k], &after.records[k], 124), 0) << k;
    }
}

// Keys that arrive faster than the list is drawn: the redraw for a PgDn stops when another
// PgDn is waiting, so only the page of the last one is drawn in full.
TEST(IdiomEditorE2E, WaitingPageKeyInterruptsTheRedraw) {
    const RunResult r = e2e::run_program("idiom/burst.keys", platform::Adapter::vga, "idiom_editor_burst");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(counters(r).back(), "현재위치 :   76/ 850");
    // The second row of each page: records 26 and 51 are passed over, 76 is drawn.
    EXPECT_LT(r.find("거두절미", 0, 8, 61), 0);
    EXPECT_LT(r.find("계명구도", 0, 8, 61), 0);
    EXPECT_GE(r.find("관혼상제", 0, 8, 45), 0);
    EXPECT_GE(r.find("괄목상대", 0, 8, 61), 0);
    // Reopened on the same page and record.
    EXPECT_EQ(r.count("현재위치 :   76/ 850"), 2);
    EXPECT_EQ(r.count("관혼상제            "), 2);
}

// An empty dictionary: the list is empty and Enter writes nothing; the first idiom registered
// from the editor is record 0 and the only one.
TEST(IdiomEditorE2E, EmptyDictionaryWritesNothingAsRecordZero) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    idiom_e2e::write_idiom_file(copy.idiom_file(), 0, 0);
    const RunResult r = idiom_e2e::run_in_copy(copy, "idiom/empty_editor.keys", "run");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(counters(r), (std::vector<std::string>{"현재위치 :    0/   0", "현재위치 :    1/   1"}));
    EXPECT_LT(r.find(" 한자 숙어 뜻 "), r.find("숙어사전에 추가할까요?"));  // no form before Alt-R's
    const e2e::Image empty = e2e::read_png(r.shot("still_empty.png"));
    EXPECT_EQ(empty.count(8, 47, 630, 444, e2e::LIGHT_GREY), (630 - 8 + 1) * (444 - 47 + 1));

    const idiom_e2e::IdiomFileContents after = idiom_e2e::read_idiom_file(copy.idiom_file());
    EXPECT_EQ(after.header_count, 1);
    ASSERT_EQ(after.records.size(), 1u);
    EXPECT_EQ(text_of(after.records[0].reading, 21), johab::from_utf8("첫째"));
}

// More records than the program loads: the editor ends at the last loaded one, and writing it
// back leaves the records beyond and the header as they were.
TEST(IdiomEditorE2E, RecordsBeyondTheLoadedOnesStayUntouched) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    idiom_e2e::write_idiom_file(copy.idiom_file(), 1003, 1003);
    const std::string bytes = e2e::read_file(copy.idiom_file());
    const RunResult r = idiom_e2e::run_in_copy(copy, "idiom/big_editor.keys", "run");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(counters(r), (std::vector<std::string>{"현재위치 :    1/1000", "현재위치 : 1000/1000"}));
    EXPECT_GE(r.find("r999"), 0);
    EXPECT_LT(r.find("r1000"), 0);
    EXPECT_EQ(e2e::read_file(copy.idiom_file()), bytes);
}

}  // namespace
