// Turning a word-list meaning text ("즐거울 락, 즐길 락") into the two meaning fields of a
// record: the meanings without their reading, notes dropped, packed first-fit.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dictdata {

// True when two readings are the same syllable or differ only by the initial-sound
// alternation of ㄴ, ㄹ and ㅇ (락/낙, 량/양, 녀/여).
bool readings_alternate(char32_t a, char32_t b);

// The meanings of a word-list text for the given reading, in order, without duplicates:
// split at "," and "/", notes that mention another Hanja ("歌와 同字", "同의 古字")
// dropped, a leading "(…)" remark dropped, the trailing reading removed, periods turned
// into separate meanings.
std::vector<std::string> split_meanings(const std::string& text, char32_t reading);

// Puts `first` in front: moved there when present, added otherwise.
void put_first(std::vector<std::string>& meanings, const std::string& first);

// The two fields (Johab, at most max_bytes bytes each) filled first-fit with the meanings
// joined by ",". A meaning too long for a field loses its "(…)" remarks; one still too
// long is left out, except that the first field is never left empty while there are
// meanings: then it holds the last words of the first meaning.
std::pair<std::string, std::string> pack_meanings(const std::vector<std::string>& meanings, size_t max_bytes);

// Meaning overrides: lines "字 reading meaning"; key is the Hanja and its reading (UTF-8).
bool parse_meaning_overrides(const std::string& text, std::map<std::pair<char32_t, std::string>, std::string>& out,
                             std::string& error);

// Proofreading corrections of one Hanja at one reading: each source meaning to replace, and
// its replacement ("" drops the meaning).
using MeaningCorrections = std::vector<std::pair<std::string, std::string>>;

// Correction lines "字 reading old meaning > new meaning" ('>' and nothing after it drops the
// meaning); key is the Hanja and its reading (UTF-8).
bool parse_meaning_corrections(const std::string& text,
                               std::map<std::pair<char32_t, std::string>, MeaningCorrections>& out, std::string& error);

// Applies the corrections in order; a replacement equal to a meaning already there drops the
// old one instead. False, with the meaning named in `missing`, when a corrected meaning is not
// among the meanings (the source changed and the line needs review).
bool apply_corrections(std::vector<std::string>& meanings, const MeaningCorrections& corrections,
                       std::string& missing);

}  // namespace dictdata
