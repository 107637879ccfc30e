// Desktop events on their way to the BIOS buffer: keys keep their place behind waiting events,
// an event becomes keys only with the buffer empty, and the key filter sees each key once.
#include "platform/desktop_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "tests/platform/platform_fixture.h"

namespace {

std::vector<std::string> handled;

void click_handler(int x, int, bool, bool) {
    handled.push_back("click " + std::to_string(x));
    platform::bios_push_key(static_cast<uint16_t>(0x2D00 | 'x'), 0);
}
void text_handler(std::string_view text) { handled.push_back("text " + std::string(text)); }

int filter_calls = 0;
uint16_t filter(uint16_t key, uint8_t) {
    ++filter_calls;
    if ((key & 0xFF) == 'a') return static_cast<uint16_t>((key & 0xFF00) | 'b');
    if ((key & 0xFF) == 'c') return 0;
    return key;
}

class DesktopEvents : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test::start_platform();
        handled.clear();
        filter_calls = 0;
        platform::DesktopHandlers h;
        h.click = click_handler;
        h.text = text_handler;
        platform::set_desktop_handlers(h);
    }
    void TearDown() override {
        platform_test::stop_platform();
    }
    static platform::DesktopEvent click(int x) {
        platform::DesktopEvent e;
        e.kind = platform::DesktopEventKind::click;
        e.x = x;
        return e;
    }
};

TEST_F(DesktopEvents, KeysStayBehindWaitingEventsWhichMeetAnEmptyBuffer) {
    platform::post_key(0x1E61, 0);  // nothing waits: straight into the buffer
    EXPECT_EQ(platform::bios_keys_buffered(), 1);
    platform::post_event(click(7));
    platform::post_key(0x3062, 0);  // behind the click
    EXPECT_EQ(platform::bios_keys_buffered(), 1);
    // The buffer is not empty: the click waits for the screen to take the key first.
    EXPECT_FALSE(platform::deliver_desktop_events());
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(platform::bios_read_key() & 0xFF, 'a');
    // The click becomes its key, then the key behind it follows.
    EXPECT_TRUE(platform::deliver_desktop_events());
    EXPECT_TRUE(platform::deliver_desktop_events());
    EXPECT_EQ(handled, (std::vector<std::string>{"click 7"}));
    EXPECT_EQ(platform::bios_read_key() & 0xFF, 'x');
    EXPECT_EQ(platform::bios_read_key() & 0xFF, 'b');
    EXPECT_FALSE(platform::desktop_events_waiting());
}

TEST_F(DesktopEvents, AnEventWithoutKeysLetsTheNextOneRun) {
    platform::DesktopEvent text;
    text.kind = platform::DesktopEventKind::text;
    text.text = "天";
    platform::post_event(text);
    platform::post_event(click(3));
    EXPECT_TRUE(platform::deliver_desktop_events());
    EXPECT_EQ(handled, (std::vector<std::string>{"text 天", "click 3"}));
}

TEST_F(DesktopEvents, TheFilterSeesEachKeyOnceAndMayReplaceOrTakeIt) {
    platform::set_key_filter(filter);
    for (const char c : std::string("acd")) platform::bios_push_key(static_cast<uint16_t>(0x1E00 | c), 0);
    EXPECT_TRUE(platform::bios_key_available());
    EXPECT_EQ(platform::bios_peek_key() & 0xFF, 'b');
    EXPECT_EQ(platform::bios_read_key() & 0xFF, 'b');
    EXPECT_EQ(platform::bios_read_key() & 0xFF, 'd');  // c was taken away
    EXPECT_EQ(filter_calls, 3);
}

}  // namespace
