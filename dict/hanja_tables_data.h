// Raw built-in tables in UTF-8 (see hanja_tables.h for the Johab forms the program uses).
#pragma once

#include <array>

namespace dict {

constexpr int HANJA_COUNT = 4888;
constexpr int READING_COUNT = 473;
constexpr int RADICAL_COUNT = 236;
constexpr int RADICAL_STROKE_GROUPS = 17;

struct ReadingCount {
    const char* reading;  // one Hangul syllable, UTF-8
    int count;
};
struct RadicalStrokeGroup {
    int first;
    int count;
};

extern const std::array<ReadingCount, READING_COUNT> kReadingCounts;
extern const std::array<const char*, RADICAL_COUNT> kRadicalNames;
extern const std::array<RadicalStrokeGroup, RADICAL_STROKE_GROUPS> kRadicalStrokeGroups;

}  // namespace dict
