// Hanja conversion end to end: an input box with F9 installed as in the program, run headless
// in a child with the program's data files, its trace and its shots.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/main_screen.h"
#include "core/resources.h"
#include "core/startup.h"
#include "johab/johab_unicode.h"
#include "platform/frontend.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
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
#include "tests/e2e/e2e_support.h"
#include "textui/dialogs.h"
#include "textui/hangul_automaton.h"
#include "textui/hanja_conversion.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/reset.h"
#include "textui/screen_areas.h"
#include "textui/selection_grid.h"
#include "textui/text_output.h"

namespace {

namespace fs = std::filesystem;

// End to end: an input box with F9 installed as in the program, in a child with the program's
// data files and built-in fonts, on the main screen's colours.
using e2e::Image;
using e2e::read_file;
using e2e::read_png;

[[noreturn]] void input_box_child(const fs::path& script, const fs::path& dir) {
    if (chdir(dir.c_str()) != 0) _exit(90);
    platform::Options o;
    o.headless = true;
    o.ems = false;
    o.trace_file = "trace.txt";
    platform::set_options(o);
    platform::reset_platform();
    screen::reset_screen();
    textui::reset_textui();
    platform::KeyScript parsed = platform::parse_key_script(read_file(script));
    if (parsed.error_line != 0) _exit(91);
    platform::install_key_script(std::move(parsed.events));
    platform::frontend_start();
    core::set_data_directory(std::string(HJ_PROGRAM_DIR) + "/");
    core::install_hanja_font(core::make_data_path("hanja.fnt"), core::DEFAULT_GLYPH_CACHE);
    core::start_graphics();

    screen::set_colors(screen::COLOR_BLACK, screen::COLOR_LIGHT_GREY);
    screen::set_window_colors(screen::make_window_colors(0x0700, 0x0F00));
    screen::set_window_style(1);
    core::draw_main_screen();
    textui::set_conversion_key(textui::CONVERSION_KEY_DEFAULT, textui::convert_at_cursor);

    const std::string prompt = johab::from_utf8(" 한자를 입력하세요. ");
    char buffer[21] = {};
    const int width = static_cast<int>(prompt.size()) + 2;
    const int ended = textui::input_box(screen::center_column(width), screen::center_row(44), prompt.c_str(), buffer, 20);
    std::ofstream(dir / "result.txt") << ended << " " << johab::to_utf8(buffer) << "\n";
    textui::put_text_at(2, 60, buffer);
    textui::read_key();
    platform::trace_flush();
    _exit(0);
}

struct ChildRun {
    int status = -1;
    std::string result;
    std::vector<std::string> trace;
    fs::path dir;
};

ChildRun run_input_box(const std::string& script, const std::string& name) {
    ChildRun r;
    r.dir = fs::path(HJ_TEST_TMP) / "e2e" / name;
    fs::remove_all(r.dir);
    fs::create_directories(r.dir);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen((r.dir / "err.txt").c_str(), "w", stderr) == nullptr) _exit(93);
        input_box_child(fs::path(HJ_SOURCE_DIR) / "tests" / "e2e" / "conversion" / script, r.dir);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.result = read_file(r.dir / "result.txt");
    std::istringstream in(read_file(r.dir / "trace.txt"));
    for (std::string line; std::getline(in, line);) r.trace.push_back(line);
    return r;
}

int find_line(const std::vector<std::string>& trace, const std::string& line, size_t from = 0) {
    for (size_t i = from; i < trace.size(); ++i)
        if (trace[i] == line) return static_cast<int>(i);
    return -1;
}

TEST(ConversionEndToEnd, F9InAnInputBox) {
    const ChildRun r = run_input_box("f9_input_box.keys", "conversion_f9");
    ASSERT_EQ(r.status, 0) << read_file(r.dir / "err.txt");
    EXPECT_EQ(r.result, "1 韓국\n");

    // The grid of 한 titled 한자사전: 한 in the first cell, its 14 Hanja after it, the last
    // one (韓) at cell 14, row 2 column 0.
    const int title = find_line(r.trace, "288 158 한자사전");
    ASSERT_GE(title, 0);
    EXPECT_EQ(find_line(r.trace, "240 177 한", static_cast<size_t>(title)), title + 1);
    EXPECT_EQ(find_line(r.trace, "240 209 韓", static_cast<size_t>(title)), title + 15);
    // 국's list was opened and left; 韓 turned back into 한; the second list of 한 came back
    // with the bar on 韓; the entry ended with 韓국.
    const int guk = find_line(r.trace, "240 177 국", static_cast<size_t>(title + 15));
    EXPECT_GT(guk, title);
    EXPECT_EQ(find_line(r.trace, "16 60 韓국"), static_cast<int>(r.trace.size()) - 1);

    const Image typed = read_png(r.dir / "typed.png");
    const Image grid = read_png(r.dir / "grid.png");
    const Image end = read_png(r.dir / "grid_end.png");
    const Image converted = read_png(r.dir / "converted.png");
    const Image reopened = read_png(r.dir / "reopened.png");
    ASSERT_EQ(grid.width, 640);
    ASSERT_EQ(reopened.height, 480);
    // The grid window in light grey over the screen; the bar (black, reversed) on cell 0 and
    // then on cell 14, and again on cell 14 when the list reopens.
    constexpr uint32_t BLACK = 0x000000, GREY = 0xAAAAAA;
    EXPECT_GT(grid.count(240, 190, 400, 300, GREY), typed.count(240, 190, 400, 300, GREY));
    auto bar_ink = [](const Image& im, int cell) {
        const int x = 8 * (29 + 3 * (cell % 7)) + 4;
        const int y = 158 + 19 + 16 * (cell / 7);
        return im.count(x, y, x + 23, y + 15, BLACK);
    };
    EXPECT_GT(bar_ink(grid, 0), 2 * bar_ink(grid, 14));
    EXPECT_GT(bar_ink(end, 14), 2 * bar_ink(end, 0));
    EXPECT_GT(bar_ink(reopened, 14), 2 * bar_ink(reopened, 0));
    // Closing the grid gave back the screen it covered above the input box.
    int changed = 0;
    for (int y = 140; y < 212; ++y)
        for (int x = 200; x < 440; ++x) changed += converted.at(x, y) != typed.at(x, y);
    EXPECT_EQ(changed, 0);
}

}  // namespace
