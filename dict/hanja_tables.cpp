// Hanja identity, readings and radical tables.
#include "dict/hanja_tables.h"

#include <string>

#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace dict {

// Answers lookups by Hanja index and by radical number, with text in Johab. The source table gives
// just a count per reading, so reading_table turns the counts into index ranges, and reading_of
// searches those ranges. The radical lookups use their own tables. The Johab forms are built on
// first use and then kept.
const std::array<ReadingEntry, READING_COUNT>& reading_table() {
    static const std::array<ReadingEntry, READING_COUNT> table = [] {
        std::array<ReadingEntry, READING_COUNT> t{};
        int first = 0;
        for (size_t k = 0; k < t.size(); ++k) {
            size_t pos = 0;
            const std::string_view text = kReadingCounts[k].reading;
            t[k].reading = johab::from_unicode(johab::next_utf8(text, pos));
            t[k].count = static_cast<int16_t>(kReadingCounts[k].count);
            t[k].first = static_cast<int16_t>(first);
            // Running sum: counts of 3 and 2 give first indices 0 and 3, and the next reading
            // starts at 5.
            first += kReadingCounts[k].count;
        }
        return t;
    }();
    return table;
}

static_assert(HANJA_COUNT == johab::HANJA_COUNT);

HanjaCodeText hanja_code_of(int index) {
    const uint16_t code = johab::hanja_code(index);
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), '\0'};
}

namespace {
// What reading_of answers for an index outside the table: the last reading it found (an
// empty text before any).
constinit ReadingText last_reading{};
}  // namespace

// Binary search, which works because the ranges ascend without gaps or overlap. An index outside
// them ends the loop without touching last_reading.
ReadingText reading_of(int index) {
    const auto& table = reading_table();
    int low = 0, high = READING_COUNT - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const ReadingEntry& entry = table[static_cast<size_t>(mid)];
        const int last = entry.first + entry.count - 1;
        if (index >= entry.first && index <= last) {
            last_reading = {static_cast<char>(entry.reading >> 8), static_cast<char>(entry.reading & 0xFF), '\0'};
            break;
        }
        if (index > last)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return last_reading;
}

int radical_stroke_count(int radical) {
    for (int g = 0; g < RADICAL_STROKE_GROUPS; ++g) {
        const auto& group = kRadicalStrokeGroups[static_cast<size_t>(g)];
        // Groups are stored in stroke order from one stroke, so a match at g = 0 answers 1.
        if (radical >= group.first && radical <= group.first + group.count - 1) return g + 1;
    }
    return 1;
}

const char* radical_name(int radical) {
    // Static storage keeps the returned pointers valid after the call.
    static const std::array<std::string, RADICAL_COUNT> names = [] {
        std::array<std::string, RADICAL_COUNT> n;
        for (size_t r = 0; r < n.size(); ++r) n[r] = johab::from_utf8(kRadicalNames[r]);
        return n;
    }();
    if (radical < 0 || radical >= RADICAL_COUNT) return "";
    return names[static_cast<size_t>(radical)].c_str();
}

}  // namespace dict
