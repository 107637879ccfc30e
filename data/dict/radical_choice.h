// Choosing the radical entry (0..235) and the residual strokes of a Hanja from its Unihan
// fields: the Kangxi radical, the radical as drawn, and shape codes.
#pragma once

#include <map>
#include <string>

#include "data/dict/unihan_source.h"

namespace dictdata {

// Which rule settled the entry.
enum class RadicalRule {
    MAIN,       // the radical's default entry (no variant applies)
    DRAWN,      // variant with its own stroke count, from the radical as drawn
    SHAPE,      // variant with the same stroke count, from the shape codes
    FOLDED,     // written 礻 but counted as 示 (five strokes)
    OVERRIDE,   // the override table
    COUNT
};
const char* radical_rule_name(RadicalRule rule);

struct RadicalChoice {
    int entry = -1;     // radical number 0..235, -1 when the fields name no radical
    int residual = 0;   // strokes beyond the radical
    RadicalRule rule = RadicalRule::MAIN;
};

RadicalChoice choose_radical(const UnihanFields& fields);

// Override table: Hanja -> entry and residual. Lines "字 entry residual", '#' comments.
struct RadicalOverride {
    int entry;
    int residual;
};
bool parse_radical_overrides(const std::string& text, std::map<char32_t, RadicalOverride>& out,
                             std::string& error);

}  // namespace dictdata
