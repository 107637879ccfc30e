// Result lists of the Hanja searches: bisection, group members, stroke answers.
#include "search/result_lists.h"

#include "dict/hanja_tables.h"
#include "johab/hanja_code.h"

namespace search {

namespace {

// Both list builders below test an index here before calling hanja_code, so a stray table entry is
// skipped rather than looked up.
bool is_hanja_index(int h) { return h >= 0 && h < dict::HANJA_COUNT; }

}  // namespace

// Halves the closed range low..high until it is empty. With n = 0, high starts at -1 and list is
// never read. An unsorted run makes it miss entries that are present.
int find_in_sorted_list(const int16_t* list, int n, int wanted) {
    int low = 0, high = n - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (list[mid] == wanted) return mid;
        if (wanted < list[mid])
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

std::span<const int16_t> group_members(std::span<const dict::Group> groups, int g,
                                       std::span<const int16_t> order_list) {
    if (g < 0 || static_cast<size_t>(g) >= groups.size()) return {};
    const dict::Group group = groups[static_cast<size_t>(g)];
    // Negative values must go before the casts below, which would turn them into huge sizes.
    if (group.count <= 0 || group.first < 0) return {};
    const size_t first = static_cast<size_t>(group.first), count = static_cast<size_t>(group.count);
    // With first 10 and count 5, the order list needs at least 15 entries.
    if (first + count > order_list.size()) return {};
    return order_list.subspan(first, count);
}

int decimal_value(std::string_view answer) {
    size_t i = 0;
    while (i < answer.size() && (answer[i] == ' ' || answer[i] == '\t')) ++i;
    bool negative = false;
    // The index steps past either sign, but only a minus sets negative.
    if (i < answer.size() && (answer[i] == '-' || answer[i] == '+')) negative = answer[i++] == '-';
    // Digits stop counting once value reaches 100000000, so it peaks at 999999999, which fits a
    // 32-bit int.
    int value = 0;
    // The answers are a few bytes long; the bound only keeps a long run of digits from overflowing.
    for (; i < answer.size() && answer[i] >= '0' && answer[i] <= '9'; ++i)
        if (value < 100000000) value = value * 10 + (answer[i] - '0');
    return negative ? -value : value;
}

std::optional<int> stroke_group_of_answer(std::string_view answer) {
    const int value = decimal_value(answer);
    // The remainder of a negative value could be negative too, so it is refused first. 35 gives
    // group 2; an empty answer reads as 0 and gives group 0.
    if (value < 0) return std::nullopt;
    return value % dict::STROKE_GROUP_COUNT;
}

int remaining_strokes_wanted(std::string_view answer) { return answer.empty() ? -1 : decimal_value(answer); }

// Each index of the reading is bisected in members, which must therefore be ascending.
int reading_in_group(int first, int count, std::span<const int16_t> members, std::span<uint16_t> out) {
    int found = 0;
    for (int h = first; h < first + count && static_cast<size_t>(found) < out.size(); ++h) {
        if (!is_hanja_index(h)) continue;
        if (find_in_sorted_list(members.data(), static_cast<int>(members.size()), h) >= 0)
            out[static_cast<size_t>(found++)] = johab::hanja_code(h);
    }
    return found;
}

int group_codes(std::span<const int16_t> members, std::span<const int16_t> remaining_strokes, int want,
                std::span<uint16_t> out) {
    int found = 0;
    for (const int16_t h : members) {
        if (static_cast<size_t>(found) >= out.size()) break;
        if (!is_hanja_index(h)) continue;
        // The size test comes first, so an index beyond remaining_strokes is dropped without being
        // read.
        if (want != -1 && (static_cast<size_t>(h) >= remaining_strokes.size() ||
                           remaining_strokes[static_cast<size_t>(h)] != want))
            continue;
        out[static_cast<size_t>(found++)] = johab::hanja_code(h);
    }
    return found;
}

}  // namespace search
