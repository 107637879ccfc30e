// Alt-P end to end: a series with right, wrong and timed-out answers, the verdicts, the answers
// list with its panels, the review that asks the same questions, the marks kept for the next
// quiz, no kind marked, and no idiom dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/idiom/program_copy.h"

namespace {

using e2e::RunResult;
using idiom_e2e::ProgramCopy;

const std::string kRight = "  맞았습니다.  ";
const std::string kWrong = "  틀렸습니다.  ";

std::string test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// The notices in the order shown: 'o' right, 'x' wrong.
std::string verdicts(const RunResult& r) {
    std::string v;
    for (const e2e::TraceLine& l : r.trace) {
        if (l.text == kRight) v += 'o';
        if (l.text == kWrong) v += 'x';
    }
    return v;
}

// The question lines "문제%2d)" with what was asked: the prompt that follows each.
std::vector<std::string> prompts(const RunResult& r) {
    std::vector<std::string> p;
    for (size_t i = 0; i + 2 < r.trace.size(); ++i)
        if (r.trace[i].text.rfind("문제", 0) == 0 && r.trace[i].text.back() == ')') p.push_back(r.trace[i + 2].text);
    return p;
}

constexpr uint32_t LIGHT_CYAN = 0x55FFFF;
constexpr uint32_t LIGHT_MAGENTA = 0xFF55FF;
constexpr uint32_t BLUE = e2e::BLUE;

TEST(QuizE2E, SeriesVerdictsAnswersAndReview) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    const RunResult r = idiom_e2e::run_in_copy(copy, "quiz/quiz.keys", "run");
    ASSERT_EQ(r.status, 0) << r.err;
    // Right, wrong, timed out, seven right; then the same ten questions all right.
    EXPECT_EQ(verdicts(r), "oxxooooooo" "oooooooooo");
    const int review = r.find("복습하세요...");
    const int praise = r.find("훌륭합니다...");
    ASSERT_GT(review, 0);
    ASSERT_GT(praise, review);
    EXPECT_EQ(r.trace[static_cast<size_t>(review) - 2].text, "맞은 문제: 8개");
    EXPECT_EQ(r.trace[static_cast<size_t>(review) - 1].text, "틀린 문제: 2개");
    EXPECT_EQ(r.trace[static_cast<size_t>(praise) - 2].text, "맞은 문제:10개");
    EXPECT_GE(r.find("맞은문제: 1,틀린문제: 2"), 0);  // the timed-out question counted wrong

    // The review asks what the first series asked, in the same order and kinds; a third series
    // starts after the praise.
    const std::vector<std::string> asked = prompts(r);
    ASSERT_EQ(asked.size(), 21u);
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 10),
              std::vector<std::string>(asked.begin() + 10, asked.begin() + 20));
    for (const char* p : {"다음 한자의 독음은?", "다음 한자의 뜻은?", "다음 한자 숙어의 독음은 ?", "다음 한자 숙어의 뜻은 ?"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), p), asked.end()) << p;

    // The answers list after the review verdict, one line per question; Enter opens the idiom
    // panel of its first line and the Hanja panel of the fourth.
    const int answers = r.find("정 답", static_cast<size_t>(review));
    ASSERT_GT(answers, review);
    EXPECT_EQ(r.trace[static_cast<size_t>(answers) + 1].text, "犬兎之爭            ");
    EXPECT_EQ(r.trace[static_cast<size_t>(answers) + 4].text, "    炭              ");
    const int idiom_panel = r.find(" 한자 숙어 뜻 ", static_cast<size_t>(answers));
    const int hanja_panel = r.find("한자 뜻", static_cast<size_t>(idiom_panel) + 1);
    EXPECT_GT(idiom_panel, answers);
    EXPECT_GT(hanja_panel, idiom_panel);
    EXPECT_LT(hanja_panel, praise);

    // The marks stay set for the next quiz.
    const int kept = r.find("  한자독음   o  ", static_cast<size_t>(praise));
    EXPECT_GT(kept, praise);
    EXPECT_GT(r.find("  숙어  뜻   o  ", static_cast<size_t>(kept)), kept);

    // The notices in their own colours: light cyan frame on black for right, light magenta for
    // wrong; the time bar empty at the start of a question and nearly full near its end.
    const e2e::Image right = e2e::read_png(r.shot("right.png"));
    const e2e::Image wrong = e2e::read_png(r.shot("wrong.png"));
    ASSERT_EQ(right.height, 480);
    EXPECT_GT(right.count(250, 226, 380, 254, e2e::BLACK), 2000);
    EXPECT_GT(right.count(246, 222, 386, 258, LIGHT_CYAN), 200);
    EXPECT_EQ(right.count(246, 222, 386, 258, LIGHT_MAGENTA), 0);
    EXPECT_GT(wrong.count(246, 222, 386, 258, LIGHT_MAGENTA), 200);
    EXPECT_EQ(wrong.count(246, 222, 386, 258, LIGHT_CYAN), 0);
    const e2e::Image start = e2e::read_png(r.shot("question.png"));
    const e2e::Image late = e2e::read_png(r.shot("bar.png"));
    EXPECT_EQ(start.count(132, 353, 499, 353, BLUE), 0);
    EXPECT_GT(late.count(132, 353, 499, 353, BLUE), 320);
    EXPECT_LT(late.count(132, 353, 499, 353, BLUE), 368);
}

// 5000 ms are 52 steps of 95 ms: 52 x 368 / 200 = 95 pixels of the bar, lit on Hercules.
TEST(QuizE2E, TimeBarShowsOnHercules) {
    const RunResult r = e2e::run_program("quiz/hercules_bar.keys", platform::Adapter::hercules, "quiz_hercules_bar");
    ASSERT_EQ(r.status, 0) << r.err;
    const e2e::Image bar = e2e::read_png(r.shot("bar.png"));
    ASSERT_EQ(bar.height, 400);
    // The quiz window's top is row 70 on the 400-line screen; the bar's middle row is 314.
    EXPECT_EQ(bar.count(132, 314, 499, 314, e2e::WHITE), 95);
}

TEST(QuizE2E, NoKindMarkedEndsWithoutAQuestion) {
    const RunResult r = e2e::run_program("quiz/no_kind.keys", platform::Adapter::vga, "quiz_no_kind");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(r.find("  한자독음   x  "), 0);
    EXPECT_TRUE(prompts(r).empty());
}

// Without an idiom dictionary the quiz says so once and asks Hanja readings for the marked
// idiom reading kind.
TEST(QuizE2E, WithoutIdiomsIdiomKindsAskHanja) {
    const ProgramCopy copy = idiom_e2e::make_program_copy(test_name());
    std::filesystem::remove(copy.idiom_file());
    const RunResult r = idiom_e2e::run_in_copy(copy, "quiz/no_idioms.keys", "run");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count(" 숙어사전을 열 수 없습니다. "), 1);
    EXPECT_EQ(prompts(r), std::vector<std::string>{"다음 한자의 독음은?"});
}

}  // namespace
