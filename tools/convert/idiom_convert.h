// The text converter's work: an idiom dictionary file made from a text of
// "reading,idiom,meaning" lines.
#pragma once

#include <cstddef>

#include "idiom/idiom_file_format.h"

namespace convert {

// The most records a file can count: the header holds a signed 16-bit number.
constexpr int CONVERT_RECORD_LIMIT = idiom::IDIOM_FILE_RECORD_LIMIT;

// The most bytes of text read: 32767 lines of the longest line a record takes are 6.5 MB, and
// the rest leaves room for lines that are no idioms. A longer (or endless) source is refused.
constexpr size_t CONVERT_SOURCE_LIMIT = 16u << 20;

// What a conversion did.
constexpr int CONVERT_WRITTEN = 0;
constexpr int CONVERT_REFUSED = 1;      // a file that cannot be used was reported
constexpr int CONVERT_NOT_WRITTEN = 2;  // dest in use, the text too long, or a write failed

// Reads the text file source and writes dest (created or replaced): the header with the count,
// then one record per line in input order. Lines with fewer than three fields are skipped.
// Every problem is one line on standard output. dest is replaced only once the new file is
// whole beside it (or, where only the file may be written, once its room is reserved), not at
// all when the text is too long, and not while another writer holds its lock.
int convert_text_to_idioms(const char* source, const char* dest);

}  // namespace convert
