// The line loop of the data builder's reviewed tables: numbered lines, comments taken out by
// the table's own rule, each remaining line handed to a parser that may stop the read.
#pragma once

#include <sstream>
#include <string>

namespace dictdata {

enum class CommentRule {
    WHOLE_LINE,  // '#' first on a line makes it a comment; a '#' later is text (meanings)
    INLINE,      // '#' anywhere starts a comment to the end of the line (reasons after a value)
};

// Calls parse(number, line) for each line of text that is not empty and not a comment, with
// 1-based line numbers; stops and returns false when parse does.
template <typename Parse>
bool for_each_table_line(const std::string& text, CommentRule rule, Parse&& parse) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (rule == CommentRule::INLINE) {
            if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        } else if (!line.empty() && line[0] == '#') {
            continue;
        }
        if (line.empty()) continue;
        if (!parse(number, line)) return false;
    }
    return true;
}

}  // namespace dictdata
