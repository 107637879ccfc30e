// The Hanja dictionary editor command: panel, column labels, position counter, the page of
// rows with its interruptible drawing, the highlighted cursor row, and the keys that page
// through the list, open an entry and leave with the offer to rebuild the index.
#include "core/dictionary_editor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/commands.h"
#include "dict/hanja_tables.h"
#include "core/hanja_panel.h"
#include "core/main_screen.h"
#include "core/store.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "screen/colors.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "core/hanja_panel_copy.h"
#include "platform/keycodes.h"
#include "textui/desktop.h"
#include "textui/dialogs.h"
#include "textui/key_reader.h"
#include "textui/text_output.h"

namespace core {
namespace {

constexpr int LAST_INDEX = dict::HANJA_COUNT - 1;
constexpr int FIRST_ROW_Y = 50;
constexpr int ROW_HEIGHT = 16;
constexpr int ROW_COLUMN = 1;
constexpr int ROW_WIDTH = 78;
constexpr int RADICAL_X = 80;
constexpr int LABEL_Y = 24;
constexpr screen::FrameColors LABEL_FRAME = 0x000F;
constexpr uint8_t CHAR_ENTER = 13;

// The column labels and their pixel columns.
constexpr int LABEL_COUNT = 5;
constexpr std::array<const char*, LABEL_COUNT> LABELS{"한자", "부수", "획수", "총획", " 뜻 "};
constexpr std::array<int, LABEL_COUNT> LABEL_X{7, 79, 119, 159, 199};

struct EditorTexts {
    std::string title, question, counter;
    std::array<std::string, LABEL_COUNT> labels;
};

const EditorTexts& texts() {
    static const EditorTexts t = [] {
        EditorTexts e;
        e.title = johab::from_utf8("한 자 사 전    편 집");
        e.question = johab::from_utf8("Index Table을 바꿀까요?(약20s소요)");
        e.counter = johab::from_utf8("현재위치 : %4d/4888");
        for (size_t i = 0; i < LABELS.size(); ++i) e.labels[i] = johab::from_utf8(LABELS[i]);
        return e;
    }();
    return t;
}

int row_y(int page_row) { return FIRST_ROW_Y + ROW_HEIGHT * page_row; }

void draw_radical(int x, int y, int radical) { draw_radical_glyph(x, y, radical, screen::color_attr()); }

// Appends to a row text, cutting it at the end of the buffer as snprintf would.
struct RowText {
    char* out;
    size_t size;
    size_t length = 0;
    void add(std::string_view t) {
        const size_t n = std::min(t.size(), size - 1 - length);
        std::memcpy(out + length, t.data(), n);
        length += n;
    }
    // A number right-aligned in two places, like "%2d".
    void add_number(int v) {
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, v);
        const auto n = static_cast<size_t>(r.ptr - digits);
        if (n < 2) add(" ");
        add(std::string_view(digits, n));
    }
};

// "%s(%s)        %2d   %2d   %s %s": Hanja, reading, strokes, total strokes, both meanings.
// Put together by hand: a page draws 24 of these at a time.
void format_row(int index, const dict::MeaningRecord& record, char (&out)[textui::PRINT_BUFFER_SIZE]) {
    RowText row{out, sizeof out};
    row.add(dict::hanja_code_of(index).data());
    row.add("(");
    row.add(dict::reading_of(index).data());
    row.add(")        ");
    row.add_number(dict::record_strokes(record));
    row.add("   ");
    row.add_number(dict::record_total_strokes(record));
    row.add("   ");
    row.add(dict::record_meaning1_text(record));
    row.add(" ");
    row.add(dict::record_meaning2_text(record));
    out[row.length] = 0;
}

void open_entry(int index) {
    const dict::HanjaCodeText code = dict::hanja_code_of(index);
    view_and_edit_entry(code.data(), *fetch_meaning_record(index));
}

bool in_set(std::string_view set, uint8_t scan_code) {
    return scan_code != 0 && set.find(static_cast<char>(scan_code)) != std::string_view::npos;
}

EditorState& state() {
    static EditorState s;
    return s;
}

}  // namespace

const EditorState& editor_state() { return state(); }

void set_editor_position(int top, int cursor) { state() = {top, cursor}; }

int editor_rows_per_page() { return (screen::screen_info().screen_height - 90) / ROW_HEIGHT; }

EditorMove move_editor(EditorState& s, uint8_t scan_code, int rows) {
    EditorMove m;
    switch (scan_code) {
    case platform::SCAN_UP:
        if (s.cursor > 0) {
            --s.cursor;
            if (s.cursor < s.top) {
                s.top = s.cursor;
                m = {true, s.top == 0 ? INTERRUPT_NONE : INTERRUPT_UP};
            }
        }
        break;
    case platform::SCAN_DOWN:
        if (s.cursor < LAST_INDEX) {
            ++s.cursor;
            if (s.cursor >= s.top + rows) {
                ++s.top;
                m = {true, s.cursor == LAST_INDEX ? INTERRUPT_NONE : INTERRUPT_DOWN};
            }
        }
        break;
    case platform::SCAN_PGUP:
        if (s.top > 0) {
            if (s.top < rows) {
                s.top = s.cursor = 0;
            } else {
                s.cursor -= rows;
                s.top -= rows;
            }
            m = {true, s.top == 0 ? INTERRUPT_NONE : INTERRUPT_PAGE_UP};
        }
        break;
    case platform::SCAN_PGDN:
        if (s.cursor + rows <= LAST_INDEX) {
            s.cursor += rows;
            s.top += rows;
            m = {true, s.cursor + rows > LAST_INDEX ? INTERRUPT_NONE : INTERRUPT_PAGE_DOWN};
        }
        break;
    case platform::SCAN_CTRL_PGUP:
        s.top = s.cursor = 0;
        m = {true, INTERRUPT_NONE};
        break;
    case platform::SCAN_CTRL_PGDN:
        s.top = dict::HANJA_COUNT - rows;
        s.cursor = LAST_INDEX;
        m = {true, INTERRUPT_NONE};
        break;
    default:
        break;
    }
    return m;
}

void draw_editor_page(std::string_view interrupt_set) {
    const EditorState& s = state();
    const int rows = editor_rows_per_page();
    int k = 0;
    for (; k < rows; ++k) {
        if (!interrupt_set.empty() && platform::bios_key_available()) {
            const uint16_t key = platform::bios_read_key();
            if (in_set(interrupt_set, static_cast<uint8_t>(key >> 8))) {
                textui::push_back_key(key);
                return;
            }
        }
        const int index = s.top + k;
        if (index > LAST_INDEX) break;
        const dict::MeaningRecord& record = *fetch_meaning_record(index);
        char text[textui::PRINT_BUFFER_SIZE];
        format_row(index, record, text);
        textui::redraw_field_from(ROW_COLUMN, row_y(k), text, 0, ROW_WIDTH);
        draw_radical(RADICAL_X, row_y(k), dict::record_radical(record));
    }
    if (k < rows)
        screen::fill_byte_box(1, row_y(k), screen::screen_info().bytes_per_line - 2, (rows - k) * ROW_HEIGHT,
                              screen::COLOR_LIGHT_GREY);
}

void draw_editor_row(uint8_t effects) {
    const EditorState& s = state();
    screen::set_glyph_effects(effects);
    if (effects == screen::EFFECT_REVERSE) screen::set_colors(screen::COLOR_BLACK, screen::COLOR_WHITE);
    const dict::MeaningRecord& record = *fetch_meaning_record(s.cursor);
    char text[textui::PRINT_BUFFER_SIZE];
    format_row(s.cursor, record, text);
    const int y = row_y(s.cursor - s.top);
    textui::print_at(ROW_COLUMN, y, "%-78s", text);
    draw_radical(RADICAL_X, y, dict::record_radical(record));
    if (effects == screen::EFFECT_REVERSE) screen::swap_colors();
    screen::restore_glyph_effects();
}

namespace {

// The Hanja index of the page row under pixel (x, y), as draw_editor_page lays the rows out;
// -1 for none.
int editor_index_at(int x, int y) {
    const EditorState& s = editor_state();
    if (x < 8 * ROW_COLUMN || x >= 8 * (ROW_COLUMN + ROW_WIDTH) || y < FIRST_ROW_Y) return -1;
    const int row = (y - FIRST_ROW_Y) / ROW_HEIGHT;
    const int index = s.top + row;
    return row < editor_rows_per_page() && index <= LAST_INDEX ? index : -1;
}

// A click on a row moves the highlight there (the old row is drawn plain here, the loop
// highlights the new one); on the highlighted row, or twice, it opens the entry.
void editor_click(int x, int y, bool double_click) {
    EditorState& s = state();
    const int index = editor_index_at(x, y);
    if (index < 0) return;
    const bool chosen = index == s.cursor;
    if (!chosen) {
        draw_editor_row(0);
        s.cursor = index;
    }
    textui::emit_key(chosen || double_click ? platform::KEY_ENTER : platform::KEY_POINTER_MOVED);
}

void editor_wheel(int, int, int steps) { textui::emit_wheel_keys(steps); }

std::string editor_copy() {
    const EditorState& s = editor_state();
    return panel_copy_text(dict::hanja_code_of(s.cursor).data(), *fetch_meaning_record(s.cursor));
}

}  // namespace

void edit_dictionary() {
    const screen::ScreenInfo& info = screen::screen_info();
    const EditorTexts& t = texts();
    const int rows = editor_rows_per_page();
    EditorState& s = state();
    // A position kept from earlier always lies on the page it names; PgDn may leave a last
    // page shorter than a full one, which is kept as it is.
    if (s.top < 0 || s.cursor < s.top || s.cursor >= s.top + rows || s.cursor > LAST_INDEX) s = EditorState{};

    draw_panel(0, 0, info.screen_width, info.screen_height - 30, t.title.c_str());
    for (size_t i = 0; i < LABELS.size(); ++i) textui::framed_label(LABEL_X[i], LABEL_Y, t.labels[i].c_str(), LABEL_FRAME);
    screen::draw_line(8, 47, info.screen_width - 9, 47, screen::COLOR_BLACK);
    screen::draw_line(8, 48, info.screen_width - 9, 48, screen::COLOR_WHITE);
    draw_editor_page(INTERRUPT_NONE);

    const textui::DesktopScope desktop({editor_copy, editor_click, editor_wheel});
    for (;;) {
        textui::print_at(info.bytes_per_line - 24, LABEL_Y, t.counter.c_str(), s.cursor + 1);
        uint16_t key = 0;
        // Keys arriving faster than the screen skip the highlight.
        if (textui::key_available()) {
            key = textui::read_key();
        } else {
            draw_editor_row(screen::EFFECT_REVERSE);
            key = textui::read_key();
            draw_editor_row(0);
        }
        const auto character = static_cast<uint8_t>(key & 0xFF);
        if (character != 0) {
            if (character == CHAR_ENTER) {
                open_entry(s.cursor);
            } else if (key == platform::KEY_ESC) {
                if (textui::yes_no_box(t.question.c_str(), "yn") == 1) build_index();
                draw_main_screen();
                return;
            }
            continue;
        }
        const EditorMove m = move_editor(s, static_cast<uint8_t>(key >> 8), rows);
        if (m.redraw) draw_editor_page(m.interrupt_set);
    }
}

}  // namespace core
