// Johab text to and from clipboard UTF-8: NFC for the duplicate Hanja, conjoining jamo for the
// syllables Unicode has no precomposed form of, and what Johab cannot hold left out.
#include "johab/johab_clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "johab/johab_unicode.h"

namespace {

std::string johab_of(uint16_t code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

TEST(JohabClipboard, CopiedTextIsUtf8InNfc) {
    struct Case {
        std::string johab;
        std::string utf8;
    };
    const Case cases[] = {
        {johab::from_utf8("天 하늘 abc"), "天 하늘 abc"},
        // 金 at its reading 김 is the compatibility ideograph U+F90A: copied as U+91D1.
        {johab_of(johab::from_unicode(0xF90A)), "\u91D1"},
        // A vowel and a final without an initial: filler, vowel, final.
        {johab_of(johab::make_hangul(1, 3, 5)), "\u115F\u1161\u11AB"},
        // An initial and a final without a vowel: initial, vowel filler, final.
        {johab_of(johab::make_hangul(2, 2, 2)), "\u1100\u1160\u11A8"},
        // Lone jamo stay compatibility jamo; the blank has no character.
        {johab_of(johab::make_hangul(2, 2, 1)) + johab_of(johab::HANGUL_BLANK), "ㄱ"},
        {std::string("a") + static_cast<char>(0x88), "a"},  // a lead byte cut off at the end
    };
    for (const Case& c : cases) EXPECT_EQ(johab::to_clipboard_utf8(c.johab), c.utf8) << c.utf8;
}

TEST(JohabClipboard, PastedTextKeepsWhatJohabHolds) {
    const std::vector<uint16_t> codes = johab::codes_of_clipboard_utf8("天a\t한😀\u115F\u1161\u11AB\u00E9");
    const std::vector<uint16_t> expected = {johab::from_unicode(U'天'), 'a', johab::from_unicode(U'한'),
                                            johab::make_hangul(1, 3, 5)};
    EXPECT_EQ(codes, expected);
    // Copy then paste gives the codes back, the conjoining syllable too.
    const std::string text = johab::from_utf8("漢字") + johab_of(johab::make_hangul(1, 3, 5));
    std::string back;
    for (const uint16_t code : johab::codes_of_clipboard_utf8(johab::to_clipboard_utf8(text))) back += johab_of(code);
    EXPECT_EQ(back, text);
}

TEST(JohabClipboard, EveryCompatibilityIdeographHasItsUnifiedOne) {
    EXPECT_EQ(johab::unified_ideograph(0xF90A), 0x91D1u);
    EXPECT_EQ(johab::unified_ideograph(0xF900), 0x8C48u);
    EXPECT_EQ(johab::unified_ideograph(U'天'), static_cast<char32_t>(U'天'));
    EXPECT_EQ(johab::unified_ideograph(U'a'), static_cast<char32_t>(U'a'));
}

}  // namespace
