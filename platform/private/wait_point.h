// Internal link between the clock and the keyboard: a delay is a wait point of the key script,
// and the script's waits advance the virtual clock.
#pragma once

namespace platform {

// A delay of ms milliseconds as a wait point: runs due script events, releases at most one
// scripted press into an empty buffer, and lets the time pass (virtual when headless).
void delay_wait_point(unsigned ms);

// Moves the virtual clock forward (headless).
void advance_virtual_clock(unsigned ms);

// Real time passes while the window is served (window mode); with until_key it ends early once
// a key is in the buffer.
void pass_real_time(unsigned ms, bool until_key = false);

}  // namespace platform
