// Layout of the idiom dictionary file hjidiom.dat, shared by hanjadic, mirvak and tesselo:
// a 22-byte header (magic text, record count) followed by 124-byte records. No I/O here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace idiom {

constexpr const char* IDIOM_FILE_NAME = "hjidiom.dat";

// Header: the magic text, its terminating NUL at 16, three ignored bytes, the count at 20.
// 0x1A is the DOS end-of-file mark, so typing the file stops after the magic text.
constexpr std::string_view IDIOM_MAGIC{"HANJA DIC IDIOM\x1A", 16};
constexpr int IDIOM_MAGIC_SIZE = 17;  // the magic text and its NUL: the bytes a reader compares
constexpr int IDIOM_HEADER_SIZE = 22;
constexpr int IDIOM_COUNT_OFFSET = 20;  // signed 16-bit, little-endian
// The most records a header can count.
constexpr int IDIOM_FILE_RECORD_LIMIT = INT16_MAX;

// Record fields: NUL-terminated Johab text, at most field size - 1 bytes.
constexpr int IDIOM_RECORD_SIZE = 124;
constexpr int IDIOM_READING_OFFSET = 0;
constexpr int IDIOM_READING_SIZE = 21;
constexpr int IDIOM_HANJA_OFFSET = 21;
constexpr int IDIOM_HANJA_SIZE = 21;
constexpr int IDIOM_MEANING1_OFFSET = 42;
constexpr int IDIOM_MEANING2_OFFSET = 83;
constexpr int IDIOM_MEANING_SIZE = 41;
constexpr int IDIOM_READING_MAX = IDIOM_READING_SIZE - 1;  // 20
constexpr int IDIOM_HANJA_MAX = IDIOM_HANJA_SIZE - 1;      // 20
constexpr int IDIOM_MEANING_MAX = IDIOM_MEANING_SIZE - 1;  // 40 bytes per meaning line

// The dictionary program's key table has this many slots; the merge tool stops adding here.
constexpr int IDIOM_MAX_RECORDS = 1000;
// Registration refuses a new idiom once this many are present.
constexpr int IDIOM_REGISTER_LIMIT = 999;

using IdiomHeader = std::array<uint8_t, IDIOM_HEADER_SIZE>;

// One record exactly as on disk; every member is a byte array, so there is no padding.
struct IdiomRecord {
    char reading[IDIOM_READING_SIZE];
    char hanja[IDIOM_HANJA_SIZE];
    char meaning1[IDIOM_MEANING_SIZE];
    char meaning2[IDIOM_MEANING_SIZE];
};
static_assert(sizeof(IdiomRecord) == IDIOM_RECORD_SIZE);
static_assert(offsetof(IdiomRecord, hanja) == IDIOM_HANJA_OFFSET);
static_assert(offsetof(IdiomRecord, meaning1) == IDIOM_MEANING1_OFFSET);
static_assert(offsetof(IdiomRecord, meaning2) == IDIOM_MEANING2_OFFSET);

// File offset of record k.
constexpr long idiom_record_offset(long k) { return IDIOM_HEADER_SIZE + IDIOM_RECORD_SIZE * k; }

// A header with the magic text, zeros up to the count, and the count.
inline IdiomHeader make_idiom_header(int16_t count) {
    IdiomHeader h{};
    std::memcpy(h.data(), IDIOM_MAGIC.data(), IDIOM_MAGIC.size());
    h[IDIOM_COUNT_OFFSET] = static_cast<uint8_t>(count & 0xFF);
    h[IDIOM_COUNT_OFFSET + 1] = static_cast<uint8_t>((count >> 8) & 0xFF);
    return h;
}

// The header, read as a NUL-terminated string, equals the magic text; bytes 17..19 may be
// anything.
inline bool idiom_header_valid(const uint8_t* header) {
    return std::memcmp(header, IDIOM_MAGIC.data(), IDIOM_MAGIC.size()) == 0 &&
           header[IDIOM_MAGIC.size()] == 0;
}

inline int16_t idiom_header_count(const uint8_t* header) {
    return static_cast<int16_t>(header[IDIOM_COUNT_OFFSET] | (header[IDIOM_COUNT_OFFSET + 1] << 8));
}
inline void set_idiom_header_count(uint8_t* header, int16_t count) {
    header[IDIOM_COUNT_OFFSET] = static_cast<uint8_t>(count & 0xFF);
    header[IDIOM_COUNT_OFFSET + 1] = static_cast<uint8_t>((count >> 8) & 0xFF);
}

// The text of a record field up to its NUL; a field without one ends at its size, so a damaged
// record is never read past the field.
template <size_t N>
std::string_view idiom_field_text(const char (&field)[N]) {
    const void* nul = std::memchr(field, 0, N);
    return {field, nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : N};
}

}  // namespace idiom
