// The biorhythm in the real program: a chart for a real birth date moved by a day and by a
// fortnight on both adapters, the desktop given back on Esc; dates outside the month table
// asked again, and a target before the birth with its negative count and no phase names.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using platform::Adapter;

e2e::RunResult run_bio(const std::string& script, Adapter a, const std::string& name, const std::string& date) {
    e2e::Run run;
    run.dir = e2e::fresh_dir(name);
    run.video = e2e::video_option(a);
    run.options = "--ems=off --date=" + date;
    return e2e::run_headless(run, e2e::script_path(script));
}

constexpr uint32_t LIGHT_CYAN = 0x55FFFF;
constexpr uint32_t LIGHT_RED = 0xFF5555;
constexpr uint32_t YELLOW = 0xFFFF55;

class BiorhythmE2e : public ::testing::TestWithParam<Adapter> {};

std::string adapter_name(const ::testing::TestParamInfo<Adapter>& p) { return e2e::video_option(p.param); }

TEST_P(BiorhythmE2e, ChartForABirthDateMovesByDayAndFortnight) {
    const Adapter a = GetParam();
    const e2e::RunResult r = run_bio("biorhythm/chart.keys", a, std::string("bio_chart_") + e2e::video_option(a), "2026-12-22");
    ASSERT_EQ(r.status, 0) << r.err;
    // H = 240 on VGA, 160 on Hercules; the strip under the chart at row H + 55.
    const int h = a == Adapter::vga ? 240 : 160;
    const int strip = h + 55;
    // 17 May 1990 to 22 December 2026, then Right, Left and PgDn, PgUp twice.
    int at = r.find("생후: 13368일", 0, 105, strip);
    ASSERT_GE(at, 0);
    EXPECT_GE(r.find("기간:2026년12월16일 - 2026년12월29일", 0, 240, strip), 0);
    EXPECT_GE(r.find("16", 0, 127, h / 2 + 52), 0);  // the first day under the first tick
    EXPECT_GE(r.find("신체리듬 :   고조기", 0, 320, h + 79), 0);
    EXPECT_GE(r.find("감성리듬 :   하강기", 0, 320, h + 99), 0);
    EXPECT_GE(r.find("지성리듬 :   상승기", 0, 320, h + 119), 0);
    for (const char* next : {"생후: 13369일", "생후: 13368일", "생후: 13382일", "생후: 13368일", "생후: 13354일"}) {
        at = r.find(next, static_cast<size_t>(at) + 1, 105, strip);
        ASSERT_GE(at, 0) << next;
    }
    EXPECT_GE(r.find("기간:2026년12월30일 - 2027년 1월12일"), 0);
    EXPECT_GE(r.find("ALT-R", 0, 105 + 232 + 2, h + 151), 0);

    const e2e::Image chart = e2e::read_png(r.shot("chart.png"));
    // The target line at x = L + 210 through the chart's height.
    const uint32_t line = e2e::WHITE;
    EXPECT_GE(chart.count(315, 50, 315, h + 49, line), h - 10);
    EXPECT_FALSE(chart.same_as(e2e::read_png(r.shot("right.png"))));
    if (a == Adapter::vga) {
        for (const uint32_t curve : {LIGHT_CYAN, LIGHT_RED, YELLOW})
            EXPECT_GT(chart.count(105, 50, 534, h + 49, curve), 100) << std::hex << curve;
        EXPECT_EQ(chart.at(200, 42), e2e::LIGHT_BLUE);  // the outer raised frame's top edge
        // Esc fills the work area with the desktop colour again.
        EXPECT_EQ(e2e::read_png(r.shot("left.png")).count(8, 42, 631, 421, e2e::BLUE), 624 * 380);
    }
}

TEST(Biorhythm, DatesOutsideTheTableAreAskedAgainAndEarlierTargetsCountBackwards) {
    const e2e::RunResult r = run_bio("biorhythm/dates.keys", Adapter::vga, "bio_dates", "2001-03-01");
    ASSERT_EQ(r.status, 0) << r.err;
    // Birth 1 March 2001 (months 13 and 0, day 40 refused), target 29 February 2000.
    const int before = r.find("생후:  -366일", 0, 105, 295);
    ASSERT_GE(before, 0);
    EXPECT_GE(r.find("기간:2000년 2월23일 - 2000년 3월 7일"), 0);
    for (const char* empty : {"신체리듬 :         ", "감성리듬 :         ", "지성리듬 :         "})
        EXPECT_GE(r.find(empty, static_cast<size_t>(before)), 0) << empty;
    // Alt-R: the name is kept; 29 February 2001 is refused, the 28th accepted; the target
    // 1 March 2001: one day, every phase 0.
    const int again = r.find("생후:     1일", static_cast<size_t>(before));
    ASSERT_GE(again, 0);
    EXPECT_EQ(r.count("위험기"), 3);
    EXPECT_GT(r.find("위험기"), again) << "no phase name before the birth";
}

INSTANTIATE_TEST_SUITE_P(Adapters, BiorhythmE2e, ::testing::Values(Adapter::vga, Adapter::hercules), adapter_name);

}  // namespace
