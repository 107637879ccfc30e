// Matching a typed meaning against the meaning texts of a record: the texts are cut into
// meanings at commas and periods, and a record matches when one of its meanings begins with the
// typed words and ends there at a word boundary. Pure functions over text.
#pragma once

#include <array>
#include <string_view>

#include "dict/meaning_record.h"

namespace search {

// Room of one meaning token: 40 bytes and the end mark.
constexpr size_t TOKEN_MAX = 40;
using MeaningToken = std::array<char, TOKEN_MAX + 1>;

// The delimiters between the meanings of one text.
constexpr std::string_view MEANING_DELIMITERS = ",.";

// Cuts trailing spaces and tabs of a NUL-terminated string in place.
void trim_trailing_blanks(char* text);
// The position after the spaces at pos.
size_t skip_blanks(std::string_view text, size_t pos);
// The position of the first delimiter at or after pos, or the end of the text.
size_t skip_to_delimiter(std::string_view text, size_t pos, std::string_view delimiters);
// The position after the run of delimiters at pos.
size_t skip_delimiters(std::string_view text, size_t pos, std::string_view delimiters);
// Reads the meaning at pos into token (leading spaces skipped, at most 40 bytes kept, trailing
// blanks cut) and returns the position after it and the delimiters that follow it. The text
// ends at its size, a NUL or a newline; an empty token ends the scan of that text.
size_t next_meaning_token(std::string_view text, size_t pos, std::string_view delimiters, MeaningToken& token);

// The byte length n of the meaning part of a typed phrase: everything before the reading (the
// last two bytes), with the spaces before the reading dropped. 0 when the phrase is shorter.
size_t meaning_part_length(std::string_view phrase);

// True when a meaning of meaning1, or of meaning2 once meaning1 has yielded a meaning, begins
// with the first n bytes of input and ends there at a word boundary: the meaning's next byte is
// "(", ",", a space or its end. Spaces are skipped on both sides and not counted, so the typed
// words "하늘 위" match the meaning "하늘 위" and "하늘위" alike. n = 0 never matches.
bool meaning_matches(std::string_view input, std::string_view meaning1, std::string_view meaning2, size_t n);
// The same over the two meaning texts of a record.
bool meaning_matches(std::string_view input, const dict::MeaningRecord& record, size_t n);

}  // namespace search
