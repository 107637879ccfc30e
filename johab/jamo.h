// The jamo of the three 5-bit fields of a Johab syllable, by name: each value is the field
// value of that jamo (initial, vowel or final), as the syllable code holds it.
#pragma once

#include <cstdint>

namespace johab {

namespace initial {
enum : uint8_t {
    KIYEOK = 2,  // ㄱ
    SSANGKIYEOK = 3,  // ㄲ
    NIEUN = 4,  // ㄴ
    TIKEUT = 5,  // ㄷ
    SSANGTIKEUT = 6,  // ㄸ
    RIEUL = 7,  // ㄹ
    MIEUM = 8,  // ㅁ
    PIEUP = 9,  // ㅂ
    SSANGPIEUP = 10,  // ㅃ
    SIOS = 11,  // ㅅ
    SSANGSIOS = 12,  // ㅆ
    IEUNG = 13,  // ㅇ
    CIEUC = 14,  // ㅈ
    SSANGCIEUC = 15,  // ㅉ
    CHIEUCH = 16,  // ㅊ
    KHIEUKH = 17,  // ㅋ
    THIEUTH = 18,  // ㅌ
    PHIEUPH = 19,  // ㅍ
    HIEUH = 20,  // ㅎ
};
}  // namespace initial

namespace vowel {
enum : uint8_t {
    A = 3,  // ㅏ
    AE = 4,  // ㅐ
    YA = 5,  // ㅑ
    YAE = 6,  // ㅒ
    EO = 7,  // ㅓ
    E = 10,  // ㅔ
    YEO = 11,  // ㅕ
    YE = 12,  // ㅖ
    O = 13,  // ㅗ
    WA = 14,  // ㅘ
    WAE = 15,  // ㅙ
    OE = 18,  // ㅚ
    YO = 19,  // ㅛ
    U = 20,  // ㅜ
    WEO = 21,  // ㅝ
    WE = 22,  // ㅞ
    WI = 23,  // ㅟ
    YU = 26,  // ㅠ
    EU = 27,  // ㅡ
    YI = 28,  // ㅢ
    I = 29,  // ㅣ
};
}  // namespace vowel

// Finals; value 18 is no final.
namespace final_jamo {
enum : uint8_t {
    KIYEOK = 2,  // ㄱ
    SSANGKIYEOK = 3,  // ㄲ
    KIYEOK_SIOS = 4,  // ㄳ
    NIEUN = 5,  // ㄴ
    NIEUN_CIEUC = 6,  // ㄵ
    NIEUN_HIEUH = 7,  // ㄶ
    TIKEUT = 8,  // ㄷ
    RIEUL = 9,  // ㄹ
    RIEUL_KIYEOK = 10,  // ㄺ
    RIEUL_MIEUM = 11,  // ㄻ
    RIEUL_PIEUP = 12,  // ㄼ
    RIEUL_SIOS = 13,  // ㄽ
    RIEUL_THIEUTH = 14,  // ㄾ
    RIEUL_PHIEUPH = 15,  // ㄿ
    RIEUL_HIEUH = 16,  // ㅀ
    MIEUM = 17,  // ㅁ
    PIEUP = 19,  // ㅂ
    PIEUP_SIOS = 20,  // ㅄ
    SIOS = 21,  // ㅅ
    SSANGSIOS = 22,  // ㅆ
    IEUNG = 23,  // ㅇ
    CIEUC = 24,  // ㅈ
    CHIEUCH = 25,  // ㅊ
    KHIEUKH = 26,  // ㅋ
    THIEUTH = 27,  // ㅌ
    PHIEUPH = 28,  // ㅍ
    HIEUH = 29,  // ㅎ
};
}  // namespace final_jamo

}  // namespace johab
