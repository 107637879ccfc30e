// The built-in Hanja tables: index <-> code, readings (also against the public reading lists of
// Debian when installed), radical names and radical stroke groups.
#include "dict/hanja_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace {

std::string utf8_of_johab(const char* johab_text) { return johab::to_utf8(johab_text); }

// Each lead byte holds 188 codes: 78 with trails 0x31..0x7E, then 110 with trails 0x91..0xFE.
// Index 77 is thus the last code of the first trail range, 78 the first of the second, and 188
// starts lead 0xE1. Index 4887 = 25 * 188 + 187 lands on 0xE0 + 25 = 0xF9, trail 0xFE.
TEST(HanjaTables, IndexAndCodeConvertBothWays) {
    struct Case {
        int index;
        uint16_t code;
    };
    for (const Case c : {Case{0, 0xE031}, Case{77, 0xE07E}, Case{78, 0xE091}, Case{187, 0xE0FE}, Case{188, 0xE131},
                         Case{4887, 0xF9FE}}) {
        EXPECT_EQ(johab::hanja_code(c.index), c.code) << c.index;
        EXPECT_EQ(johab::hanja_index(c.code), c.index) << std::hex << c.code;
        // The text form stores the lead byte first, then the trail byte and a terminating zero, so
        // it can be passed on as a C string.
        const dict::HanjaCodeText text = dict::hanja_code_of(c.index);
        EXPECT_EQ(static_cast<uint8_t>(text[0]), c.code >> 8);
        EXPECT_EQ(static_cast<uint8_t>(text[1]), c.code & 0xFF);
        EXPECT_EQ(text[2], '\0');
    }
    // The round trip over the full range also proves that no two indices share a code, since
    // hanja_index could give back only one of them.
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        const uint16_t code = johab::hanja_code(i);
        const int trail = code & 0xFF;
        ASSERT_TRUE((trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xFE)) << i;
        ASSERT_EQ(johab::hanja_index(code), i);
    }
}

// Each entry describes one run of consecutive indices that share a reading. Starting at 0, every
// run must begin where the one before it ended, so a wrong count shows up as a wrong start in the
// next entry or as a wrong total at the end.
TEST(HanjaTables, ReadingTableCoversEveryIndexInOrder) {
    const auto& table = dict::reading_table();
    int next_first = 0;
    int largest = 0;
    for (size_t k = 0; k < table.size(); ++k) {
        EXPECT_EQ(table[k].first, next_first) << k;
        EXPECT_GT(table[k].count, 0) << k;
        if (k > 0) {
            // Strictly ascending codes also mean that no reading has two entries, so the map of
            // counts below loses nothing by overwriting.
            EXPECT_LT(table[k - 1].reading, table[k].reading) << k;
        }
        next_first += table[k].count;
        largest = std::max(largest, static_cast<int>(table[k].count));
    }
    EXPECT_EQ(next_first, dict::HANJA_COUNT);
    // The longest run is 기, at indices 637 to 700: 701 - 637 = 64.
    EXPECT_EQ(largest, 64);
    struct Case {
        int index;
        const char* reading;
    };
    // The cases sit on both sides of run borders: 28 is the last 가 and 29 the first 각, 700 the
    // last 기 and 701 the first 긴.
    for (const Case c : {Case{0, "가"}, Case{28, "가"}, Case{29, "각"}, Case{637, "기"}, Case{700, "기"},
                         Case{701, "긴"}, Case{4887, "힐"}}) {
        EXPECT_EQ(utf8_of_johab(dict::reading_of(c.index).data()), c.reading) << c.index;
    }
    // The four readings whose counts were mended.
    std::map<std::string, int> counts;
    for (const auto& e : table) {
        // The high byte of the 16-bit reading comes first in Johab text, so the halves are split
        // in that order before conversion.
        std::string johab_text = {static_cast<char>(e.reading >> 8), static_cast<char>(e.reading & 0xFF)};
        counts[johab::to_utf8(johab_text)] = e.count;
    }
    EXPECT_EQ(counts["촌"], 4);
    EXPECT_EQ(counts["총"], 10);
    EXPECT_EQ(counts["췌"], 4);
    EXPECT_EQ(counts["취"], 14);
    // Outside the table it answers the reading the last call inside it found.
    (void)dict::reading_of(29);
    // This depends on the call for index 29 just above: a lookup of another valid index in between
    // could change the expected 각. The second check also shows that an outside index leaves the
    // remembered reading alone.
    EXPECT_EQ(utf8_of_johab(dict::reading_of(4888).data()), "각");
    EXPECT_EQ(utf8_of_johab(dict::reading_of(-1).data()), "각");
}

// Readings of single Hanja in libhangul's list, by Unicode scalar.
std::map<char32_t, std::set<std::string>> libhangul_readings(const std::string& path) {
    std::map<char32_t, std::set<std::string>> readings;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find(':');
        const size_t b = line.find(':', a + 1);
        // One test after both searches is enough. With no first colon, a + 1 wraps to 0, the
        // second search finds nothing either, and the line is dropped before substr is reached.
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string hanja = line.substr(a + 1, b - a - 1);
        size_t pos = 0;
        const char32_t ch = johab::next_utf8(hanja, pos);
        // The decoder moves pos past one character, so pos equals the size only when the field
        // holds a single Hanja; longer words are left out. A character listed on several lines
        // collects all its readings in the set.
        if (pos == hanja.size()) readings[ch].insert(line.substr(0, a));
    }
    return readings;
}

// The unified ideograph of each CJK compatibility ideograph (the duplicates of KS X 1001).
std::map<char32_t, char32_t> compatibility_ideographs(const std::string& path) {
    std::map<char32_t, char32_t> unified;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string code, name, category, combining, bidi, decomposition;
        std::getline(fields, code, ';');
        std::getline(fields, name, ';');
        // rfind with position 0 matches only at the start of the name, which makes it a prefix
        // test.
        if (name.rfind("CJK COMPATIBILITY IDEOGRAPH-", 0) != 0) continue;
        for (std::string* f : {&category, &combining, &bidi, &decomposition}) std::getline(fields, *f, ';');
        // Some compatibility ideographs have no decomposition, and stoul would throw on the empty
        // field. For the others it is one hexadecimal scalar, as in F900 giving 8C48.
        if (!decomposition.empty())
            unified[static_cast<char32_t>(std::stoul(code, nullptr, 16))] =
                static_cast<char32_t>(std::stoul(decomposition, nullptr, 16));
    }
    return unified;
}

TEST(HanjaTables, ReadingsAgreeWithThePublicReadingList) {
    const std::string list = "/usr/share/libhangul/hanja/hanja.txt";
    const std::string unicode_data = "/usr/share/unicode/UnicodeData.txt";
    // Both lists are needed, so the test is skipped, not failed, on a machine that lacks either
    // one.
    if (!std::filesystem::exists(list) || !std::filesystem::exists(unicode_data))
        GTEST_SKIP() << "libhangul-data or unicode-data is not installed";
    const auto readings = libhangul_readings(list);
    const auto unified = compatibility_ideographs(unicode_data);
    int disagree = 0;
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        char32_t ch = johab::to_unicode(johab::hanja_code(i));
        // Duplicates of one Hanja fall together on its unified form here. The check therefore
        // shows that our reading is among those listed for the character, not which duplicate
        // should carry which reading.
        if (const auto u = unified.find(ch); u != unified.end()) ch = u->second;
        const auto r = readings.find(ch);
        const std::string ours = utf8_of_johab(dict::reading_of(i).data());
        if (r == readings.end() || !r->second.count(ours)) {
            ++disagree;
            ADD_FAILURE() << "Hanja " << i << " reads " << ours;
        }
        // Stops after the sixth mismatch, so that a shifted table does not flood the output with
        // thousands of failures.
        if (disagree > 5) break;
    }
    EXPECT_EQ(disagree, 0);
}

TEST(HanjaTables, RadicalNamesAndStrokeCounts) {
    struct Case {
        int radical;
        int strokes;
        const char* name;
    };
    // Most cases lie at the borders of stroke groups: 5 is the last radical with 1 stroke and 6
    // the first with 2, and likewise 67 and 68, and 110 and 111. Radical 235 is the last one.
    for (const Case c : {Case{0, 1, "한일(1)"}, Case{5, 1, "갈구리궐"}, Case{6, 2, "두이(2)"}, Case{8, 2, "사람인"},
                         Case{9, 2, "사람인변"}, Case{61, 3, "심방변"}, Case{63, 3, "삼수변"}, Case{67, 3, "초두머리"},
                         Case{68, 4, "마음심(4)"}, Case{110, 4, "그물망"}, Case{111, 5, "(王)(5)"},
                         Case{232, 15, "이치(15)"}, Case{235, 17, "피리약(17)"}}) {
        EXPECT_EQ(dict::radical_stroke_count(c.radical), c.strokes) << c.radical;
        EXPECT_EQ(utf8_of_johab(dict::radical_name(c.radical)), c.name) << c.radical;
    }
    // An outside radical yields a stroke count of 1 and an empty string, not a null pointer, which
    // EXPECT_STREQ would tell apart from "".
    for (int outside : {-1, 236, 1000}) {
        EXPECT_EQ(dict::radical_stroke_count(outside), 1) << outside;
        EXPECT_STREQ(dict::radical_name(outside), "") << outside;
    }
    // The groups cover 0..235 in order, each first name carrying its stroke count.
    int next = 0;
    for (int g = 0; g < dict::RADICAL_STROKE_GROUPS; ++g) {
        const auto& group = dict::kRadicalStrokeGroups[static_cast<size_t>(g)];
        EXPECT_EQ(group.first, next) << g;
        const std::string name = dict::kRadicalNames[static_cast<size_t>(group.first)];
        // Group g holds the radicals of g + 1 strokes: group 3 starts at radical 68, whose name
        // ends in "(4)". The closing parenthesis is part of the search so that "(1)" cannot match
        // "(11)". The marks are plain ASCII, so the Johab name is searched unconverted.
        EXPECT_NE(name.find("(" + std::to_string(g + 1) + ")"), std::string::npos) << name;
        next += group.count;
    }
    EXPECT_EQ(next, dict::RADICAL_COUNT);
}

}  // namespace
