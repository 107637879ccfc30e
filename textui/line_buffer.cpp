// The text buffer of the line editor: NUL-terminated Johab text edited in place, one- and
// two-byte characters kept whole. Pure: no state, no drawing.
#include "textui/line_buffer.h"

#include <algorithm>
#include <cstring>

namespace textui {

namespace {

int length_of(const char* text) { return static_cast<int>(std::strlen(text)); }

}  // namespace

bool is_lead(char c) { return static_cast<unsigned char>(c) >= 0x80; }

int char_size_at(const char* text, int index) {
    if (text[index] == '\0') return 0;
    return is_lead(text[index]) && text[index + 1] != '\0' ? 2 : 1;
}

void insert_text_at(int index, const char* piece, char* text) {
    const int length = length_of(text);
    const int n = length_of(piece);
    index = std::clamp(index, 0, length);
    std::memmove(text + index + n, text + index, static_cast<size_t>(length - index + 1));
    std::memcpy(text + index, piece, static_cast<size_t>(n));
}

void delete_char_at(int index, char* text) {
    const int length = length_of(text);
    if (index < 0 || index >= length) return;
    const int n = char_size_at(text, index);
    std::memmove(text + index, text + index + n, static_cast<size_t>(length - index - n + 1));
}

void overwrite_text_at(int index, const char* piece, char* text) {
    const int length = length_of(text);
    const int piece_length = length_of(piece);
    index = std::clamp(index, 0, length);
    int n = piece_length;
    if (length < index + n) n += 1;
    if (text[index] == '\0') {
        std::memcpy(text + index, piece, static_cast<size_t>(n));
        return;
    }
    if (piece_length == 2) {
        // Over a one-byte character followed by a two-byte one, the piece goes in between so
        // that the two-byte character stays whole.
        if (!is_lead(text[index]) && is_lead(text[index + 1])) {
            delete_char_at(index, text);
            insert_text_at(index, piece, text);
            return;
        }
        std::memcpy(text + index, piece, static_cast<size_t>(n));
        return;
    }
    // A one-byte piece over the lead byte of a two-byte character: the trail byte left
    // behind becomes a space rather than a stray half character.
    if (piece_length == 1 && char_size_at(text, index) == 2) text[index + 1] = ' ';
    std::memcpy(text + index, piece, static_cast<size_t>(n));
}

void store_text_at(int index, const char* piece, char* text, bool insert) {
    if (insert)
        insert_text_at(index, piece, text);
    else
        overwrite_text_at(index, piece, text);
}

int length_after_store(int index, const char* piece, const char* text, bool insert) {
    const int length = length_of(text);
    const int n = length_of(piece);
    index = std::clamp(index, 0, length);
    if (insert || text[index] == '\0') return length + n;
    if (n == 2 && !is_lead(text[index]) && is_lead(text[index + 1])) return length + 1;
    return std::max(length, index + n);
}

void delete_chars(char* text, int index, int n) {
    const int length = length_of(text);
    if (index < 0 || n < 0 || index + n > length) return;
    std::memmove(text + index, text + index + n, static_cast<size_t>(length - index - n + 1));
}

void remove_first_char(char* text, char c) {
    if (c == '\0') return;
    char* p = std::strchr(text, c);
    if (p != nullptr) std::memmove(p, p + 1, std::strlen(p + 1) + 1);
}

int shown_from_for_cursor(const char* text, int cursor, int first, int width) {
    int shown_from = first;
    if (cursor == first + width - 1 && char_size_at(text, cursor) == 2)
        shown_from = first + 1;
    else if (cursor - first > width - 1)
        shown_from = cursor - width + 2;
    else if (cursor < first)
        shown_from = cursor;
    return std::clamp(shown_from, 0, cursor);
}

}  // namespace textui
