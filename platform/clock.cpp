// Clock and delays (a virtual clock when headless, real time otherwise) and the program's own
// pseudo-random generator.
#include "platform/clock.h"

#include <chrono>
#include <ctime>

#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "private/wait_point.h"

namespace platform {
namespace {

struct ClockState {
    uint64_t virtual_ms = 0;  // headless: time passed since the --date start
    uint32_t random_next = 1;
    bool real_start_taken = false;
    std::chrono::steady_clock::time_point real_start{};
};

ClockState& state() {
    static ClockState s;
    return s;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t days_from_civil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date civil_from_days(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

int64_t virtual_start_seconds() {
    const Options& o = options();
    return days_from_civil(o.start_year, o.start_month, o.start_day) * 86400;
}

}  // namespace

void advance_virtual_clock(unsigned ms) { state().virtual_ms += ms; }

void pass_real_time(unsigned ms, bool until_key) {
    using std::chrono::steady_clock;
    const auto end = steady_clock::now() + std::chrono::milliseconds(ms);
    // The window is served for the whole wait: it sleeps until an event comes or the time is
    // up, so it answers at once without waking for nothing. The time left is rounded up, so
    // the last part of a millisecond is slept too. A zero wait still serves it once.
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - steady_clock::now()).count();
        frontend_service(left > 0 ? static_cast<unsigned>(left) : 0u);
        if (steady_clock::now() >= end || (until_key && bios_keys_buffered() > 0)) break;
    }
}

void delay_ms(unsigned ms) { delay_wait_point(ms); }

uint64_t clock_ms() {
    ClockState& s = state();
    if (options().headless) return s.virtual_ms;
    const auto now = std::chrono::steady_clock::now();
    if (!s.real_start_taken) {
        s.real_start = now;
        s.real_start_taken = true;
    }
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - s.real_start).count());
}

int64_t calendar_seconds() {
    if (options().headless) return virtual_start_seconds() + static_cast<int64_t>(state().virtual_ms / 1000);
    return static_cast<int64_t>(std::time(nullptr));
}

Date today() {
    const int64_t seconds = calendar_seconds();
    if (options().headless) return civil_from_days(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void seed_random(unsigned seed) { state().random_next = seed; }

// The classic portable generator: 32-bit state, 15-bit results, the same on every machine.
int next_random() {
    uint32_t& next = state().random_next;
    next = next * 1103515245u + 12345u;
    return static_cast<int>((next / 65536u) % 32768u);
}

void clock_reset() { state() = ClockState{}; }

}  // namespace platform
