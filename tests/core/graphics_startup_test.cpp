// The start-up steps that install the Hanja glyph source and the graphics mode: in process for
// the source each option and expanded-memory state leads to, and through the real program for
// the lines it prints, its status, its trace and its shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/resources.h"
#include "core/startup.h"
#include "johab/hanja_code.h"
#include "platform/ems.h"
#include "screen/ems.h"
#include "tests/e2e/e2e_support.h"
#include "tests/textui/textui_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace screen;

const std::string kFontPath = std::string(HJ_PROGRAM_DIR) + "/hanja.fnt";

GlyphBuffer font_record(int index) {
    GlyphBuffer g{};
    std::ifstream in(kFontPath, std::ios::binary);
    in.seekg(index * 32);
    in.read(reinterpret_cast<char*>(g.data()), 32);
    return g;
}

GlyphBuffer fetched(uint8_t lead, uint8_t trail) {
    compose_glyph(lead, trail);
    return glyph_buffer();
}

void start(bool ems, int ems_pages, core::FontSourceChoice choice) {
    screen_test::start_text_screen(platform::Adapter::vga);
    platform::Options o = platform::options();
    o.ems = ems;
    o.ems_pages = ems_pages;
    platform::set_options(o);
    // Only the expanded-memory manager and its layer start again, under the new options: the
    // folder resets would also undo the screen's start (driver and fonts), which is in place
    // when the program installs the Hanja font.
    platform::ems_reset();
    ems_layer_reset();
    core::set_font_source_choice(choice);
}

TEST(InstallHanjaFont, ExpandedMemoryHoldsTheWholeFont) {
    start(true, 64, {});
    core::install_hanja_font(kFontPath, core::DEFAULT_GLYPH_CACHE);
    EXPECT_TRUE(hanja_source_installed());
    EXPECT_EQ(hanja_fetch(), &fetch_hanja_from_ems);
    EXPECT_GE(hanja_ems_source().ems_handle, 1);
    EXPECT_EQ(ems_handle_pages(hanja_ems_source().ems_handle), 10);
    // First, last and a record in every page, fetched in an order that remaps pages.
    for (int index : {0, 4887, 511, 512, 1100, 2600, 4095, 4096, 3000}) {
        const auto lead = static_cast<uint8_t>(0xE0 + index / 188);
        const int column = index % 188;
        const auto trail = static_cast<uint8_t>(column < 78 ? 0x31 + column : 0x43 + column);
        ASSERT_EQ(johab::hanja_index(static_cast<uint16_t>(lead << 8 | trail)), index);
        EXPECT_EQ(fetched(lead, trail), font_record(index)) << index;
    }
    EXPECT_EQ(hanja_file_reads(), 0);
}

TEST(InstallHanjaFont, TheFileCacheServesWhenExpandedMemoryCannot) {
    struct Case {
        const char* why;
        bool ems;
        int pages;
        core::FontSourceChoice choice;
    };
    const Case cases[] = {
        {"no manager", false, 64, {}},
        {"too few pages", true, 9, {}},
        {"/c", true, 64, {core::FontSourceKind::file_cache, 3}},
    };
    for (const Case& c : cases) {
        start(c.ems, c.pages, c.choice);
        core::install_hanja_font(kFontPath, core::DEFAULT_GLYPH_CACHE);
        EXPECT_TRUE(hanja_source_installed()) << c.why;
        EXPECT_EQ(hanja_fetch(), &fetch_hanja_from_file) << c.why;
        EXPECT_EQ(hanja_ems_source().ems_handle, -1) << c.why;
        EXPECT_EQ(fetched(0xF9, 0xFE), font_record(4887)) << c.why;
    }
    // The capacity of "/c" is used: a fourth Hanja pushes the first out of a cache of three.
    for (int trail : {0x31, 0x32, 0x33, 0x34, 0x31}) fetched(0xE0, static_cast<uint8_t>(trail));
    EXPECT_EQ(hanja_file_reads(), 1 + 5);
}

using e2e::read_file;
using e2e::RunResult;

// A headless run of the program in dir on the adapter, with expanded memory unless the options
// say otherwise; a key script only when one is given.
RunResult run_program(const fs::path& program, const fs::path& dir, const std::string& video,
                      const std::string& options = "", const fs::path& script = {}) {
    e2e::Run run;
    run.program = program;
    run.dir = dir;
    run.video = video;
    run.options = options;
    return e2e::run_headless(run, script);
}

const fs::path kProgram = fs::path(HJ_PROGRAM_DIR) / "hanjadic";

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(StartGraphics, NoAdapterPrintsTheVideoLineAndEndsWithStatusOne) {
    const RunResult r = run_program(kProgram, e2e::fresh_dir("graphics_no_adapter"), "none");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(ends_with(r.out, "\nExpanded memory found. Reading HANJA FONT......Video Muse Be VGA/HERCULES!!!\n")) << r.out;
}

TEST(StartGraphics, AMissingFontWithExpandedMemoryEndsTheRun) {
    const fs::path dir = screen_test::tmp_path("no_font");
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"hanjadic", "hbusu.fnt", "hanja.tbl", "hmean.dat"}) fs::copy_file(fs::path(HJ_PROGRAM_DIR) / name, dir / name);
    const RunResult r = run_program(dir / "hanjadic", e2e::fresh_dir("graphics_no_font"), "vga");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(ends_with(r.out, "\nExpanded memory found. Reading HANJA FONT......\nERROR:hanja font not found!!!")) << r.out;
    // Without expanded memory the run goes on without Hanja glyphs, to the main screen.
    const RunResult cached = run_program(dir / "hanjadic", e2e::fresh_dir("graphics_no_font_cached"), "vga", "--ems=off");
    EXPECT_EQ(cached.status, 2) << "waits for a key: " << cached.err;
    fs::remove_all(dir);
}

// Width and height from a PNG's header chunk.
std::pair<int, int> png_size(const std::string& png) {
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&png](size_t at) {
        return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
               (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(FirstScreen, IsShotOnBothAdaptersAndTracedStringByString) {
    struct Case {
        const char* video;
        int height;
    };
    for (const Case c : {Case{"vga", 480}, Case{"hercules", 400}}) {
        const fs::path dir = e2e::fresh_dir(std::string("graphics_first_screen_") + c.video);
        std::ofstream(dir / "keys.txt") << "shot first.png\nkey Esc\nkey Alt-X\nkey y\n";
        const RunResult r = run_program(kProgram, dir, c.video, "", dir / "keys.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(png_size(read_file(r.shot("first.png"))), std::make_pair(640, c.height)) << c.video;
        const std::string lines = read_file(r.dir / "trace.txt");
        EXPECT_NE(lines.find("216 8  漢 字 辭 典 \n"), std::string::npos) << lines;
    }
}

}  // namespace
