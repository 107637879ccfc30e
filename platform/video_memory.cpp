// The emulated video memory and mode.
#include "platform/video_memory.h"

namespace platform {
namespace {

struct VideoState {
    VideoMemory memory{};
    VideoMode mode = VideoMode::text;
};

VideoState& state() {
    static VideoState s;
    return s;
}

}  // namespace

VideoMemory& video_memory() { return state().memory; }

Adapter installed_adapter() { return options().video; }

void set_video_mode(VideoMode mode) {
    VideoState& s = state();
    if (mode == VideoMode::vga_graphics)
        for (auto& plane : s.memory.vga_planes) plane.fill(0);
    if (mode == VideoMode::hercules_graphics) std::fill(s.memory.hercules.begin(), s.memory.hercules.begin() + 32768, 0);
    s.mode = mode;
}

VideoMode video_mode() { return state().mode; }

void video_reset() {
    VideoState& s = state();
    for (auto& plane : s.memory.vga_planes) plane.fill(0);
    s.memory.hercules.fill(0);
    s.mode = VideoMode::text;
}

}  // namespace platform
