// The searches that start from a reading: the plain reading search through the 한자사전 list,
// and the compound-key menu with the reading-and-strokes and reading-and-radical searches.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "search/search.h"
#include "dict/hanja_tables.h"
#include "core/menus.h"
#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/radical_picker.h"
#include "core/store.h"
#include "johab/hanja_code.h"
#include "screen/screen_info.h"
#include "search/reading_search.h"
#include "search/result_browser.h"
#include "search/result_lists.h"
#include "search/search_texts.h"
#include "textui/dialogs.h"
#include "textui/hanja_conversion.h"

namespace search {

namespace {

constexpr int COMPOUND_MENU = 8;
// One Hangul syllable, or a two-digit stroke count.
constexpr int SHORT_ANSWER = 2;

using ShortAnswer = std::array<char, SHORT_ANSWER + 1>;

// The box is placed as if it were centred_height pixels high; false on Esc.
bool ask_short(int centred_height, const std::string& prompt, ShortAnswer& answer) {
    answer.fill('\0');
    return textui::input_box(screen::center_column(20), screen::center_row(centred_height), prompt.c_str(), answer.data(),
                             SHORT_ANSWER) == 1;
}

// The reading's Hanja that are members of the group, shown in the result browser; message 0
// when the reading is no reading, the group is empty or nothing is in both.
void browse_reading_in_group(const ShortAnswer& reading, std::span<const int16_t> members, const std::string& title) {
    const int e = textui::find_reading(reading.data());
    if (e < 0 || members.empty()) {
        core::show_numbered_message(core::MSG_HANJA_NOT_FOUND);
        return;
    }
    const dict::ReadingEntry& entry = dict::reading_table()[static_cast<size_t>(e)];
    std::array<uint16_t, COMPOUND_LIST_SIZE> list{};
    const int found = reading_in_group(entry.first, entry.count, members, list);
    if (found == 0) {
        core::show_numbered_message(core::MSG_HANJA_NOT_FOUND);
        return;
    }
    browse_results(list.data(), found, title.c_str());
}

}  // namespace

void search_by_reading_and_strokes() {
    const SearchTexts& t = search_texts();
    ShortAnswer reading{}, strokes{};
    if (!ask_short(42, t.reading_prompt, reading) || reading[0] == '\0') return;
    if (!ask_short(42, t.strokes_prompt, strokes) || strokes[0] == '\0') return;
    // A negative answer has no stroke group and finds nothing.
    const std::optional<int> s = stroke_group_of_answer(strokes.data());
    const dict::IndexTables& tables = core::index_tables();
    const std::span<const int16_t> members =
        s ? group_members(tables.stroke_groups, *s, tables.stroke_order) : std::span<const int16_t>{};
    browse_reading_in_group(reading, members, t.strokes_title);
}

void search_by_reading_and_radical() {
    const SearchTexts& t = search_texts();
    ShortAnswer reading{};
    if (!ask_short(42, t.reading_prompt, reading) || reading[0] == '\0') return;
    const int picked = core::pick_radical();
    if (picked < 0) return;
    const int r = picked % dict::RADICAL_COUNT;
    const dict::IndexTables& tables = core::index_tables();
    browse_reading_in_group(reading, group_members(tables.radical_groups, r, tables.radical_order), t.radical_title);
}



void search_by_reading() {
    const search::SearchTexts& t = search::search_texts();
    search::ShortAnswer syllable{};
    if (!search::ask_short(40, t.reading_prompt, syllable)) return;
    // Each Hanja chosen is shown, then the list comes back; the syllable itself, Esc, or a
    // syllable without Hanja ends the command.
    for (;;) {
        const uint16_t code = textui::choose_hanja(syllable.data());
        if (!johab::is_hanja_code(code)) return;
        search::view_hanja(code);
        // A Hanja typed into the box (F9 converts there too) is no reading: no list opens and
        // the same Hanja would come back at once, so its panel would never let the user leave.
        if (textui::find_reading(syllable.data()) < 0) return;
    }
}

void compound_key_search() {
    const search::SearchTexts& t = search::search_texts();
    const std::array<const char*, 2> items{t.compound_strokes.c_str(), t.compound_radical.c_str()};
    core::define_menu(search::COMPOUND_MENU, items.data(), "", t.compound_title.c_str(), static_cast<int>(items.size()),
                screen::center_column(18), screen::center_row(50));
    switch (core::run_popup_menu(search::COMPOUND_MENU)) {
        case 0: search::search_by_reading_and_strokes(); break;
        case 1: search::search_by_reading_and_radical(); break;
        default: break;
    }
}

}  // namespace search
