// Readers of the Unihan files (through libbz2), UnicodeData.txt and the Hanja word list.
#include "data/dict/unihan_source.h"

#include <bzlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "johab/johab_unicode.h"

namespace dictdata {
namespace {

// Loads character data from bzip2-compressed Unihan files and a colon-separated word list into
// maps keyed by code point. load_unihan runs scan_unihan over four files; each run unpacks a whole
// file into memory, drops lines for characters not asked for and passes the rest to a lambda that
// picks fields by name and fills the same UnihanFields record. The string views handed around
// point into that unpacked text, which ends with the scan, so anything kept is converted to a
// number or copied into a std::string. Failure is reported as false plus a message in `error`, and
// results stored before it stay in the maps.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t p = s.find(sep, start);
        parts.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return parts;
}

// Stops at the first character that is not a digit, so "85'" gives 85. Text without leading digits
// gives 0, which the readers here cannot tell from a real 0.
int to_int(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Returns 0 for anything that does not start with "U+" and at least one more character. The copy
// into a std::string supplies the terminating NUL that strtoul needs.
char32_t parse_code_point(std::string_view s) {
    if (s.size() < 3 || s[0] != 'U' || s[1] != '+') return 0;
    return static_cast<char32_t>(std::strtoul(std::string(s.substr(2)).c_str(), nullptr, 16));
}

// "85.7" or "85'.7": radical and residual; false when malformed.
bool parse_rs(std::string_view s, int& radical, int& residual) {
    // Without a dot, or with one in first place, the outputs keep their old values. The apostrophe
    // in "85'.7" is skipped because to_int stops there, giving 85 and 7.
    const size_t dot = s.find('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    radical = to_int(s.substr(0, dot));
    residual = to_int(s.substr(dot + 1));
    return radical > 0;
}

// With no space, find returns npos and substr then yields the whole text.
std::string_view first_word(std::string_view s) { return s.substr(0, s.find(' ')); }

bool read_text_file(const std::string& path, std::string& out, std::string& error) {
    // Binary mode leaves line endings as they are; for_each_line removes the '\r' of a CRLF pair.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Blank lines are passed on as empty views, so callbacks must check before looking at the first
// character. A last line without '\n' is still delivered, and a final '\n' adds no extra empty
// line.
template <typename Fn>
void for_each_line(std::string_view text, Fn&& fn) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(line);
        start = end + 1;
    }
}

// Calls fn(code point, field, value) for every Unihan line of a wanted character.
template <typename Fn>
bool scan_unihan(const std::string& path, const std::set<char32_t>& wanted, std::string& error, Fn&& fn) {
    std::string text;
    if (!read_bz2_file(path, text, error)) return false;
    for_each_line(text, [&](std::string_view line) {
        if (line.empty() || line[0] == '#') return;
        // A data line has three tab-separated columns: code point, field name, value. The value
        // runs to the end of the line, including any further tabs.
        const size_t t1 = line.find('\t');
        if (t1 == std::string_view::npos) return;
        const size_t t2 = line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos) return;
        const char32_t c = parse_code_point(line.substr(0, t1));
        if (!wanted.count(c)) return;
        fn(c, line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1));
    });
    return true;
}

}  // namespace

bool read_bz2_file(const std::string& path, std::string& out, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    int bzerror = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&bzerror, f, 0, 0, nullptr, 0);
    if (bzerror != BZ_OK) {
        // The bzip2 reader does not own the FILE, so it has to be closed separately here and after
        // BZ2_bzReadClose below.
        std::fclose(f);
        error = "cannot read " + path + " as bzip2";
        return false;
    }
    out.clear();
    std::vector<char> buf(1 << 16);
    while (bzerror == BZ_OK) {
        const int n = BZ2_bzRead(&bzerror, bz, buf.data(), static_cast<int>(buf.size()));
        // The read that reaches the end reports BZ_STREAM_END and may still deliver bytes, so they
        // are appended too. On an error status `n` is not used.
        if (bzerror == BZ_OK || bzerror == BZ_STREAM_END) out.append(buf.data(), static_cast<size_t>(n));
    }
    // Taken before the close, because BZ2_bzReadClose overwrites bzerror. When the data is
    // damaged, `out` keeps what was unpacked up to that point.
    const bool ok = bzerror == BZ_STREAM_END;
    BZ2_bzReadClose(&bzerror, bz);
    std::fclose(f);
    if (!ok) error = "damaged bzip2 data in " + path;
    return ok;
}

bool load_unihan(const std::string& unicode_dir, const std::vector<char32_t>& wanted_list,
                 std::map<char32_t, UnihanFields>& fields, std::string& error) {
    // The set removes duplicates and makes the lookup done for each file line cheap.
    const std::set<char32_t> wanted(wanted_list.begin(), wanted_list.end());
    // Indexing creates a default record, so a wanted character has an entry even if no file
    // mentions it.
    for (char32_t c : wanted) fields[c];

    const bool ok = scan_unihan(unicode_dir + "/Unihan_RadicalStrokeCounts.txt.bz2", wanted, error,
        [&](char32_t c, std::string_view field, std::string_view value) {
            UnihanFields& f = fields[c];
            if (field == "kRSKangXi") {
                parse_rs(first_word(value), f.kangxi_radical, f.kangxi_residual);
            } else if (field == "kRSAdobe_Japan1_6") {
                // Entries like "C+2873+85.5.5": radical, strokes drawn, residual.
                for (std::string_view entry : split(value, ' ')) {
                    const auto plus = split(entry, '+');
                    // An entry that does not split into three parts is skipped without failing the
                    // load.
                    if (plus.size() != 3) continue;
                    const auto rs = split(plus[2], '.');
                    if (rs.size() != 3) continue;
                    // Entries are appended, so loading twice into the same map would list them
                    // twice, whereas the other fields are overwritten.
                    f.adobe.push_back({to_int(rs[0]), to_int(rs[1]), to_int(rs[2])});
                }
            }
        });
    if (!ok) return false;
    if (!scan_unihan(unicode_dir + "/Unihan_DictionaryLikeData.txt.bz2", wanted, error,
            [&](char32_t c, std::string_view field, std::string_view value) {
                // The Cangjie value is kept whole, while of several four-corner codes only the
                // first is used.
                if (field == "kCangjie") fields[c].cangjie = std::string(value);
                else if (field == "kFourCornerCode") fields[c].four_corner = std::string(first_word(value));
            }))
        return false;
    if (!scan_unihan(unicode_dir + "/Unihan_Readings.txt.bz2", wanted, error,
            [&](char32_t c, std::string_view field, std::string_view value) {
                if (field == "kHangul") fields[c].hangul = std::string(value);
            }))
        return false;

    // kTotalStrokes gives one value, or the simplified count first and the traditional one second.
    if (!scan_unihan(unicode_dir + "/Unihan_IRGSources.txt.bz2", wanted, error,
            [&](char32_t c, std::string_view field, std::string_view value) {
                UnihanFields& f = fields[c];
                if (field == "kRSUnicode") {
                    parse_rs(first_word(value), f.unicode_radical, f.unicode_residual);
                } else if (field == "kTotalStrokes") {
                    const auto values = split(value, ' ');
                    // Taking the last value covers both layouts: "8" gives 8 and "12 13" gives 13.
                    f.traditional_total = values.empty() ? 0 : to_int(values.back());
                }
            }))
        return false;
    return true;
}

bool load_hanja_lines(const std::string& path, std::map<char32_t, std::vector<HanjaLine>>& lines,
                      std::string& error) {
    std::string text;
    if (!read_text_file(path, text, error)) return false;
    for_each_line(text, [&](std::string_view line) {
        if (line.empty() || line[0] == '#') return;
        const size_t c1 = line.find(':');
        if (c1 == std::string_view::npos) return;
        // Only the first two colons separate; any later one stays in the third part.
        const size_t c2 = line.find(':', c1 + 1);
        if (c2 == std::string_view::npos) return;
        const std::string_view word = line.substr(c1 + 1, c2 - c1 - 1);
        size_t pos = 0;
        const char32_t hanja = johab::next_utf8(word, pos);
        // Keeps lines whose middle part is exactly one character, so words of several characters
        // are passed over. The lower bound shuts out Latin letters, digits and other characters
        // below U+3400.
        if (pos != word.size() || hanja < 0x3400) return;
        // A character may have several lines; they are collected in file order.
        lines[hanja].push_back({std::string(line.substr(0, c1)), std::string(line.substr(c2 + 1))});
    });
    // The map is not cleared at the start, so this detects an unusable file only if the caller
    // passes an empty map.
    if (lines.empty()) {
        error = "no single-Hanja lines in " + path;
        return false;
    }
    return true;
}

}  // namespace dictdata
