// The BIOS buffer fed by the key script at wait points, headless: one press per wait, bursts at
// once, waits on the virtual clock, shots in order, and the end of the script.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/key_script.h"
#include "tests/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { platform_test::start_platform(); }
    void TearDown() override { platform_test::stop_platform(); }
    static void script(const std::string& text) {
        platform::KeyScript s = platform::parse_key_script(text);
        ASSERT_EQ(s.error_line, 0) << s.error;
        platform::install_key_script(std::move(s.events));
    }
};

TEST_F(KeyboardTest, OnePressIsReleasedPerWaitAndATestReleasesNone) {
    script("key a b c");
    EXPECT_FALSE(platform::bios_key_available());
    EXPECT_EQ(platform::bios_read_key(), 0x1E61);
    EXPECT_FALSE(platform::bios_key_available());
    platform::delay_ms(10);  // a delay is a wait point too
    EXPECT_TRUE(platform::bios_key_available());
    EXPECT_EQ(platform::bios_peek_key(), 0x3062);
    platform::delay_ms(10);  // nothing more while a key waits in the buffer
    EXPECT_EQ(platform::bios_read_key(), 0x3062);
    EXPECT_EQ(platform::bios_read_key(), 0x2E63);
    EXPECT_EQ(platform::clock_ms(), 20u);
}

TEST_F(KeyboardTest, BurstFillsTheBufferAtOnce) {
    script("burst 1 2 3\nkey x");
    EXPECT_EQ(platform::bios_read_key(), 0x0231);
    EXPECT_TRUE(platform::bios_key_available());
    EXPECT_EQ(platform::bios_read_key(), 0x0332);
    EXPECT_EQ(platform::bios_read_key(), 0x0433);
    EXPECT_FALSE(platform::bios_key_available());
    EXPECT_EQ(platform::bios_read_key(), 0x2D78);
}

TEST_F(KeyboardTest, WaitPassesOnTheVirtualClockBeforeTheNextKey) {
    script("wait 500\nkey a\nwait 500\nkey b");
    // A blocking read lets the whole wait pass at once.
    EXPECT_EQ(platform::bios_read_key(), 0x1E61);
    EXPECT_EQ(platform::clock_ms(), 500u);
    // Delays consume the wait; the key comes only once it has passed.
    platform::delay_ms(200);
    EXPECT_FALSE(platform::bios_key_available());
    platform::delay_ms(200);
    EXPECT_FALSE(platform::bios_key_available());
    EXPECT_EQ(platform::clock_ms(), 900u);
    platform::delay_ms(200);
    EXPECT_TRUE(platform::bios_key_available());
    EXPECT_EQ(platform::clock_ms(), 1100u);
    EXPECT_EQ(platform::bios_read_key(), 0x3062);
}

TEST_F(KeyboardTest, ShotsRunAtTheWaitPointAfterTheKeyBeforeThem) {
    const fs::path dir = fs::path(HJ_TEST_TMP) / "keyboard_shots";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path one = dir / "one.png", two = dir / "two.png";
    script("shot " + one.string() + "\nkey a\nshot " + two.string() + "\nkey b");
    EXPECT_EQ(platform::bios_read_key(), 0x1E61);
    EXPECT_TRUE(fs::exists(one));
    EXPECT_FALSE(fs::exists(two));  // the screen after 'a' is not drawn yet
    EXPECT_EQ(platform::bios_read_key(), 0x3062);
    EXPECT_TRUE(fs::exists(two));
}

TEST_F(KeyboardTest, ShiftFlagsGoWithTheirKey) {
    script("caps on\nkey Shift-Space a");
    EXPECT_EQ(platform::bios_shift_flags(), 0);
    platform::delay_ms(1);
    EXPECT_EQ(platform::bios_shift_flags(), platform::SHIFT_LEFT | platform::SHIFT_CAPS_LOCK);
    EXPECT_EQ(platform::bios_read_key(), 0x3920);
    // Still held while the program looks at the key it has just read.
    EXPECT_EQ(platform::bios_shift_flags(), platform::SHIFT_LEFT | platform::SHIFT_CAPS_LOCK);
    EXPECT_EQ(platform::bios_read_key(), 0x1E61);  // 'a' with Caps Lock on needs Shift
    EXPECT_EQ(platform::bios_shift_flags(), platform::SHIFT_CAPS_LOCK | platform::SHIFT_LEFT);
}

TEST_F(KeyboardTest, FullBufferLosesTheKey) {
    for (int i = 0; i < platform::KEY_BUFFER_CAPACITY; ++i) EXPECT_TRUE(platform::bios_push_key(static_cast<uint16_t>(i + 1), 0));
    EXPECT_FALSE(platform::bios_push_key(0x99, 0));
    for (int i = 0; i < platform::KEY_BUFFER_CAPACITY; ++i) EXPECT_EQ(platform::bios_read_key(), i + 1);
}

TEST_F(KeyboardTest, EndOfTheScriptEndsTheRunWhenTheProgramWaitsForAKey) {
    // A blocking read.
    EXPECT_EXIT(
        {
            script("key a");
            platform::bios_read_key();
            platform::bios_read_key();
        },
        ::testing::ExitedWithCode(2), "key script ended");
    // A polling loop with delays, as a blinking cursor waits.
    EXPECT_EXIT(
        {
            script("key a\nwait 1000");
            platform::bios_read_key();
            for (;;)
                if (!platform::bios_key_available()) platform::delay_ms(10);
        },
        ::testing::ExitedWithCode(2), "key script ended");
}

TEST_F(KeyboardTest, PlainDelaysAfterTheScriptOnlyAdvanceTheClock) {
    script("key a");
    EXPECT_EQ(platform::bios_read_key(), 0x1E61);
    for (int i = 0; i < 100; ++i) platform::delay_ms(1000);
    EXPECT_EQ(platform::clock_ms(), 100000u);
    EXPECT_TRUE(platform::key_script_exhausted());
}

// Lines added to a running script follow the ones not yet run; added to a used-up script they
// start it again (the page's test interface adds lines whenever the program waits).
TEST_F(KeyboardTest, AddedScriptLinesFollowThoseNotYetRun) {
    auto append = [](const std::string& text) {
        platform::KeyScript s = platform::parse_key_script(text);
        ASSERT_EQ(s.error_line, 0) << s.error;
        platform::append_key_script(std::move(s.events));
    };
    script("key a b");
    EXPECT_EQ(platform::bios_read_key(), 0x1E61);
    append("key c");
    EXPECT_EQ(platform::bios_read_key(), 0x3062);
    EXPECT_EQ(platform::bios_read_key(), 0x2E63);
    EXPECT_TRUE(platform::key_script_exhausted());
    append("wait 5\nkey d");
    EXPECT_FALSE(platform::key_script_exhausted());
    EXPECT_EQ(platform::bios_read_key(), 0x2064);
    EXPECT_EQ(platform::clock_ms(), 5u);
}

}  // namespace
