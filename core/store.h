// The dictionary store of the running program: the meaning file with its 50-slot record
// cache, the radical glyphs, the index tables, and the 24-dot Hanja glyphs with their
// 10-slot cache. Set up once at start-up; the meaning file stays open for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "dict/meaning_record.h"

namespace core {

constexpr int RECORD_CACHE_SLOTS = 50;
constexpr int GLYPH24_SLOTS = 10;
constexpr int GLYPH24_SIZE = 72;
constexpr int RADICAL_GLYPH_SIZE = 32;

// Opens the meaning file for update (reading and writing) and takes its lock. A file that exists
// but may not be written (a system install, a read-only disk), or whose lock another hanjadic
// holds, is opened for reading instead, so the dictionary can still be looked up; false when it
// does not open at all.
bool open_meaning_file(const std::string& path);
// True when the open meaning file could only be opened for reading.
bool meaning_file_read_only();
// True when it is only read because another hanjadic holds its lock (it writes the same
// dictionary); a later write tries the lock again.
bool meaning_file_in_use();
// Makes a fresh hmean.dat of 4888 empty records in the data directory (printing "Creating New
// Data file...") and reopens it for update as the meaning file. False, with the reason in
// error, when it cannot be created, written or reopened.
bool create_meaning_file(std::string* error = nullptr);
// The open meaning file (the index build reads it sequentially); nullptr when none is open.
std::FILE* meaning_file();

// Reads records 0..49 from the start of the meaning file into slots 0..49.
void fill_record_cache();
// The record of Hanja index 0..4887 in the record cache, read from the file on a miss into the
// slot of the round-robin position. The address stays valid until 50 further misses. An index
// outside 0..4887 gives an empty record that belongs to no slot.
dict::MeaningRecord* fetch_meaning_record(int index);
// Writes a record to the meaning file at the index of the two-byte code text, and flushes it
// so that the change survives the process; the cached copy of that index takes the same bytes.
// False when the code is no Hanja, or when the write fails: message 4 then comes up with the
// file and the reason, and the cache keeps what the file holds. A meaning file opened for
// reading only is first replaced by the user's own copy (see writable_data_path). A meaning
// file another hanjadic holds is tried again first; while it is held, the record is not
// written and the in-use notice is shown once.
bool store_meaning_record(const char* code_text, const dict::MeaningRecord& record);

// The radical font is read whole and must stay below 32768 bytes.
constexpr size_t RADICAL_FONT_LIMIT = 32767;
enum class RadicalFontLoad { loaded, missing, too_long };
// Reads the whole radical font: missing when the file cannot be opened or read, too_long (and
// nothing loaded) when it goes on past RADICAL_FONT_LIMIT bytes, which are all that is read.
RadicalFontLoad load_radical_glyphs(const std::string& path);
// The 32-byte glyph of a radical number; a blank glyph where the font has none.
const uint8_t* radical_glyph(int radical);
std::span<const uint8_t> radical_glyphs();

// The index tables in memory (the index build replaces them in place).
dict::IndexTables& index_tables();

// The 72-byte 24x24 glyph of a Hanja index from HANJA24.FNT through the 10-slot cache;
// nullptr when the file is missing or holds no whole glyph there.
const uint8_t* fetch_hanja24_glyph(int index);

// Closes the meaning file and empties every table and cache (tests; exit).
void store_reset();

}  // namespace core
