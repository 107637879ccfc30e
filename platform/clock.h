// Clock, delays and the program's own pseudo-random generator.
#pragma once

#include <cstdint>

namespace platform {

// Waits ms milliseconds: real time in a window, the virtual clock advancing at once when
// headless. A wait point (see keyboard.h): one scripted key press may be released.
void delay_ms(unsigned ms);

// Milliseconds since an arbitrary start, for timing polls (virtual when headless).
uint64_t clock_ms();

// Calendar time in seconds (virtual when headless: --date at 00:00:00, plus elapsed virtual time).
int64_t calendar_seconds();

struct Date {
    int year, month, day;
};
// Today's date from calendar_seconds, in local time (UTC when headless).
Date today();

// The fixed generator: the same seed gives the same sequence on every machine. Values 0..32767.
void seed_random(unsigned seed);
int next_random();

// Resets the virtual clock to the --date start and the generator (tests).
void clock_reset();

}  // namespace platform
