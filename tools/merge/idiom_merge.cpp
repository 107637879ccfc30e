// Merging idiom files: the sorted record table and the safe rewrite of the destination.
#include "tools/merge/idiom_merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "tools/tool_file.h"

namespace merge {
namespace {

using idiom::IdiomRecord;

constexpr const char* MSG_FILE_OPEN = "File open error!";
constexpr const char* MSG_FORMAT = "Invalid File Format";
constexpr const char* MSG_MEMORY = "Memory Insufficient";
constexpr const char* MSG_TOO_MANY = "Destination has more than 1000 idioms";
constexpr const char* MSG_WRITE = "File write error!";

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

// Writes header and records into a new file beside dest and renames it over dest only once
// everything is on disk, so a full disk or a killed run leaves the old dictionary whole.
bool write_destination(const char* dest, idiom::IdiomHeader& header, const RecordTable& table, int count) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Beside the real file when dest is a symbolic link, so the link stays a link.
    fs::path target = fs::canonical(dest, ec);
    if (ec) target = dest;
    // The rename would replace even a destination that may not be written: open it for writing
    // first (without emptying it), as writing it in place would.
    const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) {
        say(MSG_FILE_OPEN);
        return false;
    }
    ::close(probe);
    std::string temp = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        say(MSG_FILE_OPEN);
        return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // The new file keeps the old one's owner where that is allowed (else it stays the
        // caller's), and its permissions.
        [[maybe_unused]] const bool same_owner = ::fchown(fd, st.st_uid, st.st_gid) == 0;
        ::fchmod(fd, st.st_mode & 07777);
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        ::close(fd);
        ::unlink(temp.c_str());
        say(MSG_FILE_OPEN);
        return false;
    }
    idiom::set_idiom_header_count(header.data(), static_cast<int16_t>(count));
    bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size();
    for (int i = 0; ok && i < count; ++i)
        ok = std::fwrite(table[static_cast<size_t>(i)].get(), 1, sizeof(IdiomRecord), out) == sizeof(IdiomRecord);
    ok = ok && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        say(MSG_WRITE);
        return false;
    }
    return true;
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
    File source(std::fopen(source_name, "rb"));
    File dest(std::fopen(dest_name, "rb"));
    // A folder is no idiom file: it cannot be opened as one.
    if (!source || !dest || is_folder(source.get()) || is_folder(dest.get())) {
        say(MSG_FILE_OPEN);
        return 1;
    }
    idiom::IdiomHeader header{};
    if (!read_header(source.get(), header) || !read_header(dest.get(), header)) {
        say(MSG_FORMAT);
        return 1;
    }
    std::unique_ptr<RecordTable> table(new (std::nothrow) RecordTable());
    if (!table) {
        say(MSG_MEMORY);
        return 1;
    }
    int count = 0;
    IdiomRecord record;
    // Every destination record is kept, duplicates included; one the table cannot hold would
    // be lost in the rewrite, so such a destination is refused.
    while (read_record(dest.get(), record)) {
        if (count == idiom::IDIOM_MAX_RECORDS) {
            say(MSG_TOO_MANY);
            return 1;
        }
        if (!add_record(*table, count, record)) {
            say(MSG_MEMORY);
            return 1;
        }
    }
    while (count < idiom::IDIOM_MAX_RECORDS && read_record(source.get(), record)) {
        if (find_reading(*table, record, count) >= 0) continue;
        if (!add_record(*table, count, record)) {
            say(MSG_MEMORY);
            return 1;
        }
    }
    source.reset();
    dest.reset();
    return write_destination(dest_name, header, *table, count) ? 0 : 1;
}

}  // namespace merge
