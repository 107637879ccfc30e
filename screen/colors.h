// The current colour attribute and its one-level memory.
#pragma once

#include <cstdint>

namespace screen {

// Low byte foreground, high byte background (PC colours 0-15).
using ColorAttr = uint16_t;

constexpr int COLOR_BLACK = 0;
constexpr int COLOR_BLUE = 1;
constexpr int COLOR_GREEN = 2;
constexpr int COLOR_CYAN = 3;
constexpr int COLOR_RED = 4;
constexpr int COLOR_MAGENTA = 5;
constexpr int COLOR_BROWN = 6;
constexpr int COLOR_LIGHT_GREY = 7;
constexpr int COLOR_DARK_GREY = 8;
constexpr int COLOR_LIGHT_BLUE = 9;
constexpr int COLOR_LIGHT_GREEN = 10;
constexpr int COLOR_LIGHT_CYAN = 11;
constexpr int COLOR_LIGHT_RED = 12;
constexpr int COLOR_LIGHT_MAGENTA = 13;
constexpr int COLOR_YELLOW = 14;
constexpr int COLOR_WHITE = 15;

ColorAttr color_attr();
ColorAttr previous_color_attr();
inline int foreground_of(ColorAttr a) { return a & 0xFF; }
inline int background_of(ColorAttr a) { return a >> 8; }

void set_colors(int foreground, int background);
void set_color_attr(ColorAttr attr);
void swap_colors();
void set_foreground(int foreground);
void set_background(int background);

// Sets color_attr without touching previous_color_attr (the windows and the "with colour"
// text routines put an attribute back this way).
void replace_color_attr(ColorAttr attr);

// White on black, no previous value (tests).
void colors_reset();

}  // namespace screen
