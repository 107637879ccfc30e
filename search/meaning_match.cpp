// The meaning tokeniser and the word-boundary match of the meaning search.
#include "search/meaning_match.h"

#include <cstring>

namespace search {

namespace {

bool at_text_end(std::string_view text, size_t pos) { return pos >= text.size() || text[pos] == '\0'; }

bool is_delimiter(char c, std::string_view delimiters) { return delimiters.find(c) != std::string_view::npos; }

bool token_empty(const MeaningToken& token) { return token[0] == '\0'; }

// Walks the typed meaning part and the token together, skipping spaces on both; true when all
// wanted bytes agree and the token ends there at a word boundary.
bool token_matches(std::string_view part, const MeaningToken& token, size_t wanted) {
    const char* t = token.data();
    size_t i = 0, j = 0, counted = 0;
    for (;;) {
        while (i < part.size() && part[i] == ' ') ++i;
        while (t[j] == ' ') ++j;
        if (i >= part.size() || t[j] == '\0') return false;
        if (part[i] != t[j]) return false;
        if (++counted == wanted) {
            const char after = t[j + 1];
            return after == '\0' || after == '(' || after == ',' || after == ' ';
        }
        ++i;
        ++j;
    }
}

}  // namespace

void trim_trailing_blanks(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) text[--n] = '\0';
}

size_t skip_blanks(std::string_view text, size_t pos) {
    while (!at_text_end(text, pos) && text[pos] == ' ') ++pos;
    return pos;
}

size_t skip_to_delimiter(std::string_view text, size_t pos, std::string_view delimiters) {
    while (!at_text_end(text, pos) && !is_delimiter(text[pos], delimiters)) ++pos;
    return pos;
}

size_t skip_delimiters(std::string_view text, size_t pos, std::string_view delimiters) {
    while (!at_text_end(text, pos) && is_delimiter(text[pos], delimiters)) ++pos;
    return pos;
}

size_t next_meaning_token(std::string_view text, size_t pos, std::string_view delimiters, MeaningToken& token) {
    pos = skip_blanks(text, pos);
    size_t copied = 0;
    while (!at_text_end(text, pos) && text[pos] != '\n' && !is_delimiter(text[pos], delimiters)) {
        if (copied == TOKEN_MAX) {
            // The token keeps its first 40 bytes; the rest of the meaning is passed over.
            pos = skip_to_delimiter(text, pos, delimiters);
            break;
        }
        token[copied++] = text[pos++];
    }
    token[copied] = '\0';
    trim_trailing_blanks(token.data());
    return skip_delimiters(text, pos, delimiters);
}

size_t meaning_part_length(std::string_view phrase) {
    if (phrase.size() < 2) return 0;
    size_t n = phrase.size() - 2;
    while (n > 0 && phrase[n - 1] == ' ') --n;
    return n;
}

bool meaning_matches(std::string_view input, std::string_view meaning1, std::string_view meaning2, size_t n) {
    const std::string_view part = input.substr(0, n);
    size_t wanted = 0;
    for (const char c : part) wanted += c != ' ';
    if (wanted == 0) return false;

    MeaningToken token{};
    std::string_view text = meaning1;
    size_t pos = next_meaning_token(text, 0, MEANING_DELIMITERS, token);
    bool second_used = false;
    while (!token_empty(token)) {
        if (token_matches(part, token, wanted)) return true;
        pos = next_meaning_token(text, pos, MEANING_DELIMITERS, token);
        // The second text is looked at only after the first has yielded a meaning.
        if (token_empty(token) && !second_used) {
            second_used = true;
            text = meaning2;
            pos = next_meaning_token(text, 0, MEANING_DELIMITERS, token);
        }
    }
    return false;
}

bool meaning_matches(std::string_view input, const dict::MeaningRecord& record, size_t n) {
    return meaning_matches(input, dict::record_meaning1_text(record), dict::record_meaning2_text(record), n);
}

}  // namespace search
