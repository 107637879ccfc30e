// Start-up and the single way out of hanjadic.
#pragma once

#include <string>
#include <vector>

namespace core {

// The program entry after the platform options are removed: runs the start sequence and the
// main loop; never returns.
[[noreturn]] void run_program(const std::vector<std::string>& args);

// Defines the four pull-down menus of the main screen; false when the menu table cannot be had.
bool define_main_menus();

// Installs one Hanja glyph source: expanded memory, or the file cache of the given capacity.
void install_hanja_font(const std::string& font_path, int default_capacity);
// Copies the whole Hanja font into the 10 allocated expanded-memory pages.
void load_font_into_ems(const std::string& font_path);
// Detects the display and switches to graphics; without one it prints the adapter message and
// ends the program with status 1.
void start_graphics();
// The main loop of the program; never returns (the program ends through quit_program).
[[noreturn]] void run_main_loop();
// Restores text mode, releases expanded memory and ends the program with status 0.
[[noreturn]] void quit_program();
// The same with another status: a start-up that cannot go on ends with 1.
[[noreturn]] void end_program(int status);

}  // namespace core
