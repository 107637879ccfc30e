// The 236 radical entries of the dictionary (the radical numbers of hanja_tables.h): for each, the Kangxi radical (1-214) it stands
// for, whether it is the radical's main form or a variant, and one character that shows the
// form (used to draw the radical glyphs and to file each Hanja under its entry).
#pragma once

#include <array>
#include <cstdint>

#include "dict/hanja_tables_data.h"

namespace dict {

constexpr int KANGXI_COUNT = 214;

struct RadicalForm {
    uint8_t kangxi;  // Kangxi radical number 1..214
    bool variant;    // false for the entry that takes the radical's characters by default
    char32_t glyph;  // character that shows the form (ideograph or CJK radical code point)
};

// The entry of a radical number 0..235; a zero form (kangxi 0, glyph 0) outside the table.
const RadicalForm& radical_form(int entry);

// The default entry of a Kangxi radical 1..214 (its main form, or its only entry when the
// table lists the radical in a variant form only); -1 outside 1..214.
int main_radical_entry(int kangxi);

// All 236 entries in radical-number order.
const std::array<RadicalForm, RADICAL_COUNT>& radical_forms();

}  // namespace dict
