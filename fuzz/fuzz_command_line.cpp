// Fuzz target: the command line of hanjadic. The bytes, cut at each NUL, are the words after
// the program's name; the platform options are taken off and the program's own arguments
// choose the Hanja glyph source. Every word must end up either an option, an error or a
// program argument, and the glyph cache capacity stays in its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/resources.h"
#include "platform/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return -1;
    std::vector<std::string> words{"hanjadic"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (size > 0) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const platform::CommandLine cl = platform::parse_command_line(static_cast<int>(words.size()), argv.data());
    if (cl.program_args.size() >= words.size()) std::abort();
    const core::FontSourceChoice choice = core::choose_font_source(cl.program_args);
    if (choice.capacity < 1 || choice.capacity > core::MAX_GLYPH_CACHE) std::abort();
    if (choice.kind == core::FontSourceKind::file_cache && (cl.program_args.empty() || cl.program_args[0] != "/c"))
        std::abort();
    return 0;
}
