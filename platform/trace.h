// The --trace file: every string the text routines draw, one line "X Y TEXT".
#pragma once

#include <string_view>

namespace platform {

bool trace_enabled();
// x: pixel x of the first glyph, y: pixel row, text in UTF-8.
void trace_text(int x, int y, std::string_view utf8_text);

// Writes what is buffered to the file (the file is also flushed when the program ends).
void trace_flush();
// Closes the trace file; the next use opens the file of the current options anew (tests).
void trace_reset();

}  // namespace platform
