// The main loop of hanjadic: sets up the keys and colours every command relies on, draws the
// main screen with the About box over it, then dispatches command keys until the exit command
// ends the program.
#pragma once

namespace app {

[[noreturn]] void main_loop();

}  // namespace app
