// Index build: group insertion order, the permutation and ascending-group invariants, records
// without a group, repeatability and the file layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dict/index_build.h"

namespace {

using dict::HANJA_COUNT;
using dict::MeaningRecord;

// Fields not set here stay zero, so records made with the same three values are identical.
MeaningRecord make_record(int radical, int strokes, int total) {
    MeaningRecord r{};
    dict::set_record_field(r, dict::RECORD_RADICAL, radical);
    dict::set_record_field(r, dict::RECORD_STROKES, strokes);
    dict::set_record_field(r, dict::RECORD_TOTAL_STROKES, total);
    return r;
}

// Radicals and totals spread over every group, plus values that have no group.
std::vector<MeaningRecord> mixed_records() {
    std::vector<MeaningRecord> records(HANJA_COUNT);
    // A fixed seed and unsigned arithmetic, which wraps without undefined behaviour, give the same
    // records on every run. RebuildingGivesIdenticalBytes and the invariant test both draw on
    // them.
    unsigned seed = 12345;
    for (int i = 0; i < HANJA_COUNT; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The remainders cover exactly the valid keys, radicals 0..235 and totals 0..32. The lines
        // after them put in keys just past or well past the end and negative ones, at spacings
        // that scatter them through the list.
        int radical = static_cast<int>((seed >> 8) % 236);
        int total = static_cast<int>((seed >> 20) % 33);
        if (i % 97 == 5) radical = 236;
        if (i % 131 == 7) radical = -1;
        if (i % 89 == 3) total = 40;
        if (i % 211 == 1) total = -2;
        records[i] = make_record(radical, i % 20, total);
    }
    return records;
}

// The span has a fixed extent, so the vector must hold exactly HANJA_COUNT records; constructing
// it with another size is undefined behaviour.
dict::IndexTables build(const std::vector<MeaningRecord>& records) {
    return dict::build_index_tables(std::span<const MeaningRecord, HANJA_COUNT>(records.data(), records.size()));
}

// Every group holds exactly the indices whose key is its number, ascending and contiguous;
// the list is a permutation; groups lie in the order of their first member.
void expect_consistent(std::span<const dict::Group> groups, std::span<const int16_t> order,
                       const std::vector<int>& keys) {
    // Sorting a copy and comparing it with 0, 1, 2 and so on finds missing, repeated and
    // out-of-range entries at once. A failed ASSERT here leaves only this helper; the calling test
    // goes on.
    std::vector<int16_t> sorted(order.begin(), order.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < HANJA_COUNT; ++i) ASSERT_EQ(sorted[i], i) << "order list is not a permutation";
    int previous_first_member = -1, previous_first = -1;
    std::vector<std::pair<int, int>> by_member;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        std::vector<int> members;
        // The expected members are collected directly from the keys, independently of the build.
        // Scanning upwards makes them ascending, the order the list must show.
        for (int i = 0; i < HANJA_COUNT; ++i)
            if (keys[i] == g) members.push_back(i);
        ASSERT_EQ(groups[g].count, static_cast<int>(members.size())) << "group " << g;
        if (members.empty()) {
            // An empty group must keep first at 0, so its start says nothing about a position in
            // the list; only count tells that it is empty. It is left out of the order check
            // below.
            EXPECT_EQ(groups[g].first, 0) << "group " << g;
            continue;
        }
        for (size_t k = 0; k < members.size(); ++k)
            ASSERT_EQ(order[groups[g].first + k], members[k]) << "group " << g << " member " << k;
        by_member.push_back({members[0], groups[g].first});
    }
    // Sorted by smallest member, the groups must also have rising starts. If group 40 first
    // appears at index 0 and group 12 at index 1, group 40 lies first despite its larger number.
    std::sort(by_member.begin(), by_member.end());
    for (const auto& [member, first] : by_member) {
        EXPECT_GT(member, previous_first_member);
        EXPECT_GT(first, previous_first) << "groups out of first-member order";
        previous_first_member = member;
        previous_first = first;
    }
    // Indices without a group stand behind every group, in index order.
    int grouped = 0;
    for (const dict::Group& g : groups) grouped += g.count;
    std::vector<int> ungrouped;
    for (int i = 0; i < HANJA_COUNT; ++i)
        if (keys[i] < 0 || keys[i] >= static_cast<int>(groups.size())) ungrouped.push_back(i);
    // Together with the permutation check, this rules out gaps: grouped entries fill positions 0
    // to grouped - 1, and the rest must follow directly.
    ASSERT_EQ(grouped + static_cast<int>(ungrouped.size()), HANJA_COUNT);
    for (size_t k = 0; k < ungrouped.size(); ++k)
        EXPECT_EQ(order[static_cast<size_t>(grouped) + k], ungrouped[k]) << "ungrouped entry " << k;
}

// Zeroed records have radical 0 and total 0, so everything falls into group 0 of both tables, and
// appending in index order leaves both lists as the identity.
TEST(IndexBuild, AllEmptyRecordsFormOneGroupEach) {
    const std::vector<MeaningRecord> records(HANJA_COUNT);
    const dict::IndexTables t = build(records);
    EXPECT_EQ(t.radical_groups[0].first, 0);
    EXPECT_EQ(t.radical_groups[0].count, HANJA_COUNT);
    EXPECT_EQ(t.stroke_groups[0].first, 0);
    EXPECT_EQ(t.stroke_groups[0].count, HANJA_COUNT);
    for (int g = 1; g < dict::RADICAL_COUNT; ++g) EXPECT_EQ(t.radical_groups[g].count, 0);
    for (int g = 1; g < dict::STROKE_GROUP_COUNT; ++g) EXPECT_EQ(t.stroke_groups[g].count, 0);
    for (int i = 0; i < HANJA_COUNT; ++i) {
        ASSERT_EQ(t.radical_order[i], i);
        ASSERT_EQ(t.stroke_order[i], i);
    }
}

TEST(IndexBuild, LaterMemberJoinsTheEndOfItsGroup) {
    dict::IndexBuild b;
    dict::reset_index_build(b);
    dict::add_to_index(b, 0, make_record(40, 3, 6));
    dict::add_to_index(b, 1, make_record(12, 1, 3));
    // After two records the list is 0, 1, and group 12 starts at 1. Index 2 belongs to group 40,
    // which ends at position 1, so it goes in there, moves index 1 to position 2 and pushes the
    // start of group 12 from 1 to 2.
    dict::add_to_index(b, 2, make_record(40, 5, 8));
    EXPECT_EQ(b.tables.radical_order[0], 0);
    EXPECT_EQ(b.tables.radical_order[1], 2);
    EXPECT_EQ(b.tables.radical_order[2], 1);
    EXPECT_EQ(b.tables.radical_groups[40].first, 0);
    EXPECT_EQ(b.tables.radical_groups[40].count, 2);
    EXPECT_EQ(b.tables.radical_groups[12].first, 2);
    EXPECT_EQ(b.tables.radical_groups[12].count, 1);
    // Distinct totals: the stroke list keeps index order.
    EXPECT_EQ(b.tables.stroke_order[0], 0);
    EXPECT_EQ(b.tables.stroke_order[1], 1);
    EXPECT_EQ(b.tables.stroke_order[2], 2);
    // The value kept is the RECORD_STROKES field, 5, not the total of 8.
    EXPECT_EQ(b.tables.remaining_strokes[2], 5);
}

TEST(IndexBuild, MixedRecordsKeepEveryInvariant) {
    const std::vector<MeaningRecord> records = mixed_records();
    const dict::IndexTables t = build(records);
    std::vector<int> radicals(HANJA_COUNT), totals(HANJA_COUNT);
    for (int i = 0; i < HANJA_COUNT; ++i) {
        // The keys are read back through the record accessors, so the out-of-range and negative
        // values must survive storage in the record for the groups to agree.
        radicals[i] = dict::record_radical(records[i]);
        totals[i] = dict::record_total_strokes(records[i]);
        ASSERT_EQ(t.remaining_strokes[i], i % 20);
    }
    expect_consistent(t.radical_groups, t.radical_order, radicals);
    expect_consistent(t.stroke_groups, t.stroke_order, totals);
}

TEST(IndexBuild, OutOfRangeFirstRecordStillEntersTheLists) {
    std::vector<MeaningRecord> records(HANJA_COUNT, make_record(3, 0, 1));
    // The first record has no group, yet all the later ones do. Each of them must be placed ahead
    // of it, so both lists end up as 1, 2, ..., 4887, 0 and the single group starts at 0.
    records[0] = make_record(500, 0, 99);
    const dict::IndexTables t = build(records);
    std::vector<int> radicals(HANJA_COUNT, 3), totals(HANJA_COUNT, 1);
    radicals[0] = 500;
    totals[0] = 99;
    expect_consistent(t.radical_groups, t.radical_order, radicals);
    expect_consistent(t.stroke_groups, t.stroke_order, totals);
    EXPECT_EQ(t.radical_groups[3].count, HANJA_COUNT - 1);
}

TEST(IndexBuild, RebuildingGivesIdenticalBytes) {
    const std::vector<MeaningRecord> records = mixed_records();
    dict::IndexBuild b;
    dict::reset_index_build(b);
    for (int i = 0; i < HANJA_COUNT; ++i) dict::add_to_index(b, i, records[i]);
    // The bytes are taken before the state is reset; anything left over from the first run would
    // make the second result differ.
    const auto first = dict::serialize_index_tables(b.tables);
    // The same state object reused, as the index-build command does within one run.
    dict::reset_index_build(b);
    for (int i = 0; i < HANJA_COUNT; ++i) dict::add_to_index(b, i, records[i]);
    EXPECT_EQ(first, dict::serialize_index_tables(b.tables));
}

TEST(IndexBuild, SerializedLayoutIsLittleEndianInFileOrder) {
    dict::IndexTables t{};
    t.radical_groups[1] = {0x0102, 0x0304};
    t.stroke_groups[32] = {-2, 7};
    t.radical_order[0] = 0x1234;
    t.stroke_order[4887] = 4887;
    t.remaining_strokes[1] = -1;
    const auto bytes = dict::serialize_index_tables(t);
    // The five parts follow each other as 16-bit words: 236 radical groups of 4 bytes end at 944,
    // 33 stroke groups at 1076, and then three lists of 4888 entries end at 10852, 20628 and
    // 30404.
    ASSERT_EQ(bytes.size(), 30404u);
    // The cast to int16_t restores the sign: bytes 0xFE, 0xFF join to 0xFFFE, which becomes -2.
    const auto word = [&](size_t at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
    // Group 1 starts at byte 4. Its first member, 0x0102, is checked byte by byte to pin down that
    // the low byte comes first.
    EXPECT_EQ(bytes[4], 0x02);
    EXPECT_EQ(bytes[5], 0x01);
    EXPECT_EQ(word(6), 0x0304);
    EXPECT_EQ(word(944 + 32 * 4), -2);
    EXPECT_EQ(word(944 + 32 * 4 + 2), 7);
    EXPECT_EQ(word(1076), 0x1234);
    EXPECT_EQ(word(10852 + 4887 * 2), 4887);
    EXPECT_EQ(word(20628 + 2), -1);
}

TEST(IndexBuild, InsertAtBeyondLastChangesNothing) {
    std::vector<int16_t> list{1, 2, 3, 4};
    // The arguments are position, value and last index in use. Position 3 lies past last index 2,
    // so nothing is written.
    dict::insert_at(list, 3, 9, 2);
    EXPECT_EQ(list, (std::vector<int16_t>{1, 2, 3, 4}));
    // With last index 3, the entries at 1 and 2 move up one place and the old entry at 3 is
    // overwritten. The list never grows, so the caller must count the new entry in the last index
    // to keep the final one.
    dict::insert_at(list, 1, 9, 3);
    EXPECT_EQ(list, (std::vector<int16_t>{1, 9, 2, 3}));
}

}  // namespace
