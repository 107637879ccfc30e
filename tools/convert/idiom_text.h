// The idiom text format of the converter: one idiom per line, "reading,idiom,meaning" in Johab.
// Reading lines as DOS text mode did, splitting a line into its three fields, and filling an
// idiom record from them (the meaning cut into the two 40-byte lines). Pure: no file access.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "idiom/idiom_file_format.h"

namespace convert {

// Bytes of one line the converter reads at a time (its buffer holds 200); the rest of a longer
// line is read as the next line.
constexpr size_t TEXT_LINE_LIMIT = 198;

// The next line of text starting at pos, without its newline, and pos moved past it. A line is
// at most TEXT_LINE_LIMIT bytes with its newline; one carriage return right before a newline
// is dropped and does not count. Returns nothing when pos is at the end of the text.
std::optional<std::string_view> next_text_line(std::string_view text, size_t& pos);

struct IdiomFields {
    std::string_view reading;
    std::string_view hanja;
    std::string_view meaning;
};

// Splits a line (without its newline): leading commas skipped, the reading up to the next
// comma, a run of commas as one separator, the idiom up to the next comma, and the whole rest
// of the line, commas included, as the meaning. A line with fewer than three fields (an empty
// line, no second comma, or nothing after it) gives nothing.
std::optional<IdiomFields> split_idiom_line(std::string_view line);

// Bytes of text to put in one line of at most limit bytes without splitting a two-byte
// character: the whole text when it fits, else limit or limit - 1. The text ends at its first
// NUL or at the end of the view.
size_t two_byte_safe_cut(size_t limit, std::string_view text);

// The record for three fields, cleared to zeros first: the reading and the idiom cut at 20
// bytes, the meaning's first two_byte_safe_cut(40) bytes in line 1 and the next 40 bytes in
// line 2; the rest of the meaning is dropped. Each field ends at its first NUL.
idiom::IdiomRecord make_idiom_record(const IdiomFields& fields);

// Bytes of the meaning that make_idiom_record keeps (the rest would be dropped).
size_t meaning_bytes_kept(std::string_view meaning);

}  // namespace convert
