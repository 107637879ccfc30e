// The idiom dictionary file of the running program: the open file, its header, the key table
// of readings and the rotating record cache.
#include "idiom/idiom_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/resources.h"
#include "platform/file_safety.h"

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
    std::string name;       // the file's name among the data files, for opening it again
    std::string path;       // the open file: the program directory's or the user's copy
    bool read_only = false;  // opened for reading only: it may not be written, or is in use
    bool in_use = false;     // another program holds the file's lock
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
    else if (code == IDIOM_IN_USE)
        core::show_in_use_message();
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
    s.read_only = false;
    s.in_use = false;
}

// Opens the file for update with its lock, so that the tools leave it alone while this program
// has it. A file another program holds, or one that may only be read, is opened for reading:
// finding idioms works, writing waits until it may be written.
std::FILE* open_for_update(const std::string& path, IdiomFileState& s) {
    platform::LockResult lock = platform::LockResult::failed;
    std::FILE* f = platform::open_locked(path, "r+b", lock);
    s.read_only = false;
    s.in_use = false;
    if (f && lock == platform::LockResult::in_use) {
        std::fclose(f);
        f = nullptr;
        s.in_use = true;
    }
    if (!f) {
        f = std::fopen(path.c_str(), "rbe");
        s.read_only = f != nullptr;
        if (!f) s.in_use = false;
    }
    return f;
}

bool is_folder(std::FILE* f) {
    struct stat st {};
    return ::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whole records the open file holds after its header.
long records_present(std::FILE* f) {
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || st.st_size < IDIOM_HEADER_SIZE) return 0;
    return static_cast<long>((st.st_size - IDIOM_HEADER_SIZE) / IDIOM_RECORD_SIZE);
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

// Makes the open file one that may be written: a file opened for reading only because this
// user may not write it (a system install) is replaced by the user's own copy, made whole
// first and locked as the original would be. A file another program holds stays as it is.
// False, with its message, when there is nothing to write to.
bool make_writable(IdiomFileState& s) {
    if (s.file && !s.read_only) return true;
    if (s.in_use) {
        report(IDIOM_IN_USE);
        return false;
    }
    const platform::WritableFile target = core::writable_data_path(s.name);
    if (target.path.empty()) {
        report(core::MSG_FILE_OPEN, target.error);
        return false;
    }
    IdiomFileState probe;
    std::FILE* f = open_for_update(target.path, probe);
    if (!f || probe.read_only || probe.in_use) {
        const std::string why = probe.in_use ? target.path + ": in use by another hanjadic" : failure(target.path);
        if (f) std::fclose(f);
        report(core::MSG_FILE_OPEN, why);
        return false;
    }
    std::fclose(s.file);
    s.file = f;
    s.path = target.path;
    s.read_only = false;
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

namespace {

// idiom_open with the message for a file that does not open: 6 when the dictionary is first
// opened, 4 when a file replaced under the program is opened again before writing.
bool open_idiom_file(const char* name, int open_message) {
    IdiomFileState& s = state();
    close_file(s);
    release_keys(s);
    forget_cache(s);
    const std::string path = core::editable_data_path(name);
    std::FILE* f = open_for_update(path, s);
    s.file = f;
    // A file that cannot be used is closed again, with the message that says why.
    const auto refuse = [&s](int message) {
        close_file(s);
        report(message);
        return false;
    };
    if (!f || is_folder(f)) return refuse(open_message);
    IdiomHeader header{};
    if (std::fread(header.data(), 1, header.size(), f) != header.size() || !idiom_header_valid(header.data()))
        return refuse(core::MSG_FILE_FORMAT);
    if (!s.keys) s.keys = allocate<KeyTable>();
    if (!s.keys) return refuse(core::MSG_OUT_OF_MEMORY);
    // A count below 0 or above the whole records present is damage: the records present are
    // the dictionary, so that nothing is written over them and none is lost from sight.
    long count = idiom_header_count(header.data());
    const long present = records_present(f);
    const bool damaged = count < 0 || count > present;
    if (damaged) count = present;
    // The key table has IDIOM_MAX_RECORDS slots: records beyond them stay in the file unread.
    count = std::min<long>(count, IDIOM_MAX_RECORDS);
    IdiomRecord record;
    for (int k = 0; k < count; ++k) {
        read_record(f, record);
        s.keys->slots[static_cast<size_t>(k)] = copy_reading(record);
        if (!s.keys->slots[static_cast<size_t>(k)]) {
            release_keys(s);
            s.keys.reset();
            return refuse(core::MSG_OUT_OF_MEMORY);
        }
    }
    s.header = header;
    if (damaged) set_idiom_header_count(s.header.data(), static_cast<int16_t>(count));
    s.count = static_cast<int>(count);
    s.name = name;
    s.path = path;
    if (damaged) report(core::MSG_FILE_FORMAT);
    return true;
}

}  // namespace

bool idiom_open(const char* name) { return open_idiom_file(name, core::MSG_IDIOM_FILE); }

IdiomWriteCheck idiom_prepare_write() {
    IdiomFileState& s = state();
    if (!s.file) return IdiomWriteCheck::refused;
    const std::string& path = s.path;
    // Another program held the file, or put another file in its place (another inode at the
    // path): the file is opened and loaded again, so the write goes where the next reader
    // looks and record numbers are those of that file.
    if (s.in_use || platform::path_replaced(path, ::fileno(s.file))) {
        const std::string name = s.name;
        if (!open_idiom_file(name.c_str(), core::MSG_FILE_OPEN)) return IdiomWriteCheck::refused;
        if (s.in_use) {
            report(IDIOM_IN_USE);
            return IdiomWriteCheck::refused;
        }
        return IdiomWriteCheck::reloaded;
    }
    return IdiomWriteCheck::ready;
}

bool idiom_create(const char* name) {
    IdiomFileState& s = state();
    close_file(s);
    release_keys(s);
    forget_cache(s);
    const platform::WritableFile target = core::writable_data_path(name);
    if (target.path.empty()) {
        report(core::MSG_FILE_OPEN, target.error);
        return false;
    }
    const std::string& path = target.path;
    std::FILE* f = std::fopen(path.c_str(), "wbe");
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
    if (std::fclose(f) != 0 || !written || !(s.file = open_for_update(path, s))) {
        report(core::MSG_FILE_OPEN, failure(path));
        return false;
    }
    s.name = name;
    s.path = path;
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
    const std::string old_key = idiom_key(k);
    switch (idiom_prepare_write()) {
        case IdiomWriteCheck::refused: return false;
        case IdiomWriteCheck::reloaded: {
            // The record goes where its old reading is in the file loaded now, or is added to
            // it when that file does not have it.
            k = -1;
            for (int j = 0; j < s.count && k < 0; ++j)
                if (old_key == idiom_key(j)) k = j;
            if (k < 0) return idiom_append(s.name.c_str(), copy);
            break;
        }
        case IdiomWriteCheck::ready: break;
    }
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
    const IdiomRecord copy = record;
    if (idiom_prepare_write() == IdiomWriteCheck::refused) return false;
    // The key table is full (the file may even hold more records than it has slots): adding
    // one would write past the table or count the file short.
    if (s.count >= IDIOM_MAX_RECORDS) {
        report(core::MSG_NO_MORE_ROOM);
        return false;
    }
    if (!make_writable(s)) return false;
    std::FILE* f = s.file;
    struct stat st {};
    const off_t old_size = ::fstat(::fileno(f), &st) == 0 ? st.st_size : -1;
    // The record goes right after the counted ones, not at the end of the file: a run that
    // ended between writing a record and its count leaves the record uncounted behind them,
    // and a record appended after it would lie outside the count while the key read back
    // came from the stale one.
    if (!seek(f, idiom_record_offset(s.count))) {
        report(core::MSG_FILE_OPEN);
        return false;
    }
    auto key = copy_reading(copy);
    if (!key) {
        report(core::MSG_OUT_OF_MEMORY);
        return false;
    }
    const bool appended = std::fwrite(&copy, 1, sizeof copy, f) == sizeof copy && std::fflush(f) == 0;
    if (!appended) {
        // A partly written record (a full disk) is cut off again, so the file stays as it was.
        const std::string why = failure(s.path);
        std::clearerr(f);
        if (old_size >= 0) [[maybe_unused]] const int cut = ::ftruncate(::fileno(f), old_size);
        report(core::MSG_FILE_OPEN, why);
        return false;
    }
    const auto slot = static_cast<size_t>(s.count);
    s.keys->slots[slot] = std::move(key);
    ++s.count;
    set_idiom_header_count(s.header.data(), static_cast<int16_t>(s.count));
    put_magic(s.header);
    if (!seek(f, 0) || std::fwrite(s.header.data(), 1, s.header.size(), f) != s.header.size() || std::fflush(f) != 0) {
        const std::string why = failure(s.path);
        std::clearerr(f);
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
