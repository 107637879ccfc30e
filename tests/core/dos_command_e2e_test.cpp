// The DOS command in the real program: the typed line reaches the interpreter as the one
// argument after -c, output and the two printed lines go to standard output, a key brings
// back the main screen; Esc in the box and an interpreter that cannot start change nothing
// else. The interpreter is chosen from COMSPEC, then SHELL, then /bin/sh.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using platform::Adapter;

// Runs the script with the environment settings in front; headless unless front-end says
// otherwise.
e2e::RunResult run_dos(const std::string& script, Adapter a, const std::string& name, const std::string& env,
                       const std::string& front_end = "--headless") {
    e2e::Run run;
    run.dir = e2e::fresh_dir(name);
    run.video = e2e::video_option(a);
    run.front_end = front_end;
    run.env = env;
    return e2e::run_headless(run, e2e::script_path(script));
}

// An interpreter that prints each argument it was given in brackets.
std::string argument_printer() {
    const std::string path = std::string(HJ_TEST_TMP) + "/print_arguments.sh";
    std::filesystem::create_directories(HJ_TEST_TMP);
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\necho\n";
    chmod(path.c_str(), 0755);
    return path;
}

constexpr const char* PRESS = "Press any key to return......";

class DosE2e : public ::testing::TestWithParam<Adapter> {};

std::string adapter_name(const ::testing::TestParamInfo<Adapter>& p) { return e2e::video_option(p.param); }

TEST_P(DosE2e, EchoRunsInTextModeAndTheMainScreenComesBack) {
    const Adapter a = GetParam();
    const e2e::RunResult run = run_dos("dos/dos_echo.keys", a, std::string("dos_echo_") + e2e::video_option(a), "-u COMSPEC SHELL=/bin/sh");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(std::string("dos-42 a b\n") + PRESS), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Type 'EXIT'"), std::string::npos);
    // The text screen in text mode, then the whole main screen drawn again.
    const e2e::Image text = e2e::read_png(run.shot("text.png"));
    EXPECT_EQ(text.height, 400);
    EXPECT_EQ(text.count(0, 100, 639, 399, e2e::BLACK), 640 * 300);
    EXPECT_EQ(run.count("F1:도움말"), 2);
    const e2e::Image back = e2e::read_png(run.shot("back.png"));
    EXPECT_EQ(back.height, a == Adapter::vga ? 480 : 400);
    if (a == Adapter::vga) {
        EXPECT_EQ(back.count(80, 60, 560, 400, e2e::BLUE), 481 * 341);
    }
}

TEST(DosCommand, TheTypedLineIsOneArgumentAfterDashC) {
    const std::string printer = argument_printer();
    const e2e::RunResult run = run_dos("dos/dos_echo.keys", Adapter::vga, "dos_arguments", "COMSPEC=" + printer);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("[-c][echo dos-$((6*7)) \"a b\"]\n" + std::string(PRESS)), std::string::npos) << run.out;
    // SHELL when COMSPEC is not set; an empty command starts it without arguments.
    const e2e::RunResult empty = run_dos("dos/dos_empty.keys", Adapter::vga, "dos_empty", "-u COMSPEC SHELL=" + printer);
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_NE(empty.out.find("Type 'EXIT' to return.\n\n" + std::string(PRESS)), std::string::npos) << empty.out;
}

TEST(DosCommand, AnInterpreterThatCannotStartOnlyPrintsTheTwoLines) {
    const e2e::RunResult run = run_dos("dos/dos_echo.keys", Adapter::vga, "dos_missing", "COMSPEC=/nonexistent/interpreter");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Reading Data file......" + std::string(PRESS)), std::string::npos) << run.out;
    EXPECT_EQ(run.count("F1:도움말"), 2);
}

TEST(DosCommand, EscInTheBoxStaysInGraphicsAndHangulCannotBeTyped) {
    const e2e::RunResult run = run_dos("dos/dos_escape.keys", Adapter::vga, "dos_escape", "-u COMSPEC SHELL=/bin/sh");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find(PRESS), std::string::npos);
    // The keys of 한 arrive as the letters g k s; the status line says English while the box
    // is open and the 2-beolsik mode again afterwards.
    EXPECT_GE(run.find("s", 0, 104, 244), 0);
    const int english = run.find("입력상태: 영  문");
    ASSERT_GE(english, 0);
    EXPECT_GT(run.find("입력상태: 한 글2", static_cast<size_t>(english)), english);
    EXPECT_EQ(e2e::read_png(run.shot("back.png")).height, 480);
}

// A window without a terminal (a window on a virtual X display of its own, standard input not
// a terminal): the interpreter runs on a pseudo-terminal and its output lands on the cleared
// text screen, above the line that asks for a key.
TEST(DosCommand, InAWindowWithoutATerminalTheOutputIsOnTheTextScreen) {
    if (std::system("command -v xvfb-run >/dev/null && command -v xauth >/dev/null") != 0)
        GTEST_SKIP() << "xvfb-run or xauth is not installed";
    const e2e::RunResult run = run_dos("dos/dos_pseudo_terminal.keys", Adapter::vga, "dos_pseudo_terminal",
                               "-u COMSPEC -u WAYLAND_DISPLAY SHELL=/bin/sh TERM=xterm xvfb-run -a", "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("on-a-terminal dumb 80\r\n" + std::string(PRESS)), std::string::npos) << run.out;
    const e2e::Image text = e2e::read_png(run.shot("text.png"));
    ASSERT_EQ(text.height, 400);
    EXPECT_LT(text.count(0, 0, 639, 15, e2e::BLACK), 640 * 16) << "the interpreter's line";
    EXPECT_LT(text.count(0, 16, 639, 31, e2e::BLACK), 640 * 16) << "the line asking for a key";
    EXPECT_EQ(text.count(0, 32, 639, 399, e2e::BLACK), 640 * 368) << "the start-up lines are gone";
    EXPECT_EQ(run.count("F1:도움말"), 2);
}

INSTANTIATE_TEST_SUITE_P(Adapters, DosE2e, ::testing::Values(Adapter::vga, Adapter::hercules), adapter_name);

}  // namespace
