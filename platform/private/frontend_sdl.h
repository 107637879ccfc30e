// The window of the front-ends: shows a colour-index image scaled by whole numbers and turns
// key events into BIOS key words. The SDL2 window (frontend_sdl.cpp) and the browser page
// (frontend_web.cpp) each define it; platform/frontend.cpp uses it.
#pragma once

#include <string>

#include "frontend_render.h"

namespace platform {

// Loads the SDL library and opens the window on first use (false with the reason when either
// fails): 640x480 times scale (0: the largest size that fits the desktop, see opening_size),
// resizable, full screen with --fullscreen. Shows it and draws the image as the largest 4:3
// picture the window holds. Only the pixel rows first..last changed since the last call (all
// of them are sent when the window is new).
bool window_show(const FrameImage& image, int scale, int first, int last, std::string& error);
void window_hide();
bool window_visible();
// True when the last window_show failed because no display can show a window (no desktop, or
// only SDL's drivers that draw into memory); its reason then says how to run without one.
bool window_lacks_display();


struct WindowEvents {
    bool key_delivered = false;   // at least one key went into the BIOS buffer
    bool close_requested = false; // the user closed the window
};
// Takes window events for up to wait_ms (sleeping until an event or the time is up): key presses go into the BIOS keyboard buffer and the
// shift flags follow the modifier keys. Returns early once a key was delivered or the window
// was closed. Without a window it only sleeps.
WindowEvents window_pump(unsigned wait_ms);

// Destroys the window; SDL and its library stay loaded to the end of the process.
void window_close();

}  // namespace platform
