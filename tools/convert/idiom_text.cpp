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
    const size_t window = std::min(text.size() - start, TEXT_LINE_LIMIT);
    if (const void* newline = std::memchr(text.data() + start, '\n', window)) {
        size_t end = static_cast<size_t>(static_cast<const char*>(newline) - text.data());
        pos = end + 1;
        if (end > start && text[end - 1] == '\r') --end;
        return text.substr(start, end - start);
    }
    // No newline among the bytes a line holds: a carriage return as the last of them still
    // ends the line when the newline follows right after it.
    pos = start + window;
    if (window == TEXT_LINE_LIMIT && text[pos - 1] == '\r' && pos < text.size() && text[pos] == '\n') {
        ++pos;
        return text.substr(start, window - 1);
    }
    return text.substr(start, window);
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
    // A text shorter than the line, with no NUL in it, fits whole.
    if (text.size() < limit && std::memchr(text.data(), 0, text.size()) == nullptr) return text.size();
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
