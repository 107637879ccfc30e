// The 47-byte record of the meaning file and the 30404-byte layout of the index file.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dict/hanja_tables_data.h"

namespace dict {

constexpr int MEANING_RECORD_SIZE = 47;
constexpr int MEANING_TEXT_MAX = 19;  // bytes of text in either meaning field
constexpr long MEANING_FILE_SIZE = static_cast<long>(HANJA_COUNT) * MEANING_RECORD_SIZE;  // 229736

// Packed exactly as on disk: radical, strokes and total_strokes are 16-bit little-endian.
struct MeaningRecord {
    uint8_t bytes[MEANING_RECORD_SIZE];
};
static_assert(sizeof(MeaningRecord) == MEANING_RECORD_SIZE);

inline int16_t record_field(const MeaningRecord& r, int offset) {
    return static_cast<int16_t>(r.bytes[offset] | (r.bytes[offset + 1] << 8));
}
inline void set_record_field(MeaningRecord& r, int offset, int value) {
    r.bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    r.bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
constexpr int RECORD_RADICAL = 0;
constexpr int RECORD_STROKES = 2;
constexpr int RECORD_TOTAL_STROKES = 4;
constexpr int RECORD_MEANING1 = 6;   // 20 bytes
constexpr int RECORD_MEANING2 = 26;  // 21 bytes
constexpr int MEANING1_FIELD = 20;
constexpr int MEANING2_FIELD = 21;

inline int record_radical(const MeaningRecord& r) { return record_field(r, RECORD_RADICAL); }
inline int record_strokes(const MeaningRecord& r) { return record_field(r, RECORD_STROKES); }
inline int record_total_strokes(const MeaningRecord& r) { return record_field(r, RECORD_TOTAL_STROKES); }
inline char* record_meaning1(MeaningRecord& r) { return reinterpret_cast<char*>(r.bytes + RECORD_MEANING1); }
inline char* record_meaning2(MeaningRecord& r) { return reinterpret_cast<char*>(r.bytes + RECORD_MEANING2); }
inline const char* record_meaning1(const MeaningRecord& r) {
    return reinterpret_cast<const char*>(r.bytes + RECORD_MEANING1);
}
inline const char* record_meaning2(const MeaningRecord& r) {
    return reinterpret_cast<const char*>(r.bytes + RECORD_MEANING2);
}

// The text of a meaning field: up to its first NUL and never more than 19 bytes, also for a
// field that has no NUL in the file.
inline std::string_view meaning_field_text(const MeaningRecord& r, int offset) {
    const char* text = reinterpret_cast<const char*>(r.bytes + offset);
    size_t n = 0;
    while (n < static_cast<size_t>(MEANING_TEXT_MAX) && text[n] != '\0') ++n;
    return {text, n};
}
inline std::string_view record_meaning1_text(const MeaningRecord& r) { return meaning_field_text(r, RECORD_MEANING1); }
inline std::string_view record_meaning2_text(const MeaningRecord& r) { return meaning_field_text(r, RECORD_MEANING2); }

// Ends both meaning texts after at most 19 bytes, so that they can be used as C strings.
inline void terminate_meanings(MeaningRecord& r) {
    r.bytes[RECORD_MEANING1 + MEANING_TEXT_MAX] = 0;
    r.bytes[RECORD_MEANING2 + MEANING_TEXT_MAX] = 0;
}

// Index file layout.
constexpr int STROKE_GROUP_COUNT = 33;  // total stroke counts 0..32
struct Group {
    int16_t first;
    int16_t count;
};
struct IndexTables {
    std::array<Group, RADICAL_COUNT> radical_groups;
    std::array<Group, STROKE_GROUP_COUNT> stroke_groups;
    std::array<int16_t, HANJA_COUNT> radical_order;
    std::array<int16_t, HANJA_COUNT> stroke_order;
    std::array<int16_t, HANJA_COUNT> remaining_strokes;
};
constexpr int INDEX_FILE_SIZE = RADICAL_COUNT * 4 + STROKE_GROUP_COUNT * 4 + 3 * HANJA_COUNT * 2;  // 30404
static_assert(INDEX_FILE_SIZE == 30404);

}  // namespace dict
