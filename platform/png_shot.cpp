// PNG shots through libpng's simplified writing interface.
#include "private/png_shot.h"

#include <png.h>

#include <vector>

namespace platform {

// Expands each colour index through the VGA palette into three bytes and has libpng write the rows
// from memory. The pixels must fill width times height, because libpng reads that many from the
// buffer.
bool write_png(const std::string& path, const FrameImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::vector<uint8_t> rgb(image.pixels.size() * 3);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // The mask keeps the index within 16 entries: 0x1F selects entry 15.
        const uint32_t colour = VGA_PALETTE[image.pixels[i] & 0x0F];
        rgb[3 * i] = static_cast<uint8_t>(colour >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(colour);
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // On a failed write libpng removes the partial file itself.
    const bool ok = png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), image.width * 3, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

}  // namespace platform
