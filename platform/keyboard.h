// The BIOS keyboard: a buffer of key words (scan code high, character low) and the shift flags.
// Keys reach the buffer from the key script (headless and window) and from the window.
#pragma once

#include <cstdint>

namespace platform {

// Shift flag bits as the BIOS reports them.
constexpr uint8_t SHIFT_RIGHT = 0x01;
constexpr uint8_t SHIFT_LEFT = 0x02;
constexpr uint8_t SHIFT_CTRL = 0x04;
constexpr uint8_t SHIFT_ALT = 0x08;
constexpr uint8_t SHIFT_CAPS_LOCK = 0x40;

// Room in the buffer, as in the BIOS ring of 16 slots with one kept free.
constexpr int KEY_BUFFER_CAPACITY = 15;

// Waits for a key and removes it from the buffer (INT 16h function 0). A wait point: pending
// script events run and one scripted key press is released; in a window the screen is shown
// and events are taken. Headless with the script exhausted: prints "key script ended" on
// standard error and ends the process with status 2.
uint16_t bios_read_key();
// True when a key is in the buffer (function 1). Does not release a scripted key.
bool bios_key_available();
// Polls for a key: up to tries tests for a key (bios_key_available), each empty one followed by
// a delay of step_ms (delay_ms, a wait point); true as soon as a test finds one, false after
// the last delay. A window with its key script used up sleeps through the delays as one wait
// that ends when a key comes, instead of waking for every test.
bool bios_poll_key(unsigned tries, unsigned step_ms);
// The key at the head of the buffer without removing it; 0 when empty.
uint16_t bios_peek_key();
// Shift flags (function 2): the state that goes with the key at the head of the buffer or,
// with an empty buffer, the current state.
uint8_t bios_shift_flags();

// Number of keys waiting in the buffer; unlike bios_key_available not a test for a key.
int bios_keys_buffered();

// For the key sources: put one key word into the buffer with the shift flags it was pressed
// with. False when the buffer is full (the key is lost, as on a PC).
bool bios_push_key(uint16_t key, uint8_t shift_flags);
// Caps Lock and the other toggles as the key sources report them.
void bios_set_shift_flags(uint8_t flags);

// A look at every key before the program gets it, installed by the text UI for the keys that
// act around the emulated PC (copy and paste). It returns the key word to hand on (the same
// or another) or 0 to take the key away. It runs once per key, when a read or a test for a
// key first meets it at the head of the buffer.
using KeyFilter = uint16_t (*)(uint16_t key, uint8_t shift_flags);
void set_key_filter(KeyFilter filter);
KeyFilter key_filter();

// Empties the buffer, clears the flags and drops the key script (tests).
void keyboard_reset();

}  // namespace platform
