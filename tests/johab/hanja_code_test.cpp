// The Hanja area of the Johab code: which codes are Hanja, and index <-> code both ways.
#include "johab/hanja_code.h"

#include <gtest/gtest.h>

namespace {

TEST(HanjaIndex, CoversTheTwoTrailRangesAndRejectsTheRest) {
    struct Case {
        uint8_t lead, trail;
        int index;
    };
    const Case cases[] = {
        {0xE0, 0x31, 0}, {0xE0, 0x7E, 77}, {0xE0, 0x91, 78}, {0xE1, 0x31, 188}, {0xF9, 0xFE, 4887},
        {0xE0, 0x30, -1}, {0xE0, 0x80, -1}, {0xE0, 0xFF, -1}, {0xFA, 0x31, -1}, {0xDF, 0x91, -1},
    };
    for (const Case& c : cases) {
        const auto code = static_cast<uint16_t>(c.lead << 8 | c.trail);
        EXPECT_EQ(johab::hanja_index(code), c.index) << std::hex << code;
        EXPECT_EQ(johab::is_hanja_code(code), c.index >= 0) << std::hex << code;
    }
}

TEST(HanjaCode, IsTheInverseOfTheIndexAndZeroOutsideIt) {
    for (int i = 0; i < johab::HANJA_COUNT; ++i) ASSERT_EQ(johab::hanja_index(johab::hanja_code(i)), i);
    EXPECT_EQ(johab::hanja_code(-1), 0);
    EXPECT_EQ(johab::hanja_code(johab::HANJA_COUNT), 0);
    // A lead byte alone says whether a text character is in the Hanja area.
    EXPECT_TRUE(johab::is_hanja_lead(0xE0));
    EXPECT_TRUE(johab::is_hanja_lead(0xFF));
    EXPECT_FALSE(johab::is_hanja_lead(0xDF));
}

}  // namespace
