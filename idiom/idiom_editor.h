// The idiom dictionary editor (Alt-D): a full-screen list of the idioms in file order, one row
// each (reading, idiom, first meaning line), paged with the cursor keys; Enter edits the
// highlighted idiom, Alt-R registers a new one, Alt-I finds one, Esc leaves. The command is
// idiom_dictionary_editor of idiom/idiom.h.
#pragma once

#include <cstdint>

namespace idiom {

// Where the editor stands; kept for the whole run, so it reopens where it was left.
struct IdiomEditorState {
    int current = 0;  // the highlighted record
    int top = 0;      // the record in the first row

    void reset() { *this = IdiomEditorState{}; }
};
// The editor of the run back to the first record (tests).
void idiom_editor_reset();

// Rows on a page: 25 on a 480-line screen, 20 on a 400-line one.
int idiom_editor_rows();

// What a key without a character does to the position over count records: whether the list is
// redrawn, and the scan code of the key that may interrupt that redraw (0: none).
struct IdiomEditorMove {
    bool redraw = false;
    uint8_t interrupt_scan = 0;
};
IdiomEditorMove move_idiom_editor(IdiomEditorState& state, uint8_t scan_code, int rows, int count);

// A position kept from an earlier run of the editor, brought inside a list of count records.
void clamp_idiom_editor(IdiomEditorState& state, int rows, int count);

}  // namespace idiom
