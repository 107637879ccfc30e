// Drawing the biorhythm chart: the static frame with its legend and key labels, the chart area
// with the day numbers, the period and the day count, the curves and the phase names.
#include "biorhythm/chart.h"

#include <array>
#include <string>

#include "biorhythm/cycles.h"
#include "screen/colors.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/dialogs.h"
#include "textui/text_output.h"

namespace biorhythm {
namespace {

// The high byte colours the top and left edges and the low byte the bottom and right ones, so
// swapping the bytes turns a sunken frame into a raised one.
constexpr screen::FrameColors SUNKEN = 0x0009;  // top/left black, bottom/right light blue
constexpr screen::FrameColors RAISED = 0x0900;
constexpr int AREA_COLOUR = screen::COLOR_BLUE;
constexpr int LINE_COLOUR = screen::COLOR_WHITE;
constexpr int CHART_TOP = 50;

struct KeyLabelPlace {
    const char* text;
    int x;  // from the chart's left edge
};
// Indexed by KeyLabel, so the order must match that enum. At 8 pixels a character each label
// starts one cell after the previous one ends: Page-Up takes 7 * 8 = 56 pixels, so Page-Down
// starts at 64.
constexpr std::array<KeyLabelPlace, 6> KEY_LABELS{{
    {"Page-Up", 0}, {"Page-Down", 64}, {"Left", 144}, {"Right", 184}, {"ALT-R", 232}, {"ESC", 280}}};

struct ChartTexts {
    std::string period_format, age_format, phase_format;
    std::array<std::string, CYCLES.size()> names, legends;
    std::array<std::string, PHASE_NAMES.size()> phases;
};

// Converts the UTF-8 texts to Johab once, on the first call; the static object keeps the c_str
// pointers handed out below valid.
const ChartTexts& texts() {
    static const ChartTexts t = [] {
        ChartTexts c;
        c.period_format = johab::from_utf8("기간:%4d년%2d월%2d일 - %4d년%2d월%2d일");
        c.age_format = johab::from_utf8("생후:%6ld일");
        c.phase_format = johab::from_utf8("%s : %8s");
        for (size_t i = 0; i < CYCLES.size(); ++i) {
            c.names[i] = johab::from_utf8(CYCLES[i].name);
            c.legends[i] = johab::from_utf8(CYCLES[i].legend);
        }
        for (size_t i = 0; i < PHASE_NAMES.size(); ++i) c.phases[i] = johab::from_utf8(PHASE_NAMES[i]);
        return c;
    }();
    return t;
}

// Rows of the three legend and phase lines.
int cycle_row(const ChartGeometry& g, size_t cycle) { return g.height + 79 + 20 * static_cast<int>(cycle); }

// A sunken frame with a raised one a pixel inside it.
void draw_box(int x1, int y1, int x2, int y2) {
    screen::draw_frame(x1, y1, x2, y2, SUNKEN);
    screen::draw_frame(x1 + 1, y1 + 1, x2 - 1, y2 - 1, RAISED);
}

}  // namespace

// Worked out anew at each call, so the drawing routines agree on one layout without storing it. A
// 640 by 480 VGA screen gives left (640 - 430) / 2 = 105 and height 240.
ChartGeometry chart_geometry() {
    const screen::ScreenInfo& s = screen::screen_info();
    const int height = s.display_kind == screen::VIDEO_VGA ? s.screen_height / 2 : s.screen_height * 2 / 5;
    return {(s.screen_width - CHART_WIDTH) / 2, height};
}

void draw_key_label(KeyLabel label, int colour) {
    const ChartGeometry g = chart_geometry();
    const KeyLabelPlace& place = KEY_LABELS[static_cast<size_t>(label)];
    const screen::ColorAttr saved = screen::color_attr();
    screen::set_colors(colour, AREA_COLOUR);
    textui::framed_label(g.left + place.x, g.height + 149, place.text,
                         static_cast<screen::FrameColors>(colour << 8 | colour));
    screen::replace_color_attr(saved);
}

void clear_work_area() {
    const screen::ScreenInfo& s = screen::screen_info();
    // The horizontal values count bytes, not pixels: starting at 1 and filling two fewer than a
    // full line leaves the first and last byte columns alone.
    screen::fill_byte_box(1, 42, s.bytes_per_line - 2, s.screen_height - 100, AREA_COLOUR);
}

// The work area is filled first, since the fill would wipe out frames and legends drawn before it.
// The curves and phase names are left to draw_biorhythm_chart.
void draw_static_frame() {
    const ChartGeometry g = chart_geometry();
    const int l = g.left, h = g.height;
    clear_work_area();
    screen::draw_frame(l - 8, 42, l + 437, h + 177, RAISED);
    draw_box(l - 2, h + 77, l + 106, h + 137);
    const screen::ColorAttr saved = screen::color_attr();
    for (size_t i = 0; i < CYCLES.size(); ++i) {
        screen::set_colors(CYCLES[i].legend_colour, AREA_COLOUR);
        textui::put_text_at_pixel(l, cycle_row(g, i), texts().legends[i].c_str());
    }
    screen::replace_color_attr(saved);
    draw_box(l + 213, h + 77, l + 429, h + 137);
    for (size_t k = 0; k < KEY_LABELS.size(); ++k) draw_key_label(static_cast<KeyLabel>(k), LINE_COLOUR);
}

void clear_chart() {
    const ChartGeometry g = chart_geometry();
    screen::fill_box(g.left, CHART_TOP, g.left + CHART_WIDTH - 1, g.height + CHART_TOP - 1,
                     static_cast<uint16_t>(screen::background_of(screen::color_attr())));
}

// With dash 4 the counter c runs from 0 to 6 and pixels are set for 0 to 4, giving five on and two
// off. The first dash is one pixel shorter, because c is already 1 at the first test.
void plot_cycle(int first_x, int last_x, int zero_x, int centre_y, int amplitude, int period, int colour, int dash) {
    int c = 0;
    for (int x = first_x; x <= last_x; ++x) {
        const int before = c++;
        if (before > dash + 1 && dash != 0) c = 0;
        if (c <= dash || dash == 0) screen::put_pixel(x, centre_y - cycle_value(amplitude, period, x - zero_x), colour);
    }
}

void draw_biorhythm_chart(int32_t n, const Date& target) {
    const ChartGeometry g = chart_geometry();
    const int l = g.left, h = g.height;
    const int right = l + CHART_WIDTH - 1;
    const int centre = h / 2 + CHART_TOP;
    const int target_x = l + DAY_WIDTH * TARGET_COLUMN;

    clear_chart();
    screen::draw_line(l, centre, right, centre, LINE_COLOUR);
    screen::draw_line(target_x, CHART_TOP, target_x, h + CHART_TOP - 1, LINE_COLOUR);
    for (int k = 0; k <= 14; ++k) screen::draw_line(l + DAY_WIDTH * k, centre - 4, l + DAY_WIDTH * k, centre, LINE_COLOUR);
    screen::draw_frame(l - 1, CHART_TOP - 1, l + CHART_WIDTH, h + CHART_TOP, SUNKEN);

    Date first{}, last{};
    for (int k = -6; k <= 7; ++k) {
        const Date d = shift_date(target, k);
        if (k == -6) first = d;
        if (k == 7) last = d;
        textui::print_at_pixel(l + DAY_WIDTH * (k + TARGET_COLUMN) - 8, centre + 2, "%d", d.day);
    }

    // The target's day number was printed across this line, so the line is drawn again over it.
    screen::draw_line(target_x, CHART_TOP, target_x, h + CHART_TOP - 1, LINE_COLOUR);
    screen::draw_frame(l - 1, h + 54, l + CHART_WIDTH, h + 71, SUNKEN);
    // print_at takes a text column, hence the division by 8. The period text is 5 + 14 + 3 + 14 =
    // 36 columns long with four-digit years, so it ends near the chart's right edge.
    textui::print_at(right / 8 - 36, h + 55, texts().period_format.c_str(), first.year, first.month, first.day,
                     last.year, last.month, last.day);
    textui::print_at_pixel(l, h + 55, texts().age_format.c_str(), static_cast<long>(n));

    for (size_t i = 0; i < CYCLES.size(); ++i) {
        const Cycle& cycle = CYCLES[i];
        // Remainders of a negative count are negative: such a target has no phase name, and its
        // curve is still drawn from the true count.
        const int phase = static_cast<int>(n % cycle.period);
        // The zero crossing lies phase days left of the target line. For n = 10000 and period 23
        // the phase is 18, so the curve starts at l - 330 and the target line is 540 pixels into a
        // cycle of 690. The amplitude h / 2 - 2 keeps the peaks inside the frame.
        plot_cycle(l, right, l + DAY_WIDTH * (TARGET_COLUMN - phase), centre, h / 2 - 2, DAY_WIDTH * cycle.period,
                   cycle.curve_colour, cycle.dash);
        const int number = phase_name_number(phase, cycle.period);
        textui::print_at((l + 215) / 8, cycle_row(g, i), texts().phase_format.c_str(), texts().names[i].c_str(),
                         number > 0 ? texts().phases[static_cast<size_t>(number - 1)].c_str() : "");
    }
}

}  // namespace biorhythm
