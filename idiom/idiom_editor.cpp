// The idiom dictionary editor: panel, column headings, position counter, the list with its
// interruptible drawing, the highlighted row and the keys that page, edit, register and find.
#include "idiom/idiom_editor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "idiom/idiom.h"
#include "core/main_screen.h"
#include "idiom/idiom_commands.h"
#include "idiom/idiom_file.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "screen/colors.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/key_reader.h"
#include "textui/text_output.h"

namespace idiom {
namespace {

// Runs a full-screen list of the dictionary's records, with one row highlighted and a position
// counter. The state held here, the top record and the current one, outlives a visit, so the
// editor clamps it to the file and screen before the first drawing. Each turn of the key loop
// highlights the current row, waits for a key, takes the highlight off and then acts. Movement
// keys only change the state in move_idiom_editor, which reports whether the page scrolled;
// draw_list then repaints it. Editing and registering go through the idiom file's functions, so
// the record count is read afresh each turn.
IdiomEditorState& idiom_editor_state() {
    static IdiomEditorState s;
    return s;
}

constexpr int FIRST_ROW_Y = 45;
constexpr int ROW_HEIGHT = 16;
constexpr int HEADING_Y = 23;
constexpr int COUNTER_COLUMN = 56;
constexpr int READING_COLUMN = 1;
constexpr int HANJA_COLUMN = 21;
constexpr int MEANING_COLUMN = 41;

struct EditorTexts {
    std::string title, reading, hanja, meaning, counter;
};

const EditorTexts& texts() {
    static const EditorTexts t = [] {
        EditorTexts e;
        e.title = johab::from_utf8("숙어사전 편집");
        e.reading = johab::from_utf8("한자음");
        e.hanja = johab::from_utf8("한자숙어");
        e.meaning = johab::from_utf8("숙어 뜻");
        e.counter = johab::from_utf8("현재위치 : %4d/%4d");
        return e;
    }();
    return t;
}

int row_y(int page_row) { return FIRST_ROW_Y + ROW_HEIGHT * page_row; }
// The meaning starts at column 41 and one column stays free at the right edge: 80 bytes per line
// leave 38 columns.
int meaning_columns() { return screen::screen_info().bytes_per_line - 42; }

// Draws record k's row at page row i; highlighted rows are padded over the whole row.
void draw_row(int k, int page_row, bool highlighted) {
    const IdiomRecord* record = idiom_record(k);
    if (record == nullptr) return;
    // The fields are copied into strings first, which also gives the drawing calls a terminated
    // text when a field fills its whole array.
    const std::string reading(idiom_field_text(record->reading));
    const std::string hanja(idiom_field_text(record->hanja));
    const std::string meaning(idiom_field_text(record->meaning1));
    const int y = row_y(page_row);
    if (highlighted) {
        screen::set_glyph_effects(screen::EFFECT_REVERSE);
        screen::set_colors(screen::COLOR_BLACK, screen::COLOR_WHITE);
        char text[textui::PRINT_BUFFER_SIZE];
        // Padding with blanks carries the reversed colours past the end of a short text, so the
        // highlight reads as a bar.
        std::snprintf(text, sizeof text, "%-20s", reading.c_str());
        textui::put_text_clipped(READING_COLUMN, y, text, IDIOM_READING_MAX);
        std::snprintf(text, sizeof text, "%-20s", hanja.c_str());
        textui::put_text_clipped(HANJA_COLUMN, y, text, IDIOM_HANJA_MAX);
        std::snprintf(text, sizeof text, "%-40s", meaning.c_str());
        textui::put_text_clipped(MEANING_COLUMN, y, text, meaning_columns());
        screen::swap_colors();
        screen::restore_glyph_effects();
    } else {
        textui::redraw_field_from(READING_COLUMN, y, reading.c_str(), 0, IDIOM_READING_MAX);
        textui::redraw_field_from(HANJA_COLUMN, y, hanja.c_str(), 0, IDIOM_HANJA_MAX);
        textui::redraw_field_from(MEANING_COLUMN, y, meaning.c_str(), 0, meaning_columns());
    }
}

// Draws the page from the top record; a waiting key of the interrupt scan code stops it and
// stays waiting, so a held paging key scrolls without finishing every page.
void draw_list(uint8_t interrupt_scan) {
    const IdiomEditorState& s = idiom_editor_state();
    const int rows = idiom_editor_rows();
    const int count = idiom_count();
    for (int i = 0; i < rows; ++i) {
        // Checked before each row, so a repeated key stops the page after at most one more row.
        // The rows below keep their old content until the next drawing; a scan code of 0 draws the
        // page to its end.
        if (interrupt_scan != 0 && platform::bios_key_available() &&
            (platform::bios_peek_key() >> 8) == interrupt_scan)
            return;
        const int k = s.top + i;
        // Rows past the last record are blanked, which removes what an earlier page left there:
        // with 30 records and top 25, rows 0 to 4 show records and the rest are filled.
        if (k < count)
            draw_row(k, i, false);
        else
            screen::fill_byte_box(1, row_y(i), screen::screen_info().bytes_per_line - 2, ROW_HEIGHT,
                                  screen::COLOR_LIGHT_GREY);
    }
}

void draw_frame_and_headings() {
    const screen::ScreenInfo& info = screen::screen_info();
    const EditorTexts& t = texts();
    core::draw_panel(0, 0, info.screen_width, info.screen_height - 30, t.title.c_str());
    // The headings stand at pixels 8, 168 and 328, which are text columns 1, 21 and 41 at 8 pixels
    // each; they must move together with the column constants.
    textui::put_text_at_pixel(8, HEADING_Y, t.reading.c_str());
    textui::put_text_at_pixel(168, HEADING_Y, t.hanja.c_str());
    textui::put_text_at_pixel(328, HEADING_Y, t.meaning.c_str());
    screen::draw_line(8, 43, info.screen_width - 9, 43, screen::COLOR_DARK_GREY);
    screen::draw_line(8, 44, info.screen_width - 9, 44, screen::COLOR_WHITE);
}

// Enter: the highlighted idiom on the form, written back whether changed or not.
void edit_current() {
    const IdiomEditorState& s = idiom_editor_state();
    // An empty dictionary has no record to edit, and nothing may be written as its record 0.
    if (s.current >= idiom_count()) return;
    // Asked before the form opens, so that a refusal comes before anything is typed.
    switch (idiom_prepare_write()) {
        case IdiomWriteCheck::refused: return;
        // After a reload the same index may hold another idiom, so the form stays closed and the
        // user presses Enter again on the row now shown.
        case IdiomWriteCheck::reloaded:
            // The file changed under the editor: the user sees the list as it is now first.
            clamp_idiom_editor(idiom_editor_state(), idiom_editor_rows(), idiom_count());
            draw_list(0);
            return;
        case IdiomWriteCheck::ready: break;
    }
    const IdiomRecord* cached = idiom_record(s.current);
    if (cached == nullptr) return;
    // The form works on a copy, because the cache slot may be reused while it is open. Esc is the
    // form's only way out and keeps what was typed, so the write below follows each edit.
    IdiomRecord record = *cached;
    idiom_edit_form(record);
    idiom_write_record(s.current, record);
}

}  // namespace

void idiom_editor_reset() { idiom_editor_state().reset(); }

// The 75 pixels are the 45 above the first row and the 30 below the panel. A height of 480 gives
// 405 / 16 = 25 rows, ending at pixel 445, within the panel's 450.
int idiom_editor_rows() { return (screen::screen_info().screen_height - 75) / ROW_HEIGHT; }

// Keeps the current record on the page, top <= current < top + rows, provided it was so before. A
// step within the page asks for no redraw, since the editor loop moves the highlight itself.
IdiomEditorMove move_idiom_editor(IdiomEditorState& s, uint8_t scan_code, int rows, int count) {
    const int last = std::max(count - 1, 0);
    IdiomEditorMove m;
    switch (scan_code) {
    case platform::SCAN_UP:
        if (s.current > 0) {
            --s.current;
            if (s.current < s.top) {
                s.top = s.current;
                // At the first record the interrupt code is 0: a held Up key can scroll no
                // further, so its repeats must not cut this last page short. The other scrolling
                // keys do the same at their ends.
                m = {true, s.current == 0 ? uint8_t{0} : platform::SCAN_UP};
            }
        }
        break;
    case platform::SCAN_DOWN:
        if (s.current < last) {
            ++s.current;
            // With 25 rows, top 0 and current 24, Down gives current 25 and top 1.
            if (s.current >= s.top + rows) {
                ++s.top;
                m = {true, s.current == last ? uint8_t{0} : platform::SCAN_DOWN};
            }
        }
        break;
    case platform::SCAN_PGUP:
        if (s.top > 0) {
            // Both move by a page, so the highlight keeps its row unless one of them stops at 0:
            // with 25 rows, top 10 and current 34 become 0 and 9.
            s.top = std::max(0, s.top - rows);
            s.current = std::max(0, s.current - rows);
            m = {true, s.top == 0 ? uint8_t{0} : platform::SCAN_PGUP};
        }
        break;
    case platform::SCAN_PGDN:
        if (s.top < last) {
            // The top may go as far as the last record: with 30 records and 25 rows, top 0 and
            // current 3 become 25 and 28, and a further PgDn makes both 29.
            s.top = std::min(last, s.top + rows);
            s.current = std::min(last, s.current + rows);
            m = {true, s.current == last ? uint8_t{0} : platform::SCAN_PGDN};
        }
        break;
    case platform::SCAN_CTRL_PGUP:
        // Since top is never beyond current, current 0 means the list is already at its start.
        if (s.current > 0) {
            s.top = s.current = 0;
            m = {true, 0};
        }
        break;
    case platform::SCAN_CTRL_PGDN:
        if (s.current < last) {
            s.current = last;
            // The last record lands on the bottom row, 30 records and 25 rows giving top 5. A top
            // already further down stays, and a list shorter than the page keeps its top, as count
            // - rows is then negative.
            s.top = std::max(s.top, count - rows);
            m = {true, 0};
        }
        break;
    default:
        break;
    }
    return m;
}

// Needed whenever the count or the screen's rows may have changed since the state was last used.
// If 30 records shrink to 10, top 20 and current 28 both become 9; if 25 rows become 18, top 0 and
// current 24 give top 7.
void clamp_idiom_editor(IdiomEditorState& s, int rows, int count) {
    // An empty list gives 0, not -1, because std::clamp needs an upper bound no lower than its
    // lower one.
    const int last = std::max(count - 1, 0);
    s.current = std::clamp(s.current, 0, last);
    s.top = std::clamp(s.top, 0, last);
    if (s.current < s.top) s.top = s.current;
    if (s.current >= s.top + rows) s.top = s.current - rows + 1;
}

void idiom_dictionary_editor() {
    const EditorTexts& t = texts();
    const int rows = idiom_editor_rows();
    IdiomEditorState& s = idiom_editor_state();
    draw_frame_and_headings();
    if (!idiom_file_is_open() && !idiom_open(IDIOM_FILE_NAME)) {
        core::draw_main_screen();
        return;
    }
    clamp_idiom_editor(s, rows, idiom_count());
    draw_list(0);

    for (;;) {
        const int count = idiom_count();
        // False only for an empty dictionary here: no row is highlighted and the counter shows 0
        // of 0.
        const bool any = s.current < count;
        if (any) draw_row(s.current, s.current - s.top, true);
        textui::print_at(COUNTER_COLUMN, HEADING_Y, t.counter.c_str(), any ? s.current + 1 : 0, count);
        const uint16_t key = textui::read_key();
        // The highlight comes off before the key acts, while current and top still name the row it
        // was drawn on.
        if (any) draw_row(s.current, s.current - s.top, false);
        if (key == platform::KEY_ESC) {
            core::draw_main_screen();
            return;
        }
        if ((key & 0xFF) == '\r') {
            // No list redraw is needed after an edit, as the next turn draws this row again from
            // the record.
            edit_current();
            continue;
        }
        // The low byte is the key's character and the high byte its scan code; the commands and
        // movements below are keys without a character.
        if ((key & 0xFF) != 0) continue;
        const auto scan = static_cast<uint8_t>(key >> 8);
        if (scan == platform::scan_code(platform::KEY_ALT_R)) {
            idiom_register(IDIOM_FILE_NAME);
            // A newly added record may belong on the visible page, so the list is drawn in full.
            draw_list(0);
            continue;
        }
        if (scan == platform::scan_code(platform::KEY_ALT_I)) {
            idiom_find();
            continue;
        }
        const IdiomEditorMove m = move_idiom_editor(s, scan, rows, count);
        if (m.redraw) draw_list(m.interrupt_scan);
    }
}

}  // namespace idiom
