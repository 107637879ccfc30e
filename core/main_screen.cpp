// The main screen and its status line, and the titled window and panel helpers.
#include "core/main_screen.h"

#include <array>
#include <cstring>
#include <string>

#include "screen/char_draw.h"
#include "screen/colors.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "screen/windows.h"
#include "textui/input_state.h"
#include "textui/text_output.h"

namespace core {
namespace {

// Paints the desktop with its two bands, refreshes the mode name in the lower one, and draws the
// framed boxes other code asks for. Window positions mix text columns of 8 pixels with pixel rows,
// while the panel takes pixels throughout. Opening and closing a titled window derive the same
// corner from column and row, so a caller has to keep both until it closes. The screen's own
// strings are converted once, on first use.
constexpr screen::FrameColors RAISED = 0x0F00;
constexpr screen::FrameColors SUNKEN = 0x000F;
constexpr screen::ColorAttr TITLE_BAR_TEXT = 0x0300;  // black on cyan

struct MainScreenTexts {
    std::string key_help, status_format, title;
    std::array<std::string, 3> mode_names;
};

// The static is filled at the first call and lasts for the run, so c_str() pointers taken from it
// stay valid while drawing.
const MainScreenTexts& texts() {
    static const MainScreenTexts t = [] {
        MainScreenTexts m;
        m.key_help = johab::from_utf8("F1:도움말  F10:메뉴  ALT-3:3벌식");
        m.status_format = johab::from_utf8("입력상태:%s");
        m.title = johab::from_utf8(" 漢 字 辭 典 ");
        // Equal widths, so each name overwrites the one before completely.
        m.mode_names = {johab::from_utf8(" 영  문 "), johab::from_utf8(" 한 글2 "), johab::from_utf8(" 한 글3 ")};
        return m;
    }();
    return t;
}

int text_length(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

}  // namespace

void draw_main_screen() {
    const screen::ScreenInfo& s = screen::screen_info();
    const int w = s.screen_width, h = s.screen_height, c = s.bytes_per_line;
    // This fill covers the whole screen, so it must come before the bands, frames and texts laid
    // over it.
    screen::fill_byte_box(0, 0, c, h, screen::COLOR_BLUE);
    screen::fill_byte_box(0, 0, c, 30, screen::COLOR_LIGHT_GREY);
    draw_double_bevel(0, 0, w - 1, 30);
    screen::set_colors(screen::COLOR_BLACK, screen::COLOR_LIGHT_GREY);
    screen::fill_byte_box(0, h - 30, c, 30, screen::COLOR_LIGHT_GREY);
    draw_double_bevel(0, h - 30, w - 1, h - 1);
    // Light blue and black double line around the desktop.
    screen::draw_frame(5, 35, w - 6, h - 36, 0x0009);
    screen::draw_frame(0, 31, w - 1, h - 31, 0x0900);
    textui::put_text_at(40, h - 24, texts().key_help.c_str());
    draw_status_line();
    screen::draw_big_text(8 * screen::center_column(26), 8, texts().title.c_str(), screen::BIG_WIDE);
    screen::swap_colors();
}

void draw_status_line() {
    const int mode = textui::input_state().input_mode;
    const std::array<std::string, 3>& names = texts().mode_names;
    // A mode outside 0 to 2 shows the first name. The range is tested before the cast, since a
    // negative mode would become a huge index.
    const std::string& name = names[mode >= 0 && mode < 3 ? static_cast<size_t>(mode) : 0];
    textui::print_at(1, screen::screen_info().screen_height - 24, texts().status_format.c_str(), name.c_str());
}

void open_titled_window(int column, int y, int width, int height, const char* title) {
    // The window reaches 2 pixels past the text area on each side: column 10 and width 20 give x =
    // 78 and 164 pixels.
    screen::open_window(8 * column - 2, y - 2, 8 * width + 4, height + 4, screen::make_window_colors(0x0700, RAISED));
    screen::fill_byte_box(column, y, width, 16, screen::COLOR_CYAN);
    textui::put_text_with_colour(column + (width - text_length(title)) / 2, y, title, TITLE_BAR_TEXT);
    screen::draw_frame(8 * column - 1, y - 1, 8 * (column + width), y + 16, RAISED);
}

void close_titled_window(int column, int y) { screen::close_window(8 * column - 2, y - 2); }

void draw_panel(int x, int y, int width, int height, const char* title) {
    screen::fill_box(x, y, x + width - 1, y + height - 1, screen::COLOR_LIGHT_GREY);
    screen::draw_frame(x, y, x + width - 1, y + height - 1, RAISED);
    screen::draw_frame(x + 3, y + 3, x + width - 4, y + height - 4, SUNKEN);
    screen::fill_box(x + 4, y + 4, x + width - 5, y + 21, screen::COLOR_CYAN);
    screen::draw_frame(x + 4, y + 4, x + width - 5, y + 21, RAISED);
    // Pixels become text columns here: x = 16, width = 320 and a 10-byte title give (40 - 10) / 2
    // + 2 = column 17.
    textui::put_text_with_colour((width / 8 - text_length(title)) / 2 + x / 8, y + 5, title, TITLE_BAR_TEXT);
}

void draw_double_bevel(int x1, int y1, int x2, int y2) {
    screen::draw_frame(x1, y1, x2, y2, RAISED);
    screen::draw_frame(x1 + 3, y1 + 3, x2 - 3, y2 - 3, SUNKEN);
}

}  // namespace core
