// Merging idiom files: the sorted record table and the safe rewrite of the destination.
#include "tools/merge/idiom_merge.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "idiom/idiom_file_format.h"
#include "platform/file_safety.h"
#include "tools/tool_file.h"

namespace merge {
namespace {

using idiom::IdiomRecord;

constexpr const char* MSG_FILE_OPEN = "File open error!";
constexpr const char* MSG_FORMAT = "Invalid File Format";
constexpr const char* MSG_MEMORY = "Memory Insufficient";
constexpr const char* MSG_TOO_MANY = "Destination has more than 1000 idioms";
constexpr const char* MSG_WRITE = "File write error!";
constexpr const char* MSG_IN_USE = "Destination is in use!";

// An idiom file holds at most this many records (its count is a signed 16-bit number): a
// source that goes on past them is no idiom file, and is not read to an end it may not have.
constexpr long MAX_FILE_RECORDS = idiom::IDIOM_FILE_RECORD_LIMIT;

void say(const char* line) { std::puts(line); }

using tools::File;
using tools::is_folder;

bool read_header(std::FILE* f, idiom::IdiomHeader& header) {
    return std::fread(header.data(), 1, header.size(), f) == header.size() && idiom::idiom_header_valid(header.data());
}

// A record counts only when all its bytes could be read.
bool read_record(std::FILE* f, IdiomRecord& record) { return std::fread(&record, 1, sizeof record, f) == sizeof record; }

// Puts a copy of the record at position count of the table, in its own heap block.
bool add_record(RecordTable& table, int& count, const IdiomRecord& record) {
    std::unique_ptr<IdiomRecord> block(new (std::nothrow) IdiomRecord(record));
    if (!block) return false;
    table[static_cast<size_t>(count)] = std::move(block);
    ++count;
    insert_sorted(table, count);
    return true;
}

// Writes header and records into a new file beside dest that takes its place only once
// everything is on disk, so a full disk or a killed run leaves the old dictionary whole.
int write_destination(const char* dest, idiom::IdiomHeader& header, const RecordTable& table, int count) {
    platform::Replacement out;
    const auto size = static_cast<uint64_t>(idiom::idiom_record_offset(count));
    if (!platform::begin_replacement(dest, out, nullptr, size)) {
        say(MSG_FILE_OPEN);
        return MERGE_REFUSED;
    }
    idiom::set_idiom_header_count(header.data(), static_cast<int16_t>(count));
    bool ok = std::fwrite(header.data(), 1, header.size(), out.file) == header.size();
    for (int i = 0; ok && i < count; ++i)
        ok = std::fwrite(table[static_cast<size_t>(i)].get(), 1, sizeof(IdiomRecord), out.file) == sizeof(IdiomRecord);
    if (!ok) {
        platform::abandon_replacement(out);
        say(MSG_WRITE);
        return MERGE_NOT_WRITTEN;
    }
    if (!platform::commit_replacement(out)) {
        say(MSG_WRITE);
        return MERGE_NOT_WRITTEN;
    }
    return MERGE_WRITTEN;
}

}  // namespace

int compare_readings(const IdiomRecord& a, const IdiomRecord& b) {
    const std::string_view x = idiom::idiom_field_text(a.reading);
    const std::string_view y = idiom::idiom_field_text(b.reading);
    size_t i = 0, j = 0;
    while (true) {
        while (i < x.size() && x[i] == ' ') ++i;
        while (j < y.size() && y[j] == ' ') ++j;
        const int cx = i < x.size() ? static_cast<unsigned char>(x[i]) : 0;
        const int cy = j < y.size() ? static_cast<unsigned char>(y[j]) : 0;
        if (cx != cy || cx == 0) return cx - cy;
        ++i;
        ++j;
    }
}

void insert_sorted(RecordTable& table, int count) {
    const int last = count - 1;
    int pos = 0;
    while (pos < last && compare_readings(*table[static_cast<size_t>(pos)], *table[static_cast<size_t>(last)]) <= 0) ++pos;
    if (pos == last) return;
    std::unique_ptr<IdiomRecord> record = std::move(table[static_cast<size_t>(last)]);
    for (int i = last; i > pos; --i) table[static_cast<size_t>(i)] = std::move(table[static_cast<size_t>(i - 1)]);
    table[static_cast<size_t>(pos)] = std::move(record);
}

int find_reading(const RecordTable& table, const IdiomRecord& record, int count) {
    int low = 0, high = count - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = compare_readings(record, *table[static_cast<size_t>(mid)]);
        if (c == 0) return mid;
        if (c < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

int merge_idiom_files(const char* source_name, const char* dest_name) {
    File source(std::fopen(source_name, "rbe"));
    // The destination's lock is held from before it is read until its replacement is in
    // place, so no other writer (the dictionary program, another tool) changes it meanwhile.
    platform::LockResult lock = platform::LockResult::failed;
    File dest(platform::open_locked(dest_name, "rb", lock));
    // A folder is no idiom file: it cannot be opened as one.
    if (!source || !dest || is_folder(source.get()) || is_folder(dest.get())) {
        say(MSG_FILE_OPEN);
        return MERGE_REFUSED;
    }
    if (lock == platform::LockResult::in_use) {
        say(MSG_IN_USE);
        return MERGE_NOT_WRITTEN;
    }
    if (lock == platform::LockResult::locked) platform::remove_stale_replacements(dest_name);
    idiom::IdiomHeader header{};
    if (!read_header(source.get(), header) || !read_header(dest.get(), header)) {
        say(MSG_FORMAT);
        return MERGE_REFUSED;
    }
    std::unique_ptr<RecordTable> table(new (std::nothrow) RecordTable());
    if (!table) {
        say(MSG_MEMORY);
        return MERGE_REFUSED;
    }
    int count = 0;
    IdiomRecord record;
    // Every destination record is kept, duplicates included; one the table cannot hold would
    // be lost in the rewrite, so such a destination is refused.
    while (read_record(dest.get(), record)) {
        if (count == idiom::IDIOM_MAX_RECORDS) {
            say(MSG_TOO_MANY);
            return MERGE_REFUSED;
        }
        if (!add_record(*table, count, record)) {
            say(MSG_MEMORY);
            return MERGE_REFUSED;
        }
    }
    long source_records = 0;
    while (count < idiom::IDIOM_MAX_RECORDS && read_record(source.get(), record)) {
        if (++source_records > MAX_FILE_RECORDS) {
            say(MSG_FORMAT);
            return MERGE_REFUSED;
        }
        if (find_reading(*table, record, count) >= 0) continue;
        if (!add_record(*table, count, record)) {
            say(MSG_MEMORY);
            return MERGE_REFUSED;
        }
    }
    source.reset();
    return write_destination(dest_name, header, *table, count);
}

}  // namespace merge
