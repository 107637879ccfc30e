// The idiom panel that shows one record, the entry form that edits one record in place, and
// the matching rule of the find command; the find and register commands themselves are in
// idiom/idiom.h.
#pragma once

#include <string_view>

#include "idiom/idiom_file_format.h"

namespace idiom {

// The panel's window: 40 columns by 120 pixels, centred.
constexpr int IDIOM_PANEL_COLUMNS = 40;
constexpr int IDIOM_PANEL_HEIGHT = 120;

// Form fields in their order on the panel; field 2 is the label and is never edited.
constexpr int FORM_HANJA = 0;
constexpr int FORM_READING = 1;
constexpr int FORM_LABEL = 2;
constexpr int FORM_MEANING1 = 3;
constexpr int FORM_MEANING2 = 4;

// Left text column and top pixel row of the panel on the current screen.
int idiom_panel_column();
int idiom_panel_row();

// Opens the panel over the screen and shows the record in it; idiom_hide closes it.
void idiom_show(const IdiomRecord& record);
void idiom_hide();

// Shows the record on the panel and edits it field by field until Esc; the record keeps what
// was typed (there is no cancel) and the screen under the panel comes back.
void idiom_edit_form(IdiomRecord& record);

// The form field an Up, Down or Enter result leads to: forward wraps from the second meaning
// line to the idiom, back from the idiom goes to the first meaning line; the label is skipped.
int next_form_field(int field);
int previous_form_field(int field);

// Bytes before the first '*' of the text, or its length.
int wildcard_prefix_length(const char* text);
// Whether a key matches the first prefix_length bytes of the answer (a key shorter than that
// does not).
bool idiom_key_matches(std::string_view answer, int prefix_length, std::string_view key);

}  // namespace idiom
