// The key reader: hot keys, the pushed-back key, the slots; the blinking cursor waiting for a
// scripted key; and read_composed_key taking each key with its own shift flags.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/options.h"
#include "johab/johab_unicode.h"
#include "tests/textui/textui_fixture.h"
#include "textui/hangul_automaton.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/reset.h"
#include "tests/platform/platform_fixture.h"

namespace {

using namespace textui;

int f1_calls = 0;

class KeyReader : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test::start_platform();
        textui::reset_textui();
        f1_calls = 0;
    }
    void TearDown() override {
        textui::reset_textui();
        platform::reset_platform();
    }
};

TEST_F(KeyReader, HotKeyHandlerRunsAndTheKeyStillComesBack) {
    ASSERT_EQ(register_hot_key(platform::KEY_F1, [] { ++f1_calls; }), 1);
    ASSERT_EQ(register_hot_key(platform::KEY_F3, [] { push_back_key(platform::KEY_ESC); }), 1);
    platform::bios_push_key(platform::KEY_F1, 0);
    platform::bios_push_key('a', 0);
    platform::bios_push_key(platform::KEY_F3, 0);
    EXPECT_EQ(read_key(), platform::KEY_F1);
    EXPECT_EQ(f1_calls, 1);
    EXPECT_EQ(read_key(), 'a');
    // A handler that pushes a key replaces the key read, and the pushed key is used up.
    EXPECT_EQ(read_key(), platform::KEY_ESC);
    EXPECT_EQ(keyboard_state().pushed_key, 0);
    EXPECT_EQ(f1_calls, 1);
}

TEST_F(KeyReader, PushedKeyComesBeforeTheKeyboard) {
    push_back_key(platform::KEY_ENTER);
    EXPECT_TRUE(key_available());
    platform::bios_push_key('a', 0);
    EXPECT_EQ(read_key(), platform::KEY_ENTER);
    EXPECT_EQ(read_key(), 'a');
    EXPECT_FALSE(key_available());
    // Shift flags always come from the BIOS.
    platform::bios_set_shift_flags(platform::SHIFT_CAPS_LOCK);
    push_back_key('b');
    EXPECT_EQ(shift_flags(), platform::SHIFT_CAPS_LOCK);
}

TEST_F(KeyReader, TenHotKeySlots) {
    for (uint16_t i = 0; i < HOT_KEY_SLOTS; ++i) EXPECT_EQ(register_hot_key(static_cast<uint16_t>(0x5400 + (i << 8)), nullptr), 1);
    EXPECT_EQ(register_hot_key(platform::KEY_F1, [] { ++f1_calls; }), 0);
    EXPECT_EQ(register_hot_key(0, [] { ++f1_calls; }), 0);
    // A key registered again keeps its slot and every key after it.
    EXPECT_EQ(register_hot_key(0x5400, [] { ++f1_calls; }), 1);
    platform::bios_push_key(0x5400, 0);
    platform::bios_push_key(0x5D00, 0);
    EXPECT_EQ(read_key(), 0x5400);
    EXPECT_EQ(f1_calls, 1);
    EXPECT_EQ(keyboard_state().hot_keys[HOT_KEY_SLOTS - 1], 0x5D00);
}

TEST_F(KeyReader, ComposedKeysTakeTheirOwnShiftFlags) {
    const auto r = platform::key_of_char('r')->key;
    const auto k = platform::key_of_char('k')->key;
    // Several keys in the buffer at once: Shift+Space must not see the flags of the key after it.
    platform::bios_push_key(r, 0);
    platform::bios_push_key(k, 0);
    platform::bios_push_key(platform::KEY_SPACE, platform::SHIFT_LEFT);
    platform::bios_push_key(platform::KEY_SPACE, 0);
    EXPECT_EQ(read_composed_key().code, 0x8841);
    EXPECT_EQ(read_composed_key().code, 0x8861);
    const ComposeResult shift_space = read_composed_key();
    EXPECT_EQ(shift_space.code, SHIFT_SPACE_RESULT);
    EXPECT_EQ(shift_space.started_code, 0x8861);
    const ComposeResult space = read_composed_key();
    EXPECT_EQ(space.code, platform::KEY_SPACE);
    EXPECT_EQ(space.started_code, 0);
}

TEST_F(KeyReader, NoteCursorCell) {
    note_cursor_cell("\x88\x61z");
    EXPECT_STREQ(keyboard_state().cursor_cell.data(), "\x88\x61");
    note_cursor_cell("z\x88\x61");
    EXPECT_STREQ(keyboard_state().cursor_cell.data(), "z");
    note_cursor_cell("");
    EXPECT_STREQ(keyboard_state().cursor_cell.data(), " ");
}

// The cursor blinks at the text position until the script releases a key at a poll's delay.
TEST_F(KeyReader, BlinkingCursorWaitsForTheScriptedKey) {
    screen_test::start_text_screen(platform::Adapter::vga);
    note_cursor_cell(johab::from_utf8("한").c_str());
    show_cursor_cell(10, 64, false);
    const uint8_t plain = screen_test::byte_of(10, 70);
    const uint8_t plain_right = screen_test::byte_of(11, 70);
    // Highlighted, both columns of the two-byte character are reversed.
    show_cursor_cell(10, 64, true);
    EXPECT_EQ(screen_test::byte_of(10, 70), static_cast<uint8_t>(~plain));
    EXPECT_EQ(screen_test::byte_of(11, 70), static_cast<uint8_t>(~plain_right));
    EXPECT_EQ(screen::glyph_effects(), 0);

    platform::install_key_script(platform::parse_key_script("wait 500\nkey Esc\n").events);
    screen::text_position() = {10, 64};
    EXPECT_EQ(wait_key_blinking(0), platform::KEY_ESC);
    EXPECT_GE(platform::clock_ms(), 500u);
    EXPECT_EQ(screen_test::byte_of(10, 70), plain);
    platform::install_key_script({});
}

}  // namespace
