// The emulated video memory and mode.
#include "platform/video_memory.h"

#include "platform/textmode.h"

namespace platform {
namespace {

struct VideoState {
    VideoMemory memory{};
    VideoMode mode = VideoMode::text;
    uint64_t generation = 0;
};

VideoState& state() {
    static VideoState s;
    return s;
}

}  // namespace

VideoMemory& video_memory() {
    VideoState& s = state();
    ++s.generation;
    return s.memory;
}

const VideoMemory& video_memory_view() { return state().memory; }

uint64_t screen_generation() { return state().generation; }

void mark_screen_changed() { ++state().generation; }

Adapter installed_adapter() { return options().video; }

void set_video_mode(VideoMode mode) {
    VideoState& s = state();
    // Mode 12h clears the whole of every plane; the Hercules mode set clears only page 0, so
    // whatever lies in the off-screen page 1 survives, as on the card.
    if (mode == VideoMode::vga_graphics)
        for (auto& plane : s.memory.vga_planes) plane.fill(0);
    if (mode == VideoMode::hercules_graphics)
        std::fill(s.memory.hercules.begin(), s.memory.hercules.begin() + HERCULES_PAGE_SIZE, uint8_t{0});
    // Going back to text mode clears the text screen, as the BIOS mode set does; the lines
    // printed before graphics started do not come back.
    if (mode == VideoMode::text && s.mode != VideoMode::text) text_screen_reset();
    s.mode = mode;
    ++s.generation;
}

VideoMode video_mode() { return state().mode; }

void video_reset() {
    VideoState& s = state();
    for (auto& plane : s.memory.vga_planes) plane.fill(0);
    s.memory.hercules.fill(0);
    s.mode = VideoMode::text;
    ++s.generation;
}

int vga_pixel(const VideoMemory& memory, int x, int y) {
    const int offset = vga_byte_offset(x, y);
    const uint8_t bit = pixel_bit(x);
    int colour = 0;
    for (int p = 0; p < 4; ++p)
        if (memory.vga_planes[p][offset] & bit) colour |= 1 << p;
    return colour;
}

bool hercules_pixel(const VideoMemory& memory, int x, int y) {
    return (memory.hercules[hercules_byte_offset(x, y)] & pixel_bit(x)) != 0;
}

}  // namespace platform
