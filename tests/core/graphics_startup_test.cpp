// The start-up steps that install the Hanja glyph source and the graphics mode: in process for
// the source each option and expanded-memory state leads to, and through the real program for
// the lines it prints, its status, its trace and its shots.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/resources.h"
#include "core/startup.h"
#include "johab/hanja_code.h"
#include "platform/ems.h"
#include "screen/ems.h"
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

struct RunResult {
    int status = -1;
    std::string out, err;
};

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult run_program(const fs::path& program, const std::string& args) {
    const fs::path out = screen_test::tmp_path("startup_run.out");
    const fs::path err = screen_test::tmp_path("startup_run.err");
    const std::string command = "'" + program.string() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(out), read_file(err)};
    fs::remove(out);
    fs::remove(err);
    return r;
}

const fs::path kProgram = fs::path(HJ_PROGRAM_DIR) / "hanjadic";

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(StartGraphics, NoAdapterPrintsTheVideoLineAndEndsWithStatusOne) {
    const RunResult r = run_program(kProgram, "--headless --video=none");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(ends_with(r.out, "\nExpanded memory found. Reading HANJA FONT......Video Muse Be VGA/HERCULES!!!\n")) << r.out;
}

TEST(StartGraphics, AMissingFontWithExpandedMemoryEndsTheRun) {
    const fs::path dir = screen_test::tmp_path("no_font");
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"hanjadic", "hbusu.fnt", "hanja.tbl", "hmean.dat"}) fs::copy_file(fs::path(HJ_PROGRAM_DIR) / name, dir / name);
    const RunResult r = run_program(dir / "hanjadic", "--headless --video=vga");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(ends_with(r.out, "\nExpanded memory found. Reading HANJA FONT......\nERROR:hanja font not found!!!")) << r.out;
    // Without expanded memory the run goes on without Hanja glyphs, to the main screen.
    const RunResult cached = run_program(dir / "hanjadic", "--headless --ems=off");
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
        const std::string shot = screen_test::tmp_path(std::string("first_") + c.video + ".png");
        const std::string keys = screen_test::tmp_path("first_keys.txt");
        const std::string trace = screen_test::tmp_path("first_trace.txt");
        std::ofstream(keys) << "shot " << shot << "\nkey Esc\nkey Alt-X\nkey y\n";
        fs::remove(shot);
        const RunResult r = run_program(kProgram, std::string("--headless --video=") + c.video + " --keys=" + keys + " --trace=" + trace);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(png_size(read_file(shot)), std::make_pair(640, c.height)) << c.video;
        const std::string lines = read_file(trace);
        EXPECT_NE(lines.find("216 8  漢 字 辭 典 \n"), std::string::npos) << lines;
        for (const std::string& f : {shot, keys, trace}) fs::remove(f);
    }
}

}  // namespace
