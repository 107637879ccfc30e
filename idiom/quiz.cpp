// The Hanja study quiz: kinds dialog, kind table, item orders, choices, the timed question with
// its bar, the right and wrong notices, the result box, the answers list and the series loop.
#include "idiom/quiz.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "idiom/idiom.h"
#include "dict/hanja_tables.h"
#include "dict/meaning_record.h"
#include "core/hanja_panel.h"
#include "core/main_screen.h"
#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/store.h"
#include "idiom/idiom_commands.h"
#include "idiom/idiom_file.h"
#include "platform/clock.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "screen/colors.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "screen/windows.h"
#include "platform/keycodes.h"
#include "textui/desktop.h"
#include "textui/dialogs.h"
#include "textui/key_reader.h"
#include "textui/text_output.h"

namespace idiom {
namespace {

// Runs the study quiz as repeated series of multiple-choice questions on single Hanja and on
// idioms, until Esc is pressed at a question. hanja_quiz turns the marked kinds into a table of
// slots and shuffles one order of items per dictionary; run_series draws a kind for each question,
// and ask_question shows the item, times the wait and judges the key. QuizRun carries the orders
// and the kinds from one series to the next, so a series with mistakes can be listed and asked
// again. The kind marks are static and outlast a quiz, and question_click must be set before
// clicks are accepted.
QuizMarks& quiz_marks() {
    static QuizMarks m;
    return m;
}

constexpr int KINDS_COLUMNS = 16;
// The title area of 20 pixels and four rows of 16 give 20 + 4 * 16 = 84; a further kind needs a
// taller window.
constexpr int KINDS_HEIGHT = 84;
constexpr int KINDS_FIRST_ROW = 20;
constexpr int KINDS_ROW_STEP = 16;
constexpr int QUIZ_COLUMNS = 50;
constexpr int QUIZ_HEIGHT = 260;
constexpr int RESULT_COLUMNS = 20;
constexpr int RESULT_HEIGHT = 84;
constexpr int ANSWERS_COLUMNS = 20;
// Ten answer rows of 16 pixels under the 20-pixel title area: 20 + 10 * 16 = 180.
constexpr int ANSWERS_HEIGHT = 180;
// The 20 columns of the answers window and the terminating NUL.
constexpr int ANSWER_TEXT_SIZE = 21;
constexpr int CHOICE_COLUMN = 2;
// Two columns stay free on either side: 50 - 2 * 2 = 46. The longest idiom meaning, 40 bytes after
// the four characters of "(1) ", still fits.
constexpr int CHOICE_COLUMNS = QUIZ_COLUMNS - 2 * CHOICE_COLUMN;
constexpr uint16_t NOTICE_KEY = platform::KEY_SPACE;
// Notices: right in light cyan, wrong in light magenta, both on black.
constexpr screen::WindowColors RIGHT_COLORS = screen::make_window_colors(0x000B, 0x0B00);
constexpr screen::WindowColors WRONG_COLORS = screen::make_window_colors(0x000D, 0x0D00);
constexpr screen::FrameColors SUNKEN = screen::COLOR_DARK_GREY << 8 | screen::COLOR_WHITE;

// All strings are in Johab, the form in which they are drawn. kind_lines and prompts are indexed
// by the question kind, so their order in texts() must follow the kind numbers. number, score,
// result_right and result_wrong are printf formats whose %2d fields must match the arguments of
// print_at.
struct QuizTexts {
    std::string title, kind_lines[QUIZ_KIND_COUNT], prompts[QUIZ_KIND_COUNT];
    std::string number, score, elapsed, right, wrong;
    std::string result_title, result_right, result_wrong, praise, review;
    std::string answers_title;
};

// The strings are converted at the first call and kept; the references handed out stay valid for
// the rest of the run.
const QuizTexts& texts() {
    static const QuizTexts t = [] {
        QuizTexts q;
        q.title = johab::from_utf8("한자 학습");
        constexpr const char* lines[QUIZ_KIND_COUNT] = {"  한자독음   x  ", "  한자  뜻   x  ", "  숙어독음   x  ",
                                                        "  숙어  뜻   x  "};
        constexpr const char* prompts[QUIZ_KIND_COUNT] = {"다음 한자의 독음은?", "다음 한자의 뜻은?",
                                                          "다음 한자 숙어의 독음은 ?", "다음 한자 숙어의 뜻은 ?"};
        for (int i = 0; i < QUIZ_KIND_COUNT; ++i) {
            q.kind_lines[i] = johab::from_utf8(lines[i]);
            q.prompts[i] = johab::from_utf8(prompts[i]);
        }
        q.number = johab::from_utf8("문제%2d)");
        q.score = johab::from_utf8("맞은문제:%2d,틀린문제:%2d");
        q.elapsed = johab::from_utf8("경과된 시간");
        q.right = johab::from_utf8("  맞았습니다.  ");
        q.wrong = johab::from_utf8("  틀렸습니다.  ");
        q.result_title = johab::from_utf8("결과");
        q.result_right = johab::from_utf8("맞은 문제:%2d개");
        q.result_wrong = johab::from_utf8("틀린 문제:%2d개");
        q.praise = johab::from_utf8("훌륭합니다...");
        q.review = johab::from_utf8("복습하세요...");
        q.answers_title = johab::from_utf8("정 답");
        return q;
    }();
    return t;
}

bool is_idiom_kind(int kind) { return kind >= KIND_IDIOM_READING; }

// The selection line of a kind with its mark, "o" on and "x" off, as the third-last character.
std::string kind_line(int kind) {
    std::string line = texts().kind_lines[kind];
    // The mark is followed by two spaces, so it sits at size() - 3 however many bytes the Hangul
    // before it takes. A changed line in texts() must keep that ending, or another byte is
    // overwritten.
    line[line.size() - 3] = quiz_marks().on[static_cast<size_t>(kind)] ? 'o' : 'x';
    return line;
}

// The idiom record as a copy, since the cache slot may be reused; zeros when it cannot be read.
IdiomRecord idiom_copy(int k) {
    const IdiomRecord* r = idiom_record(k);
    IdiomRecord copy{};
    if (r != nullptr) copy = *r;
    return copy;
}

// The Hanja code text of an index, as a string.
std::string hanja_text(int index) { return dict::hanja_code_of(index).data(); }

// The position mixes units: column counts character cells of 8 pixels, top counts pixels. left()
// gives the pixel edge for the line and box calls, while the text calls take the column itself.
struct QuizWindow {
    int column = 0;
    int top = 0;
    int left() const { return 8 * column; }
};

// Blue on VGA; on Hercules a plain colour fills black, so the bar is the solid pattern there.
uint16_t time_bar_fill() { return screen::is_vga() ? uint16_t{screen::COLOR_BLUE} : uint16_t{0xFFFF}; }

// The box covers the inside of the sunken frame, one pixel more on the left, top and bottom than
// the bar that ask_question fills.
void clear_time_bar(const QuizWindow& w) {
    screen::fill_box(w.left() + 11, w.top + 240, w.left() + 381, w.top + 248,
                     static_cast<uint16_t>(screen::background_of(screen::color_attr())));
}

// Draws the parts that stay for the whole quiz. Questions are redrawn above the rule at 217 and
// the score is printed below it, so neither may reach the two rule lines.
void draw_quiz_window(const QuizWindow& w) {
    const QuizTexts& t = texts();
    core::open_titled_window(w.column, w.top, QUIZ_COLUMNS, QUIZ_HEIGHT, t.title.c_str());
    const int right_edge = w.left() + 8 * QUIZ_COLUMNS - 1;
    screen::draw_line(w.left(), w.top + 217, right_edge, w.top + 217, screen::COLOR_DARK_GREY);
    screen::draw_line(w.left(), w.top + 218, right_edge, w.top + 218, screen::COLOR_WHITE);
    textui::put_text_at(w.column + 1, w.top + 221, t.elapsed.c_str());
    screen::draw_frame(w.left() + 10, w.top + 239, w.left() + 382, w.top + 249, SUNKEN);
    clear_time_bar(w);
}

void put_choice_line(const QuizWindow& w, int y, const char* text) {
    textui::put_text_clipped(w.column + CHOICE_COLUMN, y, text, CHOICE_COLUMNS);
}

// The four choice lines of a question, numbered 1 to 4.
void draw_choice_lines(const QuizWindow& w, int kind, const Choices& choices) {
    char line[textui::PRINT_BUFFER_SIZE];
    for (int i = 0; i < CHOICE_COUNT; ++i) {
        // The choices are item numbers: Hanja indices for the Hanja kinds, record numbers of the
        // idiom file for the idiom kinds.
        const int item = choices[static_cast<size_t>(i)];
        const int number = i + 1;
        switch (kind) {
        case KIND_HANJA_READING:
            std::snprintf(line, sizeof line, "(%d) %s", number, dict::reading_of(item).data());
            break;
        case KIND_HANJA_MEANING: {
            const dict::MeaningRecord* r = core::fetch_meaning_record(item);
            const std::string m1 = r ? std::string(dict::record_meaning1_text(*r)) : std::string();
            const std::string m2 = r ? std::string(dict::record_meaning2_text(*r)) : std::string();
            // A Hanja without a meaning record, or with an empty first meaning, is shown by its
            // reading, so that the choice line is not blank.
            if (m1.empty())
                std::snprintf(line, sizeof line, "(%d) %s", number, dict::reading_of(item).data());
            else
                std::snprintf(line, sizeof line, "(%d) %s %s", number, m1.c_str(), m2.c_str());
            break;
        }
        case KIND_IDIOM_READING: {
            const IdiomRecord r = idiom_copy(item);
            std::snprintf(line, sizeof line, "(%d) %s", number, std::string(idiom_field_text(r.reading)).c_str());
            break;
        }
        default: {
            const IdiomRecord r = idiom_copy(item);
            std::snprintf(line, sizeof line, "(%d) %s", number, std::string(idiom_field_text(r.meaning1)).c_str());
            put_choice_line(w, w.top + 72 + 32 * i, line);
            std::snprintf(line, sizeof line, "    %s", std::string(idiom_field_text(r.meaning2)).c_str());
            put_choice_line(w, w.top + 88 + 32 * i, line);
            // Both lines are already drawn; the shared call below would draw the second one again
            // at the 20-pixel pitch.
            continue;
        }
        }
        put_choice_line(w, w.top + 72 + 20 * i, line);
    }
}

// The question on screen a click is measured against.
struct QuestionClick {
    int column = 0, top = 0, kind = 0;
};
// The click handler receives the pixel but not the window or the kind, so ask_question leaves them
// here before it installs the handler.
QuestionClick question_click;

// The choice (0..3) whose line is under pixel (x, y), as draw_choice_lines lays them out
// (two lines each for the idiom meanings); -1 for none.
int choice_at(int x, int y) {
    const QuestionClick& q = question_click;
    const int left = 8 * (q.column + CHOICE_COLUMN);
    // The test against top + 72 must come before the division: -5 / 20 is 0 in C++, so a click
    // just above the first line would otherwise count as choice 0.
    if (x < left || x >= left + 8 * CHOICE_COLUMNS || y < q.top + 72) return -1;
    const bool two_lines = q.kind == KIND_IDIOM_MEANING;
    const int pitch = two_lines ? 32 : 20;
    const int height = two_lines ? 32 : 16;
    const int i = (y - q.top - 72) / pitch;
    // One-line choices are 16 pixels high at a pitch of 20, leaving a gap of 4. An offset of 25
    // gives choice 1 with remainder 5, a hit; an offset of 17 gives remainder 17 and counts as no
    // choice.
    if (i >= CHOICE_COUNT || (y - q.top - 72) % pitch >= height) return -1;
    return i;
}

// A click on a choice answers with its number, as the digit key does.
void question_click_at(int x, int y, bool) {
    const int i = choice_at(x, y);
    if (i < 0) return;
    // The click becomes a key, so the wait in ask_question ends and judges it by the same path as
    // a typed digit.
    if (const auto key = platform::key_of_char(static_cast<char>('1' + i))) textui::emit_key(key->key);
}

// One question: 1 right, 0 wrong or timed out, -1 Esc.
int ask_question(const QuizWindow& w, int kind, int item, int pool_size) {
    const QuizTexts& t = texts();
    const auto background = static_cast<uint16_t>(screen::background_of(screen::color_attr()));
    // Clearing starts at column 8 because run_series has just printed the question number in the
    // columns before it.
    screen::fill_byte_box(w.column + 8, w.top + 20, QUIZ_COLUMNS - 8, 16, background);
    // The height 217 - 36 stops the fill right above the rule line, so the old question and
    // choices vanish and the frame parts below remain.
    screen::fill_byte_box(w.column, w.top + 36, QUIZ_COLUMNS, 217 - 36, background);
    textui::put_text_at(w.column + 8, w.top + 20, t.prompts[kind].c_str());
    const std::string question =
        is_idiom_kind(kind) ? std::string(idiom_field_text(idiom_copy(item).hanja)) : hanja_text(item);
    core::draw_hanja24_string(w.left() + 40, w.top + 40, question.c_str());
    // The choices are kept until the key is judged, since a second draw would give other items
    // than those on screen.
    const Choices choices = draw_choices(item, pool_size);
    draw_choice_lines(w, kind, choices);

    clear_time_bar(w);
    question_click = {w.column, w.top, kind};
    const textui::DesktopScope desktop({nullptr, question_click_at, nullptr});
    int step = 0;
    for (; step < QUESTION_STEPS; ++step) {
        // The key is looked for before each delay, so an answer waits at most one step and a key
        // already pending ends the question at once.
        if (textui::key_available()) break;
        platform::delay_ms(QUESTION_STEP_MS);
        // Multiplying before dividing lets the rounding vanish at the end: the last step gives
        // exactly TIME_BAR_PIXELS.
        const int length = (step + 1) * TIME_BAR_PIXELS / QUESTION_STEPS;
        screen::fill_box(w.left() + 12, w.top + 241, w.left() + 11 + length, w.top + 247, time_bar_fill());
    }
    // Here no key ended the wait, and read_key would block; running out of time counts as a wrong
    // answer.
    if (step == QUESTION_STEPS) return 0;
    const uint16_t key = textui::read_key();
    if (key == platform::KEY_ESC) return -1;
    const int c = key & 0xFF;
    // Any other key ends the wait as an answer that names none of the choices.
    if (c < '1' || c > '4') return 0;
    // Items are compared, not positions: a random choice that happens to equal the asked item is
    // also right.
    return choices[static_cast<size_t>(c - '1')] == item ? 1 : 0;
}

// The right or wrong notice for half a second, in its own colours.
void show_notice(bool right) {
    const screen::WindowColors previous = screen::get_window_colors();
    screen::set_window_colors(right ? RIGHT_COLORS : WRONG_COLORS);
    // The box waits for a key after its half second; the pushed key ends that wait at once.
    textui::push_back_key(NOTICE_KEY);
    textui::message_box(right ? texts().right.c_str() : texts().wrong.c_str());
    // The notice colours are global window colours; without this the windows opened later would
    // appear in them.
    screen::set_window_colors(previous);
}

void show_series_result(int right, int wrong, const std::string& verdict) {
    const QuizTexts& t = texts();
    const int column = screen::center_column(RESULT_COLUMNS);
    const int top = screen::center_row(RESULT_HEIGHT);
    core::open_titled_window(column, top, RESULT_COLUMNS, RESULT_HEIGHT, t.result_title.c_str());
    textui::print_at(column + 3, top + 20, t.result_right.c_str(), right);
    textui::print_at(column + 3, top + 40, t.result_wrong.c_str(), wrong);
    textui::put_text_with_effects(column + 3, top + 60, verdict.c_str(), screen::EFFECT_REVERSE);
    textui::read_key();
    core::close_titled_window(column, top);
}

using AnswerLines = std::array<std::array<char, ANSWER_TEXT_SIZE>, SERIES_LENGTH>;

struct QuizRun {
    KindTable table{};
    int slots = QUIZ_KIND_COUNT;
    // One question number indexes both orders: question 3 takes entry 3 of the Hanja order or of
    // the idiom order, by its kind. The entry at that place in the other order is passed over.
    ItemOrder hanja_order;
    ItemOrder idiom_order;
    // The kind of each question as it was asked, after any fallback; item_of and show_answers
    // depend on it, and a review series asks by it again.
    std::array<int, SERIES_LENGTH> kinds{};
    bool review = false;

    // An idiom kind needs an entry at that place in idiom_order, which effective_kind ensures when
    // run_series stores the kind.
    int item_of(int question) const {
        const ItemOrder& order = is_idiom_kind(kinds[static_cast<size_t>(question)]) ? idiom_order : hanja_order;
        return order.items[static_cast<size_t>(question)];
    }
    int pool_of(int kind) const { return is_idiom_kind(kind) ? idiom_order.size : hanja_order.size; }
};

// The ten lines are formatted before the window opens and reused for each cursor move. Both
// formats pad to 20 characters, "%-20s" or 4 + 16, so the reversed cursor row spans the window.
// When the memory is refused, a message replaces the list and the quiz goes on.
void show_answers(const QuizRun& run) {
    std::unique_ptr<AnswerLines> lines(new (std::nothrow) AnswerLines{});
    if (!lines) {
        core::show_numbered_message(core::MSG_OUT_OF_MEMORY);
        return;
    }
    for (int j = 0; j < SERIES_LENGTH; ++j) {
        auto& line = (*lines)[static_cast<size_t>(j)];
        const int item = run.item_of(j);
        if (is_idiom_kind(run.kinds[static_cast<size_t>(j)]))
            std::snprintf(line.data(), line.size(), "%-20s",
                          std::string(idiom_field_text(idiom_copy(item).hanja)).c_str());
        else
            std::snprintf(line.data(), line.size(), "    %-16s", hanja_text(item).c_str());
    }
    const int column = screen::center_column(ANSWERS_COLUMNS);
    const int top = screen::center_row(ANSWERS_HEIGHT);
    core::open_titled_window(column, top, ANSWERS_COLUMNS, ANSWERS_HEIGHT, texts().answers_title.c_str());
    for (int j = 0; j < SERIES_LENGTH; ++j)
        textui::put_text_at(column, top + 20 + 16 * j, (*lines)[static_cast<size_t>(j)].data());
    int cursor = 0;
    for (;;) {
        const char* text = (*lines)[static_cast<size_t>(cursor)].data();
        const int y = top + 20 + 16 * cursor;
        textui::put_text_with_effects(column, y, text, screen::EFFECT_REVERSE);
        const uint16_t key = textui::read_key();
        // The row is drawn plain again before the key is acted on, so no reversed row is left
        // behind when the cursor moves.
        textui::put_text_at(column, y, text);
        if (key == platform::KEY_ESC) break;
        if (key == platform::KEY_UP) {
            // Adding SERIES_LENGTH first keeps the value from going negative: from row 0 it is (0
            // + 10 - 1) % 10 = 9, the last row.
            cursor = (cursor + SERIES_LENGTH - 1) % SERIES_LENGTH;
        } else if (key == platform::KEY_DOWN) {
            cursor = (cursor + 1) % SERIES_LENGTH;
        } else if ((key & 0xFF) == '\r') {
            const int item = run.item_of(cursor);
            if (is_idiom_kind(run.kinds[static_cast<size_t>(cursor)])) {
                idiom_show(idiom_copy(item));
                textui::read_key();
                idiom_hide();
            } else if (const dict::MeaningRecord* r = core::fetch_meaning_record(item)) {
                const std::string code = hanja_text(item);
                const dict::MeaningRecord record = *r;
                core::show_hanja_panel(code.c_str(), record);
                textui::read_key();
                core::close_hanja_panel();
            }
        }
    }
    core::close_titled_window(column, top);
}

// One series of ten questions; false when it was left with Esc. Counts the answers.
bool run_series(const QuizWindow& w, QuizRun& run, int& right, int& wrong) {
    const QuizTexts& t = texts();
    right = wrong = 0;
    for (int i = 0; i < SERIES_LENGTH; ++i) {
        textui::print_at(w.column, w.top + 20, t.number.c_str(), i + 1);
        // The score is printed before the question is asked, so it counts the answers up to the
        // previous one.
        textui::print_at(w.column + 25, w.top + 222, t.score.c_str(), right, wrong);
        // A reference, so that the kind drawn below is stored in the run and not just used for
        // this question.
        int& kind = run.kinds[static_cast<size_t>(i)];
        if (!run.review)
            kind = effective_kind(run.table[static_cast<size_t>(random_below(run.slots))], i, run.idiom_order.size);
        const int answer = ask_question(w, kind, run.item_of(i), run.pool_of(kind));
        // Esc ends the series without a notice or a count for this question.
        if (answer < 0) return false;
        show_notice(answer == 1);
        (answer == 1 ? right : wrong) += 1;
    }
    return true;
}

}  // namespace

void quiz_marks_reset() { quiz_marks().reset(); }

// Each marked kind fills the slots from the last filled one up to its own number, and the slots
// after the last mark repeat slot 0. Marks on kinds 0 and 3 give 0, 3, 3, 3, so kind 3 is drawn
// three times in four; marks on 0 and 1 give 0, 1, 0, 0. With no mark it returns false and leaves
// the table untouched.
bool build_kind_table(const std::array<bool, QUIZ_KIND_COUNT>& on, KindTable& table) {
    int filled = -1;  // the last slot filled so far
    for (int k = 0; k < QUIZ_KIND_COUNT; ++k) {
        if (!on[static_cast<size_t>(k)]) continue;
        for (int slot = filled + 1; slot <= k; ++slot) table[static_cast<size_t>(slot)] = k;
        filled = k;
    }
    if (filled < 0) return false;
    for (int slot = filled + 1; slot < QUIZ_KIND_COUNT; ++slot) table[static_cast<size_t>(slot)] = table[0];
    return true;
}

// Scales a random number of 0 to 32767 to 0 .. m - 1 by its high part: with m = 4 a draw of 20000
// gives 80000 / 32768 = 2. For m of 0 or less the result is 0 and no number is drawn. The product
// is 32 bits wide, enough for m up to 131071.
int random_below(int m) {
    if (m <= 0) return 0;
    return static_cast<int>(static_cast<uint32_t>(m) * static_cast<uint32_t>(platform::next_random()) / 32768u);
}

// Refills the span with 0 .. m - 1, so the earlier order does not matter, then swaps each place
// with a random one from itself to the end. With three items and offsets 2, 0, 0 the order 0, 1, 2
// becomes 2, 1, 0. Each index stays in exactly once, so no item repeats within a series.
void shuffle_indices(std::span<int> order) {
    const int m = static_cast<int>(order.size());
    for (int i = 0; i < m; ++i) order[static_cast<size_t>(i)] = i;
    for (int i = 0; i < m; ++i) {
        const int j = i + random_below(m - i);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }
}

ItemOrder make_shuffled_order(int m) {
    ItemOrder order;
    // At least one element is allocated, so a null items pointer means that memory was refused and
    // not that the order is empty. Callers test items for that.
    order.items.reset(new (std::nothrow) int[static_cast<size_t>(std::max(m, 1))]);
    if (!order.items) {
        core::show_numbered_message(core::MSG_OUT_OF_MEMORY);
        return order;
    }
    order.size = m;
    shuffle_indices(order.view());
    return order;
}

Choices draw_choices(int asked, int pool_size) {
    Choices c{};
    for (int& choice : c) choice = random_below(pool_size - 1);
    // The asked item is written last, over one of the random choices; placed earlier it could be
    // overwritten and the question would have no right answer.
    c[static_cast<size_t>(random_below(CHOICE_COUNT))] = asked;
    return c;
}

// An idiom question beyond the idioms at hand becomes the matching Hanja kind, reading for reading
// and meaning for meaning. With 5 idioms, question indices 0 to 4 may be idioms, and an idiom kind
// drawn at index 5 falls back.
int effective_kind(int kind, int question, int idiom_order_size) {
    if (is_idiom_kind(kind) && question >= idiom_order_size) return kind - KIND_IDIOM_READING;
    return kind;
}

// Returns false on Esc and also on Enter with no kind marked, and the quiz then does not start.
// The space key changes the shared marks directly, so Esc does not undo them. The window is closed
// on both ways out.
bool choose_question_kinds(KindTable& table) {
    const QuizTexts& t = texts();
    const int column = screen::center_column(KINDS_COLUMNS);
    const int top = screen::center_row(KINDS_HEIGHT);
    core::open_titled_window(column, top, KINDS_COLUMNS, KINDS_HEIGHT, t.title.c_str());
    int cursor = 0;
    for (;;) {
        for (int k = 0; k < QUIZ_KIND_COUNT; ++k)
            textui::put_text_with_effects(column, top + KINDS_FIRST_ROW + KINDS_ROW_STEP * k, kind_line(k).c_str(),
                                          k == cursor ? screen::EFFECT_REVERSE : 0);
        const uint16_t key = textui::read_key();
        if (key == platform::KEY_ESC) {
            core::close_titled_window(column, top);
            return false;
        }
        if (key == platform::KEY_UP) {
            cursor = (cursor + QUIZ_KIND_COUNT - 1) % QUIZ_KIND_COUNT;
        } else if (key == platform::KEY_DOWN) {
            cursor = (cursor + 1) % QUIZ_KIND_COUNT;
        } else if ((key & 0xFF) == ' ') {
            auto& mark = quiz_marks().on[static_cast<size_t>(cursor)];
            mark = !mark;
        } else if ((key & 0xFF) == '\r') {
            core::close_titled_window(column, top);
            return build_kind_table(quiz_marks().on, table);
        }
    }
}



void hanja_quiz() {
    QuizRun run;
    // Without the idiom file the quiz still runs, drawing from the first two slots of the kind
    // table. Those may hold an idiom kind when no Hanja kind is marked; effective_kind then turns
    // it into a Hanja kind.
    if (!idiom_file_is_open() && !idiom_open(IDIOM_FILE_NAME)) run.slots = 2;
    if (!choose_question_kinds(run.table)) return;
    // The generator is seeded once: seeding again before each draw from a clock in seconds
    // would give questions answered within one second the same choices.
    platform::seed_random(static_cast<unsigned>(platform::calendar_seconds()));
    if (idiom_file_is_open() && idiom_count() > 0) {
        run.idiom_order = make_shuffled_order(idiom_count());
        // make_shuffled_order has already shown the message, and no quiz window is open yet that
        // would have to be closed.
        if (!run.idiom_order.items) return;
    }
    run.hanja_order = make_shuffled_order(dict::HANJA_COUNT);
    if (!run.hanja_order.items) return;

    QuizWindow w;
    w.column = screen::center_column(QUIZ_COLUMNS);
    w.top = screen::center_row(QUIZ_HEIGHT);
    draw_quiz_window(w);
    for (;;) {
        int right = 0, wrong = 0;
        if (!run_series(w, run, right, wrong)) break;
        if (right == SERIES_LENGTH) {
            show_series_result(right, wrong, texts().praise);
            // New orders bring new items to the first ten places, which are the ones a series
            // asks.
            shuffle_indices(run.hanja_order.view());
            shuffle_indices(run.idiom_order.view());
        } else {
            // The orders are left as they are and run_series keeps the stored kinds, so the same
            // ten questions return in the same order; their choices are drawn anew. show_answers
            // also relies on the orders being unchanged here.
            run.review = true;
            show_series_result(right, wrong, texts().review);
            show_answers(run);
        }
    }
    core::close_titled_window(w.column, w.top);
}

}  // namespace idiom
