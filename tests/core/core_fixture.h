// Test fixture for core/ and what builds on it: the text fixture's emulated adapter and fonts,
// with the modules of core/ (the store, the menus, the editor's place, the help viewer, the last
// radical) started afresh as well.
#pragma once

#include "core/reset.h"
#include "tests/textui/textui_fixture.h"

namespace screen_test {

inline void reset_text_and_core() {
    textui::reset_textui();
    core::reset_core();
}

// Starts the platform, screen, text and core modules afresh on the given adapter, in graphics
// mode.
inline void start_core_screen(platform::Adapter adapter, const std::string& trace_file = "") {
    start_screen(adapter, trace_file, reset_text_and_core);
}

// Ends what start_core_screen started, in reverse: core, text layer, screen, platform.
inline void stop_core_screen() {
    core::reset_core();
    stop_text_screen();
}

}  // namespace screen_test
