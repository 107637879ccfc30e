// The --trace file, opened on first use and closed at exit.
#include "platform/trace.h"

#include <cstdio>
#include <string>

#include "platform/options.h"
#include "platform/process.h"

namespace platform {
namespace {

std::FILE* trace_file() {
    static std::FILE* file = [] {
        const std::string& path = options().trace_file;
        if (path.empty()) return static_cast<std::FILE*>(nullptr);
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f) add_exit_hook([] { std::fflush(trace_file()); });
        return f;
    }();
    return file;
}

}  // namespace

bool trace_enabled() { return trace_file() != nullptr; }

void trace_text(int x, int y, std::string_view utf8_text) {
    std::FILE* f = trace_file();
    if (!f) return;
    std::fprintf(f, "%d %d %.*s\n", x, y, static_cast<int>(utf8_text.size()), utf8_text.data());
}

}  // namespace platform
