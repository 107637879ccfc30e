// The Hanja dictionary editor: a full-screen list of all 4888 Hanja in index order, one row
// each (Hanja, reading, radical glyph, stroke counts, meanings), paged with the cursor keys;
// Enter opens the highlighted entry for editing, Esc leaves after offering the index build.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

// Where the editor stands; kept for the whole run, so it reopens where it was left.
struct EditorState {
    int top = 0;     // Hanja index of page row 0
    int cursor = 0;  // the highlighted Hanja index

};
// Where the editor stands, read-only.
const EditorState& editor_state();
// Where the editor opens next (0, 0 at program start).
void set_editor_position(int top, int cursor);

// Interrupt sets: scan codes, as characters, of the keys that stop a page drawing.
constexpr std::string_view INTERRUPT_UP = "H";
constexpr std::string_view INTERRUPT_DOWN = "P";
constexpr std::string_view INTERRUPT_PAGE_UP = "I";
constexpr std::string_view INTERRUPT_PAGE_DOWN = "Q";
constexpr std::string_view INTERRUPT_NONE = "";

// Rows on a page: 24 on a 480-line screen, 19 on a 400-line one.
int editor_rows_per_page();

// What a key without a character does to the position: whether the page is redrawn and with
// which interrupt set.
struct EditorMove {
    bool redraw = false;
    std::string_view interrupt_set = INTERRUPT_NONE;
};
EditorMove move_editor(EditorState& state, uint8_t scan_code, int rows_per_page);

// Draws the page from top; a waiting key of the set stops it (the key is pushed back), any
// other waiting key is dropped.
void draw_editor_page(std::string_view interrupt_set);
// Redraws the cursor's row: effects 0 normal, 2 highlighted.
void draw_editor_row(uint8_t effects);

}  // namespace core
