// Hanja conversion: reading lookups by bisection over the reading table, the "한자사전" list,
// and F9's conversion at the line editor's cursor.
#include "textui/hanja_conversion.h"

#include <algorithm>
#include <string>

#include "dict/hanja_tables.h"
#include "johab/hanja_code.h"
#include "screen/char_draw.h"
#include "johab/johab_unicode.h"
#include "textui/line_input.h"
#include "textui/selection_grid.h"
#include "textui/text_output.h"

#include "private/state.h"

namespace textui {

namespace {
// Swaps the character at the line editor's cursor between Hangul and Hanja in place, as both take
// two bytes. convert_at_cursor branches on the lead byte: a Hanja goes through reading_of_code,
// another two-byte character through choose_hanja, which looks up its entry with find_reading and
// offers that entry's run of consecutive Hanja indexes. The module state holds only the last
// reading, so a caller must use that text before the next lookup.
constinit HanjaConversionState hanja_conversion_state_{};
}  // namespace

const HanjaConversionState& hanja_conversion_state() { return hanja_conversion_state_; }
HanjaConversionState& mutable_hanja_conversion_state() { return hanja_conversion_state_; }

namespace {

// Where char is signed, a byte such as 0xB0 would read as -80 and spoil the joined code word.
uint8_t byte_at(const char* p, int i) { return static_cast<uint8_t>(p[i]); }

const std::string& list_title() {
    static const std::string title = johab::from_utf8("한자사전");
    return title;
}

}  // namespace

int find_reading(const char* s) {
    const auto key = static_cast<uint16_t>(byte_at(s, 0) << 8 | byte_at(s, 1));
    const auto& table = dict::reading_table();
    int low = 0;
    int high = static_cast<int>(table.size()) - 1;
    // Bisection relies on the table being sorted by ascending reading, compared as unsigned 16-bit
    // words.
    while (low <= high) {
        const int mid = (low + high) / 2;
        const uint16_t reading = table[static_cast<size_t>(mid)].reading;
        if (reading == key) return mid;
        if (reading > key)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

const char* reading_of_code(const char* p) {
    const int index = johab::hanja_index_of_text(p);
    if (index < 0) return p;
    hanja_conversion_state_.reading_result = dict::reading_of(index);
    return hanja_conversion_state_.reading_result.data();
}

uint16_t choose_hanja(const char* s) {
    std::array<uint16_t, CANDIDATE_LIST_SIZE> list{};
    list[0] = static_cast<uint16_t>(byte_at(s, 0) << 8 | byte_at(s, 1));
    const int e = find_reading(s);
    if (e < 0) return list[0];
    const dict::ReadingEntry& entry = dict::reading_table()[static_cast<size_t>(e)];
    // Slot 0 holds the syllable itself, so at most 64 Hanja fit after it.
    const int count = std::clamp<int>(entry.count, 0, CANDIDATE_LIST_SIZE - 1);
    for (int k = 0; k < count; ++k) list[static_cast<size_t>(k + 1)] = johab::hanja_code(entry.first + k);
    int r = choose_from_grid(list.data(), count + 1, list_title().c_str());
    if (r == GRID_CANCELLED) r = list[0];
    close_grid();
    return static_cast<uint16_t>(r);
}

void convert_at_cursor(char* text) {
    char* p = text + line_editor().edit_cursor;
    const uint8_t lead = byte_at(p, 0);
    // A lead byte cut off by the end of the text is no character: converting it would write
    // over the terminator.
    const bool two_byte = lead >= 0x80 && p[1] != '\0';
    if (two_byte && johab::is_hanja_lead(lead)) {
        // q may be p itself; the copy then changes nothing.
        const char* q = reading_of_code(p);
        p[0] = q[0];
        p[1] = q[1];
    } else if (two_byte) {
        const uint16_t r = choose_hanja(p);
        p[0] = static_cast<char>(r >> 8);
        p[1] = static_cast<char>(r & 0xFF);
    }
    const screen::TextPosition at = screen::text_position();
    put_text_at(at.text_column, at.text_y, p);
    // At the terminator the cursor stays put; a cut-off lead byte counts as one column.
    if (p[0] != '\0') set_edit_cursor(line_editor().edit_cursor + (two_byte ? 2 : 1));
}

}  // namespace textui
