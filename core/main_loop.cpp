// The main loop: loop state, the main screen, and the dispatch of command keys.
#include "core/main_loop.h"

#include "core/commands.h"
#include "core/main_screen.h"
#include "core/menus.h"
#include "screen/colors.h"
#include "screen/windows.h"
#include "textui/hanja_conversion.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"

namespace core {
namespace {

constexpr uint16_t KEY_F1 = 0x3B00;
constexpr uint16_t KEY_F3 = 0x3D00;
constexpr uint16_t KEY_SHIFT_SPACE = 0x3920;
constexpr uint16_t KEY_ALT_3 = 0x7A00;
constexpr uint16_t SHIFT_KEYS = 0x03;  // right or left Shift

// The keyboard mode can be switched on the main screen too, so the user sees and sets the
// mode the next text entry starts in; the status line follows through the input-mode hook.
bool switch_mode_key(uint16_t key) {
    if (key == KEY_ALT_3) {
        textui::switch_input_mode(textui::INPUT_HANGUL3);
        return true;
    }
    if (key == KEY_SHIFT_SPACE && (textui::read_key(textui::KEY_SHIFT_FLAGS) & SHIFT_KEYS) != 0) {
        textui::switch_input_mode(0);
        return true;
    }
    return false;
}

}  // namespace

void main_loop() {
    screen::set_colors(screen::COLOR_BLACK, screen::COLOR_LIGHT_GREY);
    screen::set_window_colors(screen::make_window_colors(0x0700, 0x0F00));
    screen::set_window_style(1);
    // F9 converts between a Hangul reading and its Hanja in every text entry.
    textui::set_conversion_key(textui::CONVERSION_KEY_DEFAULT, textui::convert_at_cursor);
    textui::set_input_mode_hook(draw_status_line);
    textui::register_hot_key(KEY_F1, help_hot_key);
    textui::register_hot_key(KEY_F3, quick_view);
    set_menu_colours(0x0700, 0x0F00, 0x0F00);

    draw_main_screen();
    show_about();
    for (;;) {
        const uint16_t key = textui::read_key(textui::KEY_READ);
        if (switch_mode_key(key)) continue;
        if (Command command = command_for_key(key); command != nullptr) command();
    }
}

}  // namespace core
