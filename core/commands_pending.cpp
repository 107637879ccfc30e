// Commands not built yet: each shows that it is not available and returns. A command that
// lands removes its line here and is defined in its own folder.
#include "core/commands.h"

namespace core {

void idiom_find() { command_not_available(); }
void idiom_register(const char*) { command_not_available(); }
void idiom_dictionary_editor() { command_not_available(); }
void hanja_quiz() { command_not_available(); }
void biorhythm() { command_not_available(); }
void help_hot_key() { command_not_available(); }
void run_dos_command() { command_not_available(); }

}  // namespace core
