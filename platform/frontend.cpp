// The front-ends behind frontend.h. Headless: nothing is shown and shots are rendered from
// memory. Window: the current screen is drawn whenever the program waits (only when it
// changed), window events become keys, and closing the window asks the program to exit.
#include "platform/frontend.h"
#include "platform/keycodes.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/desktop_events.h"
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

// What was last drawn into the window, to skip drawing an unchanged screen.
struct Shown {
    bool valid = false;
    VideoMode mode = VideoMode::text;
    uint64_t generation = 0;  // screen_generation() when it was taken
    std::vector<uint8_t> bytes;
};

// HANJADIC_FRAME_LOG names a file that gets one line per picture sent to the window:
// "frame UNIX_MICROSECONDS MODE FIRST_ROW LAST_ROW" (used by the benchmarks to count frames
// and to time the first one).
std::FILE* open_frame_log() {
    const char* path = std::getenv("HANJADIC_FRAME_LOG");
    std::FILE* log = path && *path ? std::fopen(path, "w") : nullptr;
    // A line at a time, so that the lines are there even when the run is killed.
    if (log) std::setvbuf(log, nullptr, _IOLBF, 0);
    return log;
}

const char* mode_name(VideoMode mode) {
    switch (mode) {
    case VideoMode::vga_graphics: return "vga";
    case VideoMode::hercules_graphics: return "hercules";
    case VideoMode::text: break;
    }
    return "text";
}

struct FrontendState {
    bool started = false;
    int close_requests = 0;
    FrameImage image;
    Shown shown;
    std::vector<uint8_t> now;
    std::FILE* frame_log = nullptr;
};

FrontendState& state() {
    static FrontendState s;
    return s;
}

// The bytes the current screen is made of: the visible part of video memory or the text cells.
void snapshot(std::vector<uint8_t>& out) {
    const VideoMemory& memory = video_memory_view();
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

struct RowBand {
    int first = 0, last = -1;  // pixel rows; empty when first > last
};

// The pixel rows whose bytes differ between two snapshots of the same mode (the text screen
// counts as one piece: all its rows or none).
RowBand changed_rows(VideoMode mode, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    RowBand band;
    auto row_differs = [&](int y) {
        if (mode == VideoMode::vga_graphics) {
            constexpr size_t visible = VGA_HEIGHT * VIDEO_BYTES_PER_LINE;
            for (size_t p = 0; p < 4; ++p) {
                const size_t at = p * visible + static_cast<size_t>(y) * VIDEO_BYTES_PER_LINE;
                if (std::memcmp(a.data() + at, b.data() + at, VIDEO_BYTES_PER_LINE) != 0) return true;
            }
            return false;
        }
        const size_t at = static_cast<size_t>(hercules_byte_offset(0, y));
        return std::memcmp(a.data() + at, b.data() + at, VIDEO_BYTES_PER_LINE) != 0;
    };
    if (mode == VideoMode::text) {
        if (a != b) band = {0, TEXT_ROWS * TEXT_GLYPH_HEIGHT - 1};
        return band;
    }
    const int height = mode == VideoMode::vga_graphics ? VGA_HEIGHT : HERCULES_HEIGHT;
    int first = 0;
    while (first < height && !row_differs(first)) ++first;
    if (first == height) return band;
    int last = height - 1;
    while (last > first && !row_differs(last)) --last;
    return {first, last};
}

// Draws the screen into the window when it changed since it was last drawn there. Nothing is
// copied or compared while no drawing happened; after drawing, only the rows that differ are
// turned into pixels and sent, and a screen drawn over with the same pixels is not sent.
void show_screen(FrontendState& s) {
    const VideoMode mode = video_mode();
    const uint64_t generation = screen_generation();
    const bool same_mode = window_visible() && s.shown.valid && s.shown.mode == mode;
    if (same_mode && s.shown.generation == generation) return;
    snapshot(s.now);
    RowBand band{0, screen_height(mode) - 1};
    if (same_mode && s.now.size() == s.shown.bytes.size()) {
        band = changed_rows(mode, s.shown.bytes, s.now);
        if (band.first > band.last) {
            s.shown.generation = generation;
            return;
        }
    }
    render_current_rows(s.image, band.first, band.last);
    std::string error;
    if (!window_show(s.image, options().scale, band.first, band.last, error)) {
        if (window_lacks_display()) std::fprintf(stderr, "hanjadic: %s\n", error.c_str());
        else std::fprintf(stderr, "hanjadic: cannot open the window: %s\n", error.c_str());
        exit_program(1);
    }
    if (s.frame_log) {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::fprintf(s.frame_log, "frame %lld %s %d %d\n", static_cast<long long>(us.count()), mode_name(mode),
                     band.first, band.last);
    }
    s.shown.valid = true;
    s.shown.mode = mode;
    s.shown.generation = generation;
    s.shown.bytes.swap(s.now);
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
    if (options().headless) return;
    s.frame_log = open_frame_log();
    add_exit_hook(frontend_stop);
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
    deliver_desktop_events();
}

bool frontend_write_shot(const std::string& path) {
    FrameImage image;
    render_current_screen(image);
    return write_png(path, image);
}

void frontend_stop() {
    FrontendState& s = state();
    if (s.frame_log) std::fclose(s.frame_log);
    s.frame_log = nullptr;
    window_close();
}

}  // namespace platform
