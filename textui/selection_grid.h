// The Hanja selection grid: a framed window in the middle of the screen showing a list of
// two-byte characters as 7 columns by 9 rows with a title line, a highlight bar moved with the
// cursor keys, Enter to choose and Esc to leave. It remembers where its cursor was for the list
// of the last choice, and shows the list and cursor to the F3 hot key while it waits for keys.
#pragma once

#include <cstdint>

namespace textui {

constexpr int GRID_COLUMNS = 7;
constexpr int GRID_ROWS = 9;
constexpr int GRID_PAGE = GRID_COLUMNS * GRID_ROWS;
// Width of the grid in text columns and its window in pixels.
constexpr int GRID_WIDTH_COLUMNS = 22;
constexpr int GRID_WINDOW_WIDTH = 180;
constexpr int GRID_WINDOW_HEIGHT = 167;
// choose_from_grid's result and grid_cursor after Esc.
constexpr int GRID_CANCELLED = -1;

// One grid at a time.
struct GridState {
    // The list being shown (code words, lead byte high); null unless choose_from_grid waits
    // for a key, which is what the F3 hot key tests.
    const uint16_t* grid_list = nullptr;
    int grid_count = 0;
    // Index of the highlighted code, GRID_CANCELLED after Esc.
    int grid_cursor = 0;
    // Index of the code in the first cell; always a multiple of 7.
    int grid_top = 0;
    // Left text column and pixel row of the title line.
    int grid_column = 0;
    int grid_y = 0;
    // The last choice made with Enter: first code of its list, cursor and top.
    uint16_t remembered_first = 0;
    int remembered_cursor = 0;
    int remembered_top = 0;
    // The grid's window is on the screen (between choose_from_grid and close_grid).
    bool window_open = false;

    void reset() { *this = GridState{}; }
};
// The module state, read-only; it changes through the functions below.
const GridState& grid_state();

// Shows the count codes of list (count >= 1) under title and lets the user choose one. The
// chosen code word, or GRID_CANCELLED for Esc; the window stays on the screen until close_grid.
// A list that reopens with the first code of the last choice starts on that choice's cursor.
int choose_from_grid(const uint16_t* list, int count, const char* title);
// Closes the grid's window, giving back the screen under it; nothing when none is open.
void close_grid();

}  // namespace textui
