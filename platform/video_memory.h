// The emulated video memory: four 64 KB VGA planes and the 64 KB Hercules memory (page 0
// shown, page 1 off-screen), and which mode the emulated adapter is in. The drawing code of
// screen/ writes these bytes; the front-ends turn them into pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/options.h"

namespace platform {

constexpr int VIDEO_PLANE_SIZE = 65536;

enum class VideoMode { text, vga_graphics, hercules_graphics };

struct VideoMemory {
    std::array<std::array<uint8_t, VIDEO_PLANE_SIZE>, 4> vga_planes;
    std::array<uint8_t, VIDEO_PLANE_SIZE> hercules;
};

VideoMemory& video_memory();

// The adapter this emulated PC has (from --video).
Adapter installed_adapter();

// Mode switches: graphics modes clear the displayed memory; text mode keeps it.
void set_video_mode(VideoMode mode);
VideoMode video_mode();

// Clears all video memory and returns to text mode (tests).
void video_reset();

}  // namespace platform
