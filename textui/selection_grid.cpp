// The Hanja selection grid: geometry, page drawing, the cursor bar and its moves.
#include "textui/selection_grid.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "screen/colors.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "screen/windows.h"
#include "textui/key_reader.h"
#include "textui/text_output.h"

#include "private/state.h"

namespace textui {

namespace {
// Shows a list of codes page by page and lets the user pick one with the keyboard.
// choose_from_grid opens the window and draws a page, then repeats: draw the bar, read a key, wipe
// the bar, move. move_cursor changes the cursor and the top and reports whether draw_page is
// needed. The functions share grid_state_, which holds the list, the window's place and the last
// choice. The window outlives the choice, so the caller ends with close_grid, which finds it by
// the same grid_column and grid_y.
constinit GridState grid_state_{};
}  // namespace

const GridState& grid_state() { return grid_state_; }
GridState& mutable_grid_state() { return grid_state_; }

namespace {

// Left half block, two spaces, right half block: in reverse video a bar from the middle of
// the cell's first column to the middle of its fourth.
constexpr std::array<uint8_t, 4> BAR_BYTES{0xDD, 0x20, 0x20, 0xDE};

// Rows below the title: the separator line, then the cells.
constexpr int FIRST_CELL_ROW = 19;
constexpr int SEPARATOR_ROW = 17;

// cell counts from the top of the page, not from the start of the list. Cell 8 lies at grid_column
// + 3 and grid_y + 35. The bar is 4 columns wide but cells step by 3, so neighbouring bars share a
// column.
int cell_column(int cell) { return grid_state_.grid_column + 3 * (cell % GRID_COLUMNS); }
int cell_row(int cell) { return grid_state_.grid_y + FIRST_CELL_ROW + 16 * (cell / GRID_COLUMNS); }

// The code word as a text: the character alone, or padded by a space on each side.
struct CodeText {
    // Five zeroed bytes leave a closing NUL even after the padded form, which fills four.
    std::array<char, 5> bytes{};
    CodeText(uint16_t code, bool padded) {
        size_t i = 0;
        if (padded) bytes[i++] = ' ';
        bytes[i++] = static_cast<char>(code >> 8);
        bytes[i++] = static_cast<char>(code & 0xFF);
        if (padded) bytes[i] = ' ';
    }
    const char* text() const { return bytes.data(); }
};

uint16_t background_fill() { return static_cast<uint16_t>(screen::background_of(screen::color_attr())); }

void draw_page() {
    const GridState& g = grid_state_;
    const int m = std::min(g.grid_count - g.grid_top, GRID_PAGE);
    for (int k = 0; k < m; ++k)
        put_text_at(cell_column(k) + 1, cell_row(k), CodeText(g.grid_list[g.grid_top + k], false).text());
    // Clears the unused cells of the last row, which may still show the previous page. With m =
    // 60, 60 % 7 = 4, so three cells or 9 columns are cleared.
    const int partial = m % GRID_COLUMNS;
    if (partial != 0)
        screen::fill_byte_box(cell_column(m) + 1, cell_row(m), (GRID_COLUMNS - partial) * 3, 16, background_fill());
    const int rows_used = (m + GRID_COLUMNS - 1) / GRID_COLUMNS;
    if (rows_used < GRID_ROWS)
        screen::fill_byte_box(g.grid_column, g.grid_y + FIRST_CELL_ROW + 16 * rows_used, GRID_WIDTH_COLUMNS,
                              (GRID_ROWS - rows_used) * 16, background_fill());
}

// Applies a cursor key to grid_cursor and grid_top; true when grid_top changed.
bool move_cursor(uint8_t scan) {
    GridState& g = grid_state_;
    const int last = g.grid_count - 1;
    const int old_top = g.grid_top;
    switch (scan) {
    case platform::SCAN_HOME:
        g.grid_cursor = 0;
        g.grid_top = 0;
        break;
    case platform::SCAN_END:
        g.grid_cursor = last;
        // The top jumps to a page start only if the last code is out of view: with 100 codes and
        // top 0, the cursor is 99 and the top 63. As 63 is a multiple of 7, the top keeps to whole
        // rows.
        if (g.grid_cursor >= g.grid_top + GRID_PAGE) g.grid_top = g.grid_cursor / GRID_PAGE * GRID_PAGE;
        break;
    case platform::SCAN_LEFT:
    case platform::SCAN_UP:
        g.grid_cursor = scan == platform::SCAN_LEFT ? std::max(g.grid_cursor - 1, 0) : std::max(g.grid_cursor - GRID_COLUMNS, 0);
        // The cursor goes back by 7 at most, so one row of scrolling brings it into view: Left
        // from 7 with top 7 gives cursor 6, top 0.
        if (g.grid_cursor < g.grid_top) g.grid_top -= GRID_COLUMNS;
        break;
    case platform::SCAN_RIGHT:
    case platform::SCAN_DOWN:
        g.grid_cursor =
            scan == platform::SCAN_RIGHT ? std::min(g.grid_cursor + 1, last) : std::min(g.grid_cursor + GRID_COLUMNS, last);
        // One row is enough here too, as the cursor advances by 7 at most. Down in the row above a
        // short last row lands on the last code.
        if (g.grid_cursor >= g.grid_top + GRID_PAGE) g.grid_top += GRID_COLUMNS;
        break;
    default: break;
    }
    return g.grid_top != old_top;
}

}  // namespace

int choose_from_grid(const uint16_t* list, int count, const char* title) {
    GridState& g = grid_state_;
    // An empty list has no cell to show or choose; no window opens, so close_grid stays a no-op.
    if (list == nullptr || count < 1) return GRID_CANCELLED;
    g.grid_count = count;
    g.grid_list = list;
    const screen::ScreenInfo& info = screen::screen_info();
    g.grid_column = (info.bytes_per_line - GRID_WIDTH_COLUMNS) / 2;
    // 163 is the 19 rows above the cells plus nine rows of 16. On 480 rows the title starts at
    // (480 - 163) / 2 = 158.
    g.grid_y = (info.screen_height - 163) / 2;

    const screen::WindowColors w = screen::get_window_colors();
    const auto frame = static_cast<int>(w >> 16);
    const auto window_attr = static_cast<screen::ColorAttr>(w & 0xFFFF);
    screen::open_default_window(8 * g.grid_column - 2, g.grid_y - 2, GRID_WINDOW_WIDTH, GRID_WINDOW_HEIGHT);
    g.window_open = true;
    screen::draw_line(8 * g.grid_column, g.grid_y + SEPARATOR_ROW, 8 * g.grid_column + 175, g.grid_y + SEPARATOR_ROW,
                      frame);
    const int title_length = title != nullptr ? static_cast<int>(std::strlen(title)) : 0;
    if (title != nullptr)
        put_text_with_effects(g.grid_column + (GRID_WIDTH_COLUMNS - title_length) / 2, g.grid_y, title, 0);
    // The cells are drawn in the frame's colour on the window background.
    screen::set_foreground(frame & 0xFF);

    // A list is recognised by its first code alone and may be shorter than the remembered one, so
    // the cursor is clamped to it. With remembered cursor 70, top 14 and 10 codes, the cursor
    // becomes 9 and the top 0.
    if (list[0] == g.remembered_first) {
        g.grid_cursor = std::min(count - 1, g.remembered_cursor);
        g.grid_top = std::min(g.grid_cursor / GRID_PAGE * GRID_PAGE, g.remembered_top);
    } else {
        g.grid_cursor = 0;
        g.grid_top = 0;
    }
    draw_page();

    for (;;) {
        const int cell = g.grid_cursor - g.grid_top;
        const int b = cell_column(cell);
        const int r = cell_row(cell);
        const uint16_t code = list[g.grid_cursor];

        screen::set_glyph_effects(screen::EFFECT_REVERSE);
        screen::set_color_attr(window_attr);
        put_glyph_bytes(b, r, BAR_BYTES.data(), static_cast<int>(BAR_BYTES.size()));
        put_text_at(b + 1, r, CodeText(code, false).text());
        screen::restore_glyph_effects();
        screen::swap_colors();

        const uint16_t key = read_key();
        // The padded text is four columns wide, like the bar, so it wipes the bar before the
        // cursor moves.
        put_text_at(b, r, CodeText(code, true).text());

        if (key == platform::KEY_ESC) {
            g.grid_cursor = GRID_CANCELLED;
            break;
        }
        const auto ch = static_cast<uint8_t>(key & 0xFF);
        if (ch == 0x0D) break;
        uint8_t scan = 0;
        // Space acts as Right. Keys with a zero low byte carry their scan code in the high byte;
        // other characters leave scan 0 and change nothing.
        if (ch == 0x20)
            scan = platform::SCAN_RIGHT;
        else if (ch == 0)
            scan = static_cast<uint8_t>(key >> 8);
        if (scan != 0 && move_cursor(scan)) draw_page();
    }

    g.grid_list = nullptr;
    // Esc returns before the remembered values are written, so the last real choice is kept.
    if (g.grid_cursor == GRID_CANCELLED) return GRID_CANCELLED;
    g.remembered_first = list[0];
    g.remembered_cursor = g.grid_cursor;
    g.remembered_top = g.grid_top;
    return list[g.grid_cursor];
}

void close_grid() {
    GridState& g = grid_state_;
    if (!g.window_open) return;
    g.window_open = false;
    screen::close_window(8 * g.grid_column - 2, g.grid_y - 2);
}

}  // namespace textui
