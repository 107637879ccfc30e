// Hanja conversion: lookups over the built-in reading table (a syllable's entry, a Hanja's
// reading, an index's code word), the list of a reading's Hanja titled "한자사전", and the
// conversion of the character at the line editor's cursor that F9 runs in every text entry.
#pragma once

#include <array>
#include <cstdint>

namespace textui {

// The syllable and the Hanja of its reading; the largest reading has 64.
constexpr int CANDIDATE_LIST_SIZE = 65;

struct HanjaConversionState {
    // reading_of_code's result: the reading's two code bytes and a NUL.
    std::array<char, 3> reading_result{};

    void reset() { *this = HanjaConversionState{}; }
};
// The module state, read-only; it changes through the functions below.
const HanjaConversionState& hanja_conversion_state();

// Entry number 0..472 of the reading table for the syllable in the first two bytes of s, or -1.
int find_reading(const char* s);
// For a Hanja in the first two bytes of p: its reading as a text in a buffer the next call
// overwrites. For anything else, or a Hanja the table does not cover: p itself.
const char* reading_of_code(const char* p);
// Lets the user choose from the syllable in the first two bytes of s and the Hanja of its
// reading. The chosen code, or the syllable's own code when the user chose it or pressed Esc,
// or when the syllable is no reading (then no window opens).
uint16_t choose_hanja(const char* s);
// The line editor's conversion hook: a Hanja at edit_cursor becomes its reading, a two-byte
// character becomes the Hanja chosen for it; the text from the cursor is redrawn at the text
// position and edit_cursor moves past the character.
void convert_at_cursor(char* text);

}  // namespace textui
