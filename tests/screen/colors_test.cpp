// The colour attribute with its memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/screen/screen_fixture.h"

namespace {

using namespace screen;
using screen_test::pixel;
using screen_test::start_screen;

TEST(Colors, SettersRememberOneValue) {
    reset_screen();
    EXPECT_EQ(color_attr(), 0x000F);
    set_colors(14, 1);
    swap_colors();
    swap_colors();
    // The second swap undoes the first, and previous_color_attr() still gives the value from
    // before set_colors().
    EXPECT_EQ(color_attr(), 0x010E);
    EXPECT_EQ(previous_color_attr(), 0x000F);

    set_color_attr(0x070F);
    set_foreground(4);
    EXPECT_EQ(color_attr(), 0x0704);
    EXPECT_EQ(previous_color_attr(), 0x070F);
    set_background(3);
    EXPECT_EQ(color_attr(), 0x0304);

    // Bit 8 of 0x1F4 is not added to the background: 1 stays 1, where a plain sum would give
    // 0x02F4.
    set_colors(0x1F4, 1);
    EXPECT_EQ(color_attr(), 0x01F4);
}

}  // namespace
