// The DOS command: asks for one command line, runs it through the command interpreter in text
// mode, waits for a key and comes back to the redrawn main screen.
#pragma once

namespace core {

// Room of the command line typed into the input box.
constexpr int DOS_COMMAND_BYTES = 60;

}  // namespace core
