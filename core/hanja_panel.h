// The Hanja information panel: one Hanja drawn large with its radical (name and glyph), stroke
// counts, reading and two meaning texts, in a titled window in the middle of the screen; the
// same window as the form in which an entry is edited field by field and written back; the
// 24x24 Hanja drawing the panel, the About box and the quiz use; and the F3 quick view.
#pragma once

#include <cstdint>

#include "dict/meaning_record.h"
#include "screen/colors.h"

namespace core {

// The panel's window: 27 columns by 116 pixels, centred.
constexpr int PANEL_COLUMNS = 27;
constexpr int PANEL_HEIGHT = 116;

// Field cycle of the entry editor.
constexpr int FIELD_RADICAL = 0;
constexpr int FIELD_STROKES = 1;
constexpr int FIELD_TOTAL = 2;
constexpr int FIELD_MEANINGS = 3;
constexpr int FIELD_COUNT = 4;

// Field results besides the Up or Down key word that left a field.
constexpr int FIELD_ENTER = 1;
constexpr int FIELD_ESC = -1;

// Left text column and top pixel row of the panel's window on the current screen; its contents
// start at panel_row() + 19.
int panel_column();
int panel_row();

// Opens the panel of the Hanja with the two-byte code text and fills it from the record; it
// stays open until close_hanja_panel.
void show_hanja_panel(const char* code, const dict::MeaningRecord& record);
void close_hanja_panel();

// The name the panel shows for a radical number: the table's name, or a placeholder for a
// number outside the table (a record edited or damaged elsewhere).
const char* panel_radical_name(int radical);

// The 16x16 glyph of a radical at pixel (x, y) in the colour, over a box of its background;
// the current glyph effects apply.
void draw_radical_glyph(int x, int y, int radical, screen::ColorAttr colour);
// A Hanja at 24x24 in the current colours. True when the 24-dot glyph was drawn (or nothing,
// for a code that is no Hanja); false when the 16x16 glyph was drawn enlarged to 32x32 instead.
bool draw_hanja24(int x, int y, const char* code);
// The Hanja of a text at 24x24, 24 pixels per two-byte and 12 per one-byte character; the
// other characters' places stay as they were.
void draw_hanja24_string(int x, int y, const char* text);

// The field that follows field after a field result: Up goes back, Down and Enter forward,
// both wrapping; any other result stays. Esc is the caller's to handle.
int next_field(int field, int result);

// The field editors on the open panel. Each returns the Up or Down key word that left the
// field, FIELD_ENTER or FIELD_ESC.
int edit_radical_field(dict::MeaningRecord& record);
int edit_strokes_field(dict::MeaningRecord& record);
int edit_total_field(dict::MeaningRecord& record);
int edit_meaning_field(dict::MeaningRecord& record);

// Runs the field cycle on the open panel from the radical field until Esc and writes the entry
// to the meaning file; a field left with a change is written at once. The record is an address
// from the record cache: the writes update the cached copy of this Hanja, so every later fetch
// sees the change, even when a hot key inside a field has moved it to another slot.
void edit_entry(const char* code, dict::MeaningRecord& record);
// show_hanja_panel, edit_entry, close_hanja_panel.
void view_and_edit_entry(const char* code, dict::MeaningRecord& record);

}  // namespace core
