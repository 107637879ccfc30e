// Fuzz target: HANJA.HLP. The header line's reader and the line reader on the bytes through an
// in-memory stream, then the viewer itself on the bytes as the file, paged down, up and back
// with the keys it knows, so any header (huge, negative or missing sizes) meets the drawing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/help_viewer.h"
#include "core/resources.h"
#include "fuzz/fuzz_support.h"
#include "platform/keycodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 32 * 1024) return -1;
    // The header reader takes a C string: the bytes up to the first NUL, at most one line piece.
    char header_line[core::HELP_LINE_BYTES + 1] = {};
    std::memcpy(header_line, data, std::min(size, sizeof header_line - 1));
    const core::HelpHeader header = core::parse_help_header(header_line);

    std::vector<uint8_t> copy(data, data + size);
    if (std::FILE* f = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "r")) {
        core::HelpText text;
        const int max_lines = header.lines > 5000 ? 5000 : header.lines;
        if (core::read_help_lines(f, max_lines, text) != core::HelpRead::ok) std::abort();
        for (int i = 0; i < text.count; ++i)
            if (std::strlen(text.lines[static_cast<size_t>(i)].get()) > static_cast<size_t>(core::HELP_LINE_BYTES))
                std::abort();
        std::fclose(f);
    }

    fuzz::start_screen((size & 1) ? platform::Adapter::hercules : platform::Adapter::vga);
    core::help_viewer_reset();
    core::set_data_directory(fuzz::scratch_dir() + "/");
    fuzz::write_scratch("HANJA.HLP", data, size);
    fuzz::feed_keys({{platform::KEY_PGDN, 0}, {platform::KEY_DOWN, 0}, {platform::KEY_PGDN, 0},
                     {platform::KEY_PGUP, 0}, {platform::KEY_UP, 0}, {platform::KEY_ESC, 0}});
    core::show_help("HANJA.HLP");
    // A second opening starts from the remembered first line.
    fuzz::feed_keys({{platform::KEY_DOWN, 0}, {platform::KEY_ESC, 0}});
    core::show_help("HANJA.HLP");
    platform::keyboard_reset();
    return 0;
}
