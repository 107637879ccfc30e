// Running a key script of tests/e2e/ against the real hanjadic and reading what it left: exit
// status, standard output and error, trace lines and PNG shots.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/options.h"

namespace e2e {

namespace fs = std::filesystem;

struct TraceLine {
    int x = 0, y = 0;
    std::string text;
};

struct RunResult {
    int status = -1;
    std::string out, err;
    std::vector<TraceLine> trace;
    fs::path dir;

    // Index of the first line at or after from whose text contains part (and, when given,
    // lies at x, y); -1 when there is none.
    int find(const std::string& part, size_t from = 0, int x = -1, int y = -1) const {
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i].text.find(part) != std::string::npos && (x < 0 || trace[i].x == x) &&
                (y < 0 || trace[i].y == y))
                return static_cast<int>(i);
        return -1;
    }
    int count(const std::string& part) const {
        int n = 0;
        for (const TraceLine& l : trace) n += l.text.find(part) != std::string::npos;
        return n;
    }
    fs::path shot(const std::string& name) const { return dir / name; }
};

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<TraceLine> read_trace(const fs::path& p) {
    std::vector<TraceLine> lines;
    std::istringstream in(read_file(p));
    std::string line;
    while (std::getline(in, line)) {
        TraceLine t;
        const size_t a = line.find(' ');
        const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        if (b == std::string::npos) continue;
        t.x = std::atoi(line.substr(0, a).c_str());
        t.y = std::atoi(line.substr(a + 1, b - a - 1).c_str());
        t.text = line.substr(b + 1);
        lines.push_back(std::move(t));
    }
    return lines;
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    uint32_t at(int x, int y) const {
        const size_t i = 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
        return uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
    }
    // Pixels of colour rgb in the rectangle (both corners included).
    int count(int x1, int y1, int x2, int y2, uint32_t colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
        return n;
    }
    bool same_as(const Image& o) const { return width == o.width && height == o.height && rgb == o.rgb; }
};

inline Image read_png(const fs::path& path) {
    Image d;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return d;
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        d.width = static_cast<int>(png.width);
        d.height = static_cast<int>(png.height);
        d.rgb = std::move(rgb);
    }
    png_image_free(&png);
    return d;
}

// The default VGA colours the shots use, and Hercules' two.
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t BLUE = 0x0000AA;
constexpr uint32_t CYAN = 0x00AAAA;
constexpr uint32_t RED = 0xAA0000;
constexpr uint32_t LIGHT_GREY = 0xAAAAAA;
constexpr uint32_t LIGHT_BLUE = 0x5555FF;
constexpr uint32_t WHITE = 0xFFFFFF;

// Puts a file of these bytes at path as a link to a file whose name is so long that no new
// file can be named beside it: the file can then not be replaced, whoever runs the program
// (a read-only folder would not stop root). Reading path reads that file.
inline void make_unreplaceable(const fs::path& path, const std::string& bytes) {
    const fs::path real = path.parent_path() / std::string(250, 'x');
    std::ofstream(real, std::ios::binary) << bytes;
    fs::remove(path);
    fs::create_symlink(real.filename(), path);
}

inline const char* video_option(platform::Adapter a) { return a == platform::Adapter::hercules ? "hercules" : "vga"; }

// A fresh directory for one run; the shots of the script land there.
inline fs::path fresh_dir(const std::string& name) {
    const fs::path dir = fs::path(HJ_TEST_TMP) / "e2e" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline fs::path script_path(const std::string& script) { return fs::path(HJ_SOURCE_DIR) / "tests" / "e2e" / script; }

// How one run is made: the program (the build's, or a copy with data of its own), the directory
// it runs in, where its shots, trace and output land, the adapter and any further platform
// options (such as "--date=2024-02-29"). Expanded memory is off unless asked for.
struct Run {
    fs::path program = fs::path(HJ_PROGRAM_DIR) / "hanjadic";
    fs::path dir;
    std::string video = "vga";
    std::string options = "--ems=off";
    // The front-end option: a window when empty.
    std::string front_end = "--headless";
    // What env(1) gets in front of the program, when not empty: variables to set ("TERM=xterm")
    // or take away ("-u COMSPEC"), and a command to run the program under ("xvfb-run -a").
    std::string env;
    // Runs in the child process before the program starts (to give up root, say); a status
    // other than 0 ends the child with that status and the program never starts.
    std::function<int()> prepare;
};

// The one runner of the end-to-end tests: the program on a key script (none when empty), in
// run.dir (made when missing), standard input from /dev/null, with its exit status, standard
// output and error and trace read back.
inline RunResult run_headless(const Run& run, const fs::path& script) {
    RunResult r;
    r.dir = run.dir;
    fs::create_directories(r.dir);
    std::string command = "cd '" + r.dir.string() + "' && ";
    if (!run.env.empty()) command += "env " + run.env + " ";
    command += "'" + run.program.string() + "' " + run.front_end + " " + run.options + " --video=" + run.video;
    if (!script.empty()) command += " --keys='" + script.string() + "'";
    command += " --trace=trace.txt >out.txt 2>err.txt </dev/null";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (run.prepare) {
            const int status = run.prepare();
            if (status != 0) ::_exit(status);
        }
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int raw = 0;
    if (child < 0 || ::waitpid(child, &raw, 0) != child) return r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(r.dir / "out.txt");
    r.err = read_file(r.dir / "err.txt");
    r.trace = read_trace(r.dir / "trace.txt");
    return r;
}

// Runs the program of the build headless on a script of tests/e2e/, in a fresh directory of
// its own.
inline RunResult run_program(const std::string& script, platform::Adapter adapter, const std::string& name) {
    Run run;
    run.dir = fresh_dir(name);
    run.video = video_option(adapter);
    return run_headless(run, script_path(script));
}

}  // namespace e2e
