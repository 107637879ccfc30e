// The one reset of platform/: the emulated PC's clock, keyboard, expanded memory, text screen,
// trace and video memory back to their state at power-on (tests start the folders they use
// with it). The options stay as they were set; the key script goes with the keyboard, so a
// test loads its script after the reset.
#pragma once

namespace platform {

void reset_platform();

}  // namespace platform
