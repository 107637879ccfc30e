// Adapter detection and the graphics modes of the emulated VGA and Hercules cards, and the
// screen geometry derived from the mode that was set.
#include <array>

#include "platform/video_memory.h"
#include "screen/char_draw.h"
#include "screen/glyphs.h"
#include "screen/screen_info.h"

namespace screen {
namespace {

struct Geometry {
    int largest_x, largest_y;
};

// Indexed by mode number; only modes 7 and 9 exist.
constexpr std::array<Geometry, 10> mode_geometry{{
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {639, 399}, {0, 0}, {639, 479},
}};

struct VideoState {
    ScreenInfo info;
    bool graphics = false;
};

VideoState& state() {
    static VideoState s;
    return s;
}

}  // namespace

const ScreenInfo& screen_info() { return state().info; }

VideoKind detect_video_adapter() {
    switch (platform::installed_adapter()) {
        case platform::Adapter::vga: return VIDEO_VGA;
        case platform::Adapter::hercules: return VIDEO_HERCULES;
        case platform::Adapter::none: break;
    }
    return VIDEO_NONE;
}

int set_graphics_mode(VideoKind requested) {
    VideoState& s = state();
    const VideoKind detected = detect_video_adapter();
    if (requested == 0) requested = detected;
    if (detected == VIDEO_NONE || detected != requested) return 0;
    // Both switches clear the displayed memory, as the BIOS mode set and the Hercules
    // page-0 clear do.
    platform::set_video_mode(detected == VIDEO_VGA ? platform::VideoMode::vga_graphics
                                                   : platform::VideoMode::hercules_graphics);
    s.graphics = true;
    return detected;
}

VideoKind select_video_driver() {
    const int mode = set_graphics_mode(0);
    if (mode == 0) return VIDEO_NONE;
    install_glyph_blitters(static_cast<VideoKind>(mode));
    return static_cast<VideoKind>(mode);
}

int init_screen(DriverSelection select, const uint8_t* hangul_font, const uint8_t* ascii_font) {
    VideoState& s = state();
    const VideoKind kind = select ? select() : VIDEO_NONE;
    s.info.display_kind = kind;
    if (kind == VIDEO_NONE) return 0;
    // The mode number equals the video kind.
    const size_t mode = kind < mode_geometry.size() ? kind : 0;
    const Geometry g = mode_geometry[mode];
    ScreenInfo& i = s.info;
    i.display_mode = static_cast<int>(mode);
    i.screen_width = g.largest_x + 1;
    i.screen_height = g.largest_y + 1;
    i.bytes_per_line = i.screen_width / 8;
    i.text_rows = i.screen_height / 16;
    i.offscreen_offset = i.bytes_per_line * i.screen_height;
    i.bank_wrap = 32768 - i.bytes_per_line;
    i.max_x = i.screen_width - 1;
    i.max_y = i.screen_height - 1;
    i.max_column = i.bytes_per_line - 1;
    set_font_references(hangul_font, ascii_font);
    return 1;
}

void restore_text_mode() {
    // The BIOS text mode (07h after Hercules, 03h otherwise) is the platform's one text screen.
    platform::set_video_mode(platform::VideoMode::text);
    state().graphics = false;
}

bool graphics_mode_set() { return state().graphics; }

int center_column(int width_columns) { return (screen_info().bytes_per_line - width_columns) / 2; }
int center_row(int height_pixels) { return (screen_info().screen_height - height_pixels) / 2; }

void screen_reset() { state() = VideoState{}; }

}  // namespace screen
