// The biorhythm chart: its geometry on the two adapters, the frame drawn once, the key labels,
// the chart of a fortnight around the target date and the dashed curves.
#pragma once

#include <cstdint>

#include "biorhythm/calendar.h"

namespace biorhythm {

// A day's width and the chart's width in pixels; the target date lies on day column 7.
constexpr int DAY_WIDTH = 30;
constexpr int CHART_WIDTH = 430;
constexpr int TARGET_COLUMN = 7;

struct ChartGeometry {
    int left = 0;    // L: the chart's left edge
    int height = 0;  // H
};
// From the current screen: half its height on VGA, two fifths on Hercules.
ChartGeometry chart_geometry();

// The six key labels, in the order of their boxes.
enum class KeyLabel { page_up, page_down, left, right, alt_r, esc };
void draw_key_label(KeyLabel label, int colour);

// The work area, the outer frame, the legend and phase boxes and the key labels.
void draw_static_frame();
// Fills the chart area with the background colour.
void clear_chart();
// The chart for day count n from the birth to the target date.
void draw_biorhythm_chart(int32_t n, const Date& target);
// One curve from first_x to last_x crossing the centre upward at zero_x; dash 0 draws it solid.
void plot_cycle(int first_x, int last_x, int zero_x, int centre_y, int amplitude, int period, int colour, int dash);
// The work area filled with colour 1 again, as the pastime leaves it.
void clear_work_area();

}  // namespace biorhythm
