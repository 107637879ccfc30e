// Checking total stroke counts against Unihan's totals.
#include "data/dict/stroke_check.h"

#include <sstream>

#include "data/dict/table_lines.h"
#include "johab/johab_unicode.h"

namespace dictdata {

// Helps to settle a stroke total from two independent counts. form_ideograph names the character
// whose Unihan total can be fed to adjusted_total, and that result is the second count
// settle_strokes takes next to the radical-based one. In these counts and in the decision, 0 means
// "none", which is why the decision parser refuses totals below 1.
char32_t form_ideograph(char32_t glyph) {
    switch (glyph) {
    case U'⻖':
    case U'⻏': return U'阝';
    case U'⺿': return U'艹';
    case U'⺼': return U'月';
    default: return glyph;
    }
}

// A Unihan total of 10 with 艹 counted 4 against 3 gives 10 + 4 - 3 = 11.
int adjusted_total(int unihan_total, int korean_form_strokes, int unihan_form_total) {
    if (unihan_total <= 0 || unihan_form_total <= 0) return 0;
    return unihan_total + korean_form_strokes - unihan_form_total;
}

const char* stroke_way_name(StrokeWay way) {
    switch (way) {
    case StrokeWay::AGREE: return "both ways agree";
    case StrokeWay::NO_TOTAL: return "no Unihan total";
    case StrokeWay::KEPT_RADICAL: return "decided for the radical count";
    case StrokeWay::TOOK_TOTAL: return "decided for the Unihan total";
    case StrokeWay::OWN: return "decided otherwise";
    default: return "?";
    }
}

StrokeWay settle_strokes(int by_radical, int by_total, int decision) {
    // Without a decision the two counts are not compared, so AGREE relies on the caller having
    // done that.
    if (decision == 0) return by_total == 0 ? StrokeWay::NO_TOTAL : StrokeWay::AGREE;
    // When both counts equal the decision, the radical count gets the credit because it is tested
    // first.
    if (decision == by_radical) return StrokeWay::KEPT_RADICAL;
    if (decision == by_total) return StrokeWay::TOOK_TOTAL;
    return StrokeWay::OWN;
}

bool parse_stroke_decisions(const std::string& text, std::map<char32_t, int>& out, std::string& error) {
    return for_each_table_line(text, CommentRule::INLINE, [&](int number, const std::string& line) {
        std::istringstream fields(line);
        std::string hanja, rest;
        int total = 0;
        // Removing an inline comment can leave a line of blanks, which still reaches this parser
        // and is passed over.
        if (!(fields >> hanja)) return true;
        size_t pos = 0;
        const char32_t c = johab::next_utf8(hanja, pos);
        // The read into `rest` has to fail: a further word after the total makes the line invalid.
        if (!(fields >> total) || (fields >> rest) || pos != hanja.size() || c < 0x3400 || total < 1 || total > 64) {
            error = "stroke decision line " + std::to_string(number) + " is not \"Hanja total\"";
            return false;
        }
        // emplace leaves an existing entry alone, so a repeated character is reported instead of
        // silently changing its total.
        if (!out.emplace(c, total).second) {
            error = "stroke decision line " + std::to_string(number) + " repeats " + hanja;
            return false;
        }
        return true;
    });
}

}  // namespace dictdata
