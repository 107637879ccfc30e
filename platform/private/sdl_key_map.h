// SDL key events to BIOS key words and shift flags, through the keyboard table of key_map.h:
// the key is the physical key (SDL scancode), the character follows Shift and Caps Lock (and
// Num Lock on the keypad). Seen only by the window front-end and its test.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

#include "key_map.h"

namespace platform {

// The BIOS shift flags for an SDL modifier state (both Shifts apart, Ctrl, Alt, Num Lock,
// Caps Lock).
uint8_t shift_flags_of(uint16_t sdl_modifiers);

// The key word a key press puts into the BIOS buffer; empty for keys that give none.
std::optional<uint16_t> key_word_of(SDL_Scancode scancode, uint16_t sdl_modifiers);

}  // namespace platform
