// Johab <-> Unicode. Hangul is converted arithmetically from the bit fields; every other
// two-byte code goes through a table filled once from the C library's Johab converter.
#include "johab/johab_unicode.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace johab {
namespace {

// Modern jamo in the order of the Unicode syllable arithmetic.
constexpr std::u32string_view kInitials = U"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
constexpr std::u32string_view kFinals = U"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";
constexpr char32_t kCompatVowelA = U'ㅏ';
constexpr char32_t kSyllableBase = 0xAC00;

// Johab field value -> Unicode jamo index, -1 for fill or unused values.
int initial_index(int v) { return (v >= 2 && v <= 20) ? v - 2 : -1; }
int medial_index(int v) {
    if (v >= 3 && v <= 7) return v - 3;
    if (v >= 10 && v <= 15) return v - 5;
    if (v >= 18 && v <= 23) return v - 7;
    if (v >= 26 && v <= 29) return v - 9;
    return -1;
}
int final_index(int v) {  // 1..27, 0 for fill
    if (v >= 2 && v <= 17) return v - 1;
    if (v >= 19 && v <= 29) return v - 2;
    return v == 1 ? 0 : -1;
}
int initial_value(int idx) { return idx + 2; }
int medial_value(int idx) {
    if (idx <= 4) return idx + 3;
    if (idx <= 10) return idx + 5;
    if (idx <= 16) return idx + 7;
    return idx + 9;
}
int final_value(int idx) { return idx == 0 ? 1 : (idx <= 16 ? idx + 1 : idx + 2); }

// Table of the non-Hangul two-byte codes (lead 0xD8..0xF9), built on first use. The reverse
// direction is a list sorted by character: one allocation instead of one per entry, since the
// table is built at every start.
constexpr int kTableFirstLead = 0xD8;
constexpr int kTableLastLead = 0xF9;
constexpr int kFirstTrail = 0x31;
constexpr int kLastTrail = 0xFE;
struct SymbolTable {
    std::vector<char32_t> to_uni;                          // (lead - first) * 256 + trail
    std::vector<std::pair<char32_t, uint16_t>> from_uni;  // sorted by character
};

// One code through the converter: its character, or 0 when it has none or more than one.
char32_t convert_one(iconv_t cd, int lead, int trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inleft = 2, outleft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1)) return 0;
    if (sizeof out - outleft != 4) return 0;
    return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
}

// Fills the characters of one lead byte's codes. The row goes through the converter in one
// call per stretch of valid codes (a call per code costs most of the start-up); a stretch
// whose output is not exactly one character per code is converted again code by code.
void convert_row(iconv_t cd, int lead, char32_t* row) {
    constexpr int kCodes = kLastTrail - kFirstTrail + 1;
    std::array<char, 2 * kCodes> in{};
    for (int k = 0; k < kCodes; ++k) {
        in[static_cast<size_t>(2 * k)] = static_cast<char>(lead);
        in[static_cast<size_t>(2 * k + 1)] = static_cast<char>(kFirstTrail + k);
    }
    std::array<unsigned char, 4 * kCodes> out{};
    int k = 0;
    while (k < kCodes) {
        char* inp = in.data() + 2 * k;
        size_t inleft = static_cast<size_t>(2 * (kCodes - k));
        char* outp = reinterpret_cast<char*>(out.data());
        size_t outleft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool stopped = iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1);
        const auto consumed_bytes = static_cast<size_t>(inp - (in.data() + 2 * k));
        const int codes = static_cast<int>(consumed_bytes / 2);
        const size_t produced = out.size() - outleft;
        if (consumed_bytes % 2 == 0 && produced == 4 * static_cast<size_t>(codes)) {
            for (int c = 0; c < codes; ++c) {
                const unsigned char* o = out.data() + 4 * c;
                row[kFirstTrail + k + c] = o[0] | (o[1] << 8) | (o[2] << 16) | (static_cast<char32_t>(o[3]) << 24);
            }
        } else {
            for (int c = 0; c < codes + 1 && k + c < kCodes; ++c) row[kFirstTrail + k + c] = convert_one(cd, lead, kFirstTrail + k + c);
            k += codes + 1;
            continue;
        }
        k += codes;
        // The code the converter stopped at has no character of its own (or ends the row).
        if (stopped && k < kCodes) {
            row[kFirstTrail + k] = convert_one(cd, lead, kFirstTrail + k);
            ++k;
        }
    }
}

const SymbolTable& symbol_table() {
    static const SymbolTable table = [] {
        SymbolTable t;
        t.to_uni.assign(static_cast<size_t>(kTableLastLead - kTableFirstLead + 1) * 256, 0);
        iconv_t cd = iconv_open("UTF-32LE", "JOHAB");
        if (cd == reinterpret_cast<iconv_t>(-1)) return t;
        for (int lead = kTableFirstLead; lead <= kTableLastLead; ++lead)
            convert_row(cd, lead, t.to_uni.data() + static_cast<size_t>(lead - kTableFirstLead) * 256);
        iconv_close(cd);
        t.from_uni.reserve(8192);
        for (int lead = kTableFirstLead; lead <= kTableLastLead; ++lead)
            for (int trail = kFirstTrail; trail <= kLastTrail; ++trail)
                if (const char32_t ch = t.to_uni[static_cast<size_t>(lead - kTableFirstLead) * 256 + trail])
                    t.from_uni.emplace_back(ch, static_cast<uint16_t>(lead << 8 | trail));
        // By character, then by code: a character with several codes finds the first of them.
        std::sort(t.from_uni.begin(), t.from_uni.end());
        return t;
    }();
    return table;
}

}  // namespace

char32_t to_unicode(uint16_t code) {
    if (code < 0x80) return code;
    if (code < 0x8000) return 0;
    const int lead = code >> 8;
    if (lead >= kTableFirstLead) {
        if (lead > kTableLastLead) return 0;
        return symbol_table().to_uni[static_cast<size_t>(lead - kTableFirstLead) * 256 + (code & 0xFF)];
    }
    const HangulFields f = hangul_fields(code);
    const int l = initial_index(f.initial), v = medial_index(f.medial), t = final_index(f.final);
    const bool no_l = f.initial == 1, no_v = f.medial == 2;
    if ((l < 0 && !no_l) || (v < 0 && !no_v) || t < 0) return 0;
    if (l >= 0 && v >= 0) return kSyllableBase + static_cast<char32_t>((l * 21 + v) * 28 + t);
    if (l >= 0 && no_v && t == 0) return kInitials[static_cast<size_t>(l)];
    if (no_l && v >= 0 && t == 0) return kCompatVowelA + static_cast<char32_t>(v);
    if (no_l && no_v && t > 0) return kFinals[static_cast<size_t>(t - 1)];
    return 0;  // the blank 0x8441 and partial syllables
}

uint16_t from_unicode(char32_t ch) {
    if (ch < 0x80) return static_cast<uint16_t>(ch);
    if (ch >= kSyllableBase && ch < kSyllableBase + 11172) {
        const int s = static_cast<int>(ch - kSyllableBase);
        return make_hangul(initial_value(s / 588), medial_value((s % 588) / 28), final_value(s % 28));
    }
    if (ch >= kCompatVowelA && ch < kCompatVowelA + 21)
        return make_hangul(1, medial_value(static_cast<int>(ch - kCompatVowelA)), 1);
    if (const size_t i = kInitials.find(ch); i != std::u32string_view::npos)
        return make_hangul(initial_value(static_cast<int>(i)), 2, 1);
    if (const size_t i = kFinals.find(ch); i != std::u32string_view::npos)
        return make_hangul(1, 2, final_value(static_cast<int>(i) + 1));
    const auto& m = symbol_table().from_uni;
    const auto it = std::lower_bound(m.begin(), m.end(), ch, [](const auto& e, char32_t c) { return e.first < c; });
    return it != m.end() && it->first == ch ? it->second : 0;
}

void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

char32_t next_utf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(pos);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || pos + static_cast<size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    char32_t ch = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(pos + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            pos += static_cast<size_t>(k);
            return 0xFFFD;
        }
        ch = (ch << 6) | (cc & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return ch;
}

std::string to_utf8(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != '\0';) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || text[i + 1] == '\0') break;
        const uint16_t code = static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(text[i + 1]));
        const char32_t ch = to_unicode(code);
        if (code == HANGUL_BLANK)
            out += ' ';
        else
            append_utf8(out, ch ? ch : 0xFFFD);
        i += 2;
    }
    return out;
}

std::string from_utf8(std::string_view text) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        const char32_t ch = next_utf8(text, pos);
        const uint16_t code = from_unicode(ch);
        if (code == 0 && ch != 0) {
            out += '?';
        } else if (code < 0x80) {
            out += static_cast<char>(code);
        } else {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        }
    }
    return out;
}

}  // namespace johab
