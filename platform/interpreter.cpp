// The shell escape's interpreter: started with posix_spawn, the typed line a single argument
// after "-c" (never pasted into another command line). In a window without a terminal it gets
// a pseudo-terminal of its own, shown on the window's 80x25 text screen.
#include "platform/interpreter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/options.h"
#include "platform/textmode.h"

extern char** environ;

namespace platform {
namespace {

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

// Spawn attributes: the child gets the default actions of the signals ignored here, and with
// new_session its own session (so the pseudo-terminal it opens becomes its controlling one).
struct SpawnAttributes {
    posix_spawnattr_t value;
    explicit SpawnAttributes(bool new_session) {
        posix_spawnattr_init(&value);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        posix_spawnattr_setsigdefault(&value, &defaults);
        short flags = POSIX_SPAWN_SETSIGDEF;
        if (new_session) flags = static_cast<short>(flags | POSIX_SPAWN_SETSID);
        posix_spawnattr_setflags(&value, flags);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&value); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// The interpreter gets the three standard streams and nothing else. The program opens every
// file close-on-exec; this also keeps out what libraries opened (the window's connection).
void close_the_rest(posix_spawn_file_actions_t& actions) { posix_spawn_file_actions_addclosefrom_np(&actions, 3); }

void wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The environment of an interpreter on the text screen: a terminal without cursor addressing
// or colours, of the text screen's size.
std::vector<std::string> text_screen_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with("TERM=") || entry.starts_with("COLUMNS=") || entry.starts_with("LINES=")) continue;
        env.emplace_back(entry);
    }
    env.emplace_back("TERM=dumb");
    env.push_back("COLUMNS=" + std::to_string(TEXT_COLUMNS));
    env.push_back("LINES=" + std::to_string(TEXT_ROWS));
    return env;
}

// Everything the interpreter printed so far goes to the text screen; false once its side of
// the pseudo-terminal is closed.
bool take_output(int master) {
    std::array<char, 4096> bytes;
    for (;;) {
        const ssize_t n = read(master, bytes.data(), bytes.size());
        if (n > 0) {
            text_print(std::string_view(bytes.data(), static_cast<size_t>(n)));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
}

void write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return;  // the interpreter has gone: the key has nobody to go to
        }
    }
}

bool run_on_pseudo_terminal(char* const argv[]) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return false;
    std::array<char, 128> slave{};
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, slave.data(), slave.size()) != 0) {
        close(master);
        return false;
    }
    winsize size{};
    size.ws_row = TEXT_ROWS;
    size.ws_col = TEXT_COLUMNS;
    ioctl(master, TIOCSWINSZ, &size);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, slave.data(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    close_the_rest(actions);
    std::vector<std::string> env = text_screen_environment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const SpawnAttributes attributes(true);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, &attributes.value, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        close(master);
        return false;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    // Output to the screen, window keys to the interpreter, until it ends. Only keys the
    // window put into the buffer are taken: a scripted press is released at the next wait for
    // a key, after the interpreter. Every key goes to the command as typed, the key filter set
    // aside: Ctrl-C interrupts it instead of copying, and no key is taken away under a read.
    const KeyFilter filter = key_filter();
    set_key_filter(nullptr);
    for (;;) {
        take_output(master);
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) break;
        frontend_service(16);
        while (bios_keys_buffered() > 0) write_all(master, terminal_bytes_of_key(bios_read_key()));
    }
    set_key_filter(filter);
    take_output(master);
    close(master);
    return true;
}

bool run_sharing_streams(char* const argv[]) {
    const SpawnAttributes attributes(false);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    close_the_rest(actions);
    pid_t pid = 0;
    // The terminal runs the command: the window, in text mode now, goes out of the way
    // rather than stand frozen on the screen until the program serves it again.
    if (!options().headless) frontend_service(0);
    // A name without a slash is looked up in PATH, as the interpreter variables may hold one.
    const int started = posix_spawnp(&pid, argv[0], &actions, &attributes.value, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    wait_for(pid);
    return true;
}

}  // namespace

bool command_interpreter_available() { return true; }

std::string command_interpreter() {
    for (const char* name : {"COMSPEC", "SHELL"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    return "/bin/sh";
}

std::string terminal_bytes_of_key(uint16_t key) {
    const auto c = static_cast<unsigned char>(key & 0xFF);
    if (c != 0 && c != 0xE0) {
        if (key == KEY_BACKSPACE) return "\x7f";  // the erase character of a terminal
        return std::string(1, static_cast<char>(c));
    }
    switch (key & 0xFF00) {
        case KEY_UP: return "\x1b[A";
        case KEY_DOWN: return "\x1b[B";
        case KEY_RIGHT: return "\x1b[C";
        case KEY_LEFT: return "\x1b[D";
        case KEY_HOME: return "\x1b[H";
        case KEY_END: return "\x1b[F";
        case KEY_DELETE: return "\x1b[3~";
        default: return {};
    }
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
    const IgnoredSignals ignored;
    if (!options().headless && !isatty(STDIN_FILENO)) return run_on_pseudo_terminal(argv.data());
    return run_sharing_streams(argv.data());
}

}  // namespace platform
