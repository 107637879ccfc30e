// The calendar arithmetic of the biorhythm chart (Gregorian leap years throughout).
#include "biorhythm/calendar.h"

#include <array>
#include <cstddef>

namespace biorhythm {
namespace {

constexpr std::array<int, 13> MONTH_DAYS{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Division rounding toward minus infinity, so years before 1 count their leap days too.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Day number of the date, counted from 1 January of year 1 as day 1.
int64_t day_number(const Date& d) {
    const int64_t y = int64_t{d.year} - 1;
    int64_t days = 365 * y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
    for (int m = 1; m < d.month && m <= 12; ++m) days += month_length(d.year, m);
    return days + d.day;
}

}  // namespace

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int month_length(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : MONTH_DAYS[static_cast<size_t>(month)];
}

bool valid_date(const Date& date) { return date.day >= 1 && date.day <= month_length(date.year, date.month); }

int32_t days_between(const Date& birth, const Date& target) {
    return static_cast<int32_t>(day_number(target) - day_number(birth));
}

Date shift_date(const Date& date, int offset) {
    if (date.month < 1 || date.month > 12) return date;
    int year = date.year, month = date.month;
    int day = date.day + offset;
    if (day <= 0) {
        if (--month == 0) {
            month = 12;
            --year;
        }
        day += month_length(year, month);
    } else if (day > month_length(year, month)) {
        day -= month_length(year, month);
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
    return {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day)};
}

}  // namespace biorhythm
