// Johab <-> Unicode conversion.
#include "johab/johab_unicode.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase {
    uint16_t code;
    const char* utf8;
};

TEST(JohabUnicode, ConvertsEachKindOfCodeBothWays) {
    const CodeCase cases[] = {
        {0x8861, "가"}, {0x8862, "각"}, {0xD065, "한"}, {0x8A82, "국"}, {0xD3BD, "힣"},  // syllables
        {0x8841, "ㄱ"}, {0x8461, "ㅏ"}, {0x8444, "ㄳ"}, {0x87A1, "ㅣ"},               // lone jamo
        {0xE031, "伽"}, {0xF9FE, "詰"}, {0xF179, "一"},                               // Hanja
        {0xD96A, "★"}, {0xD931, "　"},                                                // symbols
        {0x0041, "A"},
    };
    for (const auto& c : cases) {
        size_t pos = 0;
        const char32_t ch = johab::next_utf8(c.utf8, pos);
        EXPECT_EQ(johab::to_unicode(c.code), ch) << std::hex << c.code;
        EXPECT_EQ(johab::from_unicode(ch), c.code) << c.utf8;
    }
}

TEST(JohabUnicode, EveryModernSyllableRoundTrips) {
    for (char32_t ch = 0xAC00; ch < 0xAC00 + 11172; ++ch) ASSERT_EQ(johab::to_unicode(johab::from_unicode(ch)), ch);
}

// The symbol and Hanja table is filled a row at a time; codes without a character sit between
// valid ones (trails 0x7F..0x90 of the Hanja rows). Every Hanja has its character, every
// character comes back to a code of its own, and the gap gives nothing.
TEST(JohabUnicode, EveryTableCodeRoundTripsAndTheGapsStayEmpty) {
    int hanja = 0;
    for (int lead = 0xD8; lead <= 0xF9; ++lead)
        for (int trail = 0x31; trail <= 0xFE; ++trail) {
            const auto code = static_cast<uint16_t>(lead << 8 | trail);
            const char32_t ch = johab::to_unicode(code);
            if (lead >= 0xE0 && (trail <= 0x7E || trail >= 0x91)) {
                ASSERT_NE(ch, 0u) << std::hex << code;
                ++hanja;
            }
            if (lead >= 0xE0 && trail > 0x7E && trail < 0x91) {
                EXPECT_EQ(ch, 0u) << std::hex << code;
            }
            if (ch == 0) continue;
            const uint16_t back = johab::from_unicode(ch);
            EXPECT_LE(back, code) << std::hex << code;
            EXPECT_EQ(johab::to_unicode(back), ch) << std::hex << code;
        }
    EXPECT_EQ(hanja, 4888);
}

TEST(JohabUnicode, StringsMixAsciiHangulHanjaAndOddCodes) {
    const std::string text = johab::from_utf8("漢字 한자 A1");
    EXPECT_EQ(johab::to_utf8(text), "漢字 한자 A1");
    // The Hangul blank reads as a space; a code without a counterpart as U+FFFD; a lone lead
    // byte at the end is dropped; the text ends at its NUL.
    const char odd[] = {'\x84', '\x41', '\x88', '\x01', 'x', '\0', 'y'};
    EXPECT_EQ(johab::to_utf8(std::string_view(odd, sizeof odd)), " \xEF\xBF\xBDx");
    EXPECT_EQ(johab::to_utf8("ab\x88"), "ab");
    EXPECT_EQ(johab::from_utf8("\xF0\x9F\x98\x80"), "?");
}

}  // namespace
