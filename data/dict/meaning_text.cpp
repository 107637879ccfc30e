// Meaning text clean-up and packing.
#include "data/dict/meaning_text.h"

#include <sstream>

#include "data/dict/table_lines.h"
#include "johab/johab_unicode.h"

namespace dictdata {
namespace {

// Turns a raw meaning string into a list of clean entries and packs such a list into two
// size-limited strings. split_meanings builds the list; apply_corrections and put_first edit one
// in place, matching entries by exact string equality, so the text they are given must be spelled
// and trimmed like the entries. pack_meanings measures in Johab bytes while the text itself stays
// UTF-8. The two table parsers share split_hanja_reading for the head of a line and fill maps
// keyed by ideograph and reading.
constexpr char32_t kHangulFirst = 0xAC00;
constexpr char32_t kHangulLast = 0xD7A3;
// Positions in Unicode's order of initial consonants, the number that dividing a syllable's offset
// from U+AC00 by 588 gives.
constexpr int kInitialNieun = 2, kInitialRieul = 5, kInitialIeung = 11;

bool is_ideograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || c >= 0x20000;
}

// Strips spaces and tabs only. On a blank string the first scan runs to the end and the second
// stops at once, so the result is empty.
std::string trim(std::string s) {
    const auto not_space = [](char c) { return c != ' ' && c != '\t'; };
    size_t a = 0;
    while (a < s.size() && !not_space(s[a])) ++a;
    size_t b = s.size();
    while (b > a && !not_space(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Works byte by byte, which never cuts a character as long as the separators are ASCII: the bytes
// of a multi-byte UTF-8 character are all 0x80 or above. Empty parts are kept ("a,,b" gives
// three), so the caller has to skip them.
std::vector<std::string> split_any(const std::string& s, std::string_view seps) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (seps.find(c) != std::string_view::npos) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

bool mentions_ideograph(const std::string& s) {
    size_t pos = 0;
    while (pos < s.size())
        if (is_ideograph(johab::next_utf8(s, pos))) return true;
    return false;
}

size_t johab_length(const std::string& utf8) { return johab::from_utf8(utf8).size(); }

// Nested remarks go as a whole: "a(b(c)d)e" becomes "ae". A ')' with nothing open is kept as text,
// and a '(' that is not closed drops everything after it.
std::string without_remarks(const std::string& s) {
    std::string out;
    int depth = 0;
    for (char c : s) {
        if (c == '(') ++depth;
        else if (c == ')' && depth > 0) --depth;
        else if (depth == 0) out += c;
    }
    return trim(out);
}

// A meaning too long for a field: its last words, which carry the head of a Korean phrase
// ("시체와 함께 매장하는 허수아비 인형" keeps "허수아비 인형"); one word too long alone keeps
// its first whole characters.
std::string cut_to_fit(const std::string& s, size_t max_bytes) {
    std::string tail;
    // Each pass moves one space to the left, so the candidate grows by a word and the first one
    // over the limit ends the search. With Hangul at two bytes and a space at one, "허수아비 인형" takes
    // 13 bytes and adding "매장하는" makes 22, so a limit of 20 keeps the former. The test for space >
    // 0 keeps space - 1 from wrapping around.
    for (size_t space = s.rfind(' '); space != std::string::npos && space > 0; space = s.rfind(' ', space - 1)) {
        const std::string candidate = trim(s.substr(space + 1));
        if (johab_length(candidate) > max_bytes) break;
        tail = candidate;
    }
    if (!tail.empty()) return tail;
    // Reached when there is no usable space or the last word alone is over the limit. Cutting at
    // the positions next_utf8 reports keeps multi-byte characters whole.
    std::string head;
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t start = pos;
        johab::next_utf8(s, pos);
        const std::string next = head + s.substr(start, pos - start);
        if (johab_length(next) > max_bytes) break;
        head = next;
    }
    return trim(head);
}

}  // namespace

bool readings_alternate(char32_t a, char32_t b) {
    if (a == b) return true;
    // Equal values have already passed above, whatever they are; from here on both must be
    // precomposed Hangul syllables for the arithmetic to hold.
    if (a < kHangulFirst || a > kHangulLast || b < kHangulFirst || b > kHangulLast) return false;
    const int sa = static_cast<int>(a - kHangulFirst), sb = static_cast<int>(b - kHangulFirst);
    // Each initial covers 21 vowels × 28 finals = 588 syllables, so the remainder stands for vowel
    // plus final. 락 has offset 2941 = 5 × 588 + 1 and 낙 has 1177 = 2 × 588 + 1: same remainder,
    // initials 5 and 2, so they alternate.
    if (sa % 588 != sb % 588) return false;
    const auto alternating = [](int initial) {
        return initial == kInitialNieun || initial == kInitialRieul || initial == kInitialIeung;
    };
    return alternating(sa / 588) && alternating(sb / 588);
}

std::vector<std::string> split_meanings(const std::string& text, char32_t reading) {
    std::vector<std::string> out;
    for (std::string item : split_any(text, ",/")) {
        item = trim(item);
        // Tested before the split at periods, so one ideograph drops the whole item with all its
        // period-separated parts.
        if (item.empty() || mentions_ideograph(item)) continue;
        if (item[0] == '(') {
            const size_t close = item.find(')');
            // A remark with no closing parenthesis empties the item, which then yields no parts
            // below.
            item = close == std::string::npos ? std::string() : trim(item.substr(close + 1));
        }
        const size_t space = item.rfind(' ');
        if (space != std::string::npos) {
            const std::string last = item.substr(space + 1);
            size_t pos = 0;
            const char32_t syllable = johab::next_utf8(last, pos);
            // The last word goes only if it is exactly one character and matches the reading: "즐길
            // 락" becomes "즐길". An item of a single word has no space and is kept even if it equals
            // the reading.
            if (pos == last.size() && readings_alternate(syllable, reading)) item = trim(item.substr(0, space));
        }
        // Done after the reading is removed, because the reading stands once at the end of the
        // item, behind its last period-separated part.
        for (std::string part : split_any(item, ".")) {
            part = trim(part);
            if (part.empty()) continue;
            bool seen = false;
            for (const std::string& m : out) seen |= m == part;
            if (!seen) out.push_back(part);
        }
    }
    return out;
}

// `first` must not refer to an element of `meanings`, since the erase shifts or destroys elements
// before `first` is inserted.
void put_first(std::vector<std::string>& meanings, const std::string& first) {
    for (size_t k = 0; k < meanings.size(); ++k)
        if (meanings[k] == first) {
            meanings.erase(meanings.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    meanings.insert(meanings.begin(), first);
}

std::pair<std::string, std::string> pack_meanings(const std::vector<std::string>& meanings, size_t max_bytes) {
    std::string fields[2];
    // The joining comma counts towards the limit. With a limit of 10 and meanings of 6, 6 and 3
    // bytes, the second goes to field two, but the third still fits field one (6 + 1 + 3), so the
    // output order can differ from the list.
    const auto try_place = [&](const std::string& m) {
        for (std::string& field : fields) {
            const std::string joined = field.empty() ? m : field + "," + m;
            if (johab_length(joined) <= max_bytes) {
                field = joined;
                return true;
            }
        }
        return false;
    };
    for (const std::string& m : meanings) {
        if (try_place(m)) continue;
        const std::string short_form = without_remarks(m);
        // The full text has been tried in both fields before the remarks are given up. A meaning
        // that is nothing but a remark becomes empty here; placing it would add a bare comma to a
        // field that has text.
        if (!short_form.empty() && try_place(short_form)) continue;
    }
    if (fields[0].empty() && !meanings.empty()) {
        // If stripping remarks would leave nothing, the text is cut with its remarks still in.
        fields[0] = cut_to_fit(without_remarks(meanings[0]).empty() ? meanings[0] : without_remarks(meanings[0]),
                               max_bytes);
    }
    return {fields[0], fields[1]};
}

namespace {

// The head every line of the meaning tables starts with, one ideograph and its reading (one
// Hangul syllable), and the rest of the line; false when the head is not that.
bool split_hanja_reading(const std::string& line, char32_t& hanja, std::string& reading, std::string& rest) {
    std::istringstream fields(line);
    std::string hanja_text;
    fields >> hanja_text >> reading;
    // `rest` still begins with the blank after the reading, so callers trim it.
    std::getline(fields, rest);
    // If one decoding step ends exactly at the end of the token, the token holds a single
    // character.
    size_t pos = 0;
    hanja = johab::next_utf8(hanja_text, pos);
    size_t rpos = 0;
    const char32_t r = johab::next_utf8(reading, rpos);
    return pos == hanja_text.size() && is_ideograph(hanja) && rpos == reading.size() && r >= kHangulFirst &&
           r <= kHangulLast;
}

}  // namespace

bool parse_meaning_overrides(const std::string& text, std::map<std::pair<char32_t, std::string>, std::string>& out,
                             std::string& error) {
    return for_each_table_line(text, CommentRule::WHOLE_LINE, [&](int number, const std::string& line) {
        char32_t c = 0;
        std::string reading, meaning;
        const bool head = split_hanja_reading(line, c, reading, meaning);
        meaning = trim(meaning);
        if (!head || meaning.empty()) {
            error = "meaning override line " + std::to_string(number) + " is not \"Hanja reading meaning\"";
            return false;
        }
        // A later line with the same key replaces the earlier one. Entries stored before a bad
        // line stay in `out`.
        out[{c, reading}] = meaning;
        return true;
    });
}

bool parse_meaning_corrections(const std::string& text,
                               std::map<std::pair<char32_t, std::string>, MeaningCorrections>& out, std::string& error) {
    return for_each_table_line(text, CommentRule::WHOLE_LINE, [&](int number, const std::string& line) {
        char32_t c = 0;
        std::string reading, rest;
        const bool head = split_hanja_reading(line, c, reading, rest);
        const size_t arrow = rest.find('>');
        const std::string old_meaning = arrow == std::string::npos ? std::string() : trim(rest.substr(0, arrow));
        const std::string new_meaning = arrow == std::string::npos ? std::string() : trim(rest.substr(arrow + 1));
        // A line without '>' leaves both texts empty and fails on the old meaning; an empty new
        // meaning alone is valid. The characters refused in the new meaning are the ones
        // split_meanings cuts at, so a replacement stays one entry.
        if (!head || old_meaning.empty() || old_meaning == new_meaning ||
            new_meaning.find_first_of(",/.") != std::string::npos) {
            error = "meaning correction line " + std::to_string(number) + " is not \"Hanja reading old > new\"";
            return false;
        }
        // Lines with the same key add up in table order, unlike the overrides, where the last one
        // wins.
        out[{c, reading}].emplace_back(old_meaning, new_meaning);
        return true;
    });
}

bool apply_corrections(std::vector<std::string>& meanings, const MeaningCorrections& corrections,
                       std::string& missing) {
    // Each correction sees the result of those before it, and the ones already applied remain if a
    // later one fails.
    for (const auto& [old_meaning, new_meaning] : corrections) {
        // The size serves as "not found", as no index can equal it.
        size_t at = meanings.size();
        bool replacement_present = false;
        for (size_t k = 0; k < meanings.size(); ++k) {
            if (meanings[k] == old_meaning) at = k;
            replacement_present |= !new_meaning.empty() && meanings[k] == new_meaning;
        }
        if (at == meanings.size()) {
            missing = old_meaning;
            return false;
        }
        // With "a" and "b" in the list, correcting "a" to "b" erases "a" rather than leaving "b"
        // twice.
        if (new_meaning.empty() || replacement_present)
            meanings.erase(meanings.begin() + static_cast<std::ptrdiff_t>(at));
        else
            meanings[at] = new_meaning;
    }
    return true;
}

}  // namespace dictdata
