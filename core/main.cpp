// Entry of hanjadic: platform options first, then the program's own start sequence.
#include <cstdio>

#include "platform/options.h"
#include "platform/process.h"

// Answers a bad option, then a help request, before set_options is reached, so both return from
// main with no option applied; otherwise the parsed options take effect and exit_program receives
// status 0.
int main(int argc, char** argv) {
    const platform::CommandLine cl = platform::parse_command_line(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "hanjadic: unknown option %s\n", cl.error.c_str());
        return platform::EXIT_BAD_OPTION;
    }
    if (cl.options.help) {
        std::fputs("Usage: hanjadic [platform options] [/c [cache size]]\n", stdout);
        std::fputs(platform::options_help_text(), stdout);
        return 0;
    }
    platform::set_options(cl.options);
    platform::exit_program(0);
}
