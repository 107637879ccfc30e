// The three biorhythm cycles: their table, the sine table the curves are drawn from, the
// height of a curve at an offset and the phase names.
#pragma once

#include <array>
#include <cstdint>

namespace biorhythm {

struct Cycle {
    const char* name;    // UTF-8, as shown
    const char* legend;  // the legend line
    int period;          // days
    int legend_colour;
    int curve_colour;
    int dash;            // 0: solid
};
constexpr std::array<Cycle, 3> CYCLES{{
    {"신체리듬", "신체리듬: ---", 23, 11, 11, 0},
    {"감성리듬", "감성리듬: ...", 28, 4, 12, 4},
    {"지성리듬", "지성리듬: - -", 33, 14, 14, 10},
}};

constexpr int SINE_STEPS = 400;
constexpr int SINE_AMPLITUDE = 200;
// Value k is 200 sin(2 pi k / 400), truncated toward zero.
const std::array<int16_t, SINE_STEPS>& sine_table();

// Height in pixels of a curve of amplitude a and period (in pixels) at offset dx from its
// upward zero crossing.
int cycle_value(int amplitude, int period, int offset);

// The nine phase names (UTF-8), numbered 1..9.
constexpr std::array<const char*, 9> PHASE_NAMES{"위험기", "상승기", "고조기", "하강기", "위험기",
                                                 "하강기", "저조기", "상승기", "위험기"};
// Number 1..9 of the phase name of a day within a cycle of the period; 0 when there is none
// (a negative phase, from a target before the birth).
int phase_name_number(int phase, int period);

}  // namespace biorhythm
