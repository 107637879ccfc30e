// Johab text to and from the UTF-8 of the desktop clipboard. Copied text is in NFC: a Hanja
// at one of the duplicate codes (a compatibility ideograph such as U+F90A) becomes its unified
// ideograph (U+91D1). A syllable Unicode has no precomposed form for (a vowel without an
// initial consonant, with a final; or an initial and a final without a vowel) is written as
// the conjoining-jamo sequence, with the filler for the missing part, and read back from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace johab {

// The unified ideograph of a CJK compatibility ideograph; any other character unchanged.
char32_t unified_ideograph(char32_t ch);

// A Johab text (up to its first NUL) as clipboard UTF-8; codes with no character are left out.
std::string to_clipboard_utf8(std::string_view johab_text);

// The characters of clipboard UTF-8 that Johab holds, as codes (bytes below 0x80, two-byte
// codes lead * 256 + trail), in order; the others (and control characters) are left out.
std::vector<uint16_t> codes_of_clipboard_utf8(std::string_view utf8);

}  // namespace johab
