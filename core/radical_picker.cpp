// The radical picker: the answer box, the start position it gives, and the scrolling list.
#include "core/radical_picker.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "dict/hanja_tables.h"
#include "core/hanja_panel.h"
#include "core/main_screen.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/desktop.h"
#include "textui/dialogs.h"
#include "textui/text_output.h"

namespace core {

namespace {
RadicalPickerState picker;
}  // namespace

const RadicalPickerState& radical_picker_state() { return picker; }
void set_last_radical(int radical) { picker.last_radical = radical; }

namespace {

constexpr int LAST_RADICAL = dict::RADICAL_COUNT - 1;
// Stroke answers wrap at 18: the radicals have 1 to 17 strokes.
constexpr int STROKE_ANSWER_MODULUS = 18;
constexpr int ANSWER_BOX_COLUMNS = 33;
constexpr int ANSWER_BOX_HEIGHT = 40;
// The list's rows start under the window's title bar.
constexpr int LIST_OFFSET = 20;
constexpr int ROW_HEIGHT = 16;
constexpr int NAME_COLUMN = 2;
constexpr screen::ColorAttr LIST_COLOURS = 0x0700;

struct PickerTexts {
    std::string prompt, title;
};

const PickerTexts& texts() {
    static const PickerTexts t = [] {
        PickerTexts p;
        p.prompt = johab::from_utf8(" 부수의 획수나 이름을 입력하세요 ");
        p.title = johab::from_utf8("한자 부수");
        return p;
    }();
    return t;
}

// ":" and the name padded to 12 bytes, as a row of the list shows it.
std::array<char, 32> row_text(int radical) {
    std::array<char, 32> b{};
    std::snprintf(b.data(), b.size(), ":%-12s", dict::radical_name(radical));
    return b;
}

}  // namespace

int find_radical_by_name(const char* text) {
    const size_t n = std::strlen(text);
    for (int r = 0; r < dict::RADICAL_COUNT; ++r)
        if (std::strncmp(dict::radical_name(r), text, n) == 0) return r;
    return -1;
}

int radical_start_for_answer(const char* answer, int last) {
    if (static_cast<uint8_t>(answer[0]) >= 0x80) {
        const int r = find_radical_by_name(answer);
        return r >= 0 ? r : last;
    }
    // The answer's decimal value as the C library reads it, reduced modulo 18 digit by digit,
    // so that no answer of 19 digits can overflow.
    size_t i = 0;
    while (answer[i] == ' ' || answer[i] == '\t') ++i;
    bool negative = false;
    if (answer[i] == '+' || answer[i] == '-') negative = answer[i++] == '-';
    int n = 0;
    while (answer[i] >= '0' && answer[i] <= '9') n = (n * 10 + (answer[i++] - '0')) % STROKE_ANSWER_MODULUS;
    // A negative value's remainder is never 1..17.
    if (negative || n == 0) return last;
    return dict::kRadicalStrokeGroups[static_cast<size_t>(n - 1)].first;
}

void draw_radical_page(int column, int y, int first, int count, screen::ColorAttr colour) {
    first = std::clamp(first, 0, dict::RADICAL_COUNT);
    const int rows = std::max(0, std::min(count, dict::RADICAL_COUNT - first));
    const int background = screen::background_of(screen::color_attr());
    const auto glyph_colour = static_cast<screen::ColorAttr>(background << 8 | screen::COLOR_RED);
    int i = 0;
    for (; i < rows; ++i) {
        const int row = y + ROW_HEIGHT * i;
        draw_radical_glyph(8 * column, row, first + i, glyph_colour);
        textui::put_text_with_colour(column + NAME_COLUMN, row, row_text(first + i).data(), colour);
    }
    if (i < count)
        screen::fill_byte_box(column, y + ROW_HEIGHT * i, RADICAL_WINDOW_COLUMNS, (count - i) * ROW_HEIGHT,
                              static_cast<uint16_t>(background));
}

int step_list_cursor(uint16_t key, int current, int first, int last, int page) {
    if ((key & 0xFF) != 0) return current;
    switch (key >> 8) {
    case platform::SCAN_HOME: return first;
    case platform::SCAN_UP:
    case platform::SCAN_LEFT: return current <= first ? last : current - 1;
    case platform::SCAN_DOWN:
    case platform::SCAN_RIGHT: return current >= last ? first : current + 1;
    case platform::SCAN_PGUP: return std::max(first, current - page);
    case platform::SCAN_PGDN: return std::min(last, current + page);
    case platform::SCAN_END: return last;
    default: return current;
    }
}

namespace {

// The open list a click is measured against: its window's text column and pixel row, and the
// picker's cursor and top row.
struct PickerClick {
    int x = 0, y = 0;
    int* cursor = nullptr;
    const int* top = nullptr;
};
PickerClick picker_click;

// The radical of the row under pixel (px, py), as draw_radical_page lays the rows out; -1 for
// none, -2 outside the window.
int radical_at(int px, int py) {
    const PickerClick& c = picker_click;
    if (px < 8 * c.x || px >= 8 * (c.x + RADICAL_WINDOW_COLUMNS) || py < c.y || py >= c.y + RADICAL_WINDOW_HEIGHT)
        return -2;
    const int list_y = c.y + LIST_OFFSET;
    if (py < list_y || py >= list_y + ROW_HEIGHT * RADICAL_PAGE_ROWS) return -1;
    const int radical = *c.top + (py - list_y) / ROW_HEIGHT;
    return radical <= LAST_RADICAL ? radical : -1;
}

// A click on a row moves the cursor there (the row is on the page: nothing scrolls); on the
// cursor's row, or twice, it chooses. Outside the window: Esc.
void picker_click_at(int px, int py, bool double_click) {
    const int radical = radical_at(px, py);
    if (radical == -2) {
        textui::emit_key(platform::KEY_ESC);
        return;
    }
    if (radical < 0) return;
    const bool chosen = radical == *picker_click.cursor;
    *picker_click.cursor = radical;
    textui::emit_key(chosen || double_click ? platform::KEY_ENTER : platform::KEY_POINTER_MOVED);
}

void picker_wheel(int, int, int steps) { textui::emit_wheel_keys(steps); }

}  // namespace

int pick_radical() {
    const PickerTexts& t = texts();
    std::array<char, RADICAL_ANSWER_MAX + 1> answer{};
    if (textui::input_box(screen::center_column(ANSWER_BOX_COLUMNS), screen::center_row(ANSWER_BOX_HEIGHT),
                          t.prompt.c_str(), answer.data(), RADICAL_ANSWER_MAX) == 0)
        return -1;
    const int start = radical_start_for_answer(answer.data(), picker.last_radical);

    const int x = screen::center_column(RADICAL_WINDOW_COLUMNS);
    const int y = screen::center_row(RADICAL_WINDOW_HEIGHT);
    const int list_y = y + LIST_OFFSET;
    open_titled_window(x, y, RADICAL_WINDOW_COLUMNS, RADICAL_WINDOW_HEIGHT, t.title.c_str());
    draw_radical_page(x, list_y, start, RADICAL_PAGE_ROWS, LIST_COLOURS);
    int top = start;
    int cursor = start;
    int result = -1;
    const PickerClick outer = picker_click;
    picker_click = {x, y, &cursor, &top};
    const textui::DesktopScope desktop({nullptr, picker_click_at, picker_wheel});
    for (;;) {
        const int row = list_y + ROW_HEIGHT * (cursor - top);
        const auto text = row_text(cursor);
        screen::set_glyph_effects(screen::EFFECT_REVERSE);
        textui::print_at(x + NAME_COLUMN, row, "%s", text.data());
        // Read past the hot keys: nothing else may open over the list.
        const uint16_t key = platform::bios_read_key();
        screen::restore_glyph_effects();
        screen::set_colors(screen::COLOR_BLACK, screen::COLOR_LIGHT_GREY);
        textui::print_at(x + NAME_COLUMN, row, "%s", text.data());
        screen::swap_colors();

        if ((key & 0xFF) == 0x0D) {
            result = cursor;
            break;
        }
        if (key == platform::KEY_ESC) break;
        const int old = cursor;
        cursor = step_list_cursor(key, cursor, 0, LAST_RADICAL, RADICAL_PAGE_ROWS);
        if (cursor < top) {
            top = cursor;
            draw_radical_page(x, list_y, top, RADICAL_PAGE_ROWS, LIST_COLOURS);
        } else if (cursor >= top + RADICAL_PAGE_ROWS) {
            // One row down scrolls by a row; any longer move starts the page at the cursor.
            top = cursor - old == 1 ? top + 1 : cursor;
            draw_radical_page(x, list_y, top, RADICAL_PAGE_ROWS, LIST_COLOURS);
        }
    }
    picker_click = outer;
    close_titled_window(x, y);
    if (result != -1) picker.last_radical = result;
    return result;
}

}  // namespace core
