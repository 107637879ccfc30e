// Entry of hanjadic: platform options and the key script first, then the program's own start
// sequence.
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_loop.h"
#include "core/startup.h"
#include "platform/file_safety.h"
#include "platform/frontend.h"
#include "platform/key_script.h"
#include "platform/options.h"
#include "platform/process.h"
#include "screen/builtin_fonts.h"

namespace {

// The longest key script read: far more than the longest session scripted (a press is a
// line of a few bytes); a longer or endless file is refused rather than read into memory.
constexpr size_t KEY_SCRIPT_LIMIT = 64u << 20;

// Loads and installs the --keys script; a script that cannot be read, is too long or has a
// bad line is refused like a bad option.
bool load_key_script(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!platform::read_small_file(path, KEY_SCRIPT_LIMIT, bytes)) {
        std::fprintf(stderr, "hanjadic: cannot read key script %s\n", path.c_str());
        return false;
    }
    if (bytes.size() > KEY_SCRIPT_LIMIT) {
        std::fprintf(stderr, "hanjadic: key script %s is longer than %zu bytes\n", path.c_str(), KEY_SCRIPT_LIMIT);
        return false;
    }
    platform::KeyScript script = platform::parse_key_script(std::string(bytes.begin(), bytes.end()));
    if (script.error_line != 0) {
        std::fprintf(stderr, "hanjadic: %s:%d: %s\n", path.c_str(), script.error_line, script.error.c_str());
        return false;
    }
    platform::install_key_script(std::move(script.events));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const platform::CommandLine cl = platform::parse_command_line(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "hanjadic: unknown option %s\n", cl.error.c_str());
        return platform::EXIT_BAD_OPTION;
    }
    if (cl.options.help) {
        std::fputs("Usage: hanjadic [platform options] [/c [cache size]]\n"
                   "  /c [cache size]            read the Hanja font through a glyph cache of that\n"
                   "                             many glyphs (1-2000, default 250), not expanded memory\n",
                   stdout);
        std::fputs(platform::options_help_text(), stdout);
        return 0;
    }
    if (cl.options.version) {
        std::puts("hanjadic " HJ_VERSION);
        return 0;
    }
    platform::set_options(cl.options);
    if (!cl.options.keys_file.empty() && !load_key_script(cl.options.keys_file)) return platform::EXIT_BAD_OPTION;
    platform::frontend_start();
    // The window's text screen shows the start-up lines with the program's own ASCII font.
    platform::set_text_mode_font(screen::ascii_font.data());
    core::open_program(cl.program_args);
    if (!app::define_main_menus()) core::fail_start("ERROR:Memory Insufficient!!!");
    core::start_display();
    app::main_loop();
}
