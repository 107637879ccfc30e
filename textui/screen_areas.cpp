// The screen-area stack: off-screen levels packed one after another, main-memory levels as
// image bands on the heap, and a count of refused saves so that every restore pops its own save.
#include "textui/screen_areas.h"

#include <array>
#include <memory>
#include <new>
#include <span>

#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "screen/windows.h"

namespace textui {
namespace {

// Keeps copies of screen rectangles and puts them back in reverse order. save_screen_area tries
// off-screen video memory first, then heap images made by memory_save, and otherwise counts a
// refusal. restore_screen_area settles refusals at the current depth first, then tells the two
// kinds of level apart by comparing neighbouring end_offsets. The one AreaStack from stack() holds
// it all, and the window hooks use the same stack, so window saves and direct saves must nest
// within each other.
struct Band {
    std::unique_ptr<uint8_t[]> image;
    size_t size = 0;
};

struct MemoryArea {
    int band_count = 0;
    int band_rows = 0;
    std::array<Band, AREA_MAX_BANDS> bands;
};

struct AreaStack {
    // Level n runs from end_offsets[n-1] to end_offsets[n], and entry 0 stays 0. Two equal
    // neighbours mark a main-memory level, which takes no off-screen room.
    std::array<uint16_t, AREA_STACK_LEVELS + 1> end_offsets{};
    int depth = 0;
    int memory_levels = 0;
    std::array<MemoryArea, AREA_MEMORY_LEVELS> memory_areas;
    // refused[d]: saves refused while depth was d and not yet restored. They sit above level d
    // and come off before it.
    std::array<int, AREA_STACK_LEVELS + 1> refused{};
};

AreaStack& stack() {
    static AreaStack s;
    return s;
}

// The largest image a band may hold, so that no band exceeds one 64 KB segment.
constexpr uint32_t BAND_LIMIT = 65531;

bool fits_offscreen(uint32_t end) {
    if (screen::is_vga()) return static_cast<uint32_t>(screen::screen_info().offscreen_offset) + 1 + end <= 0xFFFF;
    return end <= 0x8000;
}

bool memory_save(MemoryArea& area, int column, int y, int w, int h) {
    const uint32_t total = screen::image_size(w, h);
    // Rounds up: a total of 150000 bytes gives (150000 + 65530) / 65531 = 3 bands.
    const int band_count = static_cast<int>((total + BAND_LIMIT - 1) / BAND_LIMIT);
    if (band_count > AREA_MAX_BANDS) return false;
    const int band_rows = (h + band_count - 1) / band_count;
    for (int i = 0; i < band_count; ++i) {
        // The last band takes what is left: 350 rows in 3 bands are 117, 117 and 116.
        const int rows = i < band_count - 1 ? band_rows : h - band_rows * (band_count - 1);
        Band& b = area.bands[static_cast<size_t>(i)];
        b.size = screen::image_size(w, rows);
        b.image.reset(new (std::nothrow) uint8_t[b.size]);
        if (!b.image) {
            // Frees the bands already filled, so a failed save holds no memory. band_count is not
            // set yet and stays 0.
            for (Band& f : area.bands) f = Band{};
            return false;
        }
        screen::get_image(column, y + i * band_rows, w, rows, std::span<uint8_t>(b.image.get(), b.size));
    }
    area.band_count = band_count;
    area.band_rows = band_rows;
    return true;
}

uint16_t refuse(AreaStack& s) {
    ++s.refused[static_cast<size_t>(s.depth)];
    return AREA_NOT_SAVED;
}

// The hooks drop the result. A refused save is still counted in the stack, so the window's restore
// stays paired with it.
void window_save(int column, int y, int w, int h) { save_screen_area(column, y, w, h); }
void window_restore(int column, int y) { restore_screen_area(column, y); }

}  // namespace

uint16_t save_screen_area(int column, int y, int width, int height) {
    AreaStack& s = stack();
    // At nine levels nothing is stored; the answer is the start of the ninth level.
    if (s.depth == AREA_STACK_LEVELS) {
        refuse(s);
        return s.end_offsets[AREA_STACK_LEVELS - 1];
    }
    if (width < 0 || height < 0) return refuse(s);
    const auto d = static_cast<size_t>(s.depth);
    const uint16_t start = s.end_offsets[d];
    // The 4 extra bytes make end greater than start even for an empty rectangle, so an off-screen
    // level is not mistaken for a main-memory one. 22 columns by 163 rows take 3590 bytes.
    const uint32_t end = uint32_t{start} + 4 + static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    if (fits_offscreen(end) && screen::save_offscreen(column, y, width, height, start)) {
        ++s.depth;
        s.end_offsets[d + 1] = static_cast<uint16_t>(end);
        return start;
    }
    if (s.memory_levels == AREA_MEMORY_LEVELS) return refuse(s);
    if (!memory_save(s.memory_areas[static_cast<size_t>(s.memory_levels)], column, y, width, height)) return refuse(s);
    // Repeating the offset marks the level as main memory and lets the next off-screen level start
    // where this one would have.
    s.end_offsets[d + 1] = s.end_offsets[d];
    ++s.depth;
    ++s.memory_levels;
    return 0;
}

uint16_t restore_screen_area(int column, int y) {
    AreaStack& s = stack();
    int& refused = s.refused[static_cast<size_t>(s.depth)];
    if (refused > 0) {
        --refused;
        return AREA_NOT_SAVED;
    }
    if (s.depth == 0) return s.end_offsets[0];
    const auto d = static_cast<size_t>(s.depth);
    if (s.end_offsets[d] == s.end_offsets[d - 1]) {
        --s.depth;
        --s.memory_levels;
        MemoryArea& area = s.memory_areas[static_cast<size_t>(s.memory_levels)];
        for (int i = 0; i < area.band_count; ++i) {
            Band& b = area.bands[static_cast<size_t>(i)];
            // The step is the band_rows of the save, so the bands meet without a gap even when the
            // last one is shorter.
            screen::put_image(column, y + i * area.band_rows, std::span<const uint8_t>(b.image.get(), b.size));
            b = Band{};
        }
        area.band_count = 0;
        area.band_rows = 0;
        return 0;
    }
    --s.depth;
    screen::restore_offscreen(column, y, s.end_offsets[d - 1]);
    return s.end_offsets[d - 1];
}

AreaStackInfo area_stack_info() {
    const AreaStack& s = stack();
    int refused = 0;
    for (int r : s.refused) refused += r;
    AreaStackInfo info{s.depth, s.memory_levels, refused, 0, 0};
    if (s.memory_levels > 0) {
        const MemoryArea& top = s.memory_areas[static_cast<size_t>(s.memory_levels - 1)];
        info.top_band_count = top.band_count;
        info.top_band_rows = top.band_rows;
    }
    return info;
}

void install_screen_area_stack() { screen::set_window_area_stack({window_save, window_restore}); }

void screen_areas_reset() {
    stack() = AreaStack{};
    install_screen_area_stack();
}

}  // namespace textui
