// Data builder of hjidiom.dat: turns the team's idiom text (UTF-8, one "reading,idiom,meaning"
// per line) into the idiom dictionary file. Every idiom is checked against libhangul's word
// list, each Hanja is given the KS X 1001 code point of its reading within the idiom, and the
// Johab lines are then read and split as the idiom text converter does. A meaning longer than
// one 40-byte line breaks at the last space that fits the first line (the converter cuts at
// the byte limit instead).
//
// Usage: hj_idiom_builder <hanja.txt> <idioms.txt> <hjidiom.dat>
// Exits 1 with one message per faulty line (file:line: text) and writes nothing then.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "dict/hanja_tables.h"
#include "idiom/idiom_file_format.h"
#include "johab/hanja_code.h"
#include "johab/johab_clipboard.h"
#include "johab/johab_unicode.h"
#include "tools/convert/idiom_text.h"

namespace {

constexpr int MIN_SYLLABLES = 2;
constexpr int MAX_SYLLABLES = 10;  // 20 bytes of reading
constexpr int MAX_MEANING_SYLLABLES = 40;
// Keep room for the user's own idioms below the registration limit.
constexpr int MAX_IDIOMS = 850;

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t p = text.find(sep, start);
        parts.push_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) return parts;
        start = p + 1;
    }
}

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    for (size_t pos = 0; pos < utf8.size();) out += johab::next_utf8(utf8, pos);
    return out;
}
std::string encode(std::u32string_view text) {
    std::string out;
    for (char32_t ch : text) johab::append_utf8(out, ch);
    return out;
}

bool is_syllable(char32_t ch) { return ch >= 0xAC00 && ch <= 0xD7A3; }
bool is_ideograph(char32_t ch) {
    return (ch >= 0x3400 && ch <= 0x9FFF) || (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0x20000 && ch <= 0x3134F);
}

// Initial-sound alternation at the start of a word: a Hanja read with initial ㄹ may be said
// with ㄴ, or with ㅇ before i and y vowels; one read with ㄴ may be said with ㅇ before them
// (老 로/노, 流 류/유, 女 녀/여).
bool reading_matches(char32_t listed, char32_t said) {
    if (listed == said) return true;
    if (!is_syllable(listed) || !is_syllable(said)) return false;
    const int a = static_cast<int>(listed - 0xAC00), b = static_cast<int>(said - 0xAC00);
    if (a % 588 != b % 588) return false;  // medial and final must agree
    constexpr int NIEUN = 2, RIEUL = 5, IEUNG = 11;
    const int medial = (a % 588) / 28;
    // ㅑ ㅕ ㅖ ㅛ ㅠ ㅣ
    const bool iy = medial == 2 || medial == 6 || medial == 7 || medial == 12 || medial == 17 || medial == 20;
    const int from = a / 588, to = b / 588;
    if (from == RIEUL) return to == (iy ? IEUNG : NIEUN);
    if (from == NIEUN) return iy && to == IEUNG;
    return false;
}

// The two meaning lines (Johab): the whole meaning when it fits one line, else the text before
// the last space that leaves at most IDIOM_MEANING_MAX bytes in the first line and the text
// after it. Nothing when no such space leaves a second line that fits.
std::optional<std::pair<std::string, std::string>> meaning_lines(const std::string& johab_text) {
    constexpr size_t max = idiom::IDIOM_MEANING_MAX;
    if (johab_text.size() <= max) return std::pair{johab_text, std::string()};
    size_t space = std::string::npos;
    // Johab bytes below 0x80 are whole characters, so a space byte is always a space.
    for (size_t k = 0; k <= max && k < johab_text.size(); k += static_cast<unsigned char>(johab_text[k]) < 0x80 ? 1 : 2)
        if (johab_text[k] == ' ') space = k;
    if (space == std::string::npos || space == 0 || johab_text.size() - space - 1 > max) return std::nullopt;
    return std::pair{johab_text.substr(0, space), johab_text.substr(space + 1)};
}

struct Builder {
    // Unified ideograph -> the Hanja indices whose code stands for it, in index order.
    std::map<char32_t, std::vector<int>> code_points;
    // Line number (0 for the whole text) and message.
    std::vector<std::pair<int, std::string>> errors;

    void error(int line, const std::string& message) { errors.emplace_back(line, message); }

    void index_hanja() {
        for (int i = 0; i < dict::HANJA_COUNT; ++i) {
            const char32_t ch = johab::to_unicode(johab::hanja_code(i));
            if (ch != 0) code_points[johab::unified_ideograph(ch)].push_back(i);
        }
    }

    // The index of the KS X 1001 code point of ch read as said, or -1 with an error.
    int choose_code_point(int line, char32_t ch, char32_t said) {
        const auto it = code_points.find(ch);
        if (it == code_points.end()) {
            error(line, "Hanja " + encode(std::u32string(1, ch)) + " is not in KS X 1001");
            return -1;
        }
        std::string listed;
        for (bool exact : {true, false}) {
            for (int index : it->second) {
                const char32_t reading = johab::to_unicode(static_cast<uint16_t>(
                    static_cast<unsigned char>(dict::reading_of(index).data()[0]) << 8 |
                    static_cast<unsigned char>(dict::reading_of(index).data()[1])));
                if (exact ? reading == said : reading_matches(reading, said)) return index;
                if (exact) listed += (listed.empty() ? "" : "/") + encode(std::u32string(1, reading));
            }
        }
        error(line, "Hanja " + encode(std::u32string(1, ch)) + " reads " + listed + " in KS X 1001, not " +
                        encode(std::u32string(1, said)));
        return -1;
    }
};

struct Idiom {
    int line;
    std::u32string reading;
    std::u32string hanja;  // unified ideographs
    std::string johab_line;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <hanja.txt> <idioms.txt> <hjidiom.dat>\n", argv[0]);
        return 1;
    }
    const std::string words_path = argv[1], text_path = argv[2], out_path = argv[3];
    Builder b;
    std::string text, words;
    if (!read_file(text_path, text)) {
        std::fprintf(stderr, "%s: cannot read\n", text_path.c_str());
        return 1;
    }
    if (!read_file(words_path, words)) {
        std::fprintf(stderr, "%s: cannot read\n", words_path.c_str());
        return 1;
    }
    b.index_hanja();

    std::vector<Idiom> idioms;
    std::map<std::u32string, int> reading_lines;
    const auto lines = split(text, '\n');
    const size_t line_count = (!lines.empty() && lines.back().empty()) ? lines.size() - 1 : lines.size();
    for (size_t n = 0; n < line_count; ++n) {
        const int line_no = static_cast<int>(n + 1);
        std::string_view line = lines[n];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto fields = convert::split_idiom_line(line);
        if (!fields) {
            b.error(line_no, "expected reading,idiom,meaning");
            continue;
        }
        Idiom idiom{line_no, decode(fields->reading), {}, {}};
        for (char32_t ch : decode(fields->hanja)) idiom.hanja += johab::unified_ideograph(ch);
        const std::u32string meaning = decode(fields->meaning);
        const size_t errors_before = b.errors.size();

        const int n_syl = static_cast<int>(idiom.reading.size());
        if (n_syl < MIN_SYLLABLES || n_syl > MAX_SYLLABLES || !std::all_of(idiom.reading.begin(), idiom.reading.end(), is_syllable))
            b.error(line_no, "the reading must be 2 to 10 Hangul syllables without spaces");
        else if (idiom.hanja.size() != idiom.reading.size() || !std::all_of(idiom.hanja.begin(), idiom.hanja.end(), is_ideograph))
            b.error(line_no, "the idiom must be one Hanja per syllable of the reading");
        if (auto [it, fresh] = reading_lines.emplace(idiom.reading, line_no); !fresh)
            b.error(line_no, "the reading " + encode(idiom.reading) + " is already used on line " + std::to_string(it->second));

        const long meaning_syllables = std::count_if(meaning.begin(), meaning.end(), is_syllable);
        const std::string meaning_johab = johab::from_utf8(fields->meaning);
        if (meaning.empty() || meaning.front() == U' ' || meaning.back() == U' ')
            b.error(line_no, "the meaning must not be empty or start or end with a space");
        else if (johab::to_utf8(meaning_johab) != fields->meaning)
            b.error(line_no, "the meaning has a character Johab cannot hold");
        else if (meaning_syllables > MAX_MEANING_SYLLABLES || !meaning_lines(meaning_johab))
            b.error(line_no, "the meaning does not break at a space into two lines of 40 bytes (" +
                                 std::to_string(meaning_johab.size()) + " bytes, " + std::to_string(meaning_syllables) +
                                 " syllables)");
        if (b.errors.size() != errors_before) continue;

        std::string hanja_johab;
        for (size_t k = 0; k < idiom.hanja.size(); ++k) {
            const int index = b.choose_code_point(line_no, idiom.hanja[k], idiom.reading[k]);
            if (index >= 0) hanja_johab += dict::hanja_code_of(index).data();
        }
        if (b.errors.size() != errors_before) continue;
        idiom.johab_line = johab::from_utf8(fields->reading) + "," + hanja_johab + "," + meaning_johab;
        if (idiom.johab_line.size() + 1 > convert::TEXT_LINE_LIMIT) {
            b.error(line_no, "the line is too long for the converter");
            continue;
        }
        idioms.push_back(std::move(idiom));
    }

    // Every idiom must be a word of libhangul's list: "reading:hanja:" with an empty meaning.
    std::set<std::pair<std::u32string, std::u32string>> known;
    for (std::string_view entry : split(words, '\n')) {
        if (entry.empty() || entry.front() == '#') continue;
        const auto f = split(entry, ':');
        if (f.size() != 3 || !f[2].empty()) continue;
        std::u32string reading = decode(f[0]);
        if (reading.size() < MIN_SYLLABLES || reading.size() > MAX_SYLLABLES) continue;
        std::u32string hanja;
        for (char32_t ch : decode(f[1])) hanja += johab::unified_ideograph(ch);
        known.emplace(std::move(reading), std::move(hanja));
    }
    for (const Idiom& idiom : idioms)
        if (!known.count({idiom.reading, idiom.hanja}))
            b.error(idiom.line, encode(idiom.reading) + "," + encode(idiom.hanja) + " is not in libhangul's word list");
    if (b.errors.empty() && idioms.size() > static_cast<size_t>(MAX_IDIOMS))
        b.error(0, std::to_string(idioms.size()) + " idioms, more than " + std::to_string(MAX_IDIOMS));
    if (b.errors.empty() && idioms.empty()) b.error(0, "no idioms");

    if (!b.errors.empty()) {
        std::stable_sort(b.errors.begin(), b.errors.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [line, message] : b.errors) {
            if (line > 0)
                std::fprintf(stderr, "%s:%d: %s\n", text_path.c_str(), line, message.c_str());
            else
                std::fprintf(stderr, "%s: %s\n", text_path.c_str(), message.c_str());
        }
        std::fprintf(stderr, "%zu error(s); %s not written\n", b.errors.size(), out_path.c_str());
        return 1;
    }

    // The Johab text as the converter would read it, line by line.
    std::string johab_text;
    for (const Idiom& idiom : idioms) johab_text += idiom.johab_line + "\r\n";
    std::string out;
    size_t pos = 0;
    int16_t count = 0;
    out.resize(idiom::IDIOM_HEADER_SIZE);
    while (const auto line = convert::next_text_line(johab_text, pos)) {
        const auto fields = convert::split_idiom_line(*line);
        if (!fields) continue;
        idiom::IdiomRecord record = convert::make_idiom_record(*fields);
        const auto split_meaning = meaning_lines(std::string(fields->meaning));
        std::fill(std::begin(record.meaning1), std::end(record.meaning1), '\0');
        std::fill(std::begin(record.meaning2), std::end(record.meaning2), '\0');
        split_meaning->first.copy(record.meaning1, idiom::IDIOM_MEANING_MAX);
        split_meaning->second.copy(record.meaning2, idiom::IDIOM_MEANING_MAX);
        out.append(reinterpret_cast<const char*>(&record), sizeof record);
        ++count;
    }
    const idiom::IdiomHeader header = idiom::make_idiom_header(count);
    std::copy(header.begin(), header.end(), out.begin());

    // Written under a temporary name first, so a failed run never leaves a partial file.
    const std::string temp_path = out_path + ".part";
    {
        std::ofstream o(temp_path, std::ios::binary | std::ios::trunc);
        o.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!o.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", temp_path.c_str());
            std::remove(temp_path.c_str());
            return 1;
        }
    }
    if (std::rename(temp_path.c_str(), out_path.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", out_path.c_str());
        std::remove(temp_path.c_str());
        return 1;
    }
    return 0;
}
