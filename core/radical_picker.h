// The radical picker: the user answers with a stroke count or the beginning of a radical's
// name, then moves through a scrolling list of the 236 radicals (glyph and name) that starts
// there and chooses one with Enter. The last radical chosen is remembered for the run.
#pragma once

#include <cstdint>

#include "screen/colors.h"

namespace core {

// Rows of the list window, and the window's size.
constexpr int RADICAL_PAGE_ROWS = 20;
constexpr int RADICAL_WINDOW_COLUMNS = 15;
constexpr int RADICAL_WINDOW_HEIGHT = 340;
// Bytes the answer box accepts.
constexpr int RADICAL_ANSWER_MAX = 19;

struct RadicalPickerState {
    // The radical number chosen last; where the list starts when the answer gives no position.
    int last_radical = 0;

};
// The picker's memory, read-only, and its one setter (0 at program start).
const RadicalPickerState& radical_picker_state();
void set_last_radical(int radical);

// Asks for a stroke count or a name and lets the user choose from the list: the radical number
// 0..235, or -1 for Esc.
int pick_radical();

// Where the list starts for an answer: a Hangul answer at the first name it begins, a number
// (taken modulo 18) of 1..17 at the first radical of that many strokes, anything else (and a
// name that matches nothing) at last.
int radical_start_for_answer(const char* answer, int last);

// The first radical number whose name begins with the text, or -1.
int find_radical_by_name(const char* text);

// Draws up to count rows of radicals from first at (column, pixel row y), the glyph in red on
// the current background and ":name" in the colour; rows past the last radical are cleared.
void draw_radical_page(int column, int y, int first, int count, screen::ColorAttr colour);

// The position a list cursor moves to for a key: Home, End, Up and Left (wrapping), Down and
// Right (wrapping), PgUp and PgDn by a page within first..last; any other key stays.
int step_list_cursor(uint16_t key, int current, int first, int last, int page);

}  // namespace core
