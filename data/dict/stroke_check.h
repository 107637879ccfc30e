// The second count of a Hanja's total strokes, used to check the first (radical strokes plus
// the Kangxi residual): Unihan's kTotalStrokes for traditional glyphs, adjusted by the
// difference between the Korean count of the radical's form and the count Unihan gives that
// form (艹 4 against 3, 阝 3 against 2, 辶 4 against 3, 礻 5 against 4 ...). Where the two
// disagree, a reviewed decision table settles the total.
#pragma once

#include <map>
#include <string>

namespace dictdata {

// The ideograph whose Unihan data stands for a radical form: the CJK radical supplement
// forms of the entry table map to the ideograph written the same way (⻖ ⻏ → 阝, ⺿ → 艹,
// ⺼ → 月); any other glyph stands for itself.
char32_t form_ideograph(char32_t glyph);

// The total from Unihan: total + (korean_form − unihan_form); 0 when either Unihan count is
// missing.
int adjusted_total(int unihan_total, int korean_form_strokes, int unihan_form_total);

// How the total of a record was settled.
enum class StrokeWay {
    AGREE,         // both counts agree
    NO_TOTAL,      // Unihan gives no total: the radical count stands
    KEPT_RADICAL,  // decision table: the radical count
    TOOK_TOTAL,    // decision table: the adjusted Unihan total
    OWN,           // decision table: a count neither way gives
    COUNT
};
const char* stroke_way_name(StrokeWay way);

// Picks the way from the two counts and the decision (0 when the table has none).
StrokeWay settle_strokes(int by_radical, int by_total, int decision);

// Decision table: lines "字 total", '#' comments; totals 1..64.
bool parse_stroke_decisions(const std::string& text, std::map<char32_t, int>& out, std::string& error);

}  // namespace dictdata
