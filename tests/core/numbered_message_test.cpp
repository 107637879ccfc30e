// The numbered messages in the message box: centred on either adapter, up at least half a
// second until a key; a code outside the table shows nothing.
#include "core/numbered_message.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/trace.h"
#include "tests/core/core_fixture.h"
#include "textui/key_reader.h"

namespace {

class NumberedMessage : public ::testing::Test {
protected:
    std::string trace_file = screen_test::tmp_path("numbered_message_trace.txt");

    void start(platform::Adapter adapter, const char* script) {
        screen_test::start_core_screen(adapter, trace_file);
        platform::install_key_script(platform::parse_key_script(script).events);
    }
    std::string trace() {
        platform::trace_flush();
        std::ifstream in(trace_file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void TearDown() override {
        screen_test::stop_core_screen();
        std::remove(trace_file.c_str());
    }
};

TEST_F(NumberedMessage, ShowsTheTextCentredUntilAKey) {
    struct Row {
        platform::Adapter adapter;
        const char* line;
    };
    // 23 bytes: column (80 - 25) / 2 = 27, the text one column in; row (rows x 16 - 32) / 2 + 8.
    for (const Row& row : {Row{platform::Adapter::vga, "224 232  찾는 한자가 없습니다. \n"},
                           Row{platform::Adapter::hercules, "224 192  찾는 한자가 없습니다. \n"}}) {
        start(row.adapter, "key Esc\n");
        core::show_numbered_message(0);
        EXPECT_EQ(trace(), row.line);
        EXPECT_GE(platform::clock_ms(), 500u);
        EXPECT_TRUE(platform::key_script_exhausted());
        EXPECT_EQ(screen::window_depth(), 0);
    }
}

TEST_F(NumberedMessage, CodeOutsideTheTableShowsNothing) {
    start(platform::Adapter::vga, "key Esc\n");
    for (int code : {-1, 9}) core::show_numbered_message(code);
    EXPECT_EQ(trace(), "");
    EXPECT_EQ(platform::clock_ms(), 0u);
    EXPECT_FALSE(platform::key_script_exhausted());
}

}  // namespace
