// The quiz's rules that need no screen: the kind table built from the marks, the random index,
// the shuffle and the drawing of choices from the program's fixed generator, and the kind an
// idiom question falls back to when the idiom order has no item for it.
#include "idiom/quiz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "platform/reset.h"

namespace {

using namespace idiom;

struct KindCase {
    std::array<bool, QUIZ_KIND_COUNT> on;
    KindTable table;
};

TEST(QuizKinds, TableFromTheMarks) {
    constexpr KindCase cases[] = {
        {{true, true, true, true}, {0, 1, 2, 3}},   {{true, true, false, false}, {0, 1, 0, 0}},
        {{false, true, true, false}, {1, 1, 2, 1}}, {{true, false, false, true}, {0, 3, 3, 3}},
        {{false, false, true, false}, {2, 2, 2, 2}}, {{false, false, false, true}, {3, 3, 3, 3}},
        {{true, false, true, false}, {0, 2, 2, 0}},
    };
    for (const KindCase& c : cases) {
        KindTable t{-1, -1, -1, -1};
        ASSERT_TRUE(build_kind_table(c.on, t));
        EXPECT_EQ(t, c.table) << c.on[0] << c.on[1] << c.on[2] << c.on[3];
    }
    KindTable untouched{7, 7, 7, 7};
    EXPECT_FALSE(build_kind_table({false, false, false, false}, untouched));
    EXPECT_EQ(untouched, (KindTable{7, 7, 7, 7}));
}

// m x r / 32768 over the generator's whole range stays below m, for the largest pool too.
TEST(QuizRandom, IndexStaysBelowThePoolSize) {
    platform::reset_platform();
    platform::seed_random(1);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int r = random_below(4888);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 4888);
        seen.insert(random_below(4));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(random_below(1), 0);
}

TEST(QuizShuffle, PermutationRepeatsForTheSameSeed) {
    platform::reset_platform();
    std::vector<int> a(4888), b(4888), c(4888);
    platform::seed_random(12345);
    shuffle_indices(a);
    platform::seed_random(12345);
    shuffle_indices(b);
    shuffle_indices(c);
    EXPECT_EQ(a, b);
    // The generator goes on from where it stood: a second shuffle differs.
    EXPECT_NE(b, c);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(4888);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(a, identity);

    std::vector<int> one(1, 99);
    shuffle_indices(one);
    EXPECT_EQ(one, std::vector<int>{0});
    std::vector<int> none;
    shuffle_indices(none);
    EXPECT_TRUE(none.empty());
}

TEST(QuizChoices, AskedItemAmongChoicesNeverTheLastOfThePool) {
    platform::reset_platform();
    platform::seed_random(7);
    constexpr int POOL = 6;
    std::map<int, int> slots;
    for (int i = 0; i < 2000; ++i) {
        const Choices c = draw_choices(POOL - 1, POOL);
        int asked_at = -1;
        for (int s = 0; s < CHOICE_COUNT; ++s) {
            ASSERT_GE(c[s], 0);
            ASSERT_LE(c[s], POOL - 1);
            // Only the asked item can be the pool's last one.
            if (c[s] == POOL - 1) asked_at = s;
        }
        ASSERT_GE(asked_at, 0);
        ++slots[asked_at];
    }
    EXPECT_EQ(slots.size(), 4u);
    // A pool of one idiom: every choice is that idiom.
    EXPECT_EQ(draw_choices(0, 1), (Choices{0, 0, 0, 0}));
}

// Choices come from the generator as it stands, not from a fresh seed: two questions asked
// within the same second (the same clock seed) get different choices.
TEST(QuizChoices, SuccessiveDrawsDiffer) {
    platform::reset_platform();
    constexpr unsigned SAME_SECOND = 946684800;
    platform::seed_random(SAME_SECOND);
    const Choices first = draw_choices(10, 4888);
    const Choices second = draw_choices(10, 4888);
    EXPECT_NE(first, second);
    platform::seed_random(SAME_SECOND);
    EXPECT_EQ(draw_choices(10, 4888), first);
}

TEST(QuizKinds, IdiomKindWithoutAnItemFallsBackToTheHanjaKind) {
    struct Case {
        int kind, question, idiom_order_size, asked;
    };
    constexpr Case cases[] = {
        {KIND_IDIOM_READING, 0, 0, KIND_HANJA_READING}, {KIND_IDIOM_MEANING, 0, 0, KIND_HANJA_MEANING},
        {KIND_IDIOM_READING, 4, 5, KIND_IDIOM_READING}, {KIND_IDIOM_MEANING, 5, 5, KIND_HANJA_MEANING},
        {KIND_HANJA_MEANING, 9, 0, KIND_HANJA_MEANING}, {KIND_IDIOM_MEANING, 9, 679, KIND_IDIOM_MEANING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(effective_kind(c.kind, c.question, c.idiom_order_size), c.asked) << c.kind << " " << c.question;
}

}  // namespace
