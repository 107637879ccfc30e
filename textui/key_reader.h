// The key reader the whole program uses (one pushed-back key, up to ten hot keys), the
// Hangul key input with the blinking cursor cell, and the keyboard state behind them.
#pragma once

#include <array>
#include <cstdint>

#include "textui/hangul_automaton.h"

namespace textui {

constexpr int HOT_KEY_SLOTS = 10;
// Default blink: 200 ms highlighted, 200 ms plain.
constexpr unsigned BLINK_DEFAULT_MS = 200;

using HotKeyHandler = void (*)();

struct KeyboardState {
    uint16_t pushed_key = 0;
    // Contiguous from slot 0; the first 0 ends the list.
    std::array<uint16_t, HOT_KEY_SLOTS> hot_keys{};
    std::array<HotKeyHandler, HOT_KEY_SLOTS> hot_handlers{};
    // The character under the input cursor (one or two bytes and a NUL), or a space at the end
    // of the text.
    std::array<char, 3> cursor_cell{' ', '\0', '\0'};

    void reset() { *this = KeyboardState{}; }
};

// The module state, read-only; it changes through the functions below.
const KeyboardState& keyboard_state();

// The next key (waits; hot-key handlers run first and may replace it by pushing a key).
uint16_t read_key();
// Whether a key is waiting (a pushed-back one or one in the BIOS buffer); takes none.
bool key_available();
// The BIOS shift flags.
uint8_t shift_flags();
// 1 when registered (or re-registered in its slot), 0 when all slots are used or key is 0.
int register_hot_key(uint16_t key, HotKeyHandler handler);
// The next read_key() returns key without reading the keyboard.
void push_back_key(uint16_t key);

// Waits with the blinking cursor and runs the key through the automaton in the current
// keyboard mode (see compose_key).
ComposeResult read_composed_key();

// Records the character at the cursor (a space at the end of the text); draws nothing.
void note_cursor_cell(const char* text_at_cursor);
// Draws the cursor cell at (column, y), reversed when highlighted.
void show_cursor_cell(int column, int y, bool highlighted);
// Blinks the cursor cell at the text position until a key arrives; returns read_key().
// period_ms is each half of the blink, 0 for the default.
uint16_t wait_key_blinking(unsigned period_ms);

}  // namespace textui
