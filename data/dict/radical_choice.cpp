// Radical entry rules. Korean dictionaries file a Hanja under its Kangxi radical; the entry
// table lists several radicals in more than one form, so the form the character is written
// with picks the entry:
// - forms with their own stroke count (忄 扌 氵 犭 阝 艹 ⺼ 耂 王 罒 衤 氺 …) follow from the
//   strokes of the radical as drawn (the middle number of kRSAdobe_Japan1_6);
// - forms with the same stroke count (亻 刂 攵 灬 飠 覀) follow from shape codes;
// - 示 written 礻 stays under 示: Korean dictionaries count it five strokes (福 = 5 + 9).
#include "data/dict/radical_choice.h"

#include <array>
#include <sstream>

#include "data/dict/table_lines.h"
#include "dict/radical_forms.h"
#include "johab/johab_unicode.h"

namespace dictdata {
namespace {

struct DrawnForm {
    int kangxi;
    int drawn;  // strokes of the radical as drawn
    int entry;
};
// The grass head is drawn with 3 strokes in the glyphs the drawn counts come from; Korean
// dictionaries count it 4 (花 = 4 + 4), so both go to the 4-stroke entry 107. 食 is left to the
// shape codes: its side form is drawn with 8 or 9 strokes, the same counts as the full form.
constexpr std::array<DrawnForm, 29> kDrawnForms = {{
    {61, 3, 61},   {61, 4, 68},   {64, 3, 62},   {64, 4, 71},   {85, 3, 63},   {85, 4, 94},
    {85, 5, 134},  {94, 3, 64},   {94, 4, 104},  {96, 4, 106},  {96, 5, 111},  {122, 4, 110},
    {122, 5, 136}, {122, 6, 141}, {125, 4, 105}, {125, 6, 144}, {130, 4, 83},  {130, 6, 149},
    {140, 3, 107}, {140, 4, 107}, {140, 6, 159}, {145, 5, 135}, {145, 6, 164}, {163, 3, 66},
    {163, 7, 182}, {168, 7, 186}, {168, 8, 188}, {170, 3, 65},  {170, 8, 190},
}};

int drawn_entry(int kangxi, int drawn) {
    for (const DrawnForm& f : kDrawnForms)
        if (f.kangxi == kangxi && f.drawn == drawn) return f.entry;
    return -1;
}

bool has_drawn_forms(int kangxi) {
    for (const DrawnForm& f : kDrawnForms)
        if (f.kangxi == kangxi) return true;
    return false;
}

bool starts_with(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }
bool ends_with(const std::string& s, std::string_view p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}
char corner(const std::string& four_corner, size_t k) { return four_corner.size() > k ? four_corner[k] : 0; }

// Shape rules: the variant entry when the codes show the variant form, -1 when they show
// the main form, -2 when the radical has no shape rule or the codes are missing. Cangjie
// codes spell a character from its parts in writing order; four-corner codes give the shape
// class of its corners (upper left, upper right, lower left, lower right).
int shape_entry(const UnihanFields& f, int kangxi, int residual) {
    const std::string& cj = f.cangjie;
    const std::string& fc = f.four_corner;
    switch (kangxi) {
    case 9:  // 亻: a vertical stroke down the left side, top and bottom corner
        if (!fc.empty()) return corner(fc, 0) == '2' && corner(fc, 2) == '2' ? 9 : -1;
        return (starts_with(cj, "O") || starts_with(cj, "XO")) && residual > 0 ? 9 : -1;
    case 18:  // 刂 closes the code as "LN"
        return ends_with(cj, "LN") ? 19 : -1;
    case 66:  // 攵 closes the code as "OK", 攴 as "YE"
        return ends_with(cj, "OK") ? 74 : -1;
    case 86:  // 灬: dots in the lower left corner
        if (!fc.empty()) return corner(fc, 2) == '3' ? 96 : -1;
        return -2;
    case 146:  // 覀 on top of every compound; 西 and 襾 themselves are the main form
        return residual > 0 ? 166 : -1;
    case 184:  // 飠 on the left opens the code with "OI"
        return starts_with(cj, "OI") && residual > 0 ? 205 : -1;
    case 96:  // 王 on the left opens the code with "MG"
        return starts_with(cj, "MG") && residual > 0 ? 106 : -1;
    case 85:  // 氵: code opens with 水 and a dot in the upper left corner
        return starts_with(cj, "E") && corner(fc, 0) == '3' ? 63 : -1;
    // The side forms 忄 扌 犭 open the code with their radical; these and the two above only
    // decide when the drawn radical is unknown.
    case 61:
        return starts_with(cj, "P") && residual > 0 ? 61 : -1;
    case 64:
        return starts_with(cj, "Q") && residual > 0 ? 62 : -1;
    case 94:
        return starts_with(cj, "KH") && residual > 0 ? 64 : -1;
    default:
        return -2;
    }
}

}  // namespace

const char* radical_rule_name(RadicalRule rule) {
    switch (rule) {
    case RadicalRule::MAIN: return "main form";
    case RadicalRule::DRAWN: return "drawn form";
    case RadicalRule::SHAPE: return "shape codes";
    case RadicalRule::FOLDED: return "礻 counted as 示";
    case RadicalRule::OVERRIDE: return "override";
    default: return "?";
    }
}

RadicalChoice choose_radical(const UnihanFields& f) {
    RadicalChoice choice;
    int kangxi = f.kangxi_radical;
    int residual = f.kangxi_residual;
    if (kangxi == 0) {
        kangxi = f.unicode_radical;
        residual = f.unicode_residual;
    }
    const int main = dict::main_radical_entry(kangxi);
    if (main < 0) return choice;
    choice.entry = main;
    choice.residual = residual;
    choice.rule = RadicalRule::MAIN;

    if (kangxi == 113) {
        for (const AdobeRS& a : f.adobe)
            if (a.radical == 113 && a.drawn == 4) choice.rule = RadicalRule::FOLDED;
        return choice;
    }

    if (has_drawn_forms(kangxi)) {
        // Every drawn form of this radical must name the same entry; otherwise the shape
        // codes decide.
        int entry = -1;
        bool ambiguous = false;
        for (const AdobeRS& a : f.adobe) {
            if (a.radical != kangxi) continue;
            const int e = drawn_entry(kangxi, a.drawn);
            if (e < 0) continue;
            if (entry >= 0 && e != entry) ambiguous = true;
            entry = e;
        }
        if (entry >= 0 && !ambiguous) {
            choice.entry = entry;
            if (entry != main) choice.rule = RadicalRule::DRAWN;
            return choice;
        }
    }
    const int shape = shape_entry(f, kangxi, residual);
    if (shape >= 0) {
        choice.entry = shape;
        choice.rule = shape == main ? RadicalRule::MAIN : RadicalRule::SHAPE;
    }
    return choice;
}

bool parse_radical_overrides(const std::string& text, std::map<char32_t, RadicalOverride>& out,
                             std::string& error) {
    return for_each_table_line(text, CommentRule::INLINE, [&](int number, const std::string& line) {
        std::istringstream fields(line);
        std::string hanja;
        int entry = -1, residual = -1;
        if (!(fields >> hanja)) return true;
        size_t pos = 0;
        const char32_t c = johab::next_utf8(hanja, pos);
        if (!(fields >> entry >> residual) || pos != hanja.size() || entry < 0 ||
            entry >= dict::RADICAL_COUNT || residual < 0 || residual > 64) {
            error = "radical override line " + std::to_string(number) + " is not \"Hanja entry residual\"";
            return false;
        }
        out[c] = {entry, residual};
        return true;
    });
}

}  // namespace dictdata
