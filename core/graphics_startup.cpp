// Placeholder start-up steps after loading, until the screen lands: nothing is installed, no
// graphics mode is set and the run ends after loading.
#include "core/startup.h"
#include "platform/process.h"

namespace core {

void install_hanja_font(const std::string&, int) {}
void load_font_into_ems(const std::string&) {}
void start_graphics() {}
void run_main_loop() { quit_program(); }
void quit_program() { platform::exit_program(0); }

}  // namespace core
