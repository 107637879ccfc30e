// The index build command: the search index derived anew from the 4888 records of the meaning
// file, put in place of the tables in memory and written to hanja.tbl, with a progress window
// that counts the records and fills a bar. The start sequence uses the same rebuild, without
// the window, when hanja.tbl is unusable.
#pragma once

#include <cstdio>
#include <string>

#include "dict/meaning_record.h"

namespace core {

// Called after record index (0..4887) has been entered.
using IndexProgress = void (*)(int index);

// Reads the meaning file sequentially from its start (records past the end of a short file
// count as empty) and enters every record with dict::add_to_index; the file position is left
// at the end. No meaning file gives the index of 4888 empty records.
dict::IndexTables build_index_from_file(std::FILE* meanings, IndexProgress progress = nullptr);

// Writes the 30404-byte file form to path through a new file beside it that replaces path
// only once it is written whole, so a failure leaves the old file as it was (the file a linked
// path points to, with its permissions and owner). False, with the reason in error, when the
// file cannot be written.
bool write_index_file(const dict::IndexTables& tables, const std::string& path, std::string* error = nullptr);

// The rebuild without any window: the tables from the open meaning file replace those in
// memory, and hanja.tbl is written. False, with the reason, when the file could not be written
// (the tables in memory are the new ones all the same).
bool rebuild_index_quietly(std::string* error = nullptr);

}  // namespace core
