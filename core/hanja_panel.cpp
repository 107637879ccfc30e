// The Hanja information panel, its four-field entry editor and the 24x24 Hanja drawing.
#include "core/hanja_panel.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "dict/hanja_tables.h"
#include "core/main_screen.h"
#include "core/hanja_panel_copy.h"
#include "core/radical_picker.h"
#include "core/store.h"
#include "johab/hanja_code.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "screen/glyphs.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/input_state.h"
#include "textui/line_input.h"
#include "textui/text_output.h"

namespace core {
namespace {

// Offset of the contents from the window's top row.
constexpr int CONTENT_OFFSET = 19;
constexpr int SEPARATOR_LENGTH = 216;
// Column offsets from the panel's left column and row offsets from its contents.
constexpr int LABEL_COLUMN = 6;
constexpr int RADICAL_GLYPH_COLUMN = 11;
constexpr int RADICAL_NAME_COLUMN = 13;
constexpr int RADICAL_NAME_COLUMNS = 14;
constexpr int STROKES_COLUMN = 11;
constexpr int TOTAL_COLUMN = 20;
constexpr int READING_COLUMN = 1;
constexpr int MEANING_COLUMN = 4;
constexpr int MEANING_COLUMNS = 20;
constexpr int TOP_LINE = 8;
constexpr int STROKE_LINE = 24;
constexpr int MEANING1_LINE = 56;
constexpr int MEANING2_LINE = 72;
// The stroke fields take two digits.
constexpr int NUMBER_DIGITS = 2;

struct PanelTexts {
    std::string title, radical_label, strokes_label, total_label, unknown_radical;
};

const PanelTexts& texts() {
    static const PanelTexts t = [] {
        PanelTexts p;
        p.title = johab::from_utf8("한자 뜻");
        p.radical_label = johab::from_utf8("부수:  ");
        p.strokes_label = johab::from_utf8("획수:");
        p.total_label = johab::from_utf8("  총획:");
        p.unknown_radical = johab::from_utf8("?");
        return p;
    }();
    return t;
}

int contents_row() { return panel_row() + CONTENT_OFFSET; }

int scan_of(int result) { return result > 0 ? (result >> 8) & 0xFF : 0; }
bool is_up_or_down(int result) { return scan_of(result) == platform::SCAN_UP || scan_of(result) == platform::SCAN_DOWN; }

std::string radical_in_parentheses(int radical) { return "(" + std::string(panel_radical_name(radical)) + ")"; }

// A number of the record in its field of two columns, padded as "%-2d" writes it. A damaged
// record may hold any 16-bit value: its text is clipped to the field, so that nothing is drawn
// past the panel (where closing it would not clear it away).
std::string padded_number(int value) {
    std::array<char, 16> b{};
    std::snprintf(b.data(), b.size(), "%-2d", value);
    return std::string(b.data()).substr(0, NUMBER_DIGITS);
}

void draw_record_radical_glyph(int radical) {
    draw_radical_glyph(8 * (panel_column() + RADICAL_GLYPH_COLUMN), contents_row() + TOP_LINE, radical,
                       screen::color_attr());
}

// A meaning field's text as a C string of at most 19 bytes, also for a field without its NUL.
std::array<char, dict::MEANING_TEXT_MAX + 1> meaning_text(const dict::MeaningRecord& r, int offset) {
    std::array<char, dict::MEANING_TEXT_MAX + 1> text{};
    const std::string_view v = dict::meaning_field_text(r, offset);
    std::memcpy(text.data(), v.data(), v.size());
    return text;
}

// The decimal value of a stroke field's text: an optional sign and digits after leading
// blanks; 0 when no digit follows.
int decimal_value(const char* text) {
    size_t i = 0;
    while (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') ++i;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int value = 0;
    // The field holds two characters; the bound only keeps a stray long text from overflowing.
    while (text[i] >= '0' && text[i] <= '9' && value < 10000) value = value * 10 + (text[i++] - '0');
    return negative ? -value : value;
}

// Edits a 16-bit field of the record as a number of two digits at most, at the column offset
// on the stroke line.
int edit_number_field(int column_offset, dict::MeaningRecord& record, int field_offset) {
    // Room for any 16-bit value a record may hold, although only two digits can be typed.
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%d", dict::record_field(record, field_offset));
    textui::set_edit_cursor(0);
    for (;;) {
        screen::text_position() = {panel_column() + column_offset, contents_row() + STROKE_LINE};
        textui::set_input_class(textui::CLASS_NUMBER);
        const int result = textui::hangul_input(text.data(), NUMBER_DIGITS);
        textui::restore_input_class();
        textui::remove_first_char(text.data(), '\r');
        dict::set_record_field(record, field_offset, decimal_value(text.data()));
        if (is_up_or_down(result)) return result;
        if (result == textui::LINE_ENTER) return FIELD_ENTER;
        if (result == platform::KEY_ESC) return FIELD_ESC;
    }
}

}  // namespace

int panel_column() { return screen::center_column(PANEL_COLUMNS); }
int panel_row() { return screen::center_row(PANEL_HEIGHT); }

const char* panel_radical_name(int radical) {
    if (radical < 0 || radical >= dict::RADICAL_COUNT) return texts().unknown_radical.c_str();
    return dict::radical_name(radical);
}

void draw_radical_glyph(int x, int y, int radical, screen::ColorAttr colour) {
    screen::GlyphBuffer& g = screen::glyph_buffer();
    std::memcpy(g.data(), radical_glyph(radical), g.size());
    screen::apply_glyph_effects(screen::GLYPH16_BYTES);
    const screen::ColorAttr saved = screen::color_attr();
    // On VGA at a byte boundary the box in the background and the glyph over it are the same
    // pixels as one opaque cell, which costs a fifth (the editor draws one on every row).
    if (screen::is_vga() && x % 8 == 0) {
        screen::TextPosition& p = screen::text_position();
        const screen::TextPosition kept = p;
        p.text_column = x / 8;
        p.text_y = y;
        screen::replace_color_attr(colour);
        screen::glyph_blitters().blit16_at_cell();
        screen::replace_color_attr(saved);
        p = kept;
        return;
    }
    screen::fill_box(x, y, x + 15, y + 15, static_cast<uint16_t>(screen::background_of(colour)));
    screen::replace_color_attr(colour);
    screen::glyph_blitters().blit16_at(x, y, g.data());
    screen::replace_color_attr(saved);
}

bool draw_hanja24(int x, int y, const char* code) {
    const int index = johab::hanja_index_of_text(code);
    if (index < 0) return true;
    if (const uint8_t* glyph = fetch_hanja24_glyph(index)) {
        const screen::ColorAttr c = screen::color_attr();
        screen::fill_box(x, y, x + 23, y + 23, static_cast<uint16_t>(screen::background_of(c)));
        screen::put_bitmap(x, y, 24, 24, glyph, c);
        return true;
    }
    const char one[3] = {code[0], code[1], '\0'};
    screen::draw_big_text(x, y, one, screen::BIG_WIDE | screen::BIG_TALL);
    return false;
}

void draw_hanja24_string(int x, int y, const char* text) {
    for (size_t i = 0; text[i] != '\0';) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // A lead byte cut off by the end of the text is no character.
        if (lead >= 0x80 && text[i + 1] == '\0') break;
        // The enlarged 16x16 glyph is 8 pixels wider than the 24-dot one.
        if (johab::is_hanja_lead(lead) && !draw_hanja24(x, y, text + i)) x += 8;
        x += lead >= 0x80 ? 24 : 12;
        i += lead >= 0x80 ? 2 : 1;
    }
}

void show_hanja_panel(const char* code, const dict::MeaningRecord& record) {
    open_panel_copy(code, record);
    const PanelTexts& t = texts();
    const int c0 = panel_column();
    const int r1 = contents_row();
    open_titled_window(c0, panel_row(), PANEL_COLUMNS, PANEL_HEIGHT, t.title.c_str());

    screen::set_colors(screen::COLOR_RED, screen::background_of(screen::color_attr()));
    draw_hanja24(8 * c0 + 4, r1 + TOP_LINE, code);
    screen::swap_colors();

    // An etched line under the large Hanja.
    screen::move_to(8 * c0, r1 + 47);
    screen::line_rel(SEPARATOR_LENGTH, 0, screen::COLOR_BLACK);
    screen::move_rel(-SEPARATOR_LENGTH, 1);
    screen::line_rel(SEPARATOR_LENGTH, 0, screen::COLOR_WHITE);

    const int radical = dict::record_radical(record);
    textui::print_at(c0 + LABEL_COLUMN, r1 + TOP_LINE, "%s%s", t.radical_label.c_str(),
                     radical_in_parentheses(radical).c_str());
    draw_record_radical_glyph(radical);

    textui::print_at(c0 + LABEL_COLUMN, r1 + STROKE_LINE, "%s%s%s%s", t.strokes_label.c_str(),
                     padded_number(dict::record_strokes(record)).c_str(), t.total_label.c_str(),
                     padded_number(dict::record_total_strokes(record)).c_str());

    const int index = johab::hanja_index_of_text(code);
    if (index >= 0)
        textui::put_text_with_effects(c0 + READING_COLUMN, r1 + MEANING1_LINE, dict::reading_of(index).data(),
                                      screen::EFFECT_REVERSE);

    const auto m1 = meaning_text(record, dict::RECORD_MEANING1);
    const auto m2 = meaning_text(record, dict::RECORD_MEANING2);
    textui::redraw_field_from(c0 + MEANING_COLUMN, r1 + MEANING1_LINE, m1.data(), 0, MEANING_COLUMNS);
    textui::redraw_field_from(c0 + MEANING_COLUMN, r1 + MEANING2_LINE, m2.data(), 0, MEANING_COLUMNS);
}

void close_hanja_panel() {
    close_panel_copy();
    close_titled_window(panel_column(), panel_row());
}

int next_field(int field, int result) {
    if (scan_of(result) == platform::SCAN_UP) return (field + FIELD_COUNT - 1) % FIELD_COUNT;
    if (scan_of(result) == platform::SCAN_DOWN || result == FIELD_ENTER) return (field + 1) % FIELD_COUNT;
    return field;
}

int edit_radical_field(dict::MeaningRecord& record) {
    for (;;) {
        screen::set_glyph_effects(screen::EFFECT_REVERSE);
        draw_record_radical_glyph(dict::record_radical(record));
        screen::restore_glyph_effects();
        // Read past the hot keys: F1 or F3 would cover the field being edited.
        const uint16_t key = platform::bios_read_key();
        draw_record_radical_glyph(dict::record_radical(record));
        if (is_up_or_down(key)) return key;
        if (key == platform::KEY_ESC) return FIELD_ESC;
        if ((key & 0xFF) != 0x0D) continue;
        const int chosen = pick_radical();
        if (chosen < 0) continue;
        dict::set_record_field(record, dict::RECORD_RADICAL, chosen);
        const int c0 = panel_column();
        const int r1 = contents_row();
        screen::fill_byte_box(c0 + RADICAL_NAME_COLUMN, r1 + TOP_LINE, RADICAL_NAME_COLUMNS, 16,
                              static_cast<uint16_t>(screen::background_of(screen::color_attr())));
        textui::print_at(c0 + RADICAL_NAME_COLUMN, r1 + TOP_LINE, "%s", radical_in_parentheses(chosen).c_str());
        draw_record_radical_glyph(chosen);
        return FIELD_ENTER;
    }
}

int edit_strokes_field(dict::MeaningRecord& record) {
    const int result = edit_number_field(STROKES_COLUMN, record, dict::RECORD_STROKES);
    const int total = dict::radical_stroke_count(dict::record_radical(record)) + dict::record_strokes(record);
    dict::set_record_field(record, dict::RECORD_TOTAL_STROKES, total);
    textui::print_at(panel_column() + TOTAL_COLUMN, contents_row() + STROKE_LINE, "%s", padded_number(total).c_str());
    return result;
}

int edit_total_field(dict::MeaningRecord& record) {
    return edit_number_field(TOTAL_COLUMN, record, dict::RECORD_TOTAL_STROKES);
}

int edit_meaning_field(dict::MeaningRecord& record) {
    // The line editor works on C strings of at most 19 bytes.
    dict::terminate_meanings(record);
    int line = 0;
    textui::set_edit_cursor(0);
    for (;;) {
        char* text = line == 0 ? dict::record_meaning1(record) : dict::record_meaning2(record);
        screen::text_position() = {panel_column() + MEANING_COLUMN,
                                   contents_row() + (line == 0 ? MEANING1_LINE : MEANING2_LINE)};
        const int result = textui::hangul_input(text, dict::MEANING_TEXT_MAX);
        if (scan_of(result) == platform::SCAN_UP) {
            if (line == 0) return result;
            line = 0;
        } else if (scan_of(result) == platform::SCAN_DOWN) {
            if (line == 1) return result;
            line = 1;
        } else if (result == textui::LINE_ENTER) {
            textui::remove_first_char(text, '\r');
            if (line == 1) return FIELD_ENTER;
            line = 1;
        } else if (result == platform::KEY_ESC) {
            return FIELD_ESC;
        }
    }
}

void edit_entry(const char* code, dict::MeaningRecord& record) {
    using FieldEditor = int (*)(dict::MeaningRecord&);
    constexpr std::array<FieldEditor, FIELD_COUNT> editors{edit_radical_field, edit_strokes_field, edit_total_field,
                                                           edit_meaning_field};
    // The fields edit a copy: a hot key inside a field (F3 over the conversion grid of F9) may
    // fetch a record into the very cache slot the caller's address points to. Storing the copy
    // writes the file and every cached copy of this Hanja, wherever it now is.
    dict::MeaningRecord entry = record;
    const int index = johab::hanja_index_of_text(code);
    // What the file holds now; a write that fails puts it back into the fields and the panel,
    // so that the screen never shows an edit that was not saved.
    dict::MeaningRecord stored = *fetch_meaning_record(index);
    auto store = [&] {
        if (store_meaning_record(code, entry)) {
            stored = entry;
            return;
        }
        entry = stored;
        close_hanja_panel();
        show_hanja_panel(code, entry);
    };
    int field = FIELD_RADICAL;
    for (;;) {
        const dict::MeaningRecord before = entry;
        const int result = editors[static_cast<size_t>(field)](entry);
        // Written as soon as a field is left changed, so that an edit is never only in memory.
        if (result != FIELD_ESC && std::memcmp(before.bytes, entry.bytes, sizeof entry.bytes) != 0) store();
        update_panel_copy(entry);
        if (result == FIELD_ESC) break;
        field = next_field(field, result);
    }
    // Esc keeps the changes of the field it left; an entry left as it is stored is not written
    // again (a read-only dictionary is not copied for nothing).
    if (std::memcmp(stored.bytes, entry.bytes, sizeof entry.bytes) != 0) store();
}

void view_and_edit_entry(const char* code, dict::MeaningRecord& record) {
    show_hanja_panel(code, record);
    edit_entry(code, record);
    close_hanja_panel();
}

}  // namespace core
