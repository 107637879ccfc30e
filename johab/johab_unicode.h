// Conversion between Johab byte strings and UTF-8 (for traces, tests, tools and the data builder).
// Hangul syllables and jamo are converted by their bit fields; symbols and Hanja through the
// KS X 1001 order that Johab and EUC-KR share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace johab {

// Unicode scalar of one Johab code (lead * 256 + trail, or a byte below 0x80); 0 when the code
// has no Unicode counterpart (a partial syllable such as initial + final without a vowel).
char32_t to_unicode(uint16_t code);

// Johab code of one Unicode scalar; 0 when Johab cannot express it.
uint16_t from_unicode(char32_t ch);

// Whole strings. Codes without a counterpart become U+FFFD in UTF-8 and '?' in Johab.
// A Johab string ends at its first NUL or at the end of the view; a lone lead byte at the end
// is dropped.
std::string to_utf8(std::string_view johab_text);
std::string from_utf8(std::string_view utf8_text);

// Appends the UTF-8 form of one scalar.
void append_utf8(std::string& out, char32_t ch);
// Decodes one UTF-8 scalar starting at pos and advances pos; U+FFFD on a malformed sequence.
char32_t next_utf8(std::string_view text, size_t& pos);

// Hangul field values of a two-byte code (see the composition rules).
struct HangulFields {
    int initial;  // 5-bit value, 1 = fill
    int medial;   // 5-bit value, 2 = fill
    int final;    // 5-bit value, 1 = fill
};
inline HangulFields hangul_fields(uint16_t code) {
    return {(code >> 10) & 0x1F, (code >> 5) & 0x1F, code & 0x1F};
}
inline uint16_t make_hangul(int initial, int medial, int final_) {
    return static_cast<uint16_t>(0x8000 | (initial << 10) | (medial << 5) | final_);
}

constexpr uint16_t HANGUL_BLANK = 0x8441;

}  // namespace johab
