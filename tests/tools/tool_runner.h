// Helpers of the tools' tests: running mirvak and tesselo from the program directory with their
// standard output captured, scratch folders, and idiom files built from readings.
#pragma once

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "idiom/idiom_file_format.h"
#include "tests/unprivileged.h"

namespace tool_test {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;  // exit status, or -1 when the program was killed
    int signal = 0;   // the signal that killed it
    std::string out;  // standard output
};

struct RunLimits {
    long file_size = -1;       // bytes any file of the program may grow to; -1 no limit
    bool die_at_limit = false;  // killed by the signal of the limit (else the write fails)
    bool unprivileged = false;  // run as root, the program runs as the user nobody instead
};

// The exit status of a run whose program could not be started.
constexpr int NOT_STARTED = 127;

// Runs a program of the program directory with the arguments, in the folder cwd.
inline RunResult run_tool(const std::string& program, const std::vector<std::string>& args, const fs::path& cwd,
                          RunLimits limits = {}) {
    const std::string path = std::string(HJ_PROGRAM_DIR) + "/" + program;
    const passwd* nobody = limits.unprivileged && ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (limits.unprivileged && ::geteuid() == 0 && nobody == nullptr) return {NOT_STARTED, 0, ""};
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe_fds[1], 1);
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        if (nobody && !test_support::become_user(nobody->pw_uid, nobody->pw_gid)) ::_exit(NOT_STARTED);
        if (::chdir(cwd.c_str()) != 0) ::_exit(NOT_STARTED);
        if (limits.file_size >= 0) {
            const rlimit limit{static_cast<rlim_t>(limits.file_size), static_cast<rlim_t>(limits.file_size)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, limits.die_at_limit ? SIG_DFL : SIG_IGN);
        }
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(NOT_STARTED);
    }
    ::close(pipe_fds[1]);
    RunResult r;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) r.out.append(buffer, static_cast<size_t>(got));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

// A scratch folder of this test, made empty.
inline fs::path scratch_dir(const std::string& group) {
    const fs::path dir = fs::path(HJ_TEST_TMP) / group / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes of a record: each field copied in (cut to its size) and zeros after.
inline std::string record_bytes(const std::string& reading, const std::string& hanja = "",
                                const std::string& meaning1 = "", const std::string& meaning2 = "") {
    idiom::IdiomRecord r{};
    auto put = [](char* field, size_t size, const std::string& text) {
        std::memcpy(field, text.data(), std::min(text.size(), size));
    };
    put(r.reading, sizeof r.reading, reading);
    put(r.hanja, sizeof r.hanja, hanja);
    put(r.meaning1, sizeof r.meaning1, meaning1);
    put(r.meaning2, sizeof r.meaning2, meaning2);
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

inline std::string header_bytes(int count) {
    const idiom::IdiomHeader h = idiom::make_idiom_header(static_cast<int16_t>(count));
    return std::string(h.begin(), h.end());
}

// An idiom file of these records, counted in its header.
inline std::string idiom_file(const std::vector<std::string>& records) {
    std::string bytes = header_bytes(static_cast<int>(records.size()));
    for (const auto& r : records) bytes += r;
    return bytes;
}

inline int count_of(const std::string& file) {
    return file.size() < idiom::IDIOM_HEADER_SIZE ? -1
                                                   : idiom::idiom_header_count(reinterpret_cast<const uint8_t*>(file.data()));
}

// Record k of a file's bytes.
inline std::string record_at(const std::string& file, int k) {
    return file.substr(static_cast<size_t>(idiom::idiom_record_offset(k)), idiom::IDIOM_RECORD_SIZE);
}

inline std::string reading_at(const std::string& file, int k) {
    const std::string r = record_at(file, k);
    return r.substr(0, r.find('\0'));
}

}  // namespace tool_test
