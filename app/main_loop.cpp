// The main loop: loop state, the main screen, and the dispatch of command keys.
#include "app/main_loop.h"

#include <cstdio>

#include "app/commands.h"
#include "core/commands.h"
#include "core/main_screen.h"
#include "core/menus.h"
#include "platform/desktop_events.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/options.h"
#include "platform/process.h"
#include "screen/colors.h"
#include "screen/windows.h"
#include "textui/desktop.h"
#include "textui/hanja_conversion.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/screen_areas.h"

namespace app {
namespace {

using platform::KEY_ALT_3;
using platform::KEY_F1;
using platform::KEY_F3;
using platform::KEY_SPACE;
// Ends a headless run whose commands left screen areas or windows open: distinct from the
// program's own 0 and 1 and the platform's 2 and 64, so scripted runs fail loudly at the first leak.
constexpr int EXIT_DEPTH_LEAK = 3;

// Every command closes what it opened, so the main loop always waits with both stacks empty;
// a leak would make later restores paint stale images and finally exhaust the nine levels.
// Someone working in the window keeps the program: the leak is reported and the run goes on.
void check_depths() {
    const int areas = textui::area_stack_info().depth;
    const int windows = screen::window_depth();
    if (areas == 0 && windows == 0) return;
    std::fprintf(stderr, "main loop: screen area depth %d, window depth %d\n", areas, windows);
    if (platform::options().headless) platform::exit_program(EXIT_DEPTH_LEAK);
}

// The keyboard mode can be switched on the main screen too, so the user sees and sets the
// mode the next text entry starts in; the status line follows through the input-mode hook.
bool switch_mode_key(uint16_t key) {
    if (key == KEY_ALT_3) {
        textui::switch_input_mode(textui::INPUT_HANGUL3);
        return true;
    }
    // Shift-Space: the space key word with a Shift held.
    if (key == KEY_SPACE && (textui::shift_flags() & (platform::SHIFT_LEFT | platform::SHIFT_RIGHT)) != 0) {
        textui::toggle_input_mode();
        return true;
    }
    return false;
}

// The title band, where the menu bar opens.
constexpr int TITLE_BAND_ROWS = 30;

// A click on the title band opens the menu bar and is then given to the bar, which opens the
// menu whose title is under it.
void main_screen_click(int x, int y, bool double_click) {
    if (y >= TITLE_BAND_ROWS) return;
    textui::emit_key(platform::KEY_F10);
    platform::DesktopEvent again;
    again.kind = platform::DesktopEventKind::click;
    again.x = x;
    again.y = y;
    again.double_click = double_click;
    platform::post_event(again);
}

}  // namespace

void main_loop() {
    screen::set_colors(screen::COLOR_BLACK, screen::COLOR_LIGHT_GREY);
    screen::set_window_colors(screen::make_window_colors(0x0700, 0x0F00));
    screen::set_window_style(1);
    // F9 converts between a Hangul reading and its Hanja in every text entry.
    textui::set_conversion_key(textui::CONVERSION_KEY_DEFAULT, textui::convert_at_cursor);
    textui::set_input_mode_hook(core::draw_status_line);
    textui::register_hot_key(KEY_F1, core::help_hot_key);
    textui::register_hot_key(KEY_F3, core::quick_view);
    core::set_menu_colours(0x0700, 0x0F00, 0x0F00);

    core::draw_main_screen();
    core::show_about();
    const textui::DesktopScope desktop({nullptr, main_screen_click, nullptr});
    for (;;) {
        check_depths();
        const uint16_t key = textui::read_key();
        if (switch_mode_key(key)) continue;
        if (Command command = command_for_key(key); command != nullptr) command();
    }
}

}  // namespace app
