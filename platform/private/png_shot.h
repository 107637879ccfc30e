// Writing a colour-index image as an 8-bit RGB PNG file (through libpng).
#pragma once

#include <string>

#include "frontend_render.h"

namespace platform {

// False when the file cannot be written (a half-written file is removed).
bool write_png(const std::string& path, const FrameImage& image);

}  // namespace platform
