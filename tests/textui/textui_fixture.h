// Test fixture for the text layer and what builds on it: the screen fixture's emulated adapter
// and fonts, with the text output and the screen-area stack started afresh as well.
#pragma once

#include "tests/screen/screen_fixture.h"
#include "textui/screen_areas.h"
#include "textui/text_output.h"

namespace screen_test {

inline void reset_text_modules() {
    textui::screen_areas_reset();
    textui::text_output_reset();
}

// Starts the platform, screen and text modules afresh on the given adapter, in graphics mode.
inline void start_text_screen(platform::Adapter adapter, const std::string& trace_file = "") {
    start_screen(adapter, trace_file, reset_text_modules);
}

// For TEST_P over both adapters.
class TextBothAdapters : public ::testing::TestWithParam<platform::Adapter> {
protected:
    void SetUp() override { start_text_screen(GetParam()); }
};

}  // namespace screen_test
