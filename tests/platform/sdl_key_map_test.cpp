// SDL key events to BIOS key words and shift flags, US layout.
#include "private/sdl_key_map.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace platform {
namespace {

struct Case {
    SDL_Scancode scancode;
    uint16_t mod;
    uint16_t key;
};

TEST(SdlKeyMap, KeyWordsOfEveryKeyTheProgramNames) {
    constexpr uint16_t NONE = KMOD_NONE;
    constexpr Case cases[] = {
        // Letters: Shift and Caps Lock choose the case, and cancel each other.
        {SDL_SCANCODE_A, NONE, 0x1E61},
        {SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E41},
        {SDL_SCANCODE_Z, KMOD_RSHIFT, 0x2C5A},
        {SDL_SCANCODE_R, KMOD_CAPS, 0x1352},
        {SDL_SCANCODE_R, KMOD_CAPS | KMOD_LSHIFT, 0x1372},
        // Alt + letter: scan code, character 0 (Shift and Caps Lock make no difference).
        {SDL_SCANCODE_H, KMOD_LALT, 0x2300},
        {SDL_SCANCODE_X, KMOD_RALT | KMOD_CAPS, 0x2D00},
        {SDL_SCANCODE_Q, KMOD_LALT | KMOD_LSHIFT, 0x1000},
        {SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03},
        // Digits and symbols: Shift chooses, Caps Lock does not.
        {SDL_SCANCODE_1, NONE, 0x0231},
        {SDL_SCANCODE_1, KMOD_LSHIFT, 0x0221},
        {SDL_SCANCODE_1, KMOD_CAPS, 0x0231},
        {SDL_SCANCODE_SLASH, KMOD_RSHIFT, 0x353F},
        {SDL_SCANCODE_APOSTROPHE, NONE, 0x2827},
        {SDL_SCANCODE_GRAVE, KMOD_LSHIFT, 0x297E},
        // Alt digits: 0x7800 for 1 up to 0x8000 for 9, 0x8100 for 0; Alt-3 is 0x7A00.
        {SDL_SCANCODE_3, KMOD_LALT, 0x7A00},
        {SDL_SCANCODE_1, KMOD_LALT, 0x7800},
        {SDL_SCANCODE_9, KMOD_LALT, 0x8000},
        {SDL_SCANCODE_0, KMOD_LALT, 0x8100},
        // Function keys, with Shift, Ctrl, Alt.
        {SDL_SCANCODE_F1, NONE, 0x3B00},
        {SDL_SCANCODE_F3, NONE, 0x3D00},
        {SDL_SCANCODE_F9, NONE, 0x4300},
        {SDL_SCANCODE_F10, NONE, 0x4400},
        {SDL_SCANCODE_F11, NONE, 0x8500},
        {SDL_SCANCODE_F12, NONE, 0x8600},
        {SDL_SCANCODE_F1, KMOD_LSHIFT, 0x5400},
        {SDL_SCANCODE_F1, KMOD_LALT, 0x6800},
        {SDL_SCANCODE_F12, KMOD_LCTRL, 0x8A00},
        // Cursor and page keys; Ctrl-PgUp and Ctrl-PgDn.
        {SDL_SCANCODE_UP, NONE, 0x4800},
        {SDL_SCANCODE_DOWN, KMOD_LSHIFT, 0x5000},
        {SDL_SCANCODE_LEFT, NONE, 0x4B00},
        {SDL_SCANCODE_RIGHT, NONE, 0x4D00},
        {SDL_SCANCODE_HOME, NONE, 0x4700},
        {SDL_SCANCODE_END, NONE, 0x4F00},
        {SDL_SCANCODE_PAGEUP, NONE, 0x4900},
        {SDL_SCANCODE_PAGEDOWN, NONE, 0x5100},
        {SDL_SCANCODE_PAGEUP, KMOD_LCTRL, 0x8400},
        {SDL_SCANCODE_PAGEDOWN, KMOD_RCTRL, 0x7600},
        {SDL_SCANCODE_INSERT, NONE, 0x5200},
        {SDL_SCANCODE_DELETE, NONE, 0x5300},
        // Keypad digits with Num Lock (or Shift without it): keypad scan code with the digit.
        {SDL_SCANCODE_KP_7, KMOD_NUM, 0x4737},
        {SDL_SCANCODE_KP_5, KMOD_NUM, 0x4C35},
        {SDL_SCANCODE_KP_0, KMOD_NUM, 0x5230},
        {SDL_SCANCODE_KP_3, KMOD_LSHIFT, 0x5133},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x532E},
        // ... and the cursor keys without it.
        {SDL_SCANCODE_KP_8, NONE, 0x4800},
        {SDL_SCANCODE_KP_9, KMOD_LCTRL, 0x8400},
        {SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, 0x4800},
        {SDL_SCANCODE_KP_ENTER, NONE, 0x1C0D},
        {SDL_SCANCODE_KP_MINUS, NONE, 0x4A2D},
        // Space (Shift+Space is the same word; the shift flags tell it apart), and the rest.
        {SDL_SCANCODE_SPACE, NONE, 0x3920},
        {SDL_SCANCODE_SPACE, KMOD_LSHIFT, 0x3920},
        {SDL_SCANCODE_BACKSPACE, NONE, 0x0E08},
        {SDL_SCANCODE_ESCAPE, NONE, 0x011B},
        {SDL_SCANCODE_RETURN, NONE, 0x1C0D},
        {SDL_SCANCODE_TAB, NONE, 0x0F09},
        {SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00},
    };
    for (const Case& c : cases) {
        const auto key = key_word_of(c.scancode, c.mod);
        ASSERT_TRUE(key.has_value()) << "scancode " << c.scancode << " mod " << c.mod;
        EXPECT_EQ(*key, c.key) << std::hex << "scancode " << c.scancode << " mod " << c.mod;
    }
}

TEST(SdlKeyMap, KeysThatGiveNoKeyWord) {
    for (SDL_Scancode sc : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT,
                            SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_LGUI, SDL_SCANCODE_F13,
                            SDL_SCANCODE_KP_5, SDL_SCANCODE_UNKNOWN})
        EXPECT_FALSE(key_word_of(sc, KMOD_NONE).has_value()) << "scancode " << sc;
    EXPECT_FALSE(key_word_of(SDL_SCANCODE_PERIOD, KMOD_LCTRL).has_value());
    EXPECT_FALSE(key_word_of(SDL_SCANCODE_KP_7, KMOD_LALT | KMOD_NUM).has_value());
}

TEST(SdlKeyMap, ShiftFlagsAsTheBiosReportsThem) {
    struct FlagCase {
        uint16_t mod;
        uint8_t flags;
    };
    constexpr FlagCase cases[] = {
        {KMOD_NONE, 0},
        {KMOD_RSHIFT, SHIFT_RIGHT},
        {KMOD_LSHIFT, SHIFT_LEFT},
        {KMOD_LSHIFT | KMOD_RSHIFT, SHIFT_LEFT | SHIFT_RIGHT},
        {KMOD_RCTRL, SHIFT_CTRL},
        {KMOD_LALT, SHIFT_ALT},
        {KMOD_CAPS, SHIFT_CAPS_LOCK},
        {KMOD_NUM | KMOD_CAPS | KMOD_LSHIFT, SHIFT_NUM_LOCK | SHIFT_CAPS_LOCK | SHIFT_LEFT},
    };
    for (const FlagCase& c : cases) EXPECT_EQ(shift_flags_of(c.mod), c.flags) << "mod " << c.mod;
}

}  // namespace
}  // namespace platform
