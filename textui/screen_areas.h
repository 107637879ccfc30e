// The stack of saved screen areas: up to nine levels, each in the off-screen video memory or,
// when that is full, in main memory (at most four levels there). Saves and restores pair up
// strictly, newest first.
#pragma once

#include <cstdint>

namespace textui {

constexpr uint16_t AREA_NOT_SAVED = 0xFFFF;
constexpr int AREA_STACK_LEVELS = 9;
constexpr int AREA_MEMORY_LEVELS = 4;
constexpr int AREA_MAX_BANDS = 12;

// Pushes a copy of the rectangle (width in columns, height in pixel rows). The level's start
// offset in the off-screen area, 0 for a main-memory level, AREA_NOT_SAVED when it does not
// fit; at nine levels nothing is stored and the result is the start of the ninth level. A
// refused save still takes part in the pairing, so its restore changes nothing.
uint16_t save_screen_area(int column, int y, int width, int height);
// Pops the newest save and puts its image back at (column, y). The new top offset, 0 after a
// main-memory level, AREA_NOT_SAVED after a refused save; nothing on an empty stack.
uint16_t restore_screen_area(int column, int y);

struct AreaStackInfo {
    int depth;             // saved levels, 0..9
    int memory_levels;     // of those, held in main memory
    int refused_pending;   // refused saves not yet restored
    int top_band_count;    // bands of the newest main-memory level (0: none)
    int top_band_rows;
};
AreaStackInfo area_stack_info();

// Connects the framed windows of screen/ to this stack.
void install_screen_area_stack();
// Frees every level and empties the stack; installs the stack for the windows (tests, start).
void screen_areas_reset();

}  // namespace textui
