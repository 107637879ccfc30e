// Reading the public character databases the dictionary is built from: the Unihan fields of
// a set of ideographs (from the bz2-compressed Unihan files), the compatibility-ideograph
// mappings of UnicodeData.txt, and the single-Hanja lines of the Korean Hanja word list.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace dictdata {

// One "radical.drawn-strokes.residual" triple of kRSAdobe_Japan1_6.
struct AdobeRS {
    int radical;
    int drawn;     // strokes of the radical as drawn in the glyph
    int residual;
};

struct UnihanFields {
    int kangxi_radical = 0;  // kRSKangXi, 0 when absent
    int kangxi_residual = 0;
    int unicode_radical = 0;  // first kRSUnicode value, 0 when absent
    int unicode_residual = 0;
    int traditional_total = 0;  // last kTotalStrokes value: the count for traditional glyphs
    std::vector<AdobeRS> adobe;
    std::string cangjie;
    std::string four_corner;  // first kFourCornerCode value
    std::string hangul;       // kHangul, e.g. "락:0E 악:0E"
};

// Reads a whole bz2-compressed file; false with a message on failure.
bool read_bz2_file(const std::string& path, std::string& out, std::string& error);

// Fills fields[c] for every c in `wanted` (missing characters get empty fields) from the
// Unihan files in unicode_dir.
bool load_unihan(const std::string& unicode_dir, const std::vector<char32_t>& wanted,
                 std::map<char32_t, UnihanFields>& fields, std::string& error);

// One line of the word list whose word is a single Hanja: reading and meaning text.
struct HanjaLine {
    std::string reading;   // one Hangul syllable, UTF-8
    std::string meanings;  // e.g. "즐거울 락, 즐길 락"
};
// Lines with a single-Hanja word, keyed by the Hanja, in file order.
bool load_hanja_lines(const std::string& path, std::map<char32_t, std::vector<HanjaLine>>& lines,
                      std::string& error);

}  // namespace dictdata
