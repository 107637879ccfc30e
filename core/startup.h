// Start-up and the single way out of hanjadic.
#pragma once

#include <string>
#include <vector>

namespace core {

// The start sequence, run by the program entry after the platform options are removed, in
// this order: open_program, the main menus, start_display, then the main loop.
// The Hanja glyph source chosen by the program arguments, and the dictionary files.
void open_program(const std::vector<std::string>& args);
// The Hanja font of the chosen source, and graphics.
void start_display();
// A failure before graphics: prints its line and ends the run with status 1.
[[noreturn]] void fail_start(const std::string& line);

// Installs one Hanja glyph source: expanded memory, or the file cache of the given capacity.
void install_hanja_font(const std::string& font_path, int default_capacity);
// Copies the whole Hanja font into the 10 allocated expanded-memory pages.
void load_font_into_ems(const std::string& font_path);
// Detects the display and switches to graphics; without one it prints the adapter message and
// ends the program with status 1.
void start_graphics();
// Restores text mode, releases expanded memory and ends the program with status 0.
[[noreturn]] void quit_program();
// The same with another status: a start-up that cannot go on ends with 1.
[[noreturn]] void end_program(int status);

}  // namespace core
