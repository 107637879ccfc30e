// The idiom dictionary file of the running program: the open file, its header, the key table
// of readings and the rotating record cache.
#include "idiom/idiom_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/resources.h"

namespace idiom {
namespace {

struct KeyTable {
    std::array<std::unique_ptr<char[]>, IDIOM_MAX_RECORDS> slots;
};

struct RecordCache {
    std::array<IdiomRecord, IDIOM_CACHE_SLOTS> records{};
    std::array<int, IDIOM_CACHE_SLOTS> numbers{};
};

struct IdiomFileState {
    std::FILE* file = nullptr;
    std::string path;       // the open file
    std::string name;       // its name among the data files
    bool writable = false;  // opened for update (else for reading only)
    IdiomHeader header{};
    std::unique_ptr<KeyTable> keys;
    int count = 0;
    std::unique_ptr<RecordCache> cache;
    int cache_filled = 0;
    int cache_next = 0;
    IdiomMessageSink sink = nullptr;
    int allocations_left = -1;
};

IdiomFileState& state() {
    static IdiomFileState s;
    return s;
}

void report(int code) {
    IdiomFileState& s = state();
    if (s.sink)
        s.sink(code);
    else
        core::show_numbered_message(code);
}

// The same with what failed and why on a second line of the message box.
void report(int code, const std::string& detail) {
    IdiomFileState& s = state();
    if (s.sink)
        s.sink(code);
    else
        core::show_numbered_message(code, detail);
}

std::string failure(const std::string& path) { return path + ": " + std::strerror(errno); }

bool grant_allocation() {
    IdiomFileState& s = state();
    if (s.allocations_left < 0) return true;
    if (s.allocations_left == 0) return false;
    --s.allocations_left;
    return true;
}

template <class T>
std::unique_ptr<T> allocate() {
    if (!grant_allocation()) return nullptr;
    return std::unique_ptr<T>(new (std::nothrow) T());
}

// A heap copy of a record's reading, NUL-terminated.
std::unique_ptr<char[]> copy_reading(const IdiomRecord& record) {
    const std::string_view reading = idiom_field_text(record.reading);
    if (!grant_allocation()) return nullptr;
    std::unique_ptr<char[]> copy(new (std::nothrow) char[reading.size() + 1]);
    if (!copy) return nullptr;
    std::memcpy(copy.get(), reading.data(), reading.size());
    copy[reading.size()] = '\0';
    return copy;
}

void release_keys(IdiomFileState& s) {
    if (s.keys)
        for (auto& key : s.keys->slots) key.reset();
    s.count = 0;
}

void close_file(IdiomFileState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

// Reads the record at the file position; what a short file lacks reads as zeros.
void read_record(std::FILE* f, IdiomRecord& record) {
    std::memset(&record, 0, sizeof record);
    if (std::fread(&record, 1, sizeof record, f) < sizeof record) std::clearerr(f);
}

// A damaged record may fill a field to its end; callers use the fields as C strings.
void terminate_fields(IdiomRecord& record) {
    record.reading[IDIOM_READING_SIZE - 1] = '\0';
    record.hanja[IDIOM_HANJA_SIZE - 1] = '\0';
    record.meaning1[IDIOM_MEANING_SIZE - 1] = '\0';
    record.meaning2[IDIOM_MEANING_SIZE - 1] = '\0';
}

bool seek(std::FILE* f, long offset) { return std::fseek(f, offset, SEEK_SET) == 0; }

// Reopens the file for update after loading or appending. A file that may only be read stays
// usable for finding idioms; writing to it then fails with its message.
std::FILE* reopen_for_update(const std::string& path) {
    IdiomFileState& s = state();
    s.path = path;
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    s.writable = f != nullptr;
    return f ? f : std::fopen(path.c_str(), "rb");
}

// Makes the open file one that may be written: a file opened for reading only (a program
// directory this user may not write) is replaced by the user's own copy, made whole first.
// False, with its message, when there is none.
bool make_writable(IdiomFileState& s) {
    if (s.file && s.writable) return true;
    const platform::WritableFile target = core::writable_data_path(s.name);
    if (target.path.empty()) {
        report(core::MSG_FILE_OPEN, target.error);
        return false;
    }
    std::FILE* f = std::fopen(target.path.c_str(), "r+b");
    if (!f) {
        report(core::MSG_FILE_OPEN, failure(target.path));
        return false;
    }
    close_file(s);
    s.file = f;
    s.path = target.path;
    s.writable = true;
    return true;
}

void forget_cache(IdiomFileState& s) {
    s.cache_filled = 0;
    s.cache_next = 0;
}

void put_magic(IdiomHeader& header) {
    std::memcpy(header.data(), IDIOM_MAGIC.data(), IDIOM_MAGIC.size());
    header[IDIOM_MAGIC.size()] = 0;
}

}  // namespace

bool idiom_open(const char* name) {
    IdiomFileState& s = state();
    close_file(s);
    release_keys(s);
    forget_cache(s);
    s.name = name;
    const std::string path = core::editable_data_path(name);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        report(core::MSG_IDIOM_FILE);
        return false;
    }
    IdiomHeader header{};
    if (std::fread(header.data(), 1, header.size(), f) != header.size() || !idiom_header_valid(header.data())) {
        std::fclose(f);
        report(core::MSG_FILE_FORMAT);
        return false;
    }
    if (!s.keys) s.keys = allocate<KeyTable>();
    if (!s.keys) {
        std::fclose(f);
        report(core::MSG_OUT_OF_MEMORY);
        return false;
    }
    // The key table has IDIOM_MAX_RECORDS slots: records beyond them stay in the file unread.
    const int count = std::clamp(static_cast<int>(idiom_header_count(header.data())), 0, IDIOM_MAX_RECORDS);
    IdiomRecord record;
    for (int k = 0; k < count; ++k) {
        read_record(f, record);
        s.keys->slots[static_cast<size_t>(k)] = copy_reading(record);
        if (!s.keys->slots[static_cast<size_t>(k)]) {
            release_keys(s);
            s.keys.reset();
            std::fclose(f);
            report(core::MSG_OUT_OF_MEMORY);
            return false;
        }
    }
    std::fclose(f);
    s.header = header;
    s.count = count;
    s.file = reopen_for_update(path);
    if (!s.file) {
        report(core::MSG_IDIOM_FILE);
        return false;
    }
    return true;
}

bool idiom_create(const char* name) {
    IdiomFileState& s = state();
    close_file(s);
    release_keys(s);
    forget_cache(s);
    s.name = name;
    const platform::WritableFile target = core::writable_data_path(name);
    if (target.path.empty()) {
        report(core::MSG_FILE_OPEN, target.error);
        return false;
    }
    const std::string& path = target.path;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        report(core::MSG_FILE_OPEN, failure(path));
        return false;
    }
    s.header = make_idiom_header(0);
    const bool written = std::fwrite(s.header.data(), 1, s.header.size(), f) == s.header.size();
    if (!s.keys) s.keys = allocate<KeyTable>();
    if (!s.keys) {
        std::fclose(f);
        report(core::MSG_OUT_OF_MEMORY);
        return false;
    }
    if (std::fclose(f) != 0 || !written || !(s.file = std::fopen(path.c_str(), "r+b"))) {
        report(core::MSG_FILE_OPEN, failure(path));
        return false;
    }
    s.path = path;
    s.writable = true;
    return true;
}

IdiomRecord* idiom_record(int k) {
    IdiomFileState& s = state();
    if (!s.file && !idiom_open(IDIOM_FILE_NAME)) return nullptr;
    if (!s.cache) s.cache = allocate<RecordCache>();
    if (!s.cache) {
        report(core::MSG_OUT_OF_MEMORY);
        return nullptr;
    }
    if (k < 0 || k >= s.count) return nullptr;
    RecordCache& c = *s.cache;
    for (int i = 0; i < s.cache_filled; ++i)
        if (c.numbers[static_cast<size_t>(i)] == k) return &c.records[static_cast<size_t>(i)];
    const auto slot = static_cast<size_t>(s.cache_next);
    s.cache_next = (s.cache_next + 1) % IDIOM_CACHE_SLOTS;
    if (s.cache_filled < IDIOM_CACHE_SLOTS) ++s.cache_filled;
    IdiomRecord& record = c.records[slot];
    if (seek(s.file, idiom_record_offset(k)))
        read_record(s.file, record);
    else
        record = IdiomRecord{};
    terminate_fields(record);
    c.numbers[slot] = k;
    return &record;
}

bool idiom_write_record(int k, const IdiomRecord& record) {
    IdiomFileState& s = state();
    if (!s.file || k < 0 || k >= s.count) return false;
    // The record may be the cached copy itself: take it before anything is refreshed.
    const IdiomRecord copy = record;
    if (!make_writable(s)) return false;
    if (!seek(s.file, idiom_record_offset(k)) || std::fwrite(&copy, 1, sizeof copy, s.file) != sizeof copy ||
        std::fflush(s.file) != 0) {
        const std::string why = failure(s.path);
        std::clearerr(s.file);
        report(core::MSG_FILE_OPEN, why);
        return false;
    }
    if (s.cache)
        for (int i = 0; i < s.cache_filled; ++i)
            if (s.cache->numbers[static_cast<size_t>(i)] == k) {
                s.cache->records[static_cast<size_t>(i)] = copy;
                terminate_fields(s.cache->records[static_cast<size_t>(i)]);
            }
    auto& key = s.keys->slots[static_cast<size_t>(k)];
    if (idiom_field_text(copy.reading) != std::string_view(key.get())) {
        auto fresh = copy_reading(copy);
        if (!fresh) {
            report(core::MSG_OUT_OF_MEMORY);
            return false;
        }
        key = std::move(fresh);
    }
    return true;
}

bool idiom_append(const char* name, const IdiomRecord& record) {
    IdiomFileState& s = state();
    // Without the keys of this very file the header count written below would be wrong.
    if (!s.file && !idiom_open(name)) return false;
    // The key table is full (the file may even hold more records than it has slots): adding
    // one would write past the table or count the file short.
    if (s.count >= IDIOM_MAX_RECORDS) {
        report(core::MSG_NO_MORE_ROOM);
        return false;
    }
    const IdiomRecord copy = record;
    close_file(s);
    const platform::WritableFile target = core::writable_data_path(name);
    // On failure the file is then not open; the next look-up opens it again.
    if (target.path.empty()) {
        report(core::MSG_FILE_OPEN, target.error);
        return false;
    }
    const std::string& path = target.path;
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) {
        report(core::MSG_FILE_OPEN, failure(path));
        return false;
    }
    std::fseek(f, 0, SEEK_END);
    const long old_size = std::ftell(f);
    // The record goes right after the counted ones, not at the end of the file: a run that
    // ended between writing a record and its count leaves the record uncounted behind them,
    // and a record appended after it would lie outside the count while the key read back
    // came from the stale one.
    if (!seek(f, idiom_record_offset(s.count))) {
        std::fclose(f);
        s.file = reopen_for_update(path);
        report(core::MSG_FILE_OPEN);
        return false;
    }
    auto key = copy_reading(copy);
    if (!key) {
        std::fclose(f);
        s.file = reopen_for_update(path);
        report(core::MSG_OUT_OF_MEMORY);
        return false;
    }
    const auto slot = static_cast<size_t>(s.count);
    s.keys->slots[slot] = std::move(key);
    ++s.count;
    set_idiom_header_count(s.header.data(), static_cast<int16_t>(s.count));
    put_magic(s.header);
    bool appended = std::fwrite(&copy, 1, sizeof copy, f) == sizeof copy;
    std::string why = appended ? "" : failure(path);
    if (std::fclose(f) != 0 && appended) {
        appended = false;
        why = failure(path);
    }
    if (!appended) {
        // A partly written record (a full disk) is cut off again, so the file stays as it was.
        if (old_size >= 0) {
            std::error_code ec;
            std::filesystem::resize_file(path, static_cast<uintmax_t>(old_size), ec);
        }
        s.keys->slots[slot].reset();
        --s.count;
        set_idiom_header_count(s.header.data(), static_cast<int16_t>(s.count));
        s.file = reopen_for_update(path);
        report(core::MSG_FILE_OPEN, why);
        return false;
    }
    s.file = reopen_for_update(path);
    if (!s.file || !s.writable || !seek(s.file, 0) ||
        std::fwrite(s.header.data(), 1, s.header.size(), s.file) != s.header.size() || std::fflush(s.file) != 0) {
        why = failure(path);
        if (s.file) std::clearerr(s.file);
        report(core::MSG_FILE_OPEN, why);
        return false;
    }
    return true;
}

int idiom_count() { return state().count; }

const char* idiom_key(int k) {
    const IdiomFileState& s = state();
    if (!s.keys || k < 0 || k >= s.count) return "";
    const char* key = s.keys->slots[static_cast<size_t>(k)].get();
    return key ? key : "";
}

bool idiom_file_is_open() { return state().file != nullptr; }

const IdiomHeader& idiom_header() { return state().header; }

void idiom_file_reset() {
    IdiomFileState& s = state();
    close_file(s);
    s.keys.reset();
    s.cache.reset();
    s = IdiomFileState{};
}

void set_idiom_message_sink(IdiomMessageSink sink) { state().sink = sink; }

void set_idiom_allocation_limit(int allocations) { state().allocations_left = allocations; }

}  // namespace idiom
