// Test fixture for the text layer and what builds on it: the screen fixture's emulated adapter
// and fonts, with every module of textui/ started afresh as well.
#pragma once

#include "tests/screen/screen_fixture.h"
#include "textui/reset.h"

namespace screen_test {

// Starts the platform, screen and text modules afresh on the given adapter, in graphics mode.
inline void start_text_screen(platform::Adapter adapter, const std::string& trace_file = "") {
    start_screen(adapter, trace_file, textui::reset_textui);
}

// Ends what start_text_screen started, in reverse: text layer, screen, platform.
inline void stop_text_screen() { stop_screen(textui::reset_textui); }

// For TEST_P over both adapters.
class TextBothAdapters : public ::testing::TestWithParam<platform::Adapter> {
protected:
    void SetUp() override { start_text_screen(GetParam()); }
};

}  // namespace screen_test
