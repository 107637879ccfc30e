// The rules of the idiom commands that need no screen: the find command's wildcard matching
// and the order in which the entry form moves between its fields.
#include "idiom/idiom_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "johab/johab_unicode.h"

namespace {

using namespace idiom;

struct MatchCase {
    const char* answer;  // UTF-8
    const char* key;     // UTF-8
    bool matches;
};

// A plain answer is a prefix; a star ends the compared prefix; an empty answer or a lone star
// matches every key; a key shorter than the prefix never matches.
TEST(IdiomFind, WildcardPrefixMatching) {
    constexpr MatchCase cases[] = {
        {"가", "가가호호", true},       {"가*", "가담항설", true},   {"가*", "각골난망", false},
        {"각", "각골난망", true},       {"가가호호", "가가호호", true}, {"가가호호가", "가가호호", false},
        {"", "아무거나", true},         {"*", "아무거나", true},     {"*", "", true},
        {"가*호", "가가호호", true},    {"나*", "가나", false},      {"가나다라", "가나", false},
    };
    for (const MatchCase& c : cases) {
        const std::string answer = johab::from_utf8(c.answer);
        const std::string key = johab::from_utf8(c.key);
        const int p = wildcard_prefix_length(answer.c_str());
        EXPECT_EQ(idiom_key_matches(answer, p, key), c.matches) << c.answer << " / " << c.key;
    }
}

TEST(IdiomFind, PrefixLengthStopsAtTheFirstStar) {
    EXPECT_EQ(wildcard_prefix_length(""), 0);
    EXPECT_EQ(wildcard_prefix_length("*"), 0);
    EXPECT_EQ(wildcard_prefix_length("ab*c*"), 2);
    EXPECT_EQ(wildcard_prefix_length("abc"), 3);
    // Johab bytes of 0x80 and above are never taken for the star.
    EXPECT_EQ(wildcard_prefix_length(johab::from_utf8("가나*").c_str()), 4);
}

// Down/Enter forward with the wrap from the second meaning line to the idiom; Up back, with the
// idiom going to the first meaning line; the label field is never entered.
TEST(IdiomForm, FieldMoves) {
    struct Move {
        int from, forward, back;
    };
    constexpr Move moves[] = {
        {FORM_HANJA, FORM_READING, FORM_MEANING1},
        {FORM_READING, FORM_MEANING1, FORM_HANJA},
        {FORM_MEANING1, FORM_MEANING2, FORM_READING},
        {FORM_MEANING2, FORM_HANJA, FORM_MEANING1},
    };
    for (const Move& m : moves) {
        EXPECT_EQ(next_form_field(m.from), m.forward) << m.from;
        EXPECT_EQ(previous_form_field(m.from), m.back) << m.from;
    }
}

}  // namespace
