// Shared helpers of the fuzz targets: a scratch directory of this process for readers that
// take a file name, a clean start of the screen modules, and key presses fed to the BIOS
// keyboard through the key-script runner.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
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
#include "textui/reset.h"
#include "textui/screen_areas.h"
#include "textui/text_output.h"

namespace fuzz {

// A directory of this process under the system's temporary directory, removed at exit. The
// name is never freed: the exit handler that removes the directory needs it.
inline const std::string& scratch_dir() {
    static const std::string* dir = [] {
        auto* d = new std::string((std::filesystem::temp_directory_path() / "hj_fuzz_XXXXXX").string());
        if (mkdtemp(d->data()) == nullptr) std::abort();
        return d;
    }();
    static const bool cleanup = [] {
        return std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        }) == 0;
    }();
    (void)cleanup;
    return *dir;
}

inline std::string scratch_path(const std::string& name) { return scratch_dir() + "/" + name; }

// Writes the bytes as the scratch file of that name (replacing it) and returns its path.
inline std::string write_scratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratch_path(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

// Fonts whose every glyph is distinct, so drawing a glyph touches real bytes.
template <size_t N>
const std::array<uint8_t, N>& pattern_font(uint32_t seed) {
    static const auto font = [seed] {
        std::array<uint8_t, N> f{};
        uint32_t s = seed;
        for (auto& b : f) {
            s = s * 1103515245u + 12345u;
            b = static_cast<uint8_t>(s >> 16);
        }
        return f;
    }();
    return font;
}

// Every screen and keyboard module afresh, the emulated adapter in graphics mode, headless.
inline void start_screen(platform::Adapter adapter = platform::Adapter::vga) {
    platform::Options o;
    o.video = adapter;
    o.headless = true;
    platform::set_options(o);
    platform::reset_platform();
    screen::reset_screen();
    textui::reset_textui();
    screen::init_screen(screen::select_video_driver, pattern_font<screen::HANGUL_FONT_BYTES>(12345).data(),
                        pattern_font<screen::ASCII_FONT_BYTES>(777).data());
}

// Hands these key presses to the keyboard: each is released at the next wait point.
inline void feed_keys(const std::vector<platform::ScriptKey>& keys) {
    std::vector<platform::ScriptEvent> events;
    events.reserve(keys.size());
    for (const platform::ScriptKey& k : keys) {
        platform::ScriptEvent e;
        e.kind = platform::ScriptEventKind::press;
        e.keys = {k};
        events.push_back(std::move(e));
    }
    platform::install_key_script(std::move(events));
}

// Reads the fuzzer's bytes front to back; zeros once they run out.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool empty() const { return pos >= size; }
    uint8_t u8() { return pos < size ? data[pos++] : 0; }
    uint16_t u16() {
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    // Three bytes, low first, read in that order.
    uint32_t u24() {
        const uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u8()) << 16);
    }
    const uint8_t* rest() const { return data + (pos < size ? pos : size); }
    size_t rest_size() const { return pos < size ? size - pos : 0; }
};

}  // namespace fuzz
