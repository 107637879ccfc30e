// Test fixture for the emulated PC alone: platform/ started afresh for a headless run, and ended
// again with the options back at their defaults.
#pragma once

#include "platform/options.h"
#include "platform/reset.h"

namespace platform_test {

// Starts every module of platform/ at power-on under the options given, made headless (no
// window is served while a test reads keys or waits).
inline void start_platform(platform::Options options = {}) {
    options.headless = true;
    platform::set_options(options);
    platform::reset_platform();
}

// Ends what start_platform started: the modules back at power-on, the options at their defaults.
inline void stop_platform() {
    platform::reset_platform();
    platform::set_options({});
}

}  // namespace platform_test
