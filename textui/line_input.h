// The one-line Hangul text field every text entry uses: keys read through the automaton, the
// buffer of textui/line_buffer.h edited at a byte cursor (insert or overwrite), Hangul stored
// at the cursor as it grows, the field drawn and scrolled; plus the hooks the main loop and the
// input box install.
#pragma once

#include <cstdint>

#include "platform/keycodes.h"
#include "textui/line_buffer.h"

namespace textui {

// line_input results besides the ending key itself.
constexpr uint16_t LINE_FULL_OR_SCROLLED = 0;
constexpr uint16_t LINE_ENTER = 1;

constexpr uint16_t CONVERSION_KEY_DEFAULT = platform::KEY_F9;
constexpr uint16_t THREE_SET_KEY_DEFAULT = platform::KEY_ALT_3;

using StatusHook = void (*)();
using TextHook = void (*)(char* text);

struct LineEditorState {
    // Byte index of the cursor, always on a character start; kept between calls.
    int edit_cursor = 0;
    // Byte index shown in the first column of the field.
    int first_visible = 0;
    // The syllable being composed is already stored in the buffer at edit_cursor.
    bool syllable_in_text = false;
    // The last value read_composed_key returned inside line_input.
    uint16_t last_key = 0;
    // The letter the last key tried to add to a full text (0: none); resume_syllable puts it
    // at the start of the next field.
    char refused_char = 0;

    StatusHook status_hook = nullptr;
    TextHook key_hook = nullptr;
    uint16_t conversion_key = CONVERSION_KEY_DEFAULT;
    TextHook conversion_hook = nullptr;
    uint16_t three_set_key = THREE_SET_KEY_DEFAULT;

    void reset() { *this = LineEditorState{}; }
};
// The module state, read-only; it changes through the functions below.
const LineEditorState& line_editor();

// Edits text (capacity bytes at most; the buffer holds capacity + 1) on one line whose first
// cell is (column, pixel row y), showing width columns from byte first. Returns LINE_ENTER
// (the buffer holds a CR where the cursor stood, unless the text was full; edit_cursor is 0),
// LINE_FULL_OR_SCROLLED (a key did not fit, or the field scrolled: call again), or the key that
// ended the entry for the caller (Esc, Tab, Up, Down, Left at 0, Right at the end, ...).
uint16_t line_input(int column, int y, char* text, int first, int width, int capacity);
// line_input at the current text position with width and capacity n; the cursor is first put
// on a character start and the text position is put back afterwards.
uint16_t hangul_input(char* text, int n);
// Takes up the syllable the last entry committed and stores it at index 0 of text (insert or
// overwrite as insert_mode says), with edit_cursor 0, so typing goes on composing it. When it
// does not fit within capacity it stays committed and text is unchanged. When the last entry
// ended on a letter that found no room, that letter is stored at index 0 instead, with
// edit_cursor 1 after it.
void resume_syllable(char* text, int capacity);

// Puts the cursor of the next entry at a byte index of its text (0: the start).
void set_edit_cursor(int byte_index);

void set_status_hook(StatusHook hook);
void set_key_hook(TextHook hook);
void set_conversion_key(uint16_t key, TextHook hook);

}  // namespace textui
