// The one keyboard table seen by both front-ends: a browser key name and the SDL scancode of the
// same key give the same key word.
#include "private/key_map.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string_view>

#include "private/sdl_key_map.h"

namespace platform {
namespace {

// Holds two ways of reaching a key word to the same answer: a browser name goes through
// usage_of_dom_code to a usage and then key_word_of_usage, an SDL scancode straight through
// key_word_of. The results are compared with each other and not with stated key words, so the
// tests show that the paths agree, not that a word is right. Names and usages that must give
// nothing are checked apart.
TEST(KeyMap, BrowserNamesAreTheKeysSdlNames) {
    struct Case {
        std::string_view code;
        SDL_Scancode scancode;
    };
    constexpr Case cases[] = {
        {"KeyA", SDL_SCANCODE_A},           {"KeyZ", SDL_SCANCODE_Z},          {"Digit1", SDL_SCANCODE_1},
        {"Digit0", SDL_SCANCODE_0},         {"Enter", SDL_SCANCODE_RETURN},    {"Escape", SDL_SCANCODE_ESCAPE},
        {"Space", SDL_SCANCODE_SPACE},      {"Quote", SDL_SCANCODE_APOSTROPHE}, {"Slash", SDL_SCANCODE_SLASH},
        {"F1", SDL_SCANCODE_F1},            {"F12", SDL_SCANCODE_F12},         {"Insert", SDL_SCANCODE_INSERT},
        {"ArrowUp", SDL_SCANCODE_UP},       {"PageDown", SDL_SCANCODE_PAGEDOWN}, {"Numpad7", SDL_SCANCODE_KP_7},
        {"Numpad0", SDL_SCANCODE_KP_0},     {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
        {"NumpadEnter", SDL_SCANCODE_KP_ENTER}, {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    };
    const KeyModifiers shifted{.left_shift = true}, alt{.alt = true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto usage = usage_of_dom_code(c.code);
        // Dereferencing an empty optional below would be undefined, so an unknown name ends the
        // test here.
        ASSERT_TRUE(usage.has_value());
        // SDL numbers its scancodes after the USB keyboard usages, so the two compare directly.
        EXPECT_EQ(*usage, c.scancode);
        EXPECT_EQ(key_word_of_usage(*usage, {}), key_word_of(c.scancode, KMOD_NONE));
        EXPECT_EQ(key_word_of_usage(*usage, shifted), key_word_of(c.scancode, KMOD_LSHIFT));
        EXPECT_EQ(key_word_of_usage(*usage, alt), key_word_of(c.scancode, KMOD_LALT));
    }
}

TEST(KeyMap, NamesOfKeysWithoutAWordAreUnknown) {
    // "keya" shows that case matters in a name: "KeyA" is known above.
    for (const std::string_view code : {"", "ShiftLeft", "ControlRight", "CapsLock", "MetaLeft", "keya"})
        EXPECT_FALSE(usage_of_dom_code(code).has_value()) << code;
    // The lock and modifier keys themselves give no key word.
    EXPECT_FALSE(key_word_of_usage(SDL_SCANCODE_CAPSLOCK, {}).has_value());
    EXPECT_FALSE(key_word_of_usage(SDL_SCANCODE_LSHIFT, {}).has_value());
}

}  // namespace
}  // namespace platform
