// The searches that need no reading: by radical with an optional remaining-stroke count, and by
// total stroke count. Each takes its result list from the heap, sized for the group.
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "search/search.h"
#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/radical_picker.h"
#include "core/store.h"
#include "screen/screen_info.h"
#include "search/result_browser.h"
#include "search/result_lists.h"
#include "search/search_texts.h"
#include "textui/dialogs.h"
#include "textui/input_state.h"

namespace search {

namespace {

constexpr int REMAINING_ANSWER = 3;
constexpr int TOTAL_ANSWER = 5;

// Asks in the numeric input class (digits, ".", "+", "-"); false on Esc.
template <size_t N>
bool ask_number(const std::string& prompt, std::array<char, N>& answer) {
    answer.fill('\0');
    textui::set_input_class(textui::CLASS_NUMBER);
    const int ok = textui::input_box(screen::center_column(20), screen::center_row(40), prompt.c_str(), answer.data(),
                                     static_cast<int>(N - 1));
    textui::restore_input_class();
    return ok == 1;
}

// Room for the codes of a group; message 1 when the heap has none.
std::unique_ptr<uint16_t[]> take_list(size_t count) {
    std::unique_ptr<uint16_t[]> list(new (std::nothrow) uint16_t[count]);
    if (!list) core::show_numbered_message(core::MSG_OUT_OF_MEMORY);
    return list;
}

}  // namespace



void search_by_radical() {
    const int r = core::pick_radical();
    if (r < 0) return;
    const dict::IndexTables& tables = core::index_tables();
    const std::span<const int16_t> members = search::group_members(tables.radical_groups, r, tables.radical_order);
    if (members.empty()) {
        core::show_numbered_message(core::MSG_HANJA_NOT_FOUND);
        return;
    }
    std::array<char, search::REMAINING_ANSWER + 1> answer{};
    if (!search::ask_number(search::search_texts().remaining_prompt, answer)) return;
    const int want = search::remaining_strokes_wanted(answer.data());

    const std::unique_ptr<uint16_t[]> list = search::take_list(members.size());
    if (!list) return;
    const int found =
        search::group_codes(members, tables.remaining_strokes, want, std::span<uint16_t>(list.get(), members.size()));
    if (found == 0) {
        core::show_numbered_message(core::MSG_HANJA_NOT_FOUND);
        return;
    }
    search::browse_results(list.get(), found, search::search_texts().radical_search_title.c_str());
}

void search_by_total_strokes() {
    std::array<char, search::TOTAL_ANSWER + 1> answer{};
    if (!search::ask_number(search::search_texts().total_prompt, answer)) return;
    // An empty answer reads as 0; a negative one has no group.
    const std::optional<int> s = search::stroke_group_of_answer(answer.data());
    const dict::IndexTables& tables = core::index_tables();
    const std::span<const int16_t> members =
        s ? search::group_members(tables.stroke_groups, *s, tables.stroke_order) : std::span<const int16_t>{};
    if (members.empty()) {
        core::show_numbered_message(core::MSG_HANJA_NOT_FOUND);
        return;
    }
    const std::unique_ptr<uint16_t[]> list = search::take_list(members.size());
    if (!list) return;
    const int found = search::group_codes(members, tables.remaining_strokes, -1,
                                          std::span<uint16_t>(list.get(), members.size()));
    if (found == 0) {
        core::show_numbered_message(core::MSG_HANJA_NOT_FOUND);
        return;
    }
    search::browse_results(list.get(), found, search::search_texts().total_search_title.c_str());
}

}  // namespace search
