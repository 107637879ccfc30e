// The exit command: asks before the program ends.
#include <string>

#include "core/commands.h"
#include "core/startup.h"
#include "johab/johab_unicode.h"
#include "textui/dialogs.h"

namespace core {

void confirm_exit() {
    static const std::string question = johab::from_utf8(" 끝내시겠습니까? ");
    // No and Esc go back to the main loop.
    if (textui::yes_no_box(question.c_str(), "yn") == 1) quit_program();
}

}  // namespace core
