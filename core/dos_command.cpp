// The DOS command (shell escape): the typed line goes to the command interpreter in text mode.
#include "core/dos_command.h"

#include <array>
#include <string>

#include "core/commands.h"
#include "core/main_screen.h"
#include "core/startup.h"
#include "platform/interpreter.h"
#include "platform/textmode.h"
#include "johab/johab_unicode.h"
#include "screen/screen_info.h"
#include "textui/dialogs.h"
#include "textui/input_state.h"

namespace core {
namespace {

// Takes one command line, leaves graphics mode to run it, then sets graphics up again and redraws
// the main screen. The Korean texts are converted to Johab once, on first use, and kept in
// statics. Without a command interpreter a message box is all that happens.
const std::string& prompt() {
    static const std::string text = johab::from_utf8("도스 명령어를 입력하세요");
    return text;
}

const std::string& not_available() {
    static const std::string text = johab::from_utf8(" 웹 브라우저에서는 도스 명령을 쓸 수 없습니다. ");
    return text;
}

// Input box height, for centring.
constexpr int BOX_ROWS = 40;

}  // namespace

void run_dos_command() {
    if (!platform::command_interpreter_available()) {
        textui::message_box(not_available().c_str());
        return;
    }
    // One byte more than the input limit of 60, zero-filled, so a full line still ends in NUL.
    std::array<char, DOS_COMMAND_BYTES + 1> buffer{};
    textui::set_input_class(textui::CLASS_ENGLISH);
    const int answer = textui::input_box(screen::center_column(DOS_COMMAND_BYTES), screen::center_row(BOX_ROWS),
                                         prompt().c_str(), buffer.data(), DOS_COMMAND_BYTES);
    // Done before the answer is tested, so a cancelled box restores the input class too.
    textui::restore_input_class();
    if (answer != 1) return;

    screen::restore_text_mode();
    const std::string command(buffer.data());
    // An empty line is still passed to the interpreter; it only adds this hint.
    if (command.empty()) platform::text_print("Type 'EXIT' to return.\n");
    platform::run_command_interpreter(command);
    platform::text_print("Press any key to return......");
    platform::text_read_key();
    start_graphics();
    draw_main_screen();
}

}  // namespace core
