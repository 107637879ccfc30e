// The --trace file, opened on first use and flushed at exit.
#include "platform/trace.h"

#include <cstdio>
#include <string>

#include "platform/options.h"
#include "platform/process.h"

namespace platform {
namespace {

// Opens the trace lazily: the first query or drawn string looks at the options, and the outcome,
// even a failure, is remembered until trace_reset. All functions share this one state.
struct TraceState {
    bool opened = false;  // the options were looked at (the file may still have failed)
    std::FILE* file = nullptr;
    bool hook_added = false;
};

TraceState& state() {
    static TraceState s;
    return s;
}

std::FILE* trace_file() {
    TraceState& s = state();
    if (s.opened) return s.file;
    // Set before the attempt, so a file that can't be opened is reported once rather than for
    // every string.
    s.opened = true;
    const std::string& path = options().trace_file;
    if (path.empty()) return nullptr;
    s.file = std::fopen(path.c_str(), "we");
    if (!s.file) {
        std::fprintf(stderr, "hanjadic: cannot write the trace file %s\n", path.c_str());
        return nullptr;
    }
    // The flag survives trace_reset, so reopening doesn't register the hook twice.
    if (!s.hook_added) {
        s.hook_added = true;
        add_exit_hook(trace_flush);
    }
    return s.file;
}

}  // namespace

bool trace_enabled() { return trace_file() != nullptr; }

void trace_text(int x, int y, std::string_view utf8_text) {
    std::FILE* f = trace_file();
    if (!f) return;
    // The precision bounds the text, as a string_view need not end in a null byte.
    std::fprintf(f, "%d %d %.*s\n", x, y, static_cast<int>(utf8_text.size()), utf8_text.data());
}

void trace_flush() {
    // Looks at the state directly, so flushing never opens the file.
    if (state().file) std::fflush(state().file);
}

void trace_reset() {
    TraceState& s = state();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.opened = false;
}

}  // namespace platform
