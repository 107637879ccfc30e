// The meaning tokeniser and the word-boundary match of the meaning search, as tables of typed
// phrases against meaning texts (written in UTF-8, matched in Johab as the program does).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "johab/johab_unicode.h"
#include "search/meaning_match.h"

namespace {

using search::MeaningToken;

std::string J(const char* utf8) { return johab::from_utf8(utf8); }

bool matches(const char* phrase, const char* meaning1, const char* meaning2) {
    const std::string input = J(phrase);
    return search::meaning_matches(input, J(meaning1), J(meaning2), search::meaning_part_length(input));
}

TEST(MeaningMatch, WordBoundaryAndTheSecondText) {
    struct Case {
        const char* phrase;
        const char* meaning1;
        const char* meaning2;
        bool expected;
    };
    const std::array<Case, 25> cases{{
        // The meaning part must be a whole first word of a meaning.
        {"하늘 천", "하늘", "", true},
        {"하늘천", "하늘", "", true},
        {"하늘  천", "하늘", "", true},
        {"하늘 천", "하늘(天)", "", true},
        {"하늘 천", "하늘 위", "", true},
        {"하늘 천", "하늘,땅", "", true},
        {"하늘 천", "하늘 ", "", true},
        {"하늘 천", "하늘가", "", false},
        {"하늘 천", "하느님", "", false},
        {"하늘 천", "큰 하늘", "", false},
        {"하 천", "하늘", "", false},
        {"하 하", "하(下)", "", true},
        // Later meanings of the same text, after a comma, a period and spaces.
        {"하늘 천", "땅,하늘", "", true},
        {"하늘 천", "땅. 하늘", "", true},
        {"하늘 천", "땅,,.하늘", "", true},
        // The second text counts, but only once the first has yielded a meaning.
        {"하늘 천", "땅", "하늘", true},
        {"하늘 천", "땅", "물, 하늘(天)", true},
        {"하늘 천", "", "하늘", false},
        {"하늘 천", ",하늘", "하늘", false},
        {"하늘 천", ".땅", "하늘", false},
        // An empty meaning between delimiters ends the first text and moves to the second.
        {"하늘 천", "땅, ,하늘", "", false},
        {"하늘 천", "땅, ,하늘", "하늘", true},
        // Only a reading, or a reading with a space after it: nothing to match.
        {"천", "천", "천", false},
        // Two typed words match the meaning with or without its inner space.
        {"하늘 위 천", "하늘 위", "", true},
        {"하늘위 천", "하늘 위", "", true},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(matches(c.phrase, c.meaning1, c.meaning2), c.expected)
            << c.phrase << " | " << c.meaning1 << " | " << c.meaning2;
}

TEST(MeaningMatch, RecordFieldsWithoutEndMarkStopAt19Bytes) {
    dict::MeaningRecord r{};
    std::memset(r.bytes + dict::RECORD_MEANING1, 'a', dict::MEANING1_FIELD);
    std::memset(r.bytes + dict::RECORD_MEANING2, 'b', dict::MEANING2_FIELD);
    EXPECT_TRUE(search::meaning_matches(std::string(19, 'a'), r, 19));
    EXPECT_FALSE(search::meaning_matches(std::string(20, 'a'), r, 20));
    EXPECT_TRUE(search::meaning_matches(std::string(19, 'b'), r, 19));
    const std::string sky = J("하늘");
    std::memset(r.bytes, 0, sizeof r.bytes);
    std::memcpy(r.bytes + dict::RECORD_MEANING1, "x", 1);
    std::memcpy(r.bytes + dict::RECORD_MEANING2, sky.data(), sky.size());
    EXPECT_TRUE(search::meaning_matches(sky, r, sky.size()));
}

TEST(MeaningPart, DropsTheReadingAndTheSpacesBeforeIt) {
    EXPECT_EQ(search::meaning_part_length(J("하늘 천")), 4u);
    EXPECT_EQ(search::meaning_part_length(J("하늘천")), 4u);
    EXPECT_EQ(search::meaning_part_length(J("하늘   천")), 4u);
    EXPECT_EQ(search::meaning_part_length(J("하늘 위 천")), 7u);
    EXPECT_EQ(search::meaning_part_length(J("천")), 0u);
    EXPECT_EQ(search::meaning_part_length(J(" 천")), 0u);
    EXPECT_EQ(search::meaning_part_length("a"), 0u);
}

TEST(MeaningToken, CutsAtDelimitersNewlinesAndFortyBytes) {
    MeaningToken token{};
    const std::string text = std::string("  ab \t,. cd") + "\n" + "ef";
    size_t pos = search::next_meaning_token(text, 0, search::MEANING_DELIMITERS, token);
    EXPECT_STREQ(token.data(), "ab");
    EXPECT_EQ(pos, 8u);
    pos = search::next_meaning_token(text, pos, search::MEANING_DELIMITERS, token);
    EXPECT_STREQ(token.data(), "cd");
    // A newline ends the text: no token after it.
    pos = search::next_meaning_token(text, pos, search::MEANING_DELIMITERS, token);
    EXPECT_STREQ(token.data(), "");

    const std::string long_text = std::string(45, 'x') + ",y";
    pos = search::next_meaning_token(long_text, 0, search::MEANING_DELIMITERS, token);
    EXPECT_EQ(std::string(token.data()), std::string(40, 'x'));
    search::next_meaning_token(long_text, pos, search::MEANING_DELIMITERS, token);
    EXPECT_STREQ(token.data(), "y");
}

}  // namespace
