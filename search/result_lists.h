// The result lists of the Hanja searches, built from the index tables and the reading table:
// a bisection over a sorted run of indices, the members of a radical or stroke group, and the
// stroke answers the user types. Pure functions; nothing here draws or reads keys.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dict/meaning_record.h"

namespace search {

// Room of the compound searches' result list: the largest reading group (64) and one more.
constexpr int COMPOUND_LIST_SIZE = 65;

// Position 0..n-1 of wanted in a run of indices sorted ascending, or -1 when it is absent.
int find_in_sorted_list(const int16_t* list, int n, int wanted);

// The order-list positions of group g: empty when g names no group or when the group's
// (first, count) does not lie inside the list, so no lookup leaves the tables.
std::span<const int16_t> group_members(std::span<const dict::Group> groups, int g,
                                       std::span<const int16_t> order_list);

// The decimal value of an answer as the C library reads it: leading blanks, an optional sign,
// digits up to the first other character; 0 when no digit follows.
int decimal_value(std::string_view answer);

// The stroke group an answered total stroke count searches: the value modulo 33 (33..99 wrap
// to 0..32); none for a negative value, which has no group.
std::optional<int> stroke_group_of_answer(std::string_view answer);

// The remaining-stroke filter of the radical search: -1 (any number of strokes) for an empty
// answer, otherwise the answer's decimal value.
int remaining_strokes_wanted(std::string_view answer);

// Writes into out the codes of the Hanja first..first+count-1 of a reading that are members of
// a group, in index order, and returns how many; never more than out holds. Members outside
// 0..4887 never match.
int reading_in_group(int first, int count, std::span<const int16_t> members, std::span<uint16_t> out);

// Writes into out the codes of a group's members in group order (with want other than -1 only
// those whose remaining-stroke value equals want) and returns how many; never more than out
// holds. Members outside 0..4887 are left out.
int group_codes(std::span<const int16_t> members, std::span<const int16_t> remaining_strokes, int want,
                std::span<uint16_t> out);

}  // namespace search
