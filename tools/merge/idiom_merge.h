// The merge tool's work: a table of at most 1000 idiom records kept sorted by reading, and the
// merge of one idiom file into another.
#pragma once

#include <array>
#include <memory>

#include "idiom/idiom_file_format.h"

namespace merge {

// One heap record per slot, sorted by reading at all times.
using RecordTable = std::array<std::unique_ptr<idiom::IdiomRecord>, idiom::IDIOM_MAX_RECORDS>;

// Compares two readings byte by byte as unsigned values, skipping spaces in both: negative,
// zero or positive. A reading ends at its NUL or at the end of its field.
int compare_readings(const idiom::IdiomRecord& a, const idiom::IdiomRecord& b);

// The new record is the last of count records: moves it before the first record that compares
// greater, so records of equal readings keep their order of arrival.
void insert_sorted(RecordTable& table, int count);

// Position of a record with a reading equal to the record's among the first count, or -1.
int find_reading(const RecordTable& table, const idiom::IdiomRecord& record, int count);

// What a merge did.
constexpr int MERGE_WRITTEN = 0;
constexpr int MERGE_REFUSED = 1;      // a file that cannot be merged was reported
constexpr int MERGE_NOT_WRITTEN = 2;  // the merge could not be written: dest in use, or a write failed

// Adds every idiom of source whose reading dest lacks, and rewrites dest sorted by reading.
// Every problem is one line on standard output, and dest is then left as it was: it is
// replaced only once the whole new file is written beside it (written in place only where its
// folder may not be written), and not at all while another writer holds its lock.
int merge_idiom_files(const char* source, const char* dest);

}  // namespace merge
