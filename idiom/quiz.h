// The Hanja study quiz (Alt-P): the kinds dialog with its marks that last for the run, the
// shuffled item orders, the four choices of a question, the timed question, the result box and
// the answers list. The command is hanja_quiz of idiom/idiom.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace idiom {

constexpr int QUIZ_KIND_COUNT = 4;
constexpr int KIND_HANJA_READING = 0;
constexpr int KIND_HANJA_MEANING = 1;
constexpr int KIND_IDIOM_READING = 2;
constexpr int KIND_IDIOM_MEANING = 3;
constexpr int SERIES_LENGTH = 10;
constexpr int CHOICE_COUNT = 4;
// The time allowed for one question: this many steps of STEP_MS.
constexpr int QUESTION_STEPS = 200;
constexpr unsigned QUESTION_STEP_MS = 95;
constexpr int TIME_BAR_PIXELS = 368;

using KindTable = std::array<int, QUIZ_KIND_COUNT>;
using Choices = std::array<int, CHOICE_COUNT>;

// The kinds marked on in the dialog; they last until the program ends.
struct QuizMarks {
    std::array<bool, QUIZ_KIND_COUNT> on{};

    void reset() { *this = QuizMarks{}; }
};
// Every kind marked off again, as at program start.
void quiz_marks_reset();

// The kind table of the marks: the first kind on fills the slots up to its own number, each
// later kind on fills the slots after the previous one up to its own, and the slots left take
// the kind of slot 0. False, and the table untouched, when no kind is on.
bool build_kind_table(const std::array<bool, QUIZ_KIND_COUNT>& on, KindTable& table);

// A random index below m from the program's generator: m x r / 32768 for the next value r.
int random_below(int m);
// A random permutation of 0 .. size - 1, drawn from the generator as it stands.
void shuffle_indices(std::span<int> order);
// A shuffled order of m item numbers; empty (message 1 shown) when there is no memory for it.
struct ItemOrder {
    std::unique_ptr<int[]> items;
    int size = 0;

    std::span<int> view() { return {items.get(), static_cast<size_t>(size)}; }
};
ItemOrder make_shuffled_order(int m);
// The four choices for the asked item of a pool of m items: random items below m - 1, then one
// random slot overwritten with the asked item.
Choices draw_choices(int asked, int pool_size);

// The kind a question of the series really asks: an idiom kind whose order has no item for
// question number i asks the Hanja kind of the same sort (reading or meaning) instead.
int effective_kind(int kind, int question, int idiom_order_size);

// The kinds dialog on the marks; fills the table when accepted. False for Esc or no kind on.
bool choose_question_kinds(KindTable& table);

}  // namespace idiom
