// SDL key events to BIOS key words and shift flags, as a US PC keyboard gives them: the key
// is the physical key (SDL scancode), the character follows Shift and Caps Lock (and Num Lock
// on the keypad). Seen only by the window front-end and its test.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

namespace platform {

constexpr uint8_t SHIFT_NUM_LOCK = 0x20;

// The BIOS shift flags for an SDL modifier state (both Shifts apart, Ctrl, Alt, Num Lock,
// Caps Lock).
uint8_t shift_flags_of(uint16_t sdl_modifiers);

// The key word a key press puts into the BIOS buffer; empty for keys that give none (Shift,
// Ctrl, Alt, the lock keys themselves, keys a PC keyboard does not have).
std::optional<uint16_t> key_word_of(SDL_Scancode scancode, uint16_t sdl_modifiers);

}  // namespace platform
