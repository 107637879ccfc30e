// The DOS command: asks for one command line, runs it through the command interpreter in text
// mode, waits for a key and comes back to the redrawn main screen.
#pragma once

#include <string>

namespace core {

// Room of the command line typed into the input box.
constexpr int DOS_COMMAND_BYTES = 60;

// The interpreter the command line runs in: COMSPEC when set (and not empty), else SHELL,
// else /bin/sh.
std::string command_interpreter();

// Runs the interpreter with "-c" and the command as its one further argument, or with no
// argument for an empty command (interactive until the user leaves it), and waits for it to
// end. Its standard streams are the program's. False when it could not be started.
bool run_command_interpreter(const std::string& command);

}  // namespace core
