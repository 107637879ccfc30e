// The dictionary program's access to the idiom dictionary file hjidiom.dat: opening and
// creating it in the data directory, the table of readings (keys) in file order, the 50-slot
// record cache, rewriting a record in place and appending a new one. Problems are shown as
// numbered messages and the operation returns false or nullptr.
#pragma once

#include <cstdint>

#include "idiom/idiom_file_format.h"

namespace idiom {

constexpr int IDIOM_CACHE_SLOTS = 50;

// Opens the idiom file of that name in the data directory and loads the reading of every
// record into the key table (the first IDIOM_MAX_RECORDS when the header counts more; those
// beyond are never read or rewritten). The file then stays open for update (read-only when it
// may not be written). Messages: 6 no file, 5 wrong header, 1 out of memory; the file is then
// not open.
bool idiom_open(const char* name);

// Makes a new empty idiom file of that name (an existing one is emptied) and keeps it open.
// Messages: 4 when it cannot be created or written, 1 out of memory.
bool idiom_create(const char* name);

// Record k (0 .. idiom_count() - 1) in the record cache, opening hjidiom.dat first when no
// file is open. The pointer stays valid until 50 further distinct records are fetched; the
// caller may edit the record there and hand it to idiom_write_record. nullptr when the file
// cannot be opened or k is outside the loaded records.
IdiomRecord* idiom_record(int k);

// Rewrites record k (0 .. idiom_count() - 1) in place, refreshes its key and the cached copy,
// and flushes the file. False (message 4 when the write fails) when nothing was written.
bool idiom_write_record(int k, const IdiomRecord& record);

// Appends a record to the idiom file of that name and rewrites the header count; the new
// record is number idiom_count() - 1 afterwards. Messages: 4 when the file cannot be opened for
// appending or written (the file is then not open, or reopened with nothing added), 1 out of
// memory, 8 when the key table is full.
bool idiom_append(const char* name, const IdiomRecord& record);

// The number of loaded keys, and the reading of record k ("" outside 0 .. idiom_count() - 1).
int idiom_count();
const char* idiom_key(int k);
bool idiom_file_is_open();
// The header last read or written; its count may exceed idiom_count() (a file of more than
// IDIOM_MAX_RECORDS records).
const IdiomHeader& idiom_header();

// Closes the file and releases the key table and the cache (program end; tests).
void idiom_file_reset();

// Tests: where messages go instead of the message box (nullptr: the message box again), and a
// simulated heap that grants only this many more allocations (-1: no limit).
using IdiomMessageSink = void (*)(int code);
void set_idiom_message_sink(IdiomMessageSink sink);
void set_idiom_allocation_limit(int allocations);

}  // namespace idiom
