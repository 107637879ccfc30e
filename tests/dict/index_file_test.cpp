// Parsing of hanja.tbl: the layout's offsets and byte order, and the bounds every group and
// order-list entry must keep.
#include "dict/index_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void put16(std::vector<uint8_t>& b, size_t offset, int v) {
    b[offset] = static_cast<uint8_t>(v & 0xFF);
    b[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// Every field holds a value that tells where it was read from.
std::vector<uint8_t> marked_file() {
    std::vector<uint8_t> b(dict::INDEX_FILE_SIZE, 0);
    put16(b, 4 * 235, 4000);      // radical group 235 = (4000, 888)
    put16(b, 4 * 235 + 2, 888);
    put16(b, 944 + 4 * 32, 10);   // stroke group 32 = (10, 300)
    put16(b, 944 + 4 * 32 + 2, 300);
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        put16(b, 1076 + 2 * static_cast<size_t>(i), i);
        put16(b, 10852 + 2 * static_cast<size_t>(i), 4887 - i);
        put16(b, 20628 + 2 * static_cast<size_t>(i), i % 40 - 5);
    }
    return b;
}

TEST(IndexFile, SoundFileIsReadAtItsOffsets) {
    const dict::IndexFileResult r = dict::parse_index_file(marked_file());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.tables.radical_groups[235].first, 4000);
    EXPECT_EQ(r.tables.radical_groups[235].count, 888);
    EXPECT_EQ(r.tables.stroke_groups[32].first, 10);
    EXPECT_EQ(r.tables.stroke_groups[32].count, 300);
    EXPECT_EQ(r.tables.radical_order[4887], 4887);
    EXPECT_EQ(r.tables.stroke_order[0], 4887);
    EXPECT_EQ(r.tables.remaining_strokes[1], -4);  // signed
    EXPECT_EQ(r.tables.remaining_strokes[44], -1);
}

TEST(IndexFile, GroupsAndEntriesOutsideTheListsAreRefused) {
    struct Case {
        size_t offset;
        int value;
        bool ok;
    };
    const Case cases[] = {
        {4 * 235 + 2, 889, false},        // 4000 + 889 runs one past the list
        {4 * 235, -1, false},             // negative first
        {944 + 4 * 32 + 2, -300, false},  // negative count
        {4 * 7, 5000, true},              // an empty group's first means nothing
        {1076, -1, false},                // radical order entry below 0
        {10852 + 2 * 4887, 4888, false},  // stroke order entry past the last Hanja
        {20628, 30000, true},             // remaining strokes are values, not positions
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = marked_file();
        put16(b, c.offset, c.value);
        const dict::IndexFileResult r = dict::parse_index_file(b);
        EXPECT_EQ(r.ok, c.ok) << "offset " << c.offset << ": " << r.error;
        EXPECT_EQ(r.error.empty(), c.ok);
    }
    for (size_t size : {0u, 30403u, 30405u}) EXPECT_FALSE(dict::parse_index_file(std::vector<uint8_t>(size, 0)).ok);
}

}  // namespace
