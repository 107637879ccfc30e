// The dictionary store: record cache over the meaning file, radical glyphs, index tables and
// the 24-dot glyph cache.
#include "core/store.h"

#include <array>
#include <cerrno>
#include <string>
#include <cstring>
#include <vector>

#include "dict/hanja_tables.h"
#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/resources.h"
#include "johab/hanja_code.h"
#include "platform/file_safety.h"
#include "platform/textmode.h"

namespace core {
namespace {

struct StoreState {
    std::FILE* meaning_file = nullptr;
    std::string meaning_path;
    bool read_only = false;
    bool in_use = false;  // another hanjadic holds the meaning file's lock
    bool in_use_shown = false;
    std::array<dict::MeaningRecord, RECORD_CACHE_SLOTS> slots{};
    std::array<int, RECORD_CACHE_SLOTS> slot_index{};
    int next_slot = 0;
    dict::MeaningRecord empty_record{};
    std::vector<uint8_t> radical_glyphs;
    std::array<uint8_t, RADICAL_GLYPH_SIZE> blank_glyph{};
    dict::IndexTables index{};
    std::array<uint8_t, GLYPH24_SLOTS * GLYPH24_SIZE> glyph24{};
    std::array<int, GLYPH24_SLOTS> glyph24_index{};
    int glyph24_fill = 0;
    int glyph24_next = 0;

    StoreState() { slot_index.fill(-1); }
};

StoreState& state() {
    static StoreState s;
    return s;
}

// Reads one record at the file position; bytes past the end of a short file read as zero.
void read_record(std::FILE* f, dict::MeaningRecord& record) {
    std::memset(record.bytes, 0, sizeof record.bytes);
    if (f) {
        const size_t got = std::fread(record.bytes, 1, sizeof record.bytes, f);
        if (got < sizeof record.bytes) std::clearerr(f);
    }
    dict::terminate_meanings(record);
}

bool seek_record(std::FILE* f, int index) {
    return f && std::fseek(f, static_cast<long>(index) * dict::MEANING_RECORD_SIZE, SEEK_SET) == 0;
}

// Makes sure the open meaning file may be written. One opened for reading only (a program
// directory this user may not write) is replaced by the user's own copy, made whole first;
// false with the file and the reason when there is no file to write.
bool make_meaning_file_writable(StoreState& s, std::string& failure) {
    if (s.meaning_file && !s.read_only) return true;
    const platform::WritableFile target = writable_data_path("hmean.dat");
    if (target.path.empty()) {
        failure = target.error;
        return false;
    }
    // The user's copy is locked as the program directory's file would be.
    platform::LockResult lock = platform::LockResult::failed;
    std::FILE* f = platform::open_locked(target.path, "r+b", lock);
    if (!f) {
        failure = target.path + ": " + std::strerror(errno);
        return false;
    }
    if (lock == platform::LockResult::in_use) {
        std::fclose(f);
        failure = target.path + ": in use by another hanjadic";
        return false;
    }
    if (s.meaning_file) std::fclose(s.meaning_file);
    s.meaning_file = f;
    s.meaning_path = target.path;
    s.read_only = false;
    return true;
}

}  // namespace

bool open_meaning_file(const std::string& path) {
    StoreState& s = state();
    if (s.meaning_file) std::fclose(s.meaning_file);
    s.meaning_path = path;
    s.read_only = false;
    s.in_use = false;
    // Locked while it is open for writing: a second hanjadic on the same folder then only
    // reads it, and writes no record over the edits of the first.
    platform::LockResult lock = platform::LockResult::failed;
    s.meaning_file = platform::open_locked(path, "r+b", lock);
    if (s.meaning_file && lock == platform::LockResult::in_use) {
        std::fclose(s.meaning_file);
        s.meaning_file = std::fopen(path.c_str(), "rbe");
        s.read_only = s.in_use = s.meaning_file != nullptr;
        return s.meaning_file != nullptr;
    }
    // Only a refusal to write falls back to reading: a missing file must stay missing, so that
    // start-up offers to create it.
    if (!s.meaning_file && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        s.meaning_file = std::fopen(path.c_str(), "rbe");
        s.read_only = s.meaning_file != nullptr;
    }
    return s.meaning_file != nullptr;
}

bool meaning_file_in_use() { return state().in_use; }

bool meaning_file_read_only() { return state().read_only; }

bool create_meaning_file(std::string* error) {
    StoreState& s = state();
    const platform::WritableFile target = writable_data_path("hmean.dat");
    if (target.path.empty()) {
        if (error) *error = target.error;
        return false;
    }
    const std::string& path = target.path;
    if (s.meaning_file) {
        std::fclose(s.meaning_file);
        s.meaning_file = nullptr;
    }
    auto fail = [&](std::FILE* f) {
        const int err = errno;
        if (f) std::fclose(f);
        if (error) *error = std::strerror(err);
        return false;
    };
    std::FILE* f = std::fopen(path.c_str(), "wbe");
    if (!f) return fail(nullptr);
    platform::text_print("Creating New Data file...\n");
    const std::vector<uint8_t> zeros(static_cast<size_t>(dict::MEANING_FILE_SIZE), 0);
    // A file that could not be written whole (a full disk) is removed again: a later start
    // then asks once more instead of running on a short meaning file.
    if (std::fwrite(zeros.data(), 1, zeros.size(), f) != zeros.size() || std::fflush(f) != 0) {
        fail(f);
        std::remove(path.c_str());
        return false;
    }
    if (std::fclose(f) != 0) {
        fail(nullptr);
        std::remove(path.c_str());
        return false;
    }
    if (!open_meaning_file(path)) return fail(nullptr);
    return true;
}

std::FILE* meaning_file() { return state().meaning_file; }

void fill_record_cache() {
    StoreState& s = state();
    if (s.meaning_file) std::fseek(s.meaning_file, 0, SEEK_SET);
    for (int i = 0; i < RECORD_CACHE_SLOTS; ++i) {
        read_record(s.meaning_file, s.slots[static_cast<size_t>(i)]);
        s.slot_index[static_cast<size_t>(i)] = i;
    }
    s.next_slot = 0;
}

dict::MeaningRecord* fetch_meaning_record(int index) {
    StoreState& s = state();
    if (index < 0 || index >= dict::HANJA_COUNT) {
        s.empty_record = {};
        return &s.empty_record;
    }
    for (int i = 0; i < RECORD_CACHE_SLOTS; ++i)
        if (s.slot_index[static_cast<size_t>(i)] == index) return &s.slots[static_cast<size_t>(i)];
    dict::MeaningRecord& slot = s.slots[static_cast<size_t>(s.next_slot)];
    if (seek_record(s.meaning_file, index))
        read_record(s.meaning_file, slot);
    else
        read_record(nullptr, slot);
    s.slot_index[static_cast<size_t>(s.next_slot)] = index;
    s.next_slot = (s.next_slot + 1) % RECORD_CACHE_SLOTS;
    return &slot;
}

bool store_meaning_record(const char* code_text, const dict::MeaningRecord& record) {
    StoreState& s = state();
    const int index = johab::hanja_index_of_text(code_text);
    if (index < 0) return false;
    // The lock another hanjadic held may be free now; a file replaced under the program
    // (another file at its path) is opened again, so the record goes where the next reader
    // looks.
    if (s.in_use || (s.meaning_file && platform::path_replaced(s.meaning_path, ::fileno(s.meaning_file)))) {
        const std::string path = s.meaning_path;
        open_meaning_file(path);
        // The cached records may be the old file's: later fetches read them from this one.
        // (Only the indexes go: record itself may be one of the slots.)
        s.slot_index.fill(-1);
        if (s.in_use) {
            if (!s.in_use_shown) {
                s.in_use_shown = true;
                show_in_use_message();
            }
            return false;
        }
    }
    // Written through at once: an edit is on disk even if the program is killed afterwards.
    std::string failure;
    if (make_meaning_file_writable(s, failure)) {
        if (seek_record(s.meaning_file, index) &&
            std::fwrite(record.bytes, 1, sizeof record.bytes, s.meaning_file) == sizeof record.bytes &&
            std::fflush(s.meaning_file) == 0) {
            // Only a record on the disk reaches the cache: what the screen shows is the file.
            for (int i = 0; i < RECORD_CACHE_SLOTS; ++i) {
                dict::MeaningRecord& slot = s.slots[static_cast<size_t>(i)];
                if (s.slot_index[static_cast<size_t>(i)] == index && &slot != &record) slot = record;
            }
            return true;
        }
        failure = s.meaning_path + ": " + std::strerror(errno);
        // The error flag is cleared so that a later record is tried afresh (the disk may have
        // room again).
        std::clearerr(s.meaning_file);
    }
    show_numbered_message(MSG_FILE_OPEN, failure);
    return false;
}

RadicalFontLoad load_radical_glyphs(const std::string& path) {
    StoreState& s = state();
    // One byte past the limit tells a font that is too long (an endless device, a wrong file)
    // without reading it all.
    if (!platform::read_small_file(path, RADICAL_FONT_LIMIT, s.radical_glyphs)) {
        s.radical_glyphs.clear();
        return RadicalFontLoad::missing;
    }
    if (s.radical_glyphs.size() > RADICAL_FONT_LIMIT) {
        s.radical_glyphs.clear();
        return RadicalFontLoad::too_long;
    }
    return RadicalFontLoad::loaded;
}

const uint8_t* radical_glyph(int radical) {
    StoreState& s = state();
    if (radical < 0 || radical >= dict::RADICAL_COUNT ||
        static_cast<size_t>(radical + 1) * RADICAL_GLYPH_SIZE > s.radical_glyphs.size())
        return s.blank_glyph.data();
    return s.radical_glyphs.data() + static_cast<size_t>(radical) * RADICAL_GLYPH_SIZE;
}

std::span<const uint8_t> radical_glyphs() { return state().radical_glyphs; }

dict::IndexTables& index_tables() { return state().index; }

const uint8_t* fetch_hanja24_glyph(int index) {
    StoreState& s = state();
    if (index < 0 || index >= dict::HANJA_COUNT) return nullptr;
    for (int i = 0; i < s.glyph24_fill; ++i)
        if (s.glyph24_index[static_cast<size_t>(i)] == index)
            return s.glyph24.data() + static_cast<size_t>(i) * GLYPH24_SIZE;
    // The font is opened for each miss and closed again: it is read one glyph at a time.
    std::FILE* f = std::fopen(make_data_path("HANJA24.FNT").c_str(), "rbe");
    if (!f) return nullptr;
    uint8_t* slot = s.glyph24.data() + static_cast<size_t>(s.glyph24_next) * GLYPH24_SIZE;
    std::array<uint8_t, GLYPH24_SIZE> glyph;
    const bool whole = std::fseek(f, static_cast<long>(index) * GLYPH24_SIZE, SEEK_SET) == 0 &&
                       std::fread(glyph.data(), 1, glyph.size(), f) == glyph.size();
    std::fclose(f);
    if (!whole) return nullptr;
    std::memcpy(slot, glyph.data(), glyph.size());
    s.glyph24_index[static_cast<size_t>(s.glyph24_next)] = index;
    s.glyph24_next = (s.glyph24_next + 1) % GLYPH24_SLOTS;
    if (s.glyph24_fill < GLYPH24_SLOTS) ++s.glyph24_fill;
    return slot;
}

void store_reset() {
    StoreState& s = state();
    if (s.meaning_file) std::fclose(s.meaning_file);
    s = StoreState{};
}

}  // namespace core
