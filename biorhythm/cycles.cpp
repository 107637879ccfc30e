// The sine table, the curve height and the phase-name rule of the biorhythm cycles.
#include "biorhythm/cycles.h"

#include <cmath>
#include <numbers>

namespace biorhythm {

const std::array<int16_t, SINE_STEPS>& sine_table() {
    static const std::array<int16_t, SINE_STEPS> table = [] {
        std::array<int16_t, SINE_STEPS> t{};
        for (int k = 0; k < SINE_STEPS; ++k)
            t[static_cast<size_t>(k)] = static_cast<int16_t>(
                std::trunc(SINE_AMPLITUDE * std::sin(2 * std::numbers::pi * k / SINE_STEPS)));
        return t;
    }();
    return table;
}

// Negative offsets use the sine's odd symmetry: the height is looked up for the absolute offset
// and then negated. The remainder keeps step below SINE_STEPS; offset 540 of period 690 gives step
// 313.
int cycle_value(int amplitude, int period, int offset) {
    if (period <= 0) return 0;
    const int64_t along = std::abs(int64_t{offset}) % period;
    const int64_t step = along * SINE_STEPS / period;
    const int64_t v = int64_t{sine_table()[static_cast<size_t>(step)]} * amplitude / SINE_AMPLITUDE;
    return static_cast<int>(offset < 0 ? -v : v);
}

// Rounds the phase to the nearest eighth of the period and adds 1. Phase 18 of 23 gives 1 + 311 /
// 46 = 7; phase 22 gives 9, the cycle's closing name.
int phase_name_number(int phase, int period) {
    if (phase < 0 || period <= 0) return 0;
    const int number = 1 + (16 * phase + period) / (2 * period);
    return number >= 1 && number <= static_cast<int>(PHASE_NAMES.size()) ? number : 0;
}

}  // namespace biorhythm
