// Adapter detection, the graphics mode and the screen geometry every drawing routine reads.
#pragma once

#include <cstdint>

namespace screen {

using VideoKind = uint16_t;
constexpr VideoKind VIDEO_NONE = 0;
constexpr VideoKind VIDEO_HERCULES = 7;
constexpr VideoKind VIDEO_VGA = 9;

struct ScreenInfo {
    VideoKind display_kind = VIDEO_NONE;
    int display_mode = 0;
    int screen_width = 0;
    int screen_height = 0;
    int bytes_per_line = 0;
    int text_rows = 0;
    int offscreen_offset = 0;
    int bank_wrap = 0;
    int max_x = 0;
    int max_y = 0;
    int max_column = 0;
};

// Written only by init_screen.
const ScreenInfo& screen_info();
inline bool is_vga() { return screen_info().display_kind == VIDEO_VGA; }

VideoKind detect_video_adapter();
// Sets the graphics mode of the requested kind (0: the detected one); the mode number, 0 on failure.
int set_graphics_mode(VideoKind requested);
// Detects, sets the mode and installs the adapter's glyph blitters; the kind, 0 on failure.
VideoKind select_video_driver();

using DriverSelection = VideoKind (*)();
// Runs the selection, fills ScreenInfo and records the built-in font references; 0 on failure.
int init_screen(DriverSelection select, const uint8_t* hangul_font, const uint8_t* ascii_font);
// Back to the BIOS text mode.
void restore_text_mode();
// True between a successful init_screen and restore_text_mode.
bool graphics_mode_set();

int center_column(int width_columns);
int center_row(int height_pixels);

// Forgets the screen state (tests): no mode, empty geometry.
void screen_reset();

}  // namespace screen
