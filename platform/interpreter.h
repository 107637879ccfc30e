// The command interpreter of the shell escape.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// False where no command interpreter can run at all (the program in a browser page).
bool command_interpreter_available();

// The interpreter the command line runs in: COMSPEC when set (and not empty), else SHELL,
// else /bin/sh.
std::string command_interpreter();

// Runs the interpreter with "-c" and the command as its one further argument, or with no
// argument for an empty command (interactive until the user leaves it), and waits for it to
// end. On a terminal, and in a headless run, its standard streams are the program's. In a
// window without a terminal it runs on a pseudo-terminal instead: what it prints goes to the
// window's text screen (and standard output), the keys typed in the window go to it. False
// when it could not be started.
bool run_command_interpreter(const std::string& command);

// The bytes a pseudo-terminal gets for a key word from the window: the character, or the
// terminal's sequence for a cursor key; empty for keys a terminal has no byte for.
std::string terminal_bytes_of_key(uint16_t key);

}  // namespace platform
