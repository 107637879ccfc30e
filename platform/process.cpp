// Program directory and process exit.
#include "platform/process.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// Finds the executable's folder from the link the kernel keeps for the process, and runs
// registered hooks before exiting. readlink cuts a long path without an error, so a result that
// fills the buffer is retried with double the size.
std::string read_own_path() {
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

std::vector<void (*)()>& exit_hooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

}  // namespace

const std::string& program_directory() {
    static const std::string dir = [] {
        std::string path = read_own_path();
        const size_t slash = path.rfind('/');
        // Keeps the slash: "/opt/app/run" gives "/opt/app/". An unreadable link falls back to
        // "./".
        return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    }();
    return dir;
}

void add_exit_hook(void (*hook)()) { exit_hooks().push_back(hook); }

void exit_program(int status) {
    auto& hooks = exit_hooks();
    while (!hooks.empty()) {
        auto hook = hooks.back();
        // Removed before it runs, so a hook that calls exit_program isn't started again; hooks
        // added meanwhile still run.
        hooks.pop_back();
        hook();
    }
    std::fflush(nullptr);
    std::exit(status);
}

}  // namespace platform
