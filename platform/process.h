// The running process: its program directory and its single way out.
#pragma once

#include <string>

namespace platform {

// Directory of the running executable (through /proc/self/exe), with a trailing '/'.
// Any length; independent of the current directory and of how the program was started.
const std::string& program_directory();

// Registers a function that exit_program runs before the process ends (last registered first).
void add_exit_hook(void (*hook)());

// Runs the exit hooks, flushes the standard streams and ends the process with the status.
[[noreturn]] void exit_program(int status);

}  // namespace platform
