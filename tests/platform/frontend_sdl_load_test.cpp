// The SDL library is opened only when a window is needed: the real hanjadic run with a
// library path that puts a broken or foreign libSDL2 first, and a headless run next to a
// stand-in library that marks every run that maps it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;
};

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs the program with its standard error captured (standard output is dropped); the
// timeout keeps a run that unexpectedly waits for a window from holding up the suite. Each
// run has its own file, as the tests run side by side.
Outcome run(const std::string& name, const std::string& environment, const std::string& arguments) {
    const fs::path err = fs::path(HJ_TEST_TMP) / "sdl_load" / (name + ".stderr.txt");
    fs::create_directories(err.parent_path());
    const std::string command = "cd / && DISPLAY=:999 " + environment + " timeout 60 " +
                                quoted(fs::path(HJ_PROGRAM_DIR) / "hanjadic") + " " + arguments +
                                " </dev/null >/dev/null 2>" + quoted(err);
    Outcome o;
    const int raw = std::system(command.c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err);
    o.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return o;
}

// A fresh directory for one stand-in libSDL2-2.0.so.0.
fs::path library_dir(const std::string& name) {
    const fs::path dir = fs::path(HJ_TEST_TMP) / "sdl_load" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(SdlLoading, AWindowWithoutAUsableLibraryEndsWithItsReasonAndStatus1) {
    const fs::path not_elf = library_dir("not_elf");
    std::ofstream(not_elf / "libSDL2-2.0.so.0") << "not a shared library\n";
    // A real shared library of another name: it loads, but has none of the SDL functions.
    const fs::path foreign = library_dir("foreign");
    const fs::path libz = "/lib/x86_64-linux-gnu/libz.so.1";
    ASSERT_TRUE(fs::exists(libz));
    fs::copy_file(libz, foreign / "libSDL2-2.0.so.0");

    struct Case {
        fs::path dir;
        const char* reason;
    };
    for (const Case& c : {Case{not_elf, "libSDL2-2.0.so.0"}, Case{foreign, "libSDL2-2.0.so.0 lacks SDL_SetHint"}}) {
        SCOPED_TRACE(c.dir.string());
        const Outcome r = run(c.dir.filename().string(), "LD_LIBRARY_PATH=" + quoted(c.dir), "");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("hanjadic: cannot open the window: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

// Where no window can be seen (no desktop, a display that refuses, or only SDL's drivers that
// draw into memory) the run ends with status 1 and one line saying so and how to run instead;
// it never waits on an invisible window.
TEST(SdlLoading, WithoutADisplayTheRunEndsWithOneLineAndStatus1) {
    for (const char* environment : {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                    "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=/nonexistent/x11:0",
                                    "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen",
                                    "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy"}) {
        SCOPED_TRACE(environment);
        const Outcome r = run("no_display", std::string("env ") + environment, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("hanjadic: no display to open the window on (", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("; run it from a desktop session, or without a window: hanjadic --headless --keys=FILE\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line: " << r.err;
    }
}

TEST(SdlLoading, AHeadlessRunNeverLoadsTheLibrary) {
    const fs::path keys = fs::path(HJ_TEST_TMP) / "sdl_load" / "empty.keys";
    const fs::path mark = fs::path(HJ_TEST_TMP) / "sdl_load" / "stand_in.mark";
    fs::create_directories(keys.parent_path());
    std::ofstream{keys};
    // The stand-in library marks every run that maps it.
    const std::string environment = "LD_LIBRARY_PATH=" + quoted(HJ_SDL_STAND_IN_DIR) +
                                    " HJ_SDL_STAND_IN_MARK=" + quoted(mark);

    // A run that wants a window finds the stand-in, leaves the mark and gives up on it.
    fs::remove(mark);
    const Outcome windowed = run("stand_in_window", environment, "");
    EXPECT_EQ(windowed.status, 1) << windowed.err;
    EXPECT_NE(windowed.err.find("lacks SDL_SetHint"), std::string::npos) << windowed.err;
    ASSERT_TRUE(fs::exists(mark)) << "the stand-in library was not found";

    // A headless run ends at its first settled screen (status 2) without mapping it.
    fs::remove(mark);
    const Outcome headless = run("stand_in_headless", environment, "--headless --keys=" + quoted(keys));
    EXPECT_EQ(headless.status, 2) << headless.err;
    EXPECT_FALSE(fs::exists(mark)) << "the headless run opened the SDL library";
}

}  // namespace
