// Clipboard text: Johab codes to NFC UTF-8 (conjoining jamo where no syllable exists) and back.
#include "johab/johab_clipboard.h"

#include "johab/johab_unicode.h"

namespace johab {
namespace {

constexpr char32_t CHOSEONG_BASE = 0x1100;     // ㄱ as a leading consonant
constexpr char32_t CHOSEONG_FILLER = 0x115F;
constexpr char32_t JUNGSEONG_FILLER = 0x1160;
constexpr char32_t JUNGSEONG_BASE = 0x1161;    // ㅏ as a vowel
constexpr char32_t JONGSEONG_BASE = 0x11A7;    // + 1: ㄱ as a trailing consonant

// The conjoining jamo of a Hangul code with no precomposed character; false when its fields
// are not modern jamo or the code is the blank.
bool append_conjoining(std::string& out, uint16_t code) {
    const HangulFields f = hangul_fields(code);
    const int l = initial_jamo_index(f.initial), v = medial_jamo_index(f.medial), t = final_jamo_index(f.final);
    const bool no_l = f.initial == 1, no_v = f.medial == 2;
    if ((l < 0 && !no_l) || (v < 0 && !no_v) || t < 0 || (no_l && no_v) || (no_v && t == 0)) return false;
    append_utf8(out, no_l ? CHOSEONG_FILLER : CHOSEONG_BASE + static_cast<char32_t>(l));
    append_utf8(out, no_v ? JUNGSEONG_FILLER : JUNGSEONG_BASE + static_cast<char32_t>(v));
    if (t > 0) append_utf8(out, JONGSEONG_BASE + static_cast<char32_t>(t));
    return true;
}

bool is_choseong(char32_t c) { return (c >= CHOSEONG_BASE && c <= 0x1112) || c == CHOSEONG_FILLER; }
bool is_jungseong(char32_t c) { return c >= JUNGSEONG_FILLER && c <= 0x1175; }
bool is_jongseong(char32_t c) { return c >= 0x11A8 && c <= 0x11C2; }

}  // namespace

std::string to_clipboard_utf8(std::string_view johab_text) {
    std::string out;
    size_t i = 0;
    while (i < johab_text.size() && johab_text[i] != '\0') {
        const auto lead = static_cast<uint8_t>(johab_text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (i + 1 >= johab_text.size() || johab_text[i + 1] == '\0') break;  // a lone lead byte
        const auto code = static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(johab_text[i + 1]));
        i += 2;
        if (const char32_t ch = to_unicode(code); ch != 0) {
            append_utf8(out, unified_ideograph(ch));
        } else if (lead < 0xD8) {
            append_conjoining(out, code);
        }
    }
    return out;
}

std::vector<uint16_t> codes_of_clipboard_utf8(std::string_view utf8) {
    std::vector<char32_t> chars;
    for (size_t pos = 0; pos < utf8.size();) chars.push_back(next_utf8(utf8, pos));
    std::vector<uint16_t> codes;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (is_choseong(c) && i + 1 < chars.size() && is_jungseong(chars[i + 1])) {
            // A conjoining syllable: leading consonant (or filler), vowel (or filler), trailing.
            const int initial = c == CHOSEONG_FILLER ? 1 : initial_field_value(static_cast<int>(c - CHOSEONG_BASE));
            const char32_t v = chars[i + 1];
            const int medial = v == JUNGSEONG_FILLER ? 2 : medial_field_value(static_cast<int>(v - JUNGSEONG_BASE));
            int final_ = 1;
            i += 1;
            if (i + 1 < chars.size() && is_jongseong(chars[i + 1])) {
                final_ = final_field_value(static_cast<int>(chars[i + 1] - JONGSEONG_BASE));
                i += 1;
            }
            const uint16_t code = make_hangul(initial, medial, final_);
            if (code != HANGUL_BLANK) codes.push_back(code);
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        if (const uint16_t code = from_unicode(c); code != 0) codes.push_back(code);
    }
    return codes;
}

}  // namespace johab
