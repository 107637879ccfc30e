// The readings of the 4888 Hanja and the radical tables (index <-> code is johab/hanja_code.h).
// Pure lookups with no file access; shared by the program and the data builder.
#pragma once

#include <array>
#include <cstdint>

#include "dict/hanja_tables_data.h"

namespace dict {

struct ReadingEntry {
    uint16_t reading;  // JohabCode of the syllable
    int16_t count;
    int16_t first;     // first Hanja index of the reading
};

// The reading table in Johab, sorted by reading and by first index; built on first use.
const std::array<ReadingEntry, READING_COUNT>& reading_table();

// Two-byte text of the code of a Hanja index, with its terminating NUL.
using HanjaCodeText = std::array<char, 3>;
HanjaCodeText hanja_code_of(int index);
// Two-byte text of the reading syllable of a Hanja index, with its terminating NUL. For an
// index outside 0..4887 it is the reading the last call inside the table found ("" before any).
using ReadingText = std::array<char, 3>;
ReadingText reading_of(int index);
// Stroke count 1..17 of a radical's own form; 1 for a number outside the table.
int radical_stroke_count(int radical);
// Johab name of a radical number; "" outside 0..235.
const char* radical_name(int radical);

}  // namespace dict
