// Framed windows: open saves the screen under the window, paints it and switches the colour
// attribute; close gives both back. Windows close in the reverse order of opening.
#pragma once

#include <cstdint>

#include "screen/colors.h"

namespace screen {

// Low word: the window's ColorAttr; high word: its FrameColors.
using WindowColors = uint32_t;
constexpr WindowColors make_window_colors(ColorAttr attr, uint16_t frame) {
    return static_cast<WindowColors>(frame) << 16 | attr;
}

// Saved colour attributes of open windows; deeper windows still open and close in pairs but
// leave the colour attribute as they found it on close.
constexpr int COLOR_STACK_SIZE = 16;

void set_window_colors(WindowColors colors);
WindowColors get_window_colors();
void set_window_style(int style);
int window_depth();

void open_window(int x, int y, int width, int height, WindowColors colors);
void open_default_window(int x, int y, int width, int height);
// Closes the innermost window; x, y as passed to its open. Nothing when no window is open.
void close_window(int x, int y);

// The screen-area stack the windows save into (installed by the text layer at start).
struct WindowAreaStack {
    void (*save)(int column, int y, int width_columns, int height);
    void (*restore)(int column, int y);
};
void set_window_area_stack(WindowAreaStack stack);

// Default colours, style 0, no open window; keeps the installed area stack (tests).
void windows_reset();

}  // namespace screen
