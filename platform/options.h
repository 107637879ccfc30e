// Platform options of the command line (the ones starting with "--"), removed before the
// program reads its own arguments.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class Adapter { vga, hercules, none };

struct Options {
    Adapter video = Adapter::vga;
    bool ems = true;
    int ems_pages = 64;
    bool headless = false;
    std::string keys_file;   // key script; empty: none
    std::string trace_file;  // trace of drawn strings; empty: none
    int start_year = 2000, start_month = 1, start_day = 1;  // headless virtual calendar start
    int scale = 2;
    bool help = false;     // --help or -h
    bool version = false;  // --version
};

struct CommandLine {
    Options options;
    std::vector<std::string> program_args;  // without the program name
    std::string error;                      // non-empty: an unknown or malformed platform option
};

// Splits argv into platform options and program arguments.
CommandLine parse_command_line(int argc, const char* const* argv);

// The option text printed by --help.
const char* options_help_text();

// The options of this run (set once by main, read by every platform module).
const Options& options();
void set_options(const Options& o);

// Exit status for an unknown platform option.
constexpr int EXIT_BAD_OPTION = 64;

}  // namespace platform
