// The text buffer of the line editor: a NUL-terminated Johab text edited in place at byte
// indexes, one- and two-byte characters (lead byte 0x80 or more) kept whole. Pure functions:
// the caller owns the buffer and the cursor.
#pragma once

namespace textui {

bool is_lead(char c);
// Bytes of the character at index: 2 for a lead byte with its trail, 1 for any other byte
// (also a lead byte cut off by the end of the text), 0 at the end.
int char_size_at(const char* text, int index);

// Moves the tail (NUL included) right by the piece's length and copies the piece in.
void insert_text_at(int index, const char* piece, char* text);
// Removes the character at index (2 bytes for a lead byte of 0x80 or more); nothing at the end.
void delete_char_at(int index, char* text);
// Writes the piece over the character(s) at index, keeping a following two-byte character
// whole and turning the orphaned trail byte of a split two-byte character into a space.
void overwrite_text_at(int index, const char* piece, char* text);
// insert_text_at when insert, else overwrite_text_at.
void store_text_at(int index, const char* piece, char* text, bool insert);
// The length the text would have after store_text_at(index, piece, text, insert).
int length_after_store(int index, const char* piece, const char* text, bool insert);
// Removes n bytes at index; nothing when index + n passes the end.
void delete_chars(char* text, int index, int n);
// Removes the first occurrence of the byte c, if any.
void remove_first_char(char* text, char c);
// The first byte a field of width columns shows so that the cursor stays inside it, the field
// having shown from byte first: it scrolls by as little as it can, and never past the cursor.
int shown_from_for_cursor(const char* text, int cursor, int first, int width);

}  // namespace textui
