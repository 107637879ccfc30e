// Text mode: printed lines on the 80x25 text screen, and keys read in text mode headless.
#include "platform/textmode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/options.h"

namespace {

std::string row(int r) {
    const auto& cells = platform::text_screen().cells[static_cast<size_t>(r)];
    std::string s(cells.begin(), cells.end());
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(TextMode, PrintedTextWrapsAndScrolls) {
    platform::text_screen_reset();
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
    platform::text_screen_reset();
    EXPECT_EQ(row(24), "");
}

TEST(TextMode, KeysComeFromTheScriptAndItsEndEndsTheRun) {
    platform::Options o;
    o.headless = true;
    platform::set_options(o);
    platform::keyboard_reset();
    platform::install_key_script(platform::parse_key_script("key y").events);
    EXPECT_EQ(platform::text_read_key(), 0x1579);
    EXPECT_EXIT(platform::text_read_key(), ::testing::ExitedWithCode(2), "key script ended");
    platform::keyboard_reset();
    platform::set_options({});
}

}  // namespace
