// The real window under Xvfb with a window manager, driven as a user would: the shell script
// beside this file does the driving (xdotool, xclip, import). Skipped where those tools or
// Xvfb are missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(WindowUnderXvfb, CopyPasteTypingClicksResizingFullScreenAndTheShellEscape) {
    const fs::path work = fs::path(HJ_TEST_TMP) / "window_xvfb";
    const fs::path log = fs::path(HJ_TEST_TMP) / "window_xvfb.log";
    fs::create_directories(fs::path(HJ_TEST_TMP));
    const std::string command = "'" + (fs::path(HJ_SOURCE_DIR) / "tests/platform/window/window_test.sh").string() +
                                "' '" + HJ_PROGRAM_DIR + "/hanjadic' '" + work.string() + "' >'" + log.string() +
                                "' 2>&1";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (status == 77) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
}

}  // namespace
