// The text converter's work: an idiom dictionary file made from a text of
// "reading,idiom,meaning" lines.
#pragma once

namespace convert {

// The most records a file can count: the header holds a signed 16-bit number.
constexpr int CONVERT_RECORD_LIMIT = 32767;

// Reads the text file source and writes dest (created or replaced): the header, then one
// record per line in input order, then the header again with the count. Lines with fewer than
// three fields are skipped. Every problem is one line on standard output. 0 when dest was
// written.
int convert_text_to_idioms(const char* source, const char* dest);

}  // namespace convert
