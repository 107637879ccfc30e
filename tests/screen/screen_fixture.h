// Test fixture for the screen layer: an emulated adapter of the chosen kind in
// graphics mode, synthetic built-in fonts whose every glyph is distinct, and pixel readers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/options.h"
#include "platform/reset.h"
#include "platform/trace.h"
#include "platform/video_memory.h"
#include "screen/char_draw.h"
#include "screen/colors.h"
#include "screen/glyphs.h"
#include "screen/hanja_source.h"
#include "screen/primitives.h"
#include "screen/reset.h"
#include "screen/screen_info.h"
#include "screen/windows.h"
#include "tests/platform/platform_fixture.h"

namespace screen_test {

// Pseudo-random glyph bytes; glyph 0 of every Hangul set stays blank as in a real font.
inline const std::array<uint8_t, screen::HANGUL_FONT_BYTES>& test_hangul_font() {
    static const auto font = [] {
        std::array<uint8_t, screen::HANGUL_FONT_BYTES> f{};
        uint32_t seed = 12345;
        for (auto& b : f) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        auto blank = [&f](int at) { std::fill(f.begin() + at, f.begin() + at + 32, 0); };
        for (int s = 0; s < 8; ++s) blank(s * 640);
        for (int s = 0; s < 4; ++s) blank(5120 + s * 704);
        for (int s = 0; s < 4; ++s) blank(7936 + s * 896);
        return f;
    }();
    return font;
}

inline const std::array<uint8_t, screen::ASCII_FONT_BYTES>& test_ascii_font() {
    static const auto font = [] {
        std::array<uint8_t, screen::ASCII_FONT_BYTES> f{};
        uint32_t seed = 777;
        for (auto& b : f) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        return f;
    }();
    return font;
}

inline const uint8_t* ascii_glyph(int c) { return test_ascii_font().data() + c * 16; }

inline std::string test_tmp_dir() {
    std::filesystem::create_directories(HJ_TEST_TMP);
    return HJ_TEST_TMP;
}

// A scratch file name of this test process: ctest runs tests side by side.
inline std::string tmp_path(const std::string& name) {
    return test_tmp_dir() + "/" + name + "." + std::to_string(getpid());
}

// Starts the platform and screen modules afresh on the given adapter, in graphics mode; drawn
// strings go to the trace file when one is named. The fixtures of higher folders name the
// resets of their own modules, which run before graphics starts.
inline void start_screen(platform::Adapter adapter, const std::string& trace_file = "",
                         void (*reset_higher_modules)() = nullptr) {
    platform::Options o;
    o.video = adapter;
    o.trace_file = trace_file;
    platform_test::start_platform(o);
    screen::reset_screen();
    if (reset_higher_modules != nullptr) reset_higher_modules();
    screen::init_screen(screen::select_video_driver, test_hangul_font().data(), test_ascii_font().data());
}

// Ends what start_screen started, in reverse: the higher modules named, then the screen and
// the platform; an open trace file is closed, the key script and the screen are gone.
inline void stop_screen(void (*reset_higher_modules)() = nullptr) {
    if (reset_higher_modules != nullptr) reset_higher_modules();
    screen::reset_screen();
    platform::reset_platform();
}

// VGA: the colour index; Hercules: 1 for a lit pixel.
inline int pixel(int x, int y) {
    const auto& mem = platform::video_memory();
    const int bit = 7 - x % 8;
    if (screen::is_vga()) {
        const auto off = static_cast<size_t>(y * 80 + x / 8);
        int c = 0;
        for (int p = 0; p < 4; ++p) c |= ((mem.vga_planes[p][off] >> bit) & 1) << p;
        return c;
    }
    const auto off = static_cast<size_t>(8192 * (y % 4) + 80 * (y / 4) + x / 8);
    return (mem.hercules[off] >> bit) & 1;
}

// The 8 pixels of screen byte (column, y) as a bit pattern of "is colour c" (VGA) or lit (Hercules).
inline uint8_t byte_of(int column, int y, int color = 15) {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i)
        if (screen::is_vga() ? pixel(column * 8 + i, y) == color : pixel(column * 8 + i, y) == 1)
            b = static_cast<uint8_t>(b | (0x80 >> i));
    return b;
}

// Number of pixels in the rectangle that are not background (VGA colour != 0, Hercules lit).
inline int ink_count(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixel(x, y) != 0;
    return n;
}

// Fills all video memory with a byte, so that tests see what a routine leaves alone.
inline void fill_video_memory(uint8_t v) {
    auto& mem = platform::video_memory();
    for (auto& plane : mem.vga_planes) plane.fill(v);
    mem.hercules.fill(v);
}

inline const char* adapter_name(platform::Adapter a) {
    return a == platform::Adapter::vga ? "VGA" : "Hercules";
}

// For TEST_P over both adapters.
class BothAdapters : public ::testing::TestWithParam<platform::Adapter> {
protected:
    void SetUp() override { start_screen(GetParam()); }
};

inline std::string adapter_param_name(const ::testing::TestParamInfo<platform::Adapter>& info) {
    return adapter_name(info.param);
}

}  // namespace screen_test
