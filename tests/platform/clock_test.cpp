// The virtual clock of headless runs and the fixed pseudo-random generator.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "tests/platform/platform_fixture.h"

namespace {

// Checks the virtual calendar and the pseudo-random generator by exact values. Each calendar check
// starts the platform again on a given date, lets time pass through delay_ms where it must, and
// reads the result back through clock_ms, calendar_seconds or today. Options outlive a test, so
// TearDown puts the defaults back for whatever runs next.
class ClockTest : public ::testing::Test {
protected:
    void start_headless(int year, int month, int day) {
        platform::Options o;
        o.start_year = year;
        o.start_month = month;
        o.start_day = day;
        platform_test::start_platform(o);
    }
    void TearDown() override { platform::set_options({}); }
};

TEST_F(ClockTest, VirtualCalendarStartsAtTheDateAndFollowsDelays) {
    start_headless(2000, 1, 1);
    // 10957 days after 1 January 1970, at 86400 seconds each: the start date counts from its
    // midnight.
    EXPECT_EQ(platform::calendar_seconds(), 946684800);
    EXPECT_EQ(platform::clock_ms(), 0u);
    struct Case {
        int y, m, d;
        unsigned days_later;
        platform::Date expected;
    };
    const Case cases[] = {
        {2024, 2, 28, 1, {2024, 2, 29}},
        {2023, 2, 28, 1, {2023, 3, 1}},
        {1999, 12, 31, 1, {2000, 1, 1}},
        {1900, 2, 28, 1, {1900, 3, 1}},
        {1969, 12, 31, 0, {1969, 12, 31}},
        {2000, 1, 1, 366, {2001, 1, 1}},
    };
    for (const Case& c : cases) {
        start_headless(c.y, c.m, c.d);
        // One call per day, since 366 days are 31622400000 ms, more than 32 bits can hold.
        for (unsigned i = 0; i < c.days_later; ++i) platform::delay_ms(86400u * 1000u);
        const platform::Date t = platform::today();
        EXPECT_EQ(t.year, c.expected.year) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.day, c.expected.day);
    }
    start_headless(2000, 1, 1);
    platform::delay_ms(1500);
    EXPECT_EQ(platform::clock_ms(), 1500u);
    // 1500 ms is a second and a half; the half is dropped, not rounded up.
    EXPECT_EQ(platform::calendar_seconds(), 946684801);
}

TEST_F(ClockTest, GeneratorGivesTheClassicSequence) {
    platform::reset_platform();
    // The sequence of the portable generator for seed 1 (also its start value).
    for (const int v : {16838, 5758, 10113, 17515, 31051}) EXPECT_EQ(platform::next_random(), v);
    // Seeding restarts the sequence, so the five numbers drawn above have no effect.
    platform::seed_random(1);
    EXPECT_EQ(platform::next_random(), 16838);
    platform::seed_random(12345);
    const int a = platform::next_random();
    platform::seed_random(12345);
    EXPECT_EQ(platform::next_random(), a);
    for (int i = 0; i < 10000; ++i) {
        const int v = platform::next_random();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

}  // namespace
