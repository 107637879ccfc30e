// Composition of a code from the Hangul piece font: which piece of which set each code takes.
#include "johab/hangul_compose.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "johab/johab_unicode.h"

namespace {

// A font whose every piece names itself: an initial piece holds its set + 1 and index in bytes
// 0-1, a medial piece in bytes 2-3, a final piece in bytes 4-5, so a composed glyph shows which
// pieces went into it. Glyph 0 of every set stays blank, as in a real font.
std::vector<uint8_t> labelled_font() {
    std::vector<uint8_t> f(johab::HANGUL_FONT_SIZE, 0);
    auto label = [&f](int offset, int at, int set, int k) {
        f[static_cast<size_t>(offset + at)] = static_cast<uint8_t>(set + 1);
        f[static_cast<size_t>(offset + at + 1)] = static_cast<uint8_t>(k);
    };
    for (int s = 0; s < johab::INITIAL_SETS; ++s)
        for (int k = 1; k < johab::INITIAL_GLYPHS; ++k) label(johab::initial_piece_offset(s, k), 0, s, k);
    for (int s = 0; s < johab::MEDIAL_SETS; ++s)
        for (int k = 1; k < johab::MEDIAL_GLYPHS; ++k) label(johab::medial_piece_offset(s, k), 2, s, k);
    for (int s = 0; s < johab::FINAL_SETS; ++s)
        for (int k = 1; k < johab::FINAL_GLYPHS; ++k) label(johab::final_piece_offset(s, k), 4, s, k);
    return f;
}

struct Piece {
    int set, index;  // set -1: no piece of this kind
};
struct Case {
    uint16_t code;
    const char* what;
    Piece initial, medial, final_;
};

TEST(HangulCompose, EachCodeTakesThePiecesOfItsSets) {
    const Case cases[] = {
        {0x8441, "blank", {-1, 0}, {-1, 0}, {-1, 0}},
        {0x8861, "가", {0, 1}, {0, 1}, {-1, 0}},
        {0x8862, "각", {5, 1}, {2, 1}, {0, 1}},
        {0xD065, "한", {5, 19}, {3, 1}, {0, 4}},
        {0x8A82, "국", {6, 1}, {2, 14}, {3, 1}},
        {0x8461, "lone ㅏ", {-1, 0}, {1, 1}, {-1, 0}},
        {0x8841, "lone ㄱ", {0, 1}, {-1, 0}, {-1, 0}},
        {0x8444, "lone ㄳ: a final without a vowel", {-1, 0}, {-1, 0}, {0, 3}},
        {johab::from_unicode(U'뉘'), "뉘: ㅟ without a final", {4, 3}, {1, 17}, {-1, 0}},
        {johab::from_unicode(U'쾌'), "쾌: the vowel after ㅋ", {3, 16}, {0, 11}, {-1, 0}},
        {johab::from_unicode(U'흰'), "흰: ㅢ with a final", {7, 19}, {3, 20}, {1, 4}},
    };
    const std::vector<uint8_t> font = labelled_font();
    for (const Case& c : cases) {
        std::array<uint8_t, 32> out;
        out.fill(0xAA);  // whatever the buffer held before must not show through
        johab::compose_hangul(font.data(), c.code, out.data());
        std::array<uint8_t, 32> want{};
        const Piece pieces[] = {c.initial, c.medial, c.final_};
        for (int kind = 0; kind < 3; ++kind)
            if (pieces[kind].set >= 0) {
                want[static_cast<size_t>(2 * kind)] = static_cast<uint8_t>(pieces[kind].set + 1);
                want[static_cast<size_t>(2 * kind + 1)] = static_cast<uint8_t>(pieces[kind].index);
            }
        EXPECT_EQ(out, want) << c.what;
    }
}

TEST(HangulCompose, OddCodesComposeFromTheirFieldsWithoutReadingOutsideTheFont) {
    const std::vector<uint8_t> font = labelled_font();
    std::array<uint8_t, 32> out{};
    // A Hanja code taken apart as fields: initial value 24 (none), medial value 1 (none),
    // final value 17 (ㅂ, index 16) with final set 0: a fragment, not a blank.
    johab::compose_hangul(font.data(), uint16_t{0xE031}, out.data());
    EXPECT_EQ(out[4], 1);
    EXPECT_EQ(out[5], 16);
    // Every code whatever its fields stays inside the font (the sanitizers watch the reads).
    for (uint32_t code = 0x8000; code <= 0xFFFF; ++code) johab::compose_hangul(font.data(), static_cast<uint16_t>(code), out.data());
}

}  // namespace
