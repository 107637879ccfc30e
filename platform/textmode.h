// Text mode: plain lines before graphics starts, during the shell escape and after the end.
// Output goes to standard output and to the 80x25 text screen that a window shows when the
// program has no terminal. Keys come from the terminal (one key, no echo) or the key script.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

// Prints text as it stands (no line break is added).
void text_print(std::string_view text);

// Reads one key in text mode: the next scripted key press when there is a script with keys
// left, else one key from the terminal without echo, else (a window without a terminal) a key
// from the window. Returns the key word (character in the low byte).
uint16_t text_read_key();

// The text screen shown in a window without a terminal, and in text-mode shots.
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
struct TextScreen {
    std::array<std::array<char, TEXT_COLUMNS>, TEXT_ROWS> cells;
    int cursor_row = 0, cursor_column = 0;
};
const TextScreen& text_screen();
void text_screen_reset();

}  // namespace platform
