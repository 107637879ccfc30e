// The DOS command (shell escape). The typed line reaches the interpreter as a single argument
// after "-c"; it is never pasted into another command line.
#include "core/dos_command.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/commands.h"
#include "core/main_screen.h"
#include "core/startup.h"
#include "platform/textmode.h"
#include "screen/johab/johab_unicode.h"
#include "screen/screen_info.h"
#include "textui/dialogs.h"
#include "textui/input_state.h"

extern char** environ;

namespace core {
namespace {

const std::string& prompt() {
    static const std::string text = johab::from_utf8("도스 명령어를 입력하세요");
    return text;
}

// Input box height, for centring.
constexpr int BOX_ROWS = 40;

// While the interpreter runs, Ctrl-C and Ctrl-\ on the terminal are its business: the
// dictionary ignores them until it ends, as a shell does for the commands it starts.
struct IgnoredSignals {
    struct sigaction old_int{}, old_quit{};
    IgnoredSignals() {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &old_int);
        sigaction(SIGQUIT, &ignore, &old_quit);
    }
    ~IgnoredSignals() {
        sigaction(SIGINT, &old_int, nullptr);
        sigaction(SIGQUIT, &old_quit, nullptr);
    }
    IgnoredSignals(const IgnoredSignals&) = delete;
    IgnoredSignals& operator=(const IgnoredSignals&) = delete;
};

}  // namespace

std::string command_interpreter() {
    for (const char* name : {"COMSPEC", "SHELL"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    return "/bin/sh";
}

bool run_command_interpreter(const std::string& command) {
    std::string interpreter = command_interpreter();
    std::string switch_c = "-c";
    std::string argument = command;
    std::array<char*, 4> argv{interpreter.data(), nullptr, nullptr, nullptr};
    if (!command.empty()) {
        argv[1] = switch_c.data();
        argv[2] = argument.data();
    }
    std::fflush(nullptr);

    IgnoredSignals ignored;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // A name without a slash is looked up in PATH, as the interpreter variables may hold one.
    const int started = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

void run_dos_command() {
    std::array<char, DOS_COMMAND_BYTES + 1> buffer{};
    textui::set_input_class(textui::CLASS_ENGLISH);
    const int answer = textui::input_box(screen::center_column(DOS_COMMAND_BYTES), screen::center_row(BOX_ROWS),
                                         prompt().c_str(), buffer.data(), DOS_COMMAND_BYTES);
    textui::restore_input_class();
    if (answer != 1) return;

    screen::restore_text_mode();
    const std::string command(buffer.data());
    if (command.empty()) platform::text_print("Type 'EXIT' to return.\n");
    run_command_interpreter(command);
    platform::text_print("Press any key to return......");
    platform::text_read_key();
    start_graphics();
    draw_main_screen();
}

}  // namespace core
