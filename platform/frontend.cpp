// The front-ends behind frontend.h. Headless: nothing is shown and shots are rendered from
// memory. Window: the current screen is drawn whenever the program waits (only when it
// changed), window events become keys, and closing the window asks the program to exit.
#include "platform/frontend.h"
#include "platform/keycodes.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "private/frontend_render.h"
#include "private/frontend_sdl.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "private/png_shot.h"
#include "platform/process.h"
#include "platform/textmode.h"
#include "platform/video_memory.h"

namespace platform {
namespace {

// The key word of Alt-X, the program's own exit command (which asks before ending).

// What was last drawn into the window, to skip drawing an unchanged screen.
struct Shown {
    bool valid = false;
    VideoMode mode = VideoMode::text;
    std::vector<uint8_t> bytes;
};

struct FrontendState {
    bool started = false;
    int close_requests = 0;
    FrameImage image;
    Shown shown;
};

FrontendState& state() {
    static FrontendState s;
    return s;
}

// The bytes the current screen is made of: the visible part of video memory or the text cells.
void snapshot(std::vector<uint8_t>& out) {
    const VideoMemory& memory = video_memory();
    switch (video_mode()) {
    case VideoMode::vga_graphics: {
        constexpr size_t visible = VGA_HEIGHT * VIDEO_BYTES_PER_LINE;
        out.resize(4 * visible);
        for (size_t p = 0; p < 4; ++p) std::memcpy(out.data() + p * visible, memory.vga_planes[p].data(), visible);
        break;
    }
    case VideoMode::hercules_graphics:
        out.assign(memory.hercules.begin(), memory.hercules.begin() + HERCULES_PAGE_SIZE);
        break;
    case VideoMode::text: {
        const TextScreen& screen = text_screen();
        out.resize(sizeof screen.cells + 2 * sizeof(int));
        std::memcpy(out.data(), screen.cells.data(), sizeof screen.cells);
        std::memcpy(out.data() + sizeof screen.cells, &screen.cursor_row, sizeof(int));
        std::memcpy(out.data() + sizeof screen.cells + sizeof(int), &screen.cursor_column, sizeof(int));
        break;
    }
    }
}

void show_screen(FrontendState& s) {
    static std::vector<uint8_t> now;
    snapshot(now);
    if (window_visible() && s.shown.valid && s.shown.mode == video_mode() && s.shown.bytes == now) return;
    render_current_screen(s.image);
    std::string error;
    if (!window_show(s.image, options().scale, error)) {
        std::fprintf(stderr, "hanjadic: cannot open the window: %s\n", error.c_str());
        exit_program(1);
    }
    s.shown.valid = true;
    s.shown.mode = video_mode();
    s.shown.bytes.swap(now);
}

// Closing the window in graphics mode types Alt-X, so the program asks its own exit
// question; a second close, or a close the program cannot take, ends the run at once.
void window_closed(FrontendState& s) {
    ++s.close_requests;
    if (s.close_requests == 1 && video_mode() != VideoMode::text && bios_push_key(KEY_ALT_X, SHIFT_ALT)) return;
    exit_program(0);
}

}  // namespace

void frontend_start() {
    FrontendState& s = state();
    if (s.started) return;
    s.started = true;
    if (!options().headless) add_exit_hook(frontend_stop);
}

void frontend_service(unsigned wait_ms) {
    if (options().headless) return;
    FrontendState& s = state();
    // A text screen needs the window only when no terminal shows the lines.
    const bool wanted = video_mode() != VideoMode::text || !isatty(STDIN_FILENO);
    if (wanted) show_screen(s);
    else window_hide();
    const WindowEvents events = window_pump(wait_ms);
    if (events.close_requested) window_closed(s);
}

bool frontend_write_shot(const std::string& path) {
    FrameImage image;
    render_current_screen(image);
    return write_png(path, image);
}

void frontend_stop() { window_close(); }

}  // namespace platform
