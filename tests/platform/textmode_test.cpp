// Text mode: printed lines on the 80x25 text screen, keys read in text mode headless, and the
// keys a pseudo-terminal gets from the window.
#include "platform/textmode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/interpreter.h"
#include "platform/key_script.h"
#include "platform/keycodes.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "tests/platform/platform_fixture.h"

namespace {

std::string row(int r) {
    const auto& cells = platform::text_screen().cells[static_cast<size_t>(r)];
    std::string s(cells.begin(), cells.end());
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(TextMode, PrintedTextWrapsAndScrolls) {
    platform::reset_platform();
    platform::text_print("\nReading Font File......");
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(row(1), "Reading Font File......");
    EXPECT_EQ(platform::text_screen().cursor_row, 1);
    EXPECT_EQ(platform::text_screen().cursor_column, 23);
    platform::text_print("\r12\n" + std::string(85, 'x'));
    EXPECT_EQ(row(1), "12ading Font File......");
    EXPECT_EQ(row(2), std::string(80, 'x'));
    EXPECT_EQ(row(3), "xxxxx");
    for (int i = 0; i < 30; ++i) platform::text_print("\nline " + std::to_string(i));
    EXPECT_EQ(row(24), "line 29");
    EXPECT_EQ(row(0), "line 5");
    EXPECT_EQ(platform::text_screen().cursor_row, 24);
    // The text screen's own reset, the one a mode switch to text runs, clears it.
    platform::text_screen_reset();
    EXPECT_EQ(row(24), "");
}

// What an interpreter on the pseudo-terminal prints: colours and titles are not shown, tabs
// reach the next multiple of eight, a bell is silent; an escape split across two prints holds.
TEST(TextMode, TerminalSequencesAreNotShown) {
    platform::reset_platform();
    platform::text_print("\x1b[1;31mred\x1b[0m\tx\a\x1b]0;title\x07!\x1b]2;t\x1b\\?\x1b[");
    platform::text_print("Kz");
    EXPECT_EQ(row(0), "red     x!?z");
    platform::reset_platform();
}

TEST(TextMode, KeysOfTheWindowBecomeTerminalBytes) {
    struct Case {
        uint16_t key;
        std::string bytes;
    };
    for (const Case& c : {Case{platform::KEY_ENTER, "\r"}, Case{platform::KEY_BACKSPACE, "\x7f"},
                          Case{0x2E03, "\x03"}, Case{0x1E61, "a"}, Case{platform::KEY_UP, "\x1b[A"},
                          Case{0x48E0, "\x1b[A"}, Case{platform::KEY_DELETE, "\x1b[3~"}, Case{0x3B00, ""}}) {
        EXPECT_EQ(platform::terminal_bytes_of_key(c.key), c.bytes) << std::hex << c.key;
    }
}

TEST(TextMode, KeysComeFromTheScriptAndItsEndEndsTheRun) {
    platform_test::start_platform();
    platform::install_key_script(platform::parse_key_script("key y").events);
    EXPECT_EQ(platform::text_read_key(), 0x1579);
    EXPECT_EXIT(platform::text_read_key(), ::testing::ExitedWithCode(2), "key script ended");
    platform_test::stop_platform();
}

}  // namespace
