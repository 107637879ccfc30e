// The search by meaning: a phrase such as "하늘 천" names the reading (its last syllable) and a
// meaning; the reading's Hanja with a meaning that begins with those words are the results.
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "search/search.h"
#include "dict/hanja_tables.h"
#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/store.h"
#include "johab/hanja_code.h"
#include "screen/screen_info.h"
#include "search/meaning_match.h"
#include "search/result_browser.h"
#include "search/search_texts.h"
#include "textui/dialogs.h"
#include "textui/hanja_conversion.h"

namespace search {

namespace {

// Counted in bytes, not syllables; the buffer adds one more for the end mark.
constexpr int PHRASE_SIZE = 20;

}  // namespace

void search_by_meaning() {
    const search::SearchTexts& t = search::search_texts();
    std::array<char, PHRASE_SIZE + 1> phrase{};
    if (textui::input_box(screen::center_column(20), screen::center_row(40), t.meaning_prompt.c_str(), phrase.data(),
                          PHRASE_SIZE) != 1)
        return;
    const std::string_view typed(phrase.data(), std::strlen(phrase.data()));
    // Esc and this exit both leave without a message. Two bytes are the least that can hold a
    // reading, and the subtraction below would point before the buffer on a shorter phrase.
    if (typed.size() < 2) return;

    const int e = textui::find_reading(phrase.data() + typed.size() - 2);
    // "하늘 천" is 7 bytes: less the reading 5, less the space n = 4. A reading typed alone gives n =
    // 0, which matches nothing and ends in the not-found message.
    const size_t n = search::meaning_part_length(typed);
    if (e < 0) {
        core::show_numbered_message(core::MSG_HANJA_NOT_FOUND);
        return;
    }
    const dict::ReadingEntry& entry = dict::reading_table()[static_cast<size_t>(e)];
    const size_t count = static_cast<size_t>(entry.count);
    // One slot for each Hanja of the reading, so found can never run past the list even when all
    // of them match.
    std::unique_ptr<uint16_t[]> list(new (std::nothrow) uint16_t[count]);
    if (!list) {
        core::show_numbered_message(core::MSG_OUT_OF_MEMORY);
        return;
    }
    int found = 0;
    for (int k = 0; k < entry.count; ++k) {
        // A reading's Hanja have consecutive indexes starting at entry.first, so the results keep
        // that order.
        const int h = entry.first + k;
        if (search::meaning_matches(typed, *core::fetch_meaning_record(h), n)) list[static_cast<size_t>(found++)] = johab::hanja_code(h);
    }
    if (found == 0) {
        core::show_numbered_message(core::MSG_HANJA_NOT_FOUND);
        return;
    }
    // The list stays owned here and is freed once the browser returns.
    search::browse_results(list.get(), found, t.meaning_title.c_str());
}

}  // namespace search
