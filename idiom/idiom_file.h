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
// beyond are never read or rewritten). The file then stays open for update and locked, so the
// tools leave it alone (read-only when it may not be written or another program holds its
// lock). Messages: 6 no file, 5 wrong header, 1 out of memory; the file is then not open. A
// header count below 0 or above the whole records present is damage: the records present are
// loaded, and message 5 is shown once.
bool idiom_open(const char* name);

// Where messages go, the notice that another program holds the idiom file (not one of the
// nine numbered messages).
constexpr int IDIOM_IN_USE = -2;

enum class IdiomWriteCheck {
    ready,     // the open file may be written
    reloaded,  // it was opened and loaded again (another program had it, or replaced it): the
               // key table and record numbers are those of the file now at the path
    refused,   // not open, or another program still holds it (notice IDIOM_IN_USE shown)
};
// Before a record is edited or added: takes the lock a held file lacked, and opens a file that
// was replaced under the program (another file at its path) again. idiom_write_record and
// idiom_append run it themselves.
IdiomWriteCheck idiom_prepare_write();

// Makes a new empty idiom file of that name (an existing one is emptied) and keeps it open.
// Messages: 4 when it cannot be created or written, 1 out of memory.
bool idiom_create(const char* name);

// Record k (0 .. idiom_count() - 1) in the record cache, opening hjidiom.dat first when no
// file is open. The pointer stays valid until 50 further distinct records are fetched; the
// caller may edit the record there and hand it to idiom_write_record. nullptr when the file
// cannot be opened or k is outside the loaded records.
IdiomRecord* idiom_record(int k);

// Rewrites record k (0 .. idiom_count() - 1) in place, refreshes its key and the cached copy,
// and flushes the file. False (message 4 when the write fails) when nothing was written. When
// the file had to be loaded again, the record goes where the old key k's reading is in it now
// (added at the end when it is not there).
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
