// The front-ends: an SDL2 window (default) or the headless runner. The rest of the program
// reaches them only through these calls; only the front-end files see SDL and libpng.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Prepares the front-end for this run's options (the window opens when graphics first shows).
void frontend_start();

// Called at every wait point. Window: shows the current screen (graphics, or the text screen
// when there is no terminal; the window is hidden in text mode on a terminal) and moves
// window events into the keyboard buffer, waiting up to wait_ms for them; it returns early
// once a key went into the buffer. Closing the window in graphics mode puts Alt-X (0x2D00)
// into the buffer, so the program asks its own exit question; a second close, or a close in
// text mode, ends the run through exit_program(0). A window that cannot be opened ends the
// run with status 1 and a message. Headless: returns at once.
void frontend_service(unsigned wait_ms);

// Writes the current screen as a PNG: 640x480 in the 16 VGA colours, 640x400 black and white
// for Hercules, the 80x25 text screen in text mode. False when the file cannot be written.
bool frontend_write_shot(const std::string& path);

// The 8x16 font (256 glyphs in code page 437 order, 16 bytes each, glyph c at byte c * 16) that
// draws the 80x25 text screen in the window and in text-mode shots. The bytes must stay valid
// for the run; until a font is given, text cells show blank.
void set_text_mode_font(const uint8_t* glyphs_8x16_cp437);

// The window's icon: size x size pixels, 0xAARRGGBB, copied; kept for a window opened later.
void set_window_icon(const uint32_t* argb, int size);

// Closes the window (run by exit_program through an exit hook).
void frontend_stop();

}  // namespace platform
