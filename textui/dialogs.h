// The small boxes every command uses for questions and messages: a framed label, a message
// box that stays until a key, an input box that asks for one line through the Hangul line
// editor, and a yes/no box. Each box opens one framed window and restores the screen on close.
#pragma once

#include <array>
#include <cstdint>

#include "screen/primitives.h"

namespace textui {

// Result of yes_no_box for Esc.
constexpr int YES_NO_ESC = -1;
// Room of the input box's copy of its default answer, NUL included.
constexpr int INPUT_BOX_TEXT_SIZE = 80;

// The input box's handling of the first key, kept while an input box runs.
struct DialogState {
    // 0 before the first key; the length of the default answer while the first key's effect
    // is pending; -1 afterwards (also when the default answer is empty).
    int16_t first_key_state = -1;
    std::array<char, INPUT_BOX_TEXT_SIZE> initial_text{};
    // Columns of the running box's field (its capacity): clearing the replaced default stops there.
    int field_columns = 0;

    void reset() { *this = DialogState{}; }
};
// The module state, read-only; it changes through the functions below.
const DialogState& dialog_state();

// Draws text at pixel (x, y) in the current colours inside a bevelled frame: 20 pixels high,
// 8 x length + 4 pixels wide; the inner bevel has the frame colours exchanged.
void framed_label(int x, int y, const char* text, screen::FrameColors frame);
// Shows text centred on the screen until a key is pressed, for at least half a second; a key
// pushed back before the call ends it after that half second.
void message_box(const char* text);
// The same with a second line under the text (a file and the reason it failed, say), cut at
// its front to the width of the screen.
void message_box(const char* text, const char* detail);
// Asks for one line at (column, pixel row y) under a centred prompt; buffer holds the default
// answer and receives the text typed (capacity bytes at most, buffer has capacity + 1 bytes).
// 1 for Enter, 0 for Esc (the buffer keeps what was typed).
int input_box(int column, int y, const char* prompt, char* buffer, int capacity);
// Asks a question with the two answers yes and no; letters holds the lower-case letters that
// answer yes and no at once. 1 yes, 0 no, YES_NO_ESC for Esc.
int yes_no_box(const char* question, const char* letters);

}  // namespace textui
