// The information panel's copy line.
#include "core/hanja_panel_copy.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "dict/hanja_tables.h"
#include "dict/radical_forms.h"
#include "core/hanja_panel.h"
#include "platform/keycodes.h"
#include "johab/hanja_code.h"
#include "johab/johab_clipboard.h"
#include "johab/johab_unicode.h"
#include "textui/desktop.h"

namespace core {
namespace {

// Keeps a copy of the Hanja and record on the open panel and turns it into one line of clipboard
// text on request. Opening the panel fills the copy and pushes a desktop target with the copy and
// click handlers; closing pops it, so the two calls must pair up. In between, the editor refreshes
// the record after each field, so the copied line follows the edits.
struct PanelCopy {
    std::array<char, 3> code{};
    dict::MeaningRecord record{};
};

PanelCopy& copy_state() {
    static PanelCopy s;
    return s;
}

// The radical as its own character (大, 氵, ⻖), the form the panel draws; "?" for a number
// outside the table, as the panel shows it.
std::string radical_text(int radical) {
    const char32_t glyph = dict::radical_form(radical).glyph;
    if (glyph == 0) return "?";
    std::string out;
    johab::append_utf8(out, glyph);
    return out;
}

// A meaning field without its trailing blanks, as clipboard text.
std::string meaning_utf8(const dict::MeaningRecord& record, int offset) {
    // Trailing blanks and NULs are cut from the stored bytes before conversion, so a blank field
    // becomes an empty string and is left out of the line.
    std::string_view text = dict::meaning_field_text(record, offset);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return johab::to_clipboard_utf8(text);
}

std::string copy_open_panel() {
    const PanelCopy& s = copy_state();
    return panel_copy_text(s.code.data(), s.record);
}

// A click outside the panel's window closes it, as Esc does.
void panel_click(int x, int y, bool) {
    // Columns are 8 pixels wide, so 27 columns span 216 pixels: x from left to left + 215 is
    // inside, left + 216 is outside.
    const int left = 8 * panel_column(), top = panel_row();
    if (x < left || x >= left + 8 * PANEL_COLUMNS || y < top || y >= top + PANEL_HEIGHT)
        textui::emit_key(platform::KEY_ESC);
}

}  // namespace

// Joins the parts that are not empty. For 大 with first meaning 큰, reading 대, no second meaning,
// radical 大 of 3 strokes and total 3, the line is "大 큰 대 — 부수 大(3획), 총 3획".
std::string panel_copy_text(const char* code, const dict::MeaningRecord& record) {
    const std::string hanja = johab::to_clipboard_utf8(std::string_view(code, 2));
    const int index = johab::hanja_index_of_text(code);
    // A code without a Hanja index has no table entry to look up, so its reading stays empty.
    const std::string reading = index >= 0 ? johab::to_clipboard_utf8(dict::reading_of(index).data()) : std::string();
    const std::string m1 = meaning_utf8(record, dict::RECORD_MEANING1);
    const std::string m2 = meaning_utf8(record, dict::RECORD_MEANING2);
    std::string line = hanja;
    if (!m1.empty()) line += " " + m1;
    if (!reading.empty()) line += " " + reading;
    if (!m2.empty()) line += ", " + m2;
    const int radical = dict::record_radical(record);
    line += " — 부수 " + radical_text(radical) + "(" +
            std::to_string(dict::radical_stroke_count(radical)) + "획), 총 " +
            std::to_string(dict::record_total_strokes(record)) + "획";
    return line;
}

void open_panel_copy(const char* code, const dict::MeaningRecord& record) {
    PanelCopy& s = copy_state();
    // Copies the two code bytes and adds the NUL, so the caller's text need not outlive the call.
    s.code = {code[0], code[1], '\0'};
    s.record = record;
    textui::push_desktop_target({copy_open_panel, panel_click, nullptr});
}

// Replaces the record only; the code and the pushed target stay as they were opened.
void update_panel_copy(const dict::MeaningRecord& record) { copy_state().record = record; }

void close_panel_copy() { textui::pop_desktop_target(); }

}  // namespace core
