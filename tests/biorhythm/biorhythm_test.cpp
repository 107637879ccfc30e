// The biorhythm's arithmetic and drawing pieces: day counts and date shifts over leap years,
// the sine table and curve heights, the phase-name rule, the dash patterns and the chart
// geometry on both adapters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "biorhythm/calendar.h"
#include "biorhythm/chart.h"
#include "biorhythm/cycles.h"
#include "tests/textui/textui_fixture.h"

namespace {

using namespace biorhythm;

Date d(int y, int m, int day) { return {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(day)}; }

std::string show(const Date& x) {
    return std::to_string(x.year) + "-" + std::to_string(x.month) + "-" + std::to_string(x.day);
}

TEST(DaysBetween, CountsAcrossYearsAndLeapDays) {
    struct Row {
        Date birth, target;
        int32_t days;
    };
    const std::vector<Row> rows = {
        {d(1990, 5, 17), d(1990, 5, 17), 0},
        {d(2000, 2, 29), d(2001, 2, 28), 365},  // 366 - 60 + 59
        {d(2000, 1, 1), d(2001, 1, 1), 366},
        {d(1900, 1, 1), d(1901, 1, 1), 365},    // 1900 is not a leap year
        {d(1999, 3, 1), d(2000, 3, 1), 366},
        {d(2000, 3, 1), d(2001, 3, 1), 365},
        {d(1970, 1, 1), d(2000, 1, 1), 10957},
        {d(1990, 5, 17), d(2026, 12, 22), 13368},
        {d(1999, 12, 31), d(2000, 1, 1), 1},
        // Targets before the birth: the true (negative) difference, in the same year or not.
        {d(2000, 6, 1), d(2000, 5, 31), -1},
        {d(2001, 3, 1), d(2000, 2, 29), -366},
        {d(2000, 1, 1), d(1990, 1, 1), -3652},
    };
    for (const Row& r : rows) EXPECT_EQ(days_between(r.birth, r.target), r.days) << show(r.birth) << " " << show(r.target);
}

TEST(ShiftDate, OneMonthStepEitherWay) {
    struct Row {
        Date from;
        int offset;
        Date to;
    };
    const std::vector<Row> rows = {
        {d(2026, 12, 31), 1, d(2027, 1, 1)},
        {d(2000, 3, 1), -1, d(2000, 2, 29)},
        {d(2001, 3, 1), -1, d(2001, 2, 28)},
        {d(2001, 2, 20), 14, d(2001, 3, 6)},
        {d(2000, 2, 20), 14, d(2000, 3, 5)},
        {d(2000, 1, 5), -14, d(1999, 12, 22)},
        {d(2000, 2, 28), 1, d(2000, 2, 29)},
        {d(2000, 4, 30), 1, d(2000, 5, 1)},
        {d(2000, 4, 15), -6, d(2000, 4, 9)},
        {d(2000, 5, 10), 28, d(2000, 6, 7)},
    };
    for (const Row& r : rows) {
        const Date got = shift_date(r.from, r.offset);
        EXPECT_EQ(show(got), show(r.to)) << show(r.from) << " " << r.offset;
        // A shift and the day count agree.
        EXPECT_EQ(days_between(r.from, got), r.offset) << show(r.from);
    }
    // Months outside the table are never looked up.
    EXPECT_EQ(show(shift_date(d(2000, 13, 5), 30)), "2000-13-5");
    EXPECT_EQ(month_length(2000, 0), 0);
    EXPECT_EQ(month_length(2000, 13), 0);
    EXPECT_FALSE(valid_date(d(2001, 2, 29)));
    EXPECT_FALSE(valid_date(d(2000, 4, 31)));
    EXPECT_TRUE(valid_date(d(2000, 2, 29)));
}

TEST(SineTable, TruncatedValues) {
    const auto& s = sine_table();
    const std::vector<int> start{0, 3, 6, 9, 12, 15, 18, 21, 25};
    for (size_t k = 0; k < start.size(); ++k) EXPECT_EQ(s[k], start[k]) << k;
    EXPECT_EQ(s[100], 200);
    EXPECT_EQ(s[200], 0);
    EXPECT_EQ(s[300], -200);
    EXPECT_EQ(s[399], -3);
}

TEST(CycleValue, SymmetricAroundTheZeroCrossing) {
    // Period 690 pixels (23 days): a quarter period in is the peak.
    EXPECT_EQ(cycle_value(118, 690, 0), 0);
    EXPECT_EQ(cycle_value(118, 690, 690 / 4), 117);  // step 57 of 400 is short of the peak
    EXPECT_EQ(cycle_value(118, 690, -690 / 4), -cycle_value(118, 690, 690 / 4));
    EXPECT_EQ(cycle_value(118, 690, 690 + 10), cycle_value(118, 690, 10));
    EXPECT_LT(cycle_value(118, 690, 3 * 690 / 4), 0);
}

TEST(PhaseName, EighthsShiftedBySixteenth) {
    struct Row {
        int phase, period, number;
    };
    const std::vector<Row> rows = {
        {0, 23, 1},  {22, 23, 9},  // 1 + (352 + 23) / 46: the end of the cycle is 위험기 again
        {6, 23, 3},  {17, 23, 7},  {10, 23, 4}, {11, 23, 5},
        {0, 28, 1},  {7, 28, 3},   {14, 28, 5}, {21, 28, 7}, {27, 28, 9},
        {0, 33, 1},  {32, 33, 9},
        {-1, 23, 0}, {-4, 23, 0},  {-22, 23, 0},  // before the birth: no name
    };
    for (const Row& r : rows) EXPECT_EQ(phase_name_number(r.phase, r.period), r.number) << r.phase << "/" << r.period;
    EXPECT_STREQ(PHASE_NAMES[2], "고조기");
    EXPECT_STREQ(PHASE_NAMES[6], "저조기");
}

class BiorhythmDrawing : public screen_test::TextBothAdapters {};

TEST_P(BiorhythmDrawing, DashPatternsAndGeometry) {
    // Amplitude 0 draws the pattern along the centre line.
    screen_test::fill_video_memory(0);
    const auto pattern = [](int dash) {
        screen_test::fill_video_memory(0);
        plot_cycle(0, 39, 0, 100, 0, 690, 15, dash);
        std::string s;
        for (int x = 0; x < 40; ++x) s += screen_test::pixel(x, 100) != 0 ? '#' : '.';
        return s;
    };
    EXPECT_EQ(pattern(0), std::string(40, '#'));
    EXPECT_EQ(pattern(4), "####..#####..#####..#####..#####..#####.");
    EXPECT_EQ(pattern(10), "##########..###########..###########..##");

    const ChartGeometry g = chart_geometry();
    EXPECT_EQ(g.left, 105);
    EXPECT_EQ(g.height, GetParam() == platform::Adapter::vga ? 240 : 160);
}

TEST(BiorhythmChart, EachCurveCrossesTheCentreUpwardWhereItsCycleStarts) {
    screen_test::start_text_screen(platform::Adapter::vga);
    screen::set_colors(15, 1);
    const ChartGeometry g = chart_geometry();
    const int centre = g.height / 2 + 50;
    // Rows of the curve's colour in columns from x1 to x2.
    const auto rows_of = [&](int colour, int x1, int x2) {
        std::vector<int> rows;
        for (int x = x1; x <= x2; ++x)
            for (int y = 50; y < g.height + 50; ++y)
                if (screen_test::pixel(x, y) == colour) rows.push_back(y);
        return rows;
    };
    struct Row {
        int32_t n;
        std::array<int, 3> start;  // x of each cycle's upward zero crossing, from the left edge
    };
    // Day 0: every cycle starts at the target column. Day 30: physical phase 7 (its cycle
    // started 7 days before the target, at the left edge), emotional 2, intellectual 30 (its
    // next cycle starts 3 days after the target).
    const std::vector<Row> rows = {{0, {210, 210, 210}}, {30, {0, 150, 300}}};
    for (const Row& r : rows) {
        draw_biorhythm_chart(r.n, d(2000, 6, 15));
        for (size_t i = 0; i < CYCLES.size(); ++i) {
            const int zero = g.left + r.start[i];
            const std::vector<int> after = rows_of(CYCLES[i].curve_colour, zero + 3, zero + 20);
            ASSERT_FALSE(after.empty()) << r.n << " " << i;
            for (int y : after) EXPECT_LT(y, centre) << r.n << " cycle " << i << " rises after its start";
            if (r.start[i] == 0) continue;
            const std::vector<int> before = rows_of(CYCLES[i].curve_colour, zero - 20, zero - 3);
            ASSERT_FALSE(before.empty()) << r.n << " " << i;
            for (int y : before) EXPECT_GT(y, centre) << r.n << " cycle " << i << " is below before its start";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, BiorhythmDrawing,
                         ::testing::Values(platform::Adapter::vga, platform::Adapter::hercules),
                         screen_test::adapter_param_name);

}  // namespace
