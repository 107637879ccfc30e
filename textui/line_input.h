// The one-line Hangul text editor every text entry uses: a fixed-size buffer edited in place,
// a byte cursor over one- and two-byte characters, insert or overwrite, Hangul composed through
// the automaton and stored at the cursor as it grows; plus the text-editing helpers it is
// built from and the hooks the main loop and the input box install.
#pragma once

#include <cstdint>

namespace textui {

// line_input results besides the ending key itself.
constexpr uint16_t LINE_FULL_OR_SCROLLED = 0;
constexpr uint16_t LINE_ENTER = 1;

constexpr uint16_t CONVERSION_KEY_DEFAULT = 0x4300;  // F9
constexpr uint16_t THREE_SET_KEY_DEFAULT = 0x7A00;   // Alt-3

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
// does not fit within capacity it stays committed and text is unchanged.
void resume_syllable(char* text, int capacity);

// Puts the cursor of the next entry at a byte index of its text (0: the start).
void set_edit_cursor(int byte_index);

void set_status_hook(StatusHook hook);
void set_key_hook(TextHook hook);
void set_conversion_key(uint16_t key, TextHook hook);

// Moves the tail (NUL included) right by the piece's length and copies the piece in.
void insert_text_at(int index, const char* piece, char* text);
// Removes the character at index (2 bytes for a lead byte of 0x80 or more); nothing at the end.
void delete_char_at(int index, char* text);
// Writes the piece over the character(s) at index, keeping a following two-byte character
// whole and turning the orphaned trail byte of a split two-byte character into a space.
void overwrite_text_at(int index, const char* piece, char* text);
// insert_text_at in insert mode, else overwrite_text_at.
void store_text_at(int index, const char* piece, char* text);
// The length the text would have after store_text_at(index, piece, text).
int length_after_store(int index, const char* piece, const char* text);
// Removes n bytes at index; nothing when index + n passes the end.
void delete_chars(char* text, int index, int n);
// Removes the first occurrence of the byte c, if any.
void remove_first_char(char* text, char c);

}  // namespace textui
