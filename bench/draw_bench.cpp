// Drawing against the limit: one full page of the dictionary editor (24 rows of 78 columns of
// Hanja, Hangul and ASCII on VGA) drawn through the program's own routines, against writing
// the same number of video-memory bytes (78 bytes × 384 lines × 4 planes) with memcpy and
// memset. Prints "NAME NANOSECONDS" lines: the median of many batches each, the same
// statistic on both sides.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/dictionary_editor.h"
#include "core/resources.h"
#include "core/startup.h"
#include "core/store.h"
#include "platform/options.h"
#include "platform/video_memory.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median time per call of f in nanoseconds over `batches` batches of `per_batch` calls.
template <typename F>
double median_ns(int batches, int per_batch, F&& f) {
    std::vector<double> times;
    for (int b = 0; b < batches; ++b) {
        const auto t0 = Clock::now();
        for (int k = 0; k < per_batch; ++k) f(k);
        times.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / per_batch);
    }
    std::sort(times.begin(), times.end());
    return times.size() % 2 ? times[times.size() / 2] : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
}

constexpr int COLUMNS = 78, LINES = 24 * 16, PLANES = 4;

}  // namespace

// draw_bench PROGRAM_DIR
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: hj_bench_draw PROGRAM_DIR\n", stderr);
        return 64;
    }
    platform::Options o;
    o.headless = true;
    platform::set_options(o);
    core::set_data_directory(std::string(argv[1]) + "/");
    // The start-up of the program up to graphics mode, without the main loop.
    core::open_dictionary_files();
    core::install_hanja_font(core::make_data_path("hanja.fnt"), core::DEFAULT_GLYPH_CACHE);
    core::start_graphics();
    std::fflush(stdout);
    if (core::editor_rows_per_page() != 24) {
        std::fputs("hj_bench_draw: not a 24-row VGA page\n", stderr);
        return 1;
    }

    // Two pages that together stay in the record cache, as when paging back and forth.
    const double page = median_ns(30, 20, [](int k) {
        core::set_editor_position((k % 2) * 24, core::editor_state().cursor);
        core::draw_editor_page(core::INTERRUPT_NONE);
    });

    auto& planes = platform::video_memory().vga_planes;
    // One byte more than a plane's share, so that successive copies start one byte apart and
    // the compiler cannot take any copy for a repeat of the one before.
    constexpr size_t plane_bytes = static_cast<size_t>(COLUMNS * LINES);
    std::vector<uint8_t> source(plane_bytes + 1);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 131u);
    const double copy = median_ns(30, 200, [&](int k) {
        for (int p = 0; p < PLANES; ++p) std::memcpy(planes[static_cast<size_t>(p)].data() + 80 * 50, source.data() + k % 2, plane_bytes);
        asm volatile("" ::: "memory");
    });
    const double set = median_ns(30, 200, [&](int k) {
        for (int p = 0; p < PLANES; ++p) std::memset(planes[static_cast<size_t>(p)].data() + 80 * 50, k, plane_bytes);
        asm volatile("" ::: "memory");
    });
    std::printf("\npage %.1f\nmemcpy %.1f\nmemset %.1f\nbytes %d\n", page, copy, set, COLUMNS * LINES * PLANES);
    return 0;
}
