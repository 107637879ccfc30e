// Result lists of the searches: bisection, group bounds, stroke answers, and the lists built
// from small index fixtures and from the real index file.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "dict/index_file.h"
#include "johab/hanja_code.h"
#include "search/result_lists.h"

namespace {

using search::find_in_sorted_list;

// The list ascends, as bisection needs. The misses cover a gap (4), a value below the first (0)
// and one above the last (4888). The count n bounds the search, not the array: with n = 1 the
// value 3 is not found although it stands at position 1, and n = 0 finds nothing.
TEST(FindInSortedList, PositionOrMinusOne) {
    const std::array<int16_t, 5> list{1, 3, 5, 7, 4887};
    struct Case {
        int n, wanted, expected;
    };
    for (const Case c : std::array<Case, 9>{{{5, 1, 0},
                                             {5, 3, 1},
                                             {5, 4887, 4},
                                             {5, 4, -1},
                                             {5, 0, -1},
                                             {5, 4888, -1},
                                             {1, 1, 0},
                                             {1, 3, -1},
                                             {0, 1, -1}}})
        EXPECT_EQ(find_in_sorted_list(list.data(), c.n, c.wanted), c.expected) << c.n << " " << c.wanted;
}

// The typed number is taken modulo 33, so 35 gives 2, 40 gives 7 and 99999 gives 9. Text without
// leading digits counts as 0, and digits before other text still count, as in "7x".
TEST(StrokeAnswer, WrapsModulo33AndANegativeValueHasNoGroup) {
    struct Case {
        const char* answer;
        std::optional<int> group;
    };
    const std::array<Case, 14> cases{{{"35", 2},
                                      {"40", 7},
                                      {"32", 32},
                                      {"33", 0},
                                      {"99", 0},
                                      {"99999", 99999 % 33},
                                      {"0", 0},
                                      {"", 0},
                                      {"ab", 0},
                                      {".", 0},
                                      {"+5", 5},
                                      {"7x", 7},
                                      {"-0", 0},
                                      {"-3", std::nullopt}}};
    for (const Case& c : cases) EXPECT_EQ(search::stroke_group_of_answer(c.answer), c.group) << c.answer;
    // -99 is a multiple of 33, so its remainder is 0; having no group shows that the sign decides,
    // not the remainder.
    EXPECT_EQ(search::stroke_group_of_answer("-99"), std::nullopt);
    EXPECT_EQ(search::stroke_group_of_answer("-"), 0);
}

TEST(RemainingStrokeAnswer, EmptyAndMinusOneMeanAny) {
    EXPECT_EQ(search::remaining_strokes_wanted(""), -1);
    EXPECT_EQ(search::remaining_strokes_wanted("-1"), -1);
    EXPECT_EQ(search::remaining_strokes_wanted("3"), 3);
    // Only -1 stands for any count. Other negative numbers come back unchanged, and group_codes
    // then finds no Hanja with such a count.
    EXPECT_EQ(search::remaining_strokes_wanted("-2"), -2);
    // Text that is not empty but holds no number asks for exactly 0 remaining strokes, unlike the
    // empty answer.
    EXPECT_EQ(search::remaining_strokes_wanted("."), 0);
}

TEST(GroupMembers, OnlyGroupsThatLieInsideTheList) {
    const std::array<int16_t, 6> order{10, 11, 12, 20, 21, 30};
    // Each group is a first position in order and a count: {3, 2} covers positions 3 and 4, the
    // values 20 and 21. {5, 2} would need position 6, one past the last.
    const std::array<dict::Group, 6> groups{{{0, 3}, {3, 2}, {0, 0}, {-1, 2}, {5, 2}, {4, -1}}};
    EXPECT_EQ(search::group_members(groups, 0, order).size(), 3u);
    const auto second = search::group_members(groups, 1, order);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], 20);
    // Empty, negative first, past the end, negative count, and numbers that name no group.
    for (const int g : {2, 3, 4, 5, 6, -1, 236, 32767}) EXPECT_TRUE(search::group_members(groups, g, order).empty()) << g;
}

TEST(ReadingInGroup, KeepsTheReadingsHanjaThatAreMembersInIndexOrder) {
    const std::array<int16_t, 5> members{2, 5, 6, 9, 4000};
    std::array<uint16_t, search::COMPOUND_LIST_SIZE> out{};
    // A reading is given as its first Hanja index and a count. Of 4 to 7 only 5 and 6 are members,
    // and they are written as Hanja codes, not as indices.
    ASSERT_EQ(search::reading_in_group(4, 4, members, out), 2);  // Hanja 4..7
    EXPECT_EQ(out[0], johab::hanja_code(5));
    EXPECT_EQ(out[1], johab::hanja_code(6));
    EXPECT_EQ(search::reading_in_group(10, 3, members, out), 0);
    // A list too small for the matches is never overrun.
    std::array<uint16_t, 1> one{};
    // Indices 0 to 9 match four members (2, 5, 6 and 9), but the single slot takes the first and
    // the result counts what was written.
    EXPECT_EQ(search::reading_in_group(0, 10, members, one), 1);
    EXPECT_EQ(one[0], johab::hanja_code(2));
}

TEST(ReadingInGroup, TheLargestReadingFitsTheCompoundList) {
    // Reading 기: 64 Hanja from index 637; a group holding all of them fills 64 of the 65 slots.
    std::vector<int16_t> members;
    // Members 600 to 719 enclose the whole reading, 637 to 700, so all 64 match and the last lands
    // in slot 63.
    for (int h = 600; h < 720; ++h) members.push_back(static_cast<int16_t>(h));
    std::array<uint16_t, search::COMPOUND_LIST_SIZE> out{};
    // A marker in the last slot shows whether anything is written after the 64 codes.
    out[64] = 0xABCD;
    EXPECT_EQ(search::reading_in_group(637, 64, members, out), 64);
    EXPECT_EQ(out[63], johab::hanja_code(700));
    EXPECT_EQ(out[64], 0xABCD);
}

TEST(GroupCodes, AllOrOnlyTheWantedRemainingStrokesAndNoIndexOutsideTheTables) {
    std::array<int16_t, dict::HANJA_COUNT> remaining{};
    remaining[3] = 4;
    remaining[8] = 2;
    remaining[9] = 4;
    // Members an edited index could hold: beyond the Hanja and negative.
    const std::array<int16_t, 5> members{3, 8, 4888, -7, 9};
    std::array<uint16_t, 5> out{};
    // With -1 the stroke filter is off, so only 4888 and -7 drop out; neither may be used to index
    // the remaining strokes. The other three keep their order.
    ASSERT_EQ(search::group_codes(members, remaining, -1, out), 3);
    EXPECT_EQ(out[0], johab::hanja_code(3));
    EXPECT_EQ(out[2], johab::hanja_code(9));
    // Hanja 3 and 9 have 4 remaining strokes and 8 has 2, so 9 moves up to slot 1.
    ASSERT_EQ(search::group_codes(members, remaining, 4, out), 2);
    EXPECT_EQ(out[1], johab::hanja_code(9));
    EXPECT_EQ(search::group_codes(members, remaining, 5, out), 0);
    EXPECT_EQ(search::group_codes(members, remaining, -2, out), 0);
}

std::optional<dict::IndexTables> real_index() {
    std::ifstream in(std::string(HJ_PROGRAM_DIR) + "/hanja.tbl", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dict::IndexFileResult r = dict::parse_index_file(bytes);
    if (!r.ok) return std::nullopt;
    return r.tables;
}

// Every Hanja of every stroke and radical group of the delivered index is found by bisection
// from its reading: the groups ascend as the compound searches rely on.
TEST(RealIndex, EveryGroupMemberIsFoundFromItsReading) {
    const std::optional<dict::IndexTables> t = real_index();
    // An assertion, not an expectation, because the rest dereferences t.
    ASSERT_TRUE(t.has_value());
    const auto check = [&](std::span<const dict::Group> groups, std::span<const int16_t> order) {
        int total = 0;
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            const auto members = search::group_members(groups, g, order);
            int found = 0;
            for (const dict::ReadingEntry& e : dict::reading_table()) {
                std::array<uint16_t, search::COMPOUND_LIST_SIZE> out{};
                // Bisection misses a member that stands out of ascending order, which leaves found
                // short of the group's size.
                found += search::reading_in_group(e.first, e.count, members, out);
            }
            EXPECT_EQ(found, static_cast<int>(members.size())) << "group " << g;
            total += found;
        }
        // A group whose bounds do not fit yields no members and passes the comparison above as 0
        // equal to 0; the total over all groups exposes it.
        EXPECT_EQ(total, dict::HANJA_COUNT);
    };
    check(t->stroke_groups, t->stroke_order);
    check(t->radical_groups, t->radical_order);
}

}  // namespace
