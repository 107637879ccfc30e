// The converter's line handling: line reading, field splitting and the two-line meaning cut.
#include "tools/convert/idiom_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "johab/johab_unicode.h"

namespace {

using convert::IdiomFields;

// Literals in this source are UTF-8, while the byte counts in the tests are for Johab, where a
// Hangul syllable takes two bytes: repeat(jo("가"), 20) is exactly 40 bytes.
std::string jo(const char* utf8) { return johab::from_utf8(utf8); }
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The result is a number of bytes to keep, at most 40 here, and text after a NUL does not count.
// Where characters start depends on all that precedes them: in "a" plus 20 syllables the last one
// takes bytes 39 and 40, so 39 are kept.
TEST(TwoByteSafeCut, KeepsTwoByteCharactersWhole) {
    struct Case {
        std::string text;
        size_t expected;
    };
    // The strings with a NUL inside pass their length, 3, because a plain literal would end at the
    // NUL.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {std::string(40, 'a'), 40},
        {std::string(41, 'a'), 40},
        {repeat(jo("가"), 20), 40},                             // exactly 40 bytes of Hangul
        {repeat(jo("가"), 22) + "x", 40},                       // 20th syllable at bytes 38..39
        {std::string(39, 'a') + jo("가"), 39},                  // a character straddling byte 40
        {"a" + repeat(jo("가"), 20), 39},
        {std::string(39, 'a') + jo("가") + std::string("\0zz", 3), 39},
        {std::string(38, 'a') + jo("가") + std::string("\0zz", 3), 40},  // 40 bytes before its NUL
    };
    for (const auto& c : cases) EXPECT_EQ(convert::two_byte_safe_cut(40, c.text), c.expected) << johab::to_utf8(c.text);
}

// A run of commas before the reading or the hanja is skipped, but just one comma is taken off
// before the meaning, so ",,뜻" after 漢字 leaves ",뜻". Spaces stay in the fields.
TEST(SplitIdiomLine, TakesThreeFieldsAndKeepsCommasOfTheMeaning) {
    struct Case {
        const char* line;
        const char* reading;
        const char* hanja;
        const char* meaning;
    };
    const Case cases[] = {
        {"가나,漢字,뜻, 풀이", "가나", "漢字", "뜻, 풀이"},
        {",,가나,,,漢字,,뜻", "가나", "漢字", ",뜻"},  // leading commas and a run of commas skipped
        {" 가 나 , 漢字 ,  뜻 ", " 가 나 ", " 漢字 ", "  뜻 "},
    };
    for (const auto& c : cases) {
        const auto f = convert::split_idiom_line(c.line);
        // This has to be an ASSERT: the result is dereferenced below, which an empty one does not
        // allow.
        ASSERT_TRUE(f) << c.line;
        EXPECT_EQ(f->reading, c.reading);
        EXPECT_EQ(f->hanja, c.hanja);
        EXPECT_EQ(f->meaning, c.meaning);
    }
    // An empty field refuses the line: in "가나,,," the whole run of commas is skipped and no hanja
    // follows.
    for (const char* line : {"", ",,,", "가나", "가나,", "가나,,,", "가나,漢字", "가나,漢字,"})
        EXPECT_FALSE(convert::split_idiom_line(line)) << '"' << line << '"';
}

TEST(MakeIdiomRecord, CutsTheMeaningIntoTwoLines) {
    struct Case {
        std::string meaning;
        std::string line1;
        std::string line2;
    };
    const std::string ga = jo("가");
    const Case cases[] = {
        {jo("뜻"), jo("뜻"), ""},
        // 45 bytes with the 20th syllable at bytes 38..39: 40 bytes and the remaining 5.
        {repeat(ga, 20) + "abcde", repeat(ga, 20), "abcde"},
        // A character starting at byte 39 moves to line 2.
        {std::string(39, 'a') + ga + "b", std::string(39, 'a'), ga + "b"},
        // Line 2 is cut at 40 bytes without regard to characters; the rest is dropped.
        {std::string(40, 'a') + "x" + repeat(ga, 25), std::string(40, 'a'), "x" + repeat(ga, 19) + ga.substr(0, 1)},
    };
    for (const auto& c : cases) {
        const idiom::IdiomRecord r = convert::make_idiom_record({jo("가나"), jo("漢字"), c.meaning});
        EXPECT_EQ(idiom::idiom_field_text(r.meaning1), c.line1);
        EXPECT_EQ(idiom::idiom_field_text(r.meaning2), c.line2);
        // The count has to agree with the cut itself: 42 of 42 bytes in the third case, 80 of 91
        // in the last.
        EXPECT_EQ(convert::meaning_bytes_kept(c.meaning), c.line1.size() + c.line2.size());
    }
}

TEST(MakeIdiomRecord, CutsReadingAndIdiomAtTwentyBytesAndZeroesTheRest) {
    const std::string reading = repeat(jo("가"), 11);  // 22 bytes
    const idiom::IdiomRecord r = convert::make_idiom_record({reading, "ab", jo("뜻")});
    EXPECT_EQ(idiom::idiom_field_text(r.reading), reading.substr(0, 20));
    EXPECT_EQ(idiom::idiom_field_text(r.hanja), "ab");
    // The raw bytes are checked because the field text "ab" does not show what follows it in the
    // record.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    for (size_t i = idiom::IDIOM_HANJA_OFFSET + 2; i < idiom::IDIOM_MEANING1_OFFSET; ++i) EXPECT_EQ(bytes[i], 0) << i;
    for (size_t i = idiom::IDIOM_MEANING2_OFFSET; i < idiom::IDIOM_RECORD_SIZE; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

// pos carries the place in the text from call to call. An empty line is still a result, so only
// the end of the text stops the loop.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (auto line = convert::next_text_line(text, pos)) out.emplace_back(*line);
    return out;
}

TEST(NextTextLine, DropsOneCarriageReturnAndSplitsLongLines) {
    using V = std::vector<std::string>;
    EXPECT_EQ(lines_of(""), V{});
    EXPECT_EQ(lines_of("a\r\nb\nc"), (V{"a", "b", "c"}));
    // A carriage return is dropped only directly before a newline, so the one ending the text
    // stays.
    EXPECT_EQ(lines_of("a\r\r\nb\rc\n\r"), (V{"a\r", "b\rc", "\r"}));
    EXPECT_EQ(lines_of("\n\n"), (V{"", ""}));
    // 198 bytes with the newline make one line; a longer line goes on as the next line.
    EXPECT_EQ(lines_of(std::string(197, 'x') + "\r\ny"), (V{std::string(197, 'x'), "y"}));
    // The 198 bytes are used up before the newline, which then reads as an empty line of its own.
    EXPECT_EQ(lines_of(std::string(198, 'x') + "\n"), (V{std::string(198, 'x'), ""}));
    EXPECT_EQ(lines_of(std::string(250, 'x') + "\n"), (V{std::string(198, 'x'), std::string(52, 'x')}));
}

TEST(IdiomFileFormat, HeaderMagicAndCount) {
    idiom::IdiomHeader h = idiom::make_idiom_header(612);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.data()), 16), "HANJA DIC IDIOM\x1A");
    EXPECT_TRUE(idiom::idiom_header_valid(h.data()));
    EXPECT_EQ(idiom::idiom_header_count(h.data()), 612);
    // The count is stored low byte first: 612 is 0x0264, giving 0x64 and then 0x02.
    EXPECT_EQ(h[20], 612 & 0xFF);
    EXPECT_EQ(h[21], 612 >> 8);
    h[17] = 'z';  // ignored bytes
    EXPECT_TRUE(idiom::idiom_header_valid(h.data()));
    h[16] = 'z';  // the magic text must end at 16
    EXPECT_FALSE(idiom::idiom_header_valid(h.data()));
    // A fresh header is needed, as the changed byte 16 would already make the old one invalid.
    h = idiom::make_idiom_header(0);
    h[15] = 0;  // no 0x1A
    EXPECT_FALSE(idiom::idiom_header_valid(h.data()));
    // Records count from 0 after a 22-byte header, so record 3 starts at 394, which is also the
    // size of a three-record file.
    EXPECT_EQ(idiom::idiom_record_offset(3), 22 + 3 * 124);
}

}  // namespace
