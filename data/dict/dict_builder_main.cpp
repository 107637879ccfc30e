// The dictionary data builder: writes hmean.dat (radical, strokes and meanings of the 4888
// Hanja) and hanja.tbl (its search index) from the Unihan database, UnicodeData.txt and the
// Korean Hanja word list, plus the override tables kept beside this file.
//
// usage: hj_dict_builder --unicode-dir DIR --hanja-list FILE --radical-overrides FILE
//                        --meaning-overrides FILE --out-dir DIR
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "dict/index_build.h"
#include "dict/meaning_record.h"
#include "data/dict/meaning_text.h"
#include "data/dict/radical_choice.h"
#include "data/dict/unihan_source.h"
#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace {

struct Options {
    std::string unicode_dir, hanja_list, radical_overrides, meaning_overrides, out_dir;
};

bool parse_options(int argc, char** argv, Options& o) {
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string name = argv[k], value = argv[k + 1];
        if (name == "--unicode-dir") o.unicode_dir = value;
        else if (name == "--hanja-list") o.hanja_list = value;
        else if (name == "--radical-overrides") o.radical_overrides = value;
        else if (name == "--meaning-overrides") o.meaning_overrides = value;
        else if (name == "--out-dir") o.out_dir = value;
        else return false;
    }
    return argc % 2 == 1 && !o.unicode_dir.empty() && !o.hanja_list.empty() && !o.radical_overrides.empty() &&
           !o.meaning_overrides.empty() && !o.out_dir.empty();
}

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Written beside the target and renamed over it, so a failed run leaves the old file.
bool write_file(const std::string& path, const void* data, size_t size) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::string utf8_of(char32_t c) {
    std::string s;
    johab::append_utf8(s, c);
    return s;
}

// The tag letters of the kHangul entry for a reading ("0E" in "락:0E"), "" when absent.
std::string hangul_tags(const std::string& khangul, const std::string& reading) {
    std::istringstream in(khangul);
    std::string entry;
    while (in >> entry) {
        const size_t colon = entry.find(':');
        if (colon != std::string::npos && entry.substr(0, colon) == reading) return entry.substr(colon + 1);
    }
    return "";
}

int fail(const std::string& message) {
    std::fprintf(stderr, "hj_dict_builder: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dictdata;
    Options opt;
    if (!parse_options(argc, argv, opt))
        return fail("usage: hj_dict_builder --unicode-dir DIR --hanja-list FILE --radical-overrides FILE "
                    "--meaning-overrides FILE --out-dir DIR");

    std::string error, text;
    std::map<char32_t, RadicalOverride> radical_overrides;
    if (!read_file(opt.radical_overrides, text)) return fail("cannot read " + opt.radical_overrides);
    if (!parse_radical_overrides(text, radical_overrides, error)) return fail(error);
    std::map<std::pair<char32_t, std::string>, std::string> meaning_overrides;
    if (!read_file(opt.meaning_overrides, text)) return fail("cannot read " + opt.meaning_overrides);
    if (!parse_meaning_overrides(text, meaning_overrides, error)) return fail(error);

    std::map<char32_t, char32_t> compat;
    if (!load_compatibility_map(opt.unicode_dir + "/UnicodeData.txt", compat, error)) return fail(error);

    // The Hanja as coded, and the unified ideograph the sources describe it by (the 268
    // duplicate codes of the character set are compatibility ideographs).
    std::vector<char32_t> coded(dict::HANJA_COUNT), unified(dict::HANJA_COUNT);
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        coded[i] = johab::to_unicode(johab::hanja_code(i));
        if (coded[i] == 0) return fail("no Unicode for Hanja index " + std::to_string(i));
        const auto it = compat.find(coded[i]);
        unified[i] = it == compat.end() ? coded[i] : it->second;
    }

    std::map<char32_t, UnihanFields> unihan;
    if (!load_unihan(opt.unicode_dir, unified, unihan, error)) return fail(error);
    std::map<char32_t, std::vector<HanjaLine>> lines;
    if (!load_hanja_lines(opt.hanja_list, lines, error)) return fail(error);

    std::vector<dict::MeaningRecord> records(dict::HANJA_COUNT);
    std::array<int, static_cast<size_t>(RadicalRule::COUNT)> rule_counts{};
    int alternate_lines = 0, no_meaning = 0, basic = 0, meaning_overrides_used = 0, no_radical = 0;
    std::set<std::pair<char32_t, std::string>> used_meaning_overrides;
    std::set<char32_t> used_radical_overrides;

    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        const UnihanFields& fields = unihan[unified[i]];
        const std::string reading = johab::to_utf8(dict::reading_of(i));
        size_t rpos = 0;
        const char32_t reading_char = johab::next_utf8(reading, rpos);

        RadicalChoice choice = choose_radical(fields);
        for (char32_t c : {coded[i], unified[i]}) {
            const auto it = radical_overrides.find(c);
            if (it == radical_overrides.end()) continue;
            choice = {it->second.entry, it->second.residual, RadicalRule::OVERRIDE};
            used_radical_overrides.insert(c);
            break;
        }
        if (choice.entry < 0) {
            ++no_radical;
            std::fprintf(stderr, "hj_dict_builder: no radical for %s (index %d)\n", utf8_of(coded[i]).c_str(), i);
            choice = {0, 0, RadicalRule::MAIN};
        }
        ++rule_counts[static_cast<size_t>(choice.rule)];

        // The word-list line of the same reading; failing that, one whose reading differs
        // by the initial-sound alternation.
        const HanjaLine* line = nullptr;
        for (char32_t c : {unified[i], coded[i]}) {
            const auto it = lines.find(c);
            if (it == lines.end()) continue;
            for (const HanjaLine& l : it->second)
                if (!line && l.reading == reading) line = &l;
            for (const HanjaLine& l : it->second) {
                size_t p = 0;
                if (!line && readings_alternate(johab::next_utf8(l.reading, p), reading_char)) {
                    line = &l;
                    ++alternate_lines;
                }
            }
            if (line) break;
        }
        std::vector<std::string> meanings;
        if (line) meanings = split_meanings(line->meanings, reading_char);
        if (hangul_tags(fields.hangul, reading).find('E') != std::string::npos) ++basic;
        for (char32_t c : {coded[i], unified[i]}) {
            const auto it = meaning_overrides.find({c, reading});
            if (it == meaning_overrides.end()) continue;
            put_first(meanings, it->second);
            used_meaning_overrides.insert(it->first);
            ++meaning_overrides_used;
            break;
        }
        const auto [m1, m2] = pack_meanings(meanings, dict::MEANING_TEXT_MAX);
        if (m1.empty()) {
            ++no_meaning;
            std::fprintf(stderr, "hj_dict_builder: no meaning for %s%s (index %d)\n", utf8_of(coded[i]).c_str(),
                         reading.c_str(), i);
        }

        dict::MeaningRecord& rec = records[i];
        dict::set_record_field(rec, dict::RECORD_RADICAL, choice.entry);
        dict::set_record_field(rec, dict::RECORD_STROKES, choice.residual);
        dict::set_record_field(rec, dict::RECORD_TOTAL_STROKES,
                               dict::radical_stroke_count(choice.entry) + choice.residual);
        const std::string j1 = johab::from_utf8(m1), j2 = johab::from_utf8(m2);
        j1.copy(dict::record_meaning1(rec), dict::MEANING_TEXT_MAX);
        j2.copy(dict::record_meaning2(rec), dict::MEANING_TEXT_MAX);
    }

    for (const auto& [key, meaning] : meaning_overrides)
        if (!used_meaning_overrides.count(key))
            return fail("meaning override " + utf8_of(key.first) + " " + key.second + " names no Hanja of that reading");
    for (const auto& [c, o] : radical_overrides)
        if (!used_radical_overrides.count(c)) return fail("radical override " + utf8_of(c) + " names no Hanja");

    const std::string meaning_path = opt.out_dir + "/hmean.dat";
    if (!write_file(meaning_path, records.data(), records.size() * sizeof(dict::MeaningRecord)))
        return fail("cannot write " + meaning_path);
    const dict::IndexTables tables =
        dict::build_index_tables(std::span<const dict::MeaningRecord, dict::HANJA_COUNT>(records.data(), records.size()));
    const auto index_bytes = dict::serialize_index_tables(tables);
    const std::string index_path = opt.out_dir + "/hanja.tbl";
    if (!write_file(index_path, index_bytes.data(), index_bytes.size())) return fail("cannot write " + index_path);

    std::printf("hj_dict_builder: %d records;", dict::HANJA_COUNT);
    for (size_t r = 0; r < rule_counts.size(); ++r)
        std::printf(" %s %d,", radical_rule_name(static_cast<RadicalRule>(r)), rule_counts[r]);
    std::printf(" basic-education %d, meaning overrides %d, alternate-reading lines %d\n", basic,
                meaning_overrides_used, alternate_lines);
    return no_meaning == 0 && no_radical == 0 ? 0 : 1;
}
