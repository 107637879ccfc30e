// Cell runs: cells gathered while a run is open reach the planes exactly as if each had been
// drawn directly, whatever colour changes, gaps, overdraws, screen edges and other blits come
// in between.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/screen/screen_fixture.h"

namespace {

using namespace screen;
using screen_test::start_screen;

// One step of a drawing: a cell of 8 (width 1) or 16 (width 2) dots, a glyph pattern seeded by
// `seed`, a colour, or something else to do.
struct Step {
    // `column` counts cells of 8 dots and `y` counts dot rows. Besides 1 and 2, draw_step() takes
    // `width` 0 as a stretch of blank cells, with `seed` as their number, and -1 as a transparent
    // blit starting three dots into the column.
    int column, y, width;
    ColorAttr colour;
    int seed;
};

void load_glyph(int seed) {
    GlyphBuffer& g = glyph_buffer();
    // 37 is odd, so the 32 bytes of a glyph all differ and a swapped row or half would show. With
    // seed 1, byte 0 is 101 ^ 0x5A = 0x3F and byte 1 is 138 ^ 0x5A = 0xD0.
    for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<uint8_t>((i * 37 + static_cast<size_t>(seed) * 101) ^ 0x5A);
}

void draw_step(const Step& s) {
    // Colour, glyph and position are shared state that the cell blitters read without arguments,
    // so the three are set before the call.
    replace_color_attr(s.colour);
    load_glyph(s.seed);
    text_position() = {s.column, s.y};
    if (s.width == 2)
        glyph_blitters().blit16_at_cell();
    else if (s.width == 1)
        glyph_blitters().blit8_at_cell();
    else if (s.width == 0)
        blank_cells(s.column, s.y, s.seed);
    else
        glyph_blitters().blit8_at(s.column * 8 + 3, s.y, glyph_buffer().data());  // transparent
}

using Planes = std::array<std::array<uint8_t, platform::VIDEO_PLANE_SIZE>, 4>;

Planes drawn(platform::Adapter adapter, const std::vector<Step>& steps, bool in_run) {
    start_screen(adapter);
    fill_box(0, 0, 639, 479, 6);
    if (in_run) {
        // Both scopes end at the closing brace, before the planes are copied below; a copy taken
        // while the run is open could miss cells still waiting to be written.
        const CellRunScope outer;
        const CellRunScope inner;  // runs nest: only the outermost writes
        for (const Step& s : steps) draw_step(s);
    } else {
        for (const Step& s : steps) draw_step(s);
    }
    Planes p = platform::video_memory().vga_planes;
    // Hercules memory goes into plane 0, so one comparison serves both adapters.
    if (adapter == platform::Adapter::hercules) std::copy_n(platform::video_memory().hercules.begin(), p[0].size(), p[0].begin());
    return p;
}

TEST(CellRun, GivesTheSamePixelsAsDrawingEachCell) {
    const ColorAttr white_on_blue = 0x010F, black_on_grey = 0x0700, red_on_black = 0x0004;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the third case the wide cell at 14 covers columns 14 and 15. The later cells replace its
    // right half, step back to column 12 and then replace its left half, so the order of drawing
    // decides the result.
    const std::vector<Case> cases = {
        {"adjoining narrow and wide cells",
         {{3, 40, 1, white_on_blue, 1}, {4, 40, 2, white_on_blue, 2}, {6, 40, 1, white_on_blue, 3}}},
        {"colour changes mid-string",
         {{3, 40, 1, white_on_blue, 1}, {4, 40, 1, black_on_grey, 2}, {5, 40, 2, red_on_black, 3}}},
        {"a gap, a cell over an earlier one, a cell left of the run",
         {{10, 40, 1, white_on_blue, 1}, {14, 40, 2, white_on_blue, 2}, {15, 40, 1, white_on_blue, 3},
          {12, 40, 1, white_on_blue, 4}, {14, 40, 1, white_on_blue, 5}}},
        {"another row", {{10, 40, 1, white_on_blue, 1}, {11, 56, 1, white_on_blue, 2}, {12, 40, 1, white_on_blue, 3}}},
        {"the screen's edges",
         {{78, 470, 1, white_on_blue, 1}, {79, 470, 2, white_on_blue, 2}, {0, -5, 1, black_on_grey, 3},
          {-1, -5, 2, black_on_grey, 4}, {80, 10, 1, black_on_grey, 5}, {5, 480, 1, black_on_grey, 6}}},
        {"blank cells in the run and past the edges",
         {{20, 100, 1, white_on_blue, 1}, {21, 100, 0, white_on_blue, 6}, {27, 100, 1, white_on_blue, 2},
          {75, 100, 0, white_on_blue, 10}, {-3, 120, 0, red_on_black, 5}, {2, 470, 0, red_on_black, 3}}},
        {"a transparent blit over gathered cells",
         {{30, 200, 1, white_on_blue, 1}, {31, 200, 1, white_on_blue, 2}, {30, 200, -1, red_on_black, 3},
          {32, 200, 1, white_on_blue, 4}}},
    };
    for (const auto adapter : {platform::Adapter::vga, platform::Adapter::hercules})
        for (const Case& c : cases)
            EXPECT_TRUE(drawn(adapter, c.steps, false) == drawn(adapter, c.steps, true))
                << c.name << (adapter == platform::Adapter::vga ? " (VGA)" : " (Hercules)");
}

}  // namespace
