// The dictionary data builder: writes hmean.dat (radical, strokes and meanings of the 4888
// Hanja) and hanja.tbl (its search index) from the Unihan database, UnicodeData.txt and the
// Korean Hanja word list, plus the override and decision tables kept beside this file.
//
// usage: hj_dict_builder --unicode-dir DIR --hanja-list FILE --radical-overrides FILE
//                        --stroke-decisions FILE --meaning-overrides FILE
//                        --meaning-corrections FILE --out-dir DIR [--list-meanings FILE]
// --list-meanings writes every meaning field as a UTF-8 line "index TAB Hanja TAB reading TAB
// field number TAB text", for proofreading.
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
#include "dict/radical_forms.h"
#include "data/dict/meaning_text.h"
#include "data/dict/radical_choice.h"
#include "data/dict/stroke_check.h"
#include "data/dict/unihan_source.h"
#include "johab/hanja_code.h"
#include "johab/johab_clipboard.h"
#include "johab/johab_unicode.h"

namespace {

// Loads the reviewed tables, the Unihan fields and the word list, then goes through the Hanja by
// index, settling radical, strokes and meanings and filling one record in memory for each. A
// reviewed entry takes precedence over the computed value, and the keys used are noted so that an
// entry matching nothing stops the run. Output files are written only after the loop and those
// checks, and the index is built from the finished records. A Hanja without radical or meaning
// does not stop the writing, but makes the exit status 1.
struct Options {
    std::string unicode_dir, hanja_list, radical_overrides, stroke_decisions, meaning_overrides, meaning_corrections,
        out_dir, list_meanings;
};

// Reads the arguments as name and value pairs. A repeated option keeps its last value, and an
// unknown name fails at once.
bool parse_options(int argc, char** argv, Options& o) {
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string name = argv[k], value = argv[k + 1];
        if (name == "--unicode-dir") o.unicode_dir = value;
        else if (name == "--hanja-list") o.hanja_list = value;
        else if (name == "--radical-overrides") o.radical_overrides = value;
        else if (name == "--stroke-decisions") o.stroke_decisions = value;
        else if (name == "--meaning-overrides") o.meaning_overrides = value;
        else if (name == "--meaning-corrections") o.meaning_corrections = value;
        else if (name == "--out-dir") o.out_dir = value;
        else if (name == "--list-meanings") o.list_meanings = value;
        else return false;
    }
    // An even argc means that the last name has no value: the loop stops short of it, and this
    // test rejects it. Only --list-meanings may be left out.
    return argc % 2 == 1 && !o.unicode_dir.empty() && !o.hanja_list.empty() && !o.radical_overrides.empty() &&
           !o.stroke_decisions.empty() && !o.meaning_overrides.empty() &&
           !o.meaning_corrections.empty() && !o.out_dir.empty();
}

// Binary mode keeps line ends as they are in the file. When the file does not open, out keeps its
// old content; an empty file gives an empty string and true.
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
    // The close stands first in the condition so that it also runs after a short write. Its result
    // counts because buffered bytes may reach the disk only here, after fwrite has reported
    // success.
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
        // The whole text before the colon has to equal the reading; an entry without a colon is
        // passed over.
        if (colon != std::string::npos && entry.substr(0, colon) == reading) return entry.substr(colon + 1);
    }
    return "";
}

// Returns the exit status, so that main can report and stop in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "hj_dict_builder: %s\n", message.c_str());
    return 1;
}

// The entry of a reviewed table for a Hanja, under the code point it is coded with or else the
// unified one it stands for (key_of makes the table's key of a code point); its key is noted
// as used. nullptr when the table names neither.
template <typename Table, typename KeyOf>
const typename Table::value_type* entry_for(const Table& table, char32_t coded, char32_t unified, KeyOf key_of,
                                            std::set<typename Table::key_type>& used) {
    // The coded form goes first, so an entry for a compatibility ideograph wins over the one for
    // its unified form. The unified entry still serves the duplicates that have none of their own.
    // Where both code points are equal, the second try merely repeats the first.
    for (const char32_t c : {coded, unified}) {
        const auto it = table.find(key_of(c));
        if (it == table.end()) continue;
        used.insert(it->first);
        // The pointer leads into the table itself, so it holds only while the table lives and the
        // entry is not erased.
        return &*it;
    }
    return nullptr;
}

// The first key of a reviewed table that named no Hanja; nullptr when every one did.
template <typename Table>
const typename Table::key_type* first_unused(const Table& table, const std::set<typename Table::key_type>& used) {
    for (const auto& entry : table)
        if (!used.count(entry.first)) return &entry.first;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dictdata;
    Options opt;
    if (!parse_options(argc, argv, opt))
        return fail("usage: hj_dict_builder --unicode-dir DIR --hanja-list FILE --radical-overrides FILE "
                    "--stroke-decisions FILE --meaning-overrides FILE --meaning-corrections FILE --out-dir DIR "
                    "[--list-meanings FILE]");

    std::string error, text;
    std::map<char32_t, RadicalOverride> radical_overrides;
    if (!read_file(opt.radical_overrides, text)) return fail("cannot read " + opt.radical_overrides);
    if (!parse_radical_overrides(text, radical_overrides, error)) return fail(error);
    std::map<char32_t, int> stroke_decisions;
    if (!read_file(opt.stroke_decisions, text)) return fail("cannot read " + opt.stroke_decisions);
    if (!parse_stroke_decisions(text, stroke_decisions, error)) return fail(error);
    std::map<std::pair<char32_t, std::string>, std::string> meaning_overrides;
    if (!read_file(opt.meaning_overrides, text)) return fail("cannot read " + opt.meaning_overrides);
    if (!parse_meaning_overrides(text, meaning_overrides, error)) return fail(error);
    std::map<std::pair<char32_t, std::string>, MeaningCorrections> meaning_corrections;
    if (!read_file(opt.meaning_corrections, text)) return fail("cannot read " + opt.meaning_corrections);
    if (!parse_meaning_corrections(text, meaning_corrections, error)) return fail(error);

    // The Hanja as coded, and the unified ideograph the sources describe it by (the 268
    // duplicate codes of the character set are compatibility ideographs).
    std::vector<char32_t> coded(dict::HANJA_COUNT), unified(dict::HANJA_COUNT);
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        coded[i] = johab::to_unicode(johab::hanja_code(i));
        // Zero means that the code has no Unicode character. No output has been written yet, so
        // the old files stay as they are.
        if (coded[i] == 0) return fail("no Unicode for Hanja index " + std::to_string(i));
        unified[i] = johab::unified_ideograph(coded[i]);
    }

    // The Hanja and the ideographs that stand for the radical forms (their Unihan totals give
    // the form adjustment of the stroke check).
    std::vector<char32_t> wanted = unified;
    for (const dict::RadicalForm& form : dict::radical_forms()) wanted.push_back(form_ideograph(form.glyph));
    // The stroke check looks this form up directly for a FOLDED choice, so its total has to be
    // requested along with the others.
    wanted.push_back(U'礻');
    std::map<char32_t, UnihanFields> unihan;
    if (!load_unihan(opt.unicode_dir, wanted, unihan, error)) return fail(error);
    std::map<char32_t, std::vector<HanjaLine>> lines;
    if (!load_hanja_lines(opt.hanja_list, lines, error)) return fail(error);

    std::vector<dict::MeaningRecord> records(dict::HANJA_COUNT);
    // One counter for each rule, indexed by the value of the enum; COUNT has to stay the last
    // enumerator for the size to fit.
    std::array<int, static_cast<size_t>(RadicalRule::COUNT)> rule_counts{};
    int alternate_lines = 0, no_meaning = 0, basic = 0, meaning_overrides_used = 0, no_radical = 0;
    std::set<std::pair<char32_t, std::string>> used_meaning_overrides, used_corrections;
    int corrections_used = 0, corrected_fields = 0;
    std::string listing;
    std::set<char32_t> used_radical_overrides, used_stroke_decisions;
    std::array<int, static_cast<size_t>(StrokeWay::COUNT)> stroke_counts{};
    std::vector<std::string> undecided;

    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        // For an ideograph that was not loaded, operator[] adds empty fields instead of failing.
        // The reference stays valid when the lookup of the form further down inserts as well,
        // because a std::map does not move its elements.
        const UnihanFields& fields = unihan[unified[i]];
        const std::string reading = johab::to_utf8(dict::reading_of(i).data());
        size_t rpos = 0;
        const char32_t reading_char = johab::next_utf8(reading, rpos);

        const auto by_code = [](char32_t c) { return c; };
        const auto by_code_and_reading = [&reading](char32_t c) { return std::pair{c, reading}; };
        RadicalChoice choice = choose_radical(fields);
        // An override replaces entry and residual together, and it is looked up even when the
        // computed choice found no radical, so the table can supply one.
        if (const auto* o = entry_for(radical_overrides, coded[i], unified[i], by_code, used_radical_overrides))
            choice = {o->second.entry, o->second.residual, RadicalRule::OVERRIDE};
        // Still negative after the overrides means no radical at all. Entry 0 with residual 0
        // stands in, so that the run goes on and names every such Hanja; it is counted under MAIN,
        // and no_radical turns the exit status to 1.
        if (choice.entry < 0) {
            ++no_radical;
            std::fprintf(stderr, "hj_dict_builder: no radical for %s (index %d)\n", utf8_of(coded[i]).c_str(), i);
            choice = {0, 0, RadicalRule::MAIN};
        }
        ++rule_counts[static_cast<size_t>(choice.rule)];

        // The total two ways: the radical's strokes plus the residual, and Unihan's total with
        // the form adjustment. Where they differ the decision table gives the total, and the
        // residual follows from it.
        const int entry_strokes = dict::radical_stroke_count(choice.entry);
        const int by_radical = entry_strokes + choice.residual;
        const char32_t form = form_ideograph(choice.rule == RadicalRule::FOLDED ? U'礻'
                                                                              : dict::radical_form(choice.entry).glyph);
        const int by_total = adjusted_total(fields.traditional_total, entry_strokes, unihan[form].traditional_total);
        const auto* decided = entry_for(stroke_decisions, coded[i], unified[i], by_code, used_stroke_decisions);
        // Zero stands for no decision, and in by_total for no total to compare. With by_radical 13
        // and by_total 12, a missing decision is noted as "13/12"; a decision of 12 on a radical
        // of 4 strokes makes the residual 8.
        const int decision = decided ? decided->second : 0;
        // A decision is accepted only where the two ways differ, so an entry that has become
        // needless after a change of source data or overrides stops the run.
        if (decision != 0 && (by_total == 0 || by_total == by_radical))
            return fail("stroke decision for " + utf8_of(coded[i]) + " settles no disagreement (both ways give " +
                        std::to_string(by_radical) + ")");
        // Collected instead of failing here, so that one run lists all the disagreements.
        if (decision == 0 && by_total != 0 && by_total != by_radical)
            undecided.push_back(utf8_of(unified[i]) + " " + std::to_string(by_radical) + "/" + std::to_string(by_total));
        if (decision != 0) {
            // Keeps the residual from going negative; a decision equal to the radical's strokes is
            // allowed and gives residual 0.
            if (decision < entry_strokes)
                return fail("stroke decision for " + utf8_of(coded[i]) + " is below its radical's strokes");
            choice.residual = decision - entry_strokes;
        }
        // by_radical is still the count from before the decision changed the residual, so the
        // tally sees both original counts.
        ++stroke_counts[static_cast<size_t>(settle_strokes(by_radical, by_total, decision))];

        // The word-list line of the same reading; failing that, one whose reading differs
        // by the initial-sound alternation.
        const HanjaLine* line = nullptr;
        // The unified form goes first here, the reverse of entry_for. Both passes run on one code
        // point before the next is tried, so an alternating line under the unified form wins over
        // an exact one under the coded form.
        for (char32_t c : {unified[i], coded[i]}) {
            const auto it = lines.find(c);
            if (it == lines.end()) continue;
            for (const HanjaLine& l : it->second)
                if (!line && l.reading == reading) line = &l;
            for (const HanjaLine& l : it->second) {
                size_t p = 0;
                // Compares only the first character of each reading. The test of line keeps the
                // first match and counts a Hanja once, however many lines alternate.
                if (!line && readings_alternate(johab::next_utf8(l.reading, p), reading_char)) {
                    line = &l;
                    ++alternate_lines;
                }
            }
            if (line) break;
        }
        std::vector<std::string> meanings;
        // Without a word-list line the list stays empty, and only an override can then give the
        // Hanja a meaning.
        if (line) meanings = split_meanings(line->meanings, reading_char);
        if (hangul_tags(fields.hangul, reading).find('E') != std::string::npos) ++basic;
        // The source meanings as they come, for counting the fields the corrections change.
        std::vector<std::string> uncorrected = meanings;
        if (const auto* c =
                entry_for(meaning_corrections, coded[i], unified[i], by_code_and_reading, used_corrections)) {
            std::string missing;
            // A correction that finds no matching meaning ends the run, so the table cannot
            // silently fall out of step with the word list.
            if (!apply_corrections(meanings, c->second, missing))
                return fail("meaning correction " + utf8_of(c->first.first) + " " + reading + " " + missing +
                            ": no such meaning in the word list");
            corrections_used += static_cast<int>(c->second.size());
        }
        if (const auto* o =
                entry_for(meaning_overrides, coded[i], unified[i], by_code_and_reading, used_meaning_overrides)) {
            // Overrides go in after the corrections, which are therefore matched against the word
            // list's own meanings. The text is put into both lists so that the override by itself
            // does not count as a corrected field.
            put_first(meanings, o->second);
            put_first(uncorrected, o->second);
            ++meaning_overrides_used;
        }
        const auto [m1, m2] = pack_meanings(meanings, dict::MEANING_TEXT_MAX);
        const auto [u1, u2] = pack_meanings(uncorrected, dict::MEANING_TEXT_MAX);
        // Each comparison adds 0 or 1, so a Hanja adds at most 2. The packed texts are compared,
        // so a correction that leaves both fields alike adds nothing.
        corrected_fields += (m1 != u1) + (m2 != u2);
        // Each Hanja gives two lines, with an empty text where a field is empty. The address of
        // the string tells which field number to print.
        for (const std::string* m : {&m1, &m2})
            listing += std::to_string(i) + "\t" + utf8_of(coded[i]) + "\t" + reading + "\t" + (m == &m1 ? "1" : "2") +
                       "\t" + *m + "\n";
        if (m1.empty()) {
            ++no_meaning;
            std::fprintf(stderr, "hj_dict_builder: no meaning for %s%s (index %d)\n", utf8_of(coded[i]).c_str(),
                         reading.c_str(), i);
        }

        dict::MeaningRecord& rec = records[i];
        dict::set_record_field(rec, dict::RECORD_RADICAL, choice.entry);
        dict::set_record_field(rec, dict::RECORD_STROKES, choice.residual);
        // Added up again from the final choice, because by_radical is older than any decision: in
        // the example above this gives 4 + 8 = 12, the decided total.
        dict::set_record_field(rec, dict::RECORD_TOTAL_STROKES,
                               dict::radical_stroke_count(choice.entry) + choice.residual);
        const std::string j1 = johab::from_utf8(m1), j2 = johab::from_utf8(m2);
        // The limit applies to the Johab bytes, after the conversion from UTF-8. std::string::copy
        // stops there and writes no terminating zero itself.
        j1.copy(dict::record_meaning1(rec), dict::MEANING_TEXT_MAX);
        j2.copy(dict::record_meaning2(rec), dict::MEANING_TEXT_MAX);
    }

    // The used sets are complete only after the loop, so these checks wait until here, yet still
    // come before the first write. For the two meaning tables, a key with the right character but
    // a reading no such Hanja has is unused too.
    if (const auto* k = first_unused(meaning_overrides, used_meaning_overrides))
        return fail("meaning override " + utf8_of(k->first) + " " + k->second + " names no Hanja of that reading");
    if (const auto* k = first_unused(meaning_corrections, used_corrections))
        return fail("meaning correction " + utf8_of(k->first) + " " + k->second + " names no Hanja of that reading");
    if (const auto* c = first_unused(radical_overrides, used_radical_overrides))
        return fail("radical override " + utf8_of(*c) + " names no Hanja");
    if (const auto* c = first_unused(stroke_decisions, used_stroke_decisions))
        return fail("stroke decision " + utf8_of(*c) + " names no Hanja");
    if (!undecided.empty()) {
        std::string list;
        for (const std::string& u : undecided) list += "\n  " + u;
        return fail(std::to_string(undecided.size()) +
                    " total stroke counts disagree (radical count/Unihan total) and have no decision in " +
                    opt.stroke_decisions + ":" + list);
    }

    if (!opt.list_meanings.empty() && !write_file(opt.list_meanings, listing.data(), listing.size()))
        return fail("cannot write " + opt.list_meanings);
    const std::string meaning_path = opt.out_dir + "/hmean.dat";
    // The memory of the vector goes out as it stands, records back to back in index order, so a
    // change to the layout of MeaningRecord changes the file format.
    if (!write_file(meaning_path, records.data(), records.size() * sizeof(dict::MeaningRecord)))
        return fail("cannot write " + meaning_path);
    // The span has a fixed extent, so the vector must hold exactly HANJA_COUNT records, the size
    // it was created with.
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
    std::printf("hj_dict_builder: meaning corrections %d, meaning fields they change %d\n", corrections_used,
                corrected_fields);
    std::printf("hj_dict_builder: total strokes:");
    for (size_t w = 0; w < stroke_counts.size(); ++w)
        std::printf("%s %s %d", w == 0 ? "" : ",", stroke_way_name(static_cast<StrokeWay>(w)), stroke_counts[w]);
    std::printf("\n");
    // The files are already in place at this point. Status 1 tells the caller that some records
    // lack a radical or a first meaning; each was named on standard error during the loop.
    return no_meaning == 0 && no_radical == 0 ? 0 : 1;
}
