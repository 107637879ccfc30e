// The main screen (desktop, title band, status band with the input-mode display) and the
// window helpers most commands use for their boxes and full-screen panels.
#pragma once

namespace core {

// Redraws the whole main screen.
void draw_main_screen();
// Redraws the input-mode display of the status band; installed as the keyboard layer's
// input-mode hook.
void draw_status_line();

// A framed window with a cyan title bar at text column column, pixel row y, width columns
// wide and height pixels high; it saves the screen under it. Contents start at y + 20.
void open_titled_window(int column, int y, int width, int height, const char* title);
// Closes the window opened at the same column and row, restoring the screen under it.
void close_titled_window(int column, int y);
// A panel with a title bar over the rectangle (pixels); saves nothing.
void draw_panel(int x, int y, int width, int height, const char* title);
// A raised frame with a sunken frame 3 pixels inside it.
void draw_double_bevel(int x1, int y1, int x2, int y2);

}  // namespace core
