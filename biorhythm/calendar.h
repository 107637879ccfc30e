// Dates of the biorhythm: the month table with its leap-year rule, the day count between two
// dates and the shift of a date by up to four weeks.
#pragma once

#include <cstdint>

namespace biorhythm {

struct Date {
    int16_t year = 0;
    int16_t month = 0;  // 1..12
    int16_t day = 0;
};

bool is_leap_year(int year);
// Days of the month in that year; 0 for a month outside 1..12.
int month_length(int year, int month);
// True for a month of 1..12 and a day within that month.
bool valid_date(const Date& date);

// Days from birth to target, negative for a target before the birth.
int32_t days_between(const Date& birth, const Date& target);
// The date offset days later (earlier for a negative offset); one month step at most, which
// suffices for offsets of up to 28 days from a valid date. A month outside 1..12 is returned
// unchanged.
Date shift_date(const Date& date, int offset);

}  // namespace biorhythm
