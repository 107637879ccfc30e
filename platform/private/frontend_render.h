// Turns the emulated screen into an image of VGA colour indices: the VGA planes, the shown
// Hercules page, or the 80x25 text screen. Shared by the window and the PNG shots.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/textmode.h"
#include "platform/video_memory.h"

namespace platform {

// Hercules and the text screen are drawn in these entries of the VGA palette.
constexpr uint8_t HERCULES_DARK = 0, HERCULES_LIT = 15;
constexpr uint8_t TEXT_BACKGROUND = 0, TEXT_FOREGROUND = 7;
constexpr int TEXT_GLYPH_WIDTH = 8, TEXT_GLYPH_HEIGHT = 16;

struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // colour index per pixel, rows top to bottom

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

void render_vga(const VideoMemory& memory, FrameImage& image);       // 640x480
void render_hercules(const VideoMemory& memory, FrameImage& image);  // 640x400, page 0
// 640x400; font: 256 glyphs of 16 bytes (nullptr: blank cells). The cursor is an underline.
void render_text(const TextScreen& screen, const uint8_t* font, FrameImage& image);

// The screen as the current video mode shows it.
// Pixel rows of the screen in a video mode (the text screen drawn in its glyphs).
int screen_height(VideoMode mode);
void render_current_screen(FrameImage& image);
// Only the pixel rows first..last of it, into an image that already holds the rest of the
// current mode's screen (the whole screen when the image does not fit the mode).
void render_current_rows(FrameImage& image, int first, int last);

// The font given to set_text_mode_font (nullptr until then).
const uint8_t* text_mode_font();

}  // namespace platform
