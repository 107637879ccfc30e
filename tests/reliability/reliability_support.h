// Shared pieces of the reliability runs: copies of the program directory, starting the real
// hanjadic (or mirvak) as a child that can be timed out or killed, checks of the data files'
// sizes and structure, seeded random key scripts, and the figures a full run reports.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace reliability {

namespace fs = std::filesystem;

constexpr uintmax_t MEANING_FILE_SIZE = 229736;
constexpr uintmax_t INDEX_FILE_SIZE = 30404;
constexpr int HANJA_COUNT = 4888;
constexpr int RECORD_SIZE = 47;
constexpr int IDIOM_HEADER = 22;
constexpr int IDIOM_RECORD = 124;
// The main loop's status for screen areas or windows left open by a command.
constexpr int EXIT_DEPTH_LEAK = 3;
// Real seconds a headless run may take before it counts as hung.
constexpr int RUN_TIMEOUT_SECONDS = 300;

// The files a run may write are copied; the program is hard-linked (it finds its data beside
// its own path, so never a symbolic link) and the read-only files are linked.
constexpr std::array<const char*, 3> WRITABLE_FILES{"hmean.dat", "hanja.tbl", "hjidiom.dat"};

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' && n >= 0 ? n : fallback;
}

// A full run (scripts/reliability) collects its figures in this file: one "name value" line.
inline void report_figure(const std::string& name, long value) {
    const char* path = std::getenv("HJ_RELIABILITY_FIGURES");
    if (!path || !*path) return;
    std::ofstream out(path, std::ios::app);
    out << name << ' ' << value << '\n';
}

// A directory with a private copy of the program directory under prog/.
struct ProgramCopy {
    fs::path root;
    fs::path prog() const { return root / "prog"; }
    fs::path file(const std::string& name) const { return prog() / name; }
};

// copy_all: every data file copied, so a test may damage any of them.
inline ProgramCopy make_copy(const std::string& name, bool copy_all = false) {
    ProgramCopy c{fs::path(HJ_TEST_TMP) / "reliability" / name};
    fs::remove_all(c.root);
    fs::create_directories(c.prog());
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(HJ_PROGRAM_DIR))) {
        const std::string file = e.path().filename().string();
        const fs::path target = c.prog() / file;
        std::error_code ec;
        const bool writable = std::find_if(WRITABLE_FILES.begin(), WRITABLE_FILES.end(), [&](const char* w) {
                                  return file == w;
                              }) != WRITABLE_FILES.end();
        if (file == "hanjadic" || file == "mirvak") {
            fs::create_hard_link(e.path(), target, ec);
            if (ec) fs::copy_file(e.path(), target);
        } else if (copy_all || writable) {
            fs::copy_file(e.path(), target);
        } else {
            fs::create_symlink(e.path(), target);
        }
    }
    return c;
}

// Gives a copy its writable files back from the build's program directory.
inline void restore_writable(const ProgramCopy& c) {
    for (const char* name : WRITABLE_FILES)
        fs::copy_file(fs::path(HJ_PROGRAM_DIR) / name, c.file(name), fs::copy_options::overwrite_existing);
}

// A started child: stdout and stderr go to files in its run directory.
struct Child {
    pid_t pid = -1;
    fs::path dir;
};

// interpreter: what the shell escape starts (by default a command that ends at once).
inline Child start(const fs::path& program, const std::vector<std::string>& args, const fs::path& dir,
                   const char* interpreter = "/bin/true") {
    Child c;
    c.dir = dir;
    fs::create_directories(dir);
    const std::string out = (dir / "out.txt").string();
    const std::string err = (dir / "err.txt").string();
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    c.pid = fork();
    if (c.pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(126);
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        setenv("COMSPEC", interpreter, 1);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return c;
}

struct Outcome {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;
    bool timed_out = false;
    std::string out, err;
};

inline Outcome collect(const Child& c, int raw) {
    Outcome o;
    if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) o.signal = WTERMSIG(raw);
    o.out = read_file(c.dir / "out.txt");
    o.err = read_file(c.dir / "err.txt");
    return o;
}

// Waits for the child, killing it when it runs longer than the timeout.
inline Outcome wait_for(const Child& c, int timeout_seconds = RUN_TIMEOUT_SECONDS) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    int raw = 0;
    for (;;) {
        const pid_t r = waitpid(c.pid, &raw, WNOHANG);
        if (r == c.pid) return collect(c, raw);
        if (std::chrono::steady_clock::now() > deadline) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &raw, 0);
            Outcome o = collect(c, raw);
            o.timed_out = true;
            return o;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline Outcome kill_now(const Child& c) {
    kill(c.pid, SIGKILL);
    int raw = 0;
    waitpid(c.pid, &raw, 0);
    return collect(c, raw);
}

inline bool sanitizer_report(const Outcome& o) {
    return o.err.find("Sanitizer") != std::string::npos || o.err.find("runtime error") != std::string::npos ||
           o.out.find("Sanitizer") != std::string::npos;
}

// Runs hanjadic of the copy headless on a key script file.
inline Outcome run_hanjadic(const ProgramCopy& c, const fs::path& script, const fs::path& dir,
                            const std::vector<std::string>& platform_options = {}) {
    std::vector<std::string> args{"--headless", "--keys=" + script.string()};
    args.insert(args.end(), platform_options.begin(), platform_options.end());
    return wait_for(start(c.file("hanjadic"), args, dir));
}

inline int16_t le16(const std::string& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8));
}

// Empty when the meaning file has its size; otherwise what is wrong.
inline std::string check_meaning_file(const fs::path& p) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(p, ec);
    if (ec) return "hmean.dat is missing";
    if (size != MEANING_FILE_SIZE) return "hmean.dat has " + std::to_string(size) + " bytes";
    return {};
}

// Empty when the index file has its size and its invariants: each order list holds every
// Hanja once, every group lies inside its list apart from the others, and its members ascend.
inline std::string check_index_file(const fs::path& p) {
    const std::string b = read_file(p);
    if (b.size() != INDEX_FILE_SIZE) return "hanja.tbl has " + std::to_string(b.size()) + " bytes";
    struct Kind {
        const char* name;
        size_t groups_at;
        int groups;
        size_t list_at;
    };
    constexpr std::array<Kind, 2> kinds{{{"radical", 0, 236, 1076}, {"stroke", 944, 33, 10852}}};
    for (const Kind& k : kinds) {
        std::vector<int> seen(HANJA_COUNT, 0);
        for (int i = 0; i < HANJA_COUNT; ++i) {
            const int h = le16(b, k.list_at + 2 * static_cast<size_t>(i));
            if (h < 0 || h >= HANJA_COUNT || seen[static_cast<size_t>(h)]++)
                return std::string("hanja.tbl: bad ") + k.name + " order list at " + std::to_string(i);
        }
        // A Hanja whose count lies outside the groups (a total of strokes above 32) is in the
        // list but in no group; groups never overlap.
        std::vector<int> grouped(HANJA_COUNT, 0);
        for (int g = 0; g < k.groups; ++g) {
            const int first = le16(b, k.groups_at + 4 * static_cast<size_t>(g));
            const int count = le16(b, k.groups_at + 4 * static_cast<size_t>(g) + 2);
            if (count == 0) continue;
            if (first < 0 || count < 0 || first + count > HANJA_COUNT)
                return std::string("hanja.tbl: ") + k.name + " group " + std::to_string(g) + " outside its list";
            for (int j = first + 1; j < first + count; ++j)
                if (le16(b, k.list_at + 2 * static_cast<size_t>(j - 1)) >= le16(b, k.list_at + 2 * static_cast<size_t>(j)))
                    return std::string("hanja.tbl: ") + k.name + " group " + std::to_string(g) + " not ascending";
            for (int j = first; j < first + count; ++j)
                if (grouped[static_cast<size_t>(j)]++)
                    return std::string("hanja.tbl: ") + k.name + " groups overlap at " + std::to_string(j);
        }
    }
    return {};
}

// Empty when the idiom file has its header and exactly as many records as the header counts.
inline std::string check_idiom_file(const fs::path& p) {
    const std::string b = read_file(p);
    if (b.size() < IDIOM_HEADER) return "hjidiom.dat has " + std::to_string(b.size()) + " bytes";
    if (std::memcmp(b.data(), "HANJA DIC IDIOM\x1A", 17) != 0) return "hjidiom.dat: bad header";
    const int count = le16(b, 20);
    if (count < 0 || b.size() != IDIOM_HEADER + static_cast<size_t>(count) * IDIOM_RECORD)
        return "hjidiom.dat: count " + std::to_string(count) + " for " + std::to_string(b.size()) + " bytes";
    return {};
}

inline std::string check_data_files(const ProgramCopy& c) {
    for (std::string e : {check_meaning_file(c.file("hmean.dat")), check_index_file(c.file("hanja.tbl")),
                          check_idiom_file(c.file("hjidiom.dat"))})
        if (!e.empty()) return e;
    return {};
}

// Seeded random key scripts, weighted towards the keys every command uses: Enter, Esc, the
// arrows and digits, the command keys and the function keys, with Hangul typed in between.
struct KeyScriptMaker {
    std::mt19937 rng;
    explicit KeyScriptMaker(uint32_t seed) : rng(seed) {}

    int below(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }

    struct Weighted {
        const char* name;
        int weight;
    };
    static constexpr std::array<Weighted, 52> KEYS{{
        {"Enter", 14}, {"Esc", 14}, {"Up", 5}, {"Down", 5}, {"Left", 4}, {"Right", 4}, {"PgUp", 2},
        {"PgDn", 2}, {"Ctrl-PgUp", 1}, {"Ctrl-PgDn", 1}, {"Home", 1}, {"End", 1}, {"Tab", 1},
        {"Backspace", 3}, {"Delete", 1}, {"Insert", 1}, {"Space", 3}, {"Shift-Space", 1}, {"F1", 2},
        {"F2", 2}, {"F3", 2}, {"F9", 3}, {"F10", 3}, {"Alt-H", 2}, {"Alt-B", 2}, {"Alt-T", 2},
        {"Alt-M", 2}, {"Alt-C", 2}, {"Alt-E", 2}, {"Alt-R", 2}, {"Alt-I", 2}, {"Alt-D", 2},
        {"Alt-P", 2}, {"Alt-V", 2}, {"Alt-L", 1}, {"Alt-X", 1}, {"Alt-J", 1}, {"Alt-3", 1},
        {"Alt-2", 1}, {"0", 2}, {"1", 3}, {"2", 3}, {"3", 2}, {"5", 2}, {"6", 1}, {"9", 1},
        {"n", 2}, {"y", 1}, {"r", 2}, {"k", 2}, {"s", 1}, {"*", 1},
    }};
    static constexpr std::array<const char*, 20> SYLLABLES{
        "가", "사람", "일", "석", "한", "자", "각인", "기", "수", "물", "나무", "산", "국", "학",
        "곱다", "일석", "하늘", "천", "지", "ㄱ"};

    const char* pick_key() {
        static const int total = [] {
            int t = 0;
            for (const Weighted& w : KEYS) t += w.weight;
            return t;
        }();
        int r = below(total);
        for (const Weighted& w : KEYS) {
            if (r < w.weight) return w.name;
            r -= w.weight;
        }
        return "Enter";
    }

    // A script of about `keys` presses; a shot every `checkpoint` presses marks how far a run
    // got when it ends on its own (the exit command answered y).
    std::string make(int keys, int checkpoint, int& presses) {
        std::string s;
        presses = 0;
        int next_mark = checkpoint;
        while (presses < keys) {
            const int kind = below(100);
            if (kind < 80) {
                s += "key ";
                s += pick_key();
                s += '\n';
                ++presses;
            } else if (kind < 88) {
                // A letter typed as ASCII, composing Hangul in a Hangul mode.
                s += "key ";
                s += static_cast<char>('a' + below(26));
                s += '\n';
                ++presses;
            } else if (kind < 94) {
                s += "hangul ";
                s += SYLLABLES[static_cast<size_t>(below(static_cast<int>(SYLLABLES.size())))];
                s += '\n';
                presses += 3;
            } else if (kind < 96) {
                s += "type " + std::to_string(below(40000)) + '\n';
                presses += 3;
            } else if (kind < 98) {
                // The quiz timer and the message boxes' delays run out in waits.
                s += "wait " + std::to_string(100 + below(20000)) + '\n';
            } else if (kind < 99) {
                const int n = 2 + below(10);
                s += "burst";
                for (int i = 0; i < n; ++i) {
                    s += ' ';
                    s += pick_key();
                }
                s += '\n';
                presses += n;
            } else {
                s += below(2) ? "caps on\n" : "caps off\n";
            }
            if (presses >= next_mark) {
                s += "shot mark" + std::to_string(next_mark) + ".png\n";
                next_mark += checkpoint;
            }
        }
        return s;
    }
};

}  // namespace reliability
