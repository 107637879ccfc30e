// The one-line Hangul editor and the text-editing helpers it is built from.
#include "textui/line_input.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "johab/johab_unicode.h"
#include "textui/hangul_automaton.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/text_output.h"

#include "private/state.h"

namespace textui {

namespace {
constinit LineEditorState line_editor_{};
}  // namespace

const LineEditorState& line_editor() { return line_editor_; }
LineEditorState& mutable_line_editor() { return line_editor_; }

namespace {

int length_of(const char* text) { return static_cast<int>(std::strlen(text)); }
bool line_insert_mode() { return input_state().insert_mode; }

// A one- or two-byte character as a text.
struct Piece {
    std::array<char, 3> bytes{};
    explicit Piece(uint16_t code) {
        if (code >= 0x100) {
            bytes[0] = static_cast<char>(code >> 8);
            bytes[1] = static_cast<char>(code & 0xFF);
        } else {
            bytes[0] = static_cast<char>(code);
        }
    }
    const char* text() const { return bytes.data(); }
};

bool number_class_char(int ch) {
    return (ch >= '0' && ch <= '9') || ch == '\r' || ch == '.' || ch == '+' || ch == '-';
}

}  // namespace

void set_edit_cursor(int byte_index) { line_editor_.edit_cursor = byte_index; }

void set_status_hook(StatusHook hook) { line_editor_.status_hook = hook; }
void set_key_hook(TextHook hook) { line_editor_.key_hook = hook; }
void set_conversion_key(uint16_t key, TextHook hook) {
    line_editor_.conversion_key = key;
    line_editor_.conversion_hook = hook;
}

void resume_syllable(char* text, int capacity) {
    LineEditorState& s = line_editor_;
    // A letter that did not fit the last field goes here in its place; any syllable committed
    // before it is already in that field.
    if (s.refused_char != 0) {
        const char piece[2] = {s.refused_char, '\0'};
        s.refused_char = 0;
        if (length_after_store(0, piece, text, line_insert_mode()) > capacity) return;
        store_text_at(0, piece, text, line_insert_mode());
        s.edit_cursor = 1;
        return;
    }
    const uint16_t code = uncommit_syllable();
    if (code == johab::HANGUL_BLANK) return;
    const Piece piece(code);
    if (length_after_store(0, piece.text(), text, line_insert_mode()) > capacity) {
        // No room here either: it stays committed, for the caller to place elsewhere.
        commit_syllable();
        return;
    }
    store_text_at(0, piece.text(), text, line_insert_mode());
    // The flag means "stored at the cursor", so the cursor must stand where it was stored.
    s.edit_cursor = 0;
    s.syllable_in_text = true;
}

uint16_t line_input(int column, int y, char* text, int first, int width, int capacity) {
    LineEditorState& s = line_editor_;
    width = std::max(width, 1);
    capacity = std::max(capacity, 0);
    // A cursor left past the end (or inside a character) by an earlier entry would make every
    // store below write outside the text.
    s.edit_cursor = char_start_at_or_before(s.edit_cursor, text);
    s.first_visible = first;
    int cursor_column = column + s.edit_cursor - first;
    const auto place_text_position = [&] { screen::text_position() = {cursor_column, y}; };
    place_text_position();
    note_cursor_cell(text + s.edit_cursor);

    bool enter = false;
    int old = s.edit_cursor;
    int e = s.first_visible;
    for (;;) {
        e = s.first_visible;
        // The hooks see the text position on the cursor's cell.
        place_text_position();
        if (s.status_hook) s.status_hook();
        if (s.key_hook) s.key_hook(text);
        // A hook that shortened the text leaves the cursor at its end at most.
        if (const int c = char_start_at_or_before(s.edit_cursor, text); c != s.edit_cursor) {
            cursor_column += c - s.edit_cursor;
            s.edit_cursor = c;
        }
        place_text_position();
        const ComposeResult composed = read_composed_key();
        const uint16_t key = composed.code;
        s.last_key = key;
        show_cursor_cell(cursor_column, y, false);
        old = s.edit_cursor;
        const uint16_t started = composed.started_code;
        // The syllable in progress really stands at the cursor: only then is it overwritten in
        // place or stepped over.
        const bool syllable_here = s.syllable_in_text && char_size_at(text, s.edit_cursor) == 2;
        const auto advance_past_syllable = [&] {
            if (started != 0 && syllable_here && s.edit_cursor - e < width - 1) s.edit_cursor += 2;
        };
        const int length = length_of(text);
        // Overwrite mode makes the text longer only by what a piece adds past its end.
        const bool insert = line_insert_mode();
        s.refused_char = 0;
        const bool johab_code = key >= 0x8000 && (key & 0xFF) != 0;
        if (!johab_code) s.syllable_in_text = false;
        bool finish = false;

        if (key == s.conversion_key) {
            // A lead byte cut off by the end of the text is no character to convert; a
            // conversion there would overwrite the terminator.
            const bool cut_lead = is_lead(text[s.edit_cursor]) && text[s.edit_cursor + 1] == '\0';
            if (s.conversion_hook && !cut_lead) s.conversion_hook(text);
            s.edit_cursor = char_start_at_or_before(s.edit_cursor, text);
        } else if (key == s.three_set_key) {
            advance_past_syllable();
            switch_input_mode(INPUT_HANGUL3);
        } else if (key == SHIFT_SPACE_RESULT) {
            advance_past_syllable();
            toggle_input_mode();
        } else if ((key & 0xFF) == 0) {
            switch (key >> 8) {
            case platform::SCAN_HOME: s.edit_cursor = 0; break;
            case platform::SCAN_LEFT:
                if (s.edit_cursor == 0) return key;
                s.edit_cursor = char_start_at_or_before(s.edit_cursor - 1, text);
                break;
            case platform::SCAN_RIGHT:
                if (text[s.edit_cursor] == '\0') return key;
                s.edit_cursor += char_size_at(text, s.edit_cursor);
                break;
            case platform::SCAN_END: s.edit_cursor = length; break;
            case platform::SCAN_INSERT:
                if (started != 0 && syllable_here && s.edit_cursor < e + width - 1) s.edit_cursor += 2;
                mutable_input_state().insert_mode = !mutable_input_state().insert_mode;
                break;
            case platform::SCAN_DELETE: delete_char_at(s.edit_cursor, text); break;
            default: advance_past_syllable(); return key;
            }
        } else if (johab_code) {
            const Piece code(key);
            if (key == johab::HANGUL_BLANK) {
                // The syllable was undone keystroke by keystroke to nothing.
                if (syllable_here) delete_char_at(s.edit_cursor, text);
                s.syllable_in_text = false;
            } else if (started == 0) {
                if (syllable_here) {
                    overwrite_text_at(s.edit_cursor, code.text(), text);
                } else if (length_after_store(s.edit_cursor, code.text(), text, insert) > capacity) {
                    finish = true;
                } else {
                    store_text_at(s.edit_cursor, code.text(), text, line_insert_mode());
                    s.syllable_in_text = true;
                }
            } else {
                // key is the completed syllable, started the one this keystroke began.
                put_text_at(cursor_column, y, code.text());
                if (syllable_here) overwrite_text_at(s.edit_cursor, code.text(), text);
                s.syllable_in_text = false;
                const Piece next(started);
                const int next_at = s.edit_cursor + (syllable_here ? 2 : 0);
                // The cursor stays on the completed syllable when the new one does not fit.
                if ((insert && length + 2 > capacity) || length_after_store(next_at, next.text(), text, insert) > capacity) {
                    finish = true;
                } else {
                    s.edit_cursor = next_at;
                    store_text_at(s.edit_cursor, next.text(), text, insert);
                    s.syllable_in_text = true;
                }
            }
        } else if (key == platform::KEY_BACKSPACE) {
            // The cursor of a full text stands on its last character, for want of room after
            // it; where that is the only character (a box of one syllable), it is the one
            // Backspace deletes.
            const bool only_char_of_full_text = length + 1 > capacity && char_size_at(text, 0) == length;
            if (s.edit_cursor == 0 && !only_char_of_full_text) return key;
            if (s.edit_cursor > 0) s.edit_cursor = char_start_at_or_before(s.edit_cursor - 1, text);
            delete_char_at(s.edit_cursor, text);
        } else {
            const int ch = static_cast<int8_t>(key & 0xFF);
            if ((ch < 0x20 || ch > 0x7E) && ch != '\r') {
                advance_past_syllable();
                return key;
            }
            if (mutable_input_state().input_class == CLASS_NUMBER && !number_class_char(ch)) continue;
            enter = ch == '\r';
            const Piece one(static_cast<uint16_t>(ch));
            const bool step_over = started != 0 && syllable_here;
            // The CR of Enter always goes in between: written over the character under the
            // cursor in overwrite mode, it would take that character out of the answer once
            // the caller removes the mark.
            const int stored = enter ? length + 1 : length_after_store(s.edit_cursor + (step_over ? 2 : 0), one.text(), text, insert);
            if ((insert && length + 1 > capacity) || stored > capacity) {
                finish = true;
                // Kept for resume_syllable: a form goes on with it in its next field.
                if (!enter) s.refused_char = static_cast<char>(ch);
            } else {
                if (step_over) {
                    put_text_at(cursor_column, y, Piece(started).text());
                    s.edit_cursor += 2;
                }
                if (!enter && s.edit_cursor - e < width) put_text_at(cursor_column + s.edit_cursor - old, y, one.text());
                if (enter)
                    insert_text_at(s.edit_cursor, one.text(), text);
                else
                    store_text_at(s.edit_cursor, one.text(), text, insert);
                // Full: the cursor stays on the stored character, unless overwrite mode has
                // more of the text after it to go over.
                if (length_of(text) + 1 > capacity && (insert || text[s.edit_cursor + 1] == '\0'))
                    finish = true;
                else
                    s.edit_cursor += 1;
            }
        }
        // Enter ends the entry even where it would scroll a narrow field.
        if (finish || enter) break;

        if (capacity > 0 && s.edit_cursor >= capacity) s.edit_cursor = char_start_at_or_before(capacity - 1, text);
        s.first_visible = shown_from_for_cursor(text, s.edit_cursor, e, width);
        if (s.first_visible != e) return LINE_FULL_OR_SCROLLED;

        cursor_column += s.edit_cursor - old;
        redraw_field_from(cursor_column, y, text, s.edit_cursor, e + width - s.edit_cursor);
        note_cursor_cell(text + s.edit_cursor);
    }

    commit_syllable();
    s.syllable_in_text = false;
    if (enter) {
        s.edit_cursor = 0;
        return LINE_ENTER;
    }
    const int rest = e + width - s.edit_cursor;
    if (rest > 0) put_text_clipped(cursor_column + s.edit_cursor - old, y, text + s.edit_cursor, rest);
    return LINE_FULL_OR_SCROLLED;
}

uint16_t hangul_input(char* text, int n) {
    const screen::TextPosition field = screen::text_position();
    line_editor_.edit_cursor = char_start_at_or_before(line_editor_.edit_cursor, text);
    const uint16_t result = line_input(field.text_column, field.text_y, text, 0, n, n);
    screen::text_position() = field;
    return result;
}

}  // namespace textui
