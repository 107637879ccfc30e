// Fuzz target: the font files at any size. The first byte chooses the reader (the store's
// radical glyphs, the Hanja font through the file cache, the Hanja font in expanded memory,
// the 24-dot Hanja font), three more give the file's length up to a little past the real size,
// and the rest is the pattern the file repeats. Every glyph is then fetched and drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "core/hanja_panel.h"
#include "core/resources.h"
#include "core/startup.h"
#include "core/store.h"
#include "fuzz/fuzz_support.h"
#include "johab/hanja_code.h"
#include "platform/ems.h"
#include "platform/reset.h"
#include "platform/textmode.h"
#include "screen/ems.h"
#include "screen/reset.h"

namespace {

constexpr size_t HANJA16_FONT_BYTES = static_cast<size_t>(dict::HANJA_COUNT) * screen::GLYPH16_BYTES;
constexpr size_t HANJA24_FONT_BYTES = static_cast<size_t>(dict::HANJA_COUNT) * core::GLYPH24_SIZE;

// Hanja indexes worth a glyph: both ends, the edges of a 16 KiB expanded-memory page, a few between.
constexpr std::array<int, 9> PROBES{0, 1, 511, 512, 1024, 2047, 4000, dict::HANJA_COUNT - 2, dict::HANJA_COUNT - 1};

std::string write_font(const char* name, size_t length, const uint8_t* pattern, size_t pattern_size) {
    std::vector<uint8_t> bytes(length, 0);
    if (pattern_size > 0)
        for (size_t i = 0; i < length; ++i) bytes[i] = pattern[i % pattern_size];
    return fuzz::write_scratch(name, bytes.data(), bytes.size());
}

void fetch_and_draw_hanja() {
    for (int index : PROBES) {
        const uint16_t code = johab::hanja_code(index);
        if (screen::hanja_source_installed())
            screen::hanja_fetch()(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF));
        const char text[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
        core::draw_hanja24(100, 100, text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in{data, size};
    const int reader = in.u8() % 4;
    const uint32_t length_word = in.u24();
    fuzz::start_screen();
    core::store_reset();
    core::set_data_directory(fuzz::scratch_dir() + "/");
    // No 24-dot font unless this run is about it: draw_hanja24 then takes the 16-dot glyph.
    std::remove(fuzz::scratch_path("HANJA24.FNT").c_str());

    switch (reader) {
        case 0: {
            const size_t limit = static_cast<size_t>(dict::RADICAL_COUNT + 2) * core::RADICAL_GLYPH_SIZE;
            const std::string path = write_font("hbusu.fnt", length_word % (limit + 1), in.rest(), in.rest_size());
            if (core::load_radical_glyphs(path) != core::RadicalFontLoad::loaded) std::abort();
            for (int r = -1; r <= dict::RADICAL_COUNT; ++r) {
                if (core::radical_glyph(r) == nullptr) std::abort();
                core::draw_radical_glyph(200, 200, r, screen::color_attr());
            }
            break;
        }
        case 1:
        case 2: {
            const std::string path =
                write_font("hanja.fnt", length_word % (HANJA16_FONT_BYTES + 65), in.rest(), in.rest_size());
            platform::Options o = platform::options();
            o.ems = reader == 2;
            platform::set_options(o);
            platform::reset_platform();
            screen::reset_screen();
            core::set_font_source_choice({reader == 1 ? core::FontSourceKind::file_cache : core::FontSourceKind::ems_preferred,
                                          1 + static_cast<int>(length_word >> 20)});
            core::install_hanja_font(path, core::DEFAULT_GLYPH_CACHE);
            if (!screen::hanja_source_installed()) std::abort();
            fetch_and_draw_hanja();
            fetch_and_draw_hanja();  // the second time from the cache
            screen::HanjaEmsSource& ems = screen::hanja_ems_source();
            if (ems.ems_handle != -1) screen::ems_free(ems.ems_handle);
            break;
        }
        default: {
            write_font("HANJA24.FNT", length_word % (HANJA24_FONT_BYTES + 73), in.rest(), in.rest_size());
            for (int index : PROBES) {
                const uint8_t* glyph = core::fetch_hanja24_glyph(index);
                const size_t end = static_cast<size_t>(index + 1) * core::GLYPH24_SIZE;
                if ((glyph != nullptr) != (end <= length_word % (HANJA24_FONT_BYTES + 73))) std::abort();
            }
            fetch_and_draw_hanja();
            break;
        }
    }
    screen::hanja_source_reset();
    core::store_reset();
    return 0;
}
