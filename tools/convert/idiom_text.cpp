// Line reading, field splitting and meaning cutting of the idiom text converter.
#include "tools/convert/idiom_text.h"

#include <algorithm>
#include <cstring>

namespace convert {
namespace {

// The text up to its first NUL: the converter handles fields as C strings.
std::string_view until_nul(std::string_view text) {
    const size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

template <size_t N>
void copy_field(char (&field)[N], std::string_view text, size_t max_bytes) {
    const size_t n = std::min(text.size(), max_bytes);
    std::memcpy(field, text.data(), n);
}

}  // namespace

std::optional<std::string_view> next_text_line(std::string_view text, size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    const size_t start = pos;
    size_t counted = 0;
    while (pos < text.size()) {
        const bool crlf = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
        if (text[pos] == '\n' || crlf) {
            const size_t end = pos;
            pos += crlf ? 2 : 1;
            return text.substr(start, end - start);
        }
        ++pos;
        if (++counted == TEXT_LINE_LIMIT) break;
    }
    return text.substr(start, pos - start);
}

std::optional<IdiomFields> split_idiom_line(std::string_view line) {
    size_t p = line.find_first_not_of(',');
    if (p == std::string_view::npos) return std::nullopt;
    const size_t reading_end = line.find(',', p);
    if (reading_end == std::string_view::npos) return std::nullopt;
    IdiomFields f;
    f.reading = line.substr(p, reading_end - p);
    p = line.find_first_not_of(',', reading_end);
    if (p == std::string_view::npos) return std::nullopt;
    const size_t hanja_end = line.find(',', p);
    if (hanja_end == std::string_view::npos || hanja_end + 1 == line.size()) return std::nullopt;
    f.hanja = line.substr(p, hanja_end - p);
    f.meaning = line.substr(hanja_end + 1);
    return f;
}

size_t two_byte_safe_cut(size_t limit, std::string_view text) {
    const auto byte_at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    size_t i = 0;
    while (i < limit) {
        if (byte_at(i) & 0x80) ++i;
        if (byte_at(i) == 0) return i;
        ++i;
    }
    return i <= limit ? i : limit - 1;
}

idiom::IdiomRecord make_idiom_record(const IdiomFields& fields) {
    idiom::IdiomRecord r{};
    copy_field(r.reading, until_nul(fields.reading), idiom::IDIOM_READING_MAX);
    copy_field(r.hanja, until_nul(fields.hanja), idiom::IDIOM_HANJA_MAX);
    const std::string_view meaning = until_nul(fields.meaning);
    const size_t first = two_byte_safe_cut(idiom::IDIOM_MEANING_MAX, meaning);
    copy_field(r.meaning1, meaning.substr(0, first), idiom::IDIOM_MEANING_MAX);
    copy_field(r.meaning2, meaning.substr(std::min(first, meaning.size())), idiom::IDIOM_MEANING_MAX);
    return r;
}

size_t meaning_bytes_kept(std::string_view meaning) {
    meaning = until_nul(meaning);
    const size_t first = two_byte_safe_cut(idiom::IDIOM_MEANING_MAX, meaning);
    return std::min(meaning.size(), first + idiom::IDIOM_MEANING_MAX);
}

}  // namespace convert
