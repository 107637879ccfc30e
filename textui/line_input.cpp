// The one-line Hangul editor: keys read through the automaton, each applied to the text by
// the buffer functions of line_buffer.h, the drawing left to the field (private/line_field.h).
#include "textui/line_input.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "johab/johab_unicode.h"
#include "textui/desktop.h"
#include "textui/hangul_automaton.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/text_output.h"

#include "private/line_field.h"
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

// Pasted or committed text at the cursor, as typing would put it: printable ASCII and the
// two-byte codes the entry's input class takes, while they fit within capacity (the rest is
// left out). The cursor ends after the last piece stored.
void store_waiting_text(char* text, int capacity) {
    LineEditorState& s = line_editor_;
    for (const uint16_t code : take_waiting_text()) {
        if (code < 0x100 && (code < 0x20 || code > 0x7E)) continue;
        // English-only and number entries take no Hangul or Hanja from the keyboard either.
        const int cls = input_state().input_class;
        if (code >= 0x100 && !class_takes_hangul(cls)) continue;
        if (cls == CLASS_NUMBER && (!number_class_char(code) || code == '\r')) continue;
        const Piece piece(code);
        if (length_after_store(s.edit_cursor, piece.text(), text, line_insert_mode()) > capacity) break;
        store_text_at(s.edit_cursor, piece.text(), text, line_insert_mode());
        s.edit_cursor += code >= 0x100 ? 2 : 1;
    }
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

namespace {

// What a key did to the entry.
enum class Step {
    next,      // taken: the field follows the cursor, then the next key is read
    ignored,   // dropped: the next key is read at once
    finished,  // the text is full: the entry ends with the cursor where it stands
    entered,   // Enter: the entry ends with LINE_ENTER
    returned,  // the key ends the entry for the caller
};

// One key of an entry and what the entry knew before it.
struct KeyContext {
    uint16_t key;
    // The syllable this key began (0: none); key is then the syllable it completed.
    uint16_t started;
    // The syllable in progress really stands at the cursor: only then is it overwritten in
    // place or stepped over.
    bool syllable_here;
    int length;    // of the text before the key
    bool insert;   // insert mode (overwrite makes the text longer only by what a piece adds)
    int capacity;
    LineField field;
};

bool is_johab_code(uint16_t key) { return key >= 0x8000 && (key & 0xFF) != 0; }

// A key that leaves the syllable in progress steps over it while the field has room after it.
void step_past_syllable(const KeyContext& k) {
    LineEditorState& s = line_editor_;
    if (k.started != 0 && k.syllable_here && s.edit_cursor - k.field.first < k.field.width - 1) s.edit_cursor += 2;
}

Step convert_at_cursor(char* text) {
    LineEditorState& s = line_editor_;
    // A lead byte cut off by the end of the text is no character to convert; a conversion
    // there would overwrite the terminator.
    const bool cut_lead = is_lead(text[s.edit_cursor]) && text[s.edit_cursor + 1] == '\0';
    if (s.conversion_hook && !cut_lead) s.conversion_hook(text);
    s.edit_cursor = char_start_at_or_before(s.edit_cursor, text);
    return Step::next;
}

Step store_text_waiting(const KeyContext& k, char* text) {
    step_past_syllable(k);
    const int from = line_editor_.edit_cursor;
    store_waiting_text(text, k.capacity);
    draw_field_from(k.field, text, from);
    return Step::next;
}

// Keys with a scan code and no character: cursor movement, Insert and Delete; any other ends
// the entry.
Step move_or_delete(const KeyContext& k, char* text) {
    LineEditorState& s = line_editor_;
    switch (k.key >> 8) {
    case platform::SCAN_HOME: s.edit_cursor = 0; return Step::next;
    case platform::SCAN_LEFT:
        if (s.edit_cursor == 0) return Step::returned;
        s.edit_cursor = char_start_at_or_before(s.edit_cursor - 1, text);
        return Step::next;
    case platform::SCAN_RIGHT:
        if (text[s.edit_cursor] == '\0') return Step::returned;
        s.edit_cursor += char_size_at(text, s.edit_cursor);
        return Step::next;
    case platform::SCAN_END: s.edit_cursor = k.length; return Step::next;
    case platform::SCAN_INSERT:
        step_past_syllable(k);
        set_insert_mode(!input_state().insert_mode);
        return Step::next;
    case platform::SCAN_DELETE: delete_char_at(s.edit_cursor, text); return Step::next;
    default: step_past_syllable(k); return Step::returned;
    }
}

// A Hangul syllable from the automaton: the one in progress grows at the cursor, or a
// completed one stays and the next begins after it.
Step store_syllable(const KeyContext& k, char* text) {
    LineEditorState& s = line_editor_;
    const Piece code(k.key);
    if (k.key == johab::HANGUL_BLANK) {
        // The syllable was undone keystroke by keystroke to nothing.
        if (k.syllable_here) delete_char_at(s.edit_cursor, text);
        s.syllable_in_text = false;
        return Step::next;
    }
    if (k.started == 0) {
        if (k.syllable_here) {
            overwrite_text_at(s.edit_cursor, code.text(), text);
        } else if (length_after_store(s.edit_cursor, code.text(), text, k.insert) > k.capacity) {
            return Step::finished;
        } else {
            store_text_at(s.edit_cursor, code.text(), text, k.insert);
            s.syllable_in_text = true;
        }
        return Step::next;
    }
    draw_field_piece(k.field, s.edit_cursor, code.text());
    if (k.syllable_here) overwrite_text_at(s.edit_cursor, code.text(), text);
    s.syllable_in_text = false;
    const Piece next(k.started);
    const int next_at = s.edit_cursor + (k.syllable_here ? 2 : 0);
    // The cursor stays on the completed syllable when the new one does not fit.
    if ((k.insert && k.length + 2 > k.capacity) ||
        length_after_store(next_at, next.text(), text, k.insert) > k.capacity)
        return Step::finished;
    s.edit_cursor = next_at;
    store_text_at(s.edit_cursor, next.text(), text, k.insert);
    s.syllable_in_text = true;
    return Step::next;
}

Step delete_before_cursor(const KeyContext& k, char* text) {
    LineEditorState& s = line_editor_;
    // The cursor of a full text stands on its last character, for want of room after it;
    // where that is the only character (a box of one syllable), it is the one Backspace
    // deletes.
    const bool only_char_of_full_text = k.length + 1 > k.capacity && char_size_at(text, 0) == k.length;
    if (s.edit_cursor == 0 && !only_char_of_full_text) return Step::returned;
    if (s.edit_cursor > 0) s.edit_cursor = char_start_at_or_before(s.edit_cursor - 1, text);
    delete_char_at(s.edit_cursor, text);
    return Step::next;
}

// A one-byte key: a printable letter or Enter goes into the text, any other ends the entry.
Step store_letter(const KeyContext& k, char* text) {
    LineEditorState& s = line_editor_;
    const int ch = static_cast<int8_t>(k.key & 0xFF);
    if ((ch < 0x20 || ch > 0x7E) && ch != '\r') {
        step_past_syllable(k);
        return Step::returned;
    }
    if (input_state().input_class == CLASS_NUMBER && !number_class_char(ch)) return Step::ignored;
    const bool enter = ch == '\r';
    const Step done = enter ? Step::entered : Step::finished;
    const Piece one(static_cast<uint16_t>(ch));
    const bool step_over = k.started != 0 && k.syllable_here;
    // The CR of Enter always goes in between: written over the character under the cursor in
    // overwrite mode, it would take that character out of the answer once the caller removes
    // the mark.
    const int stored =
        enter ? k.length + 1 : length_after_store(s.edit_cursor + (step_over ? 2 : 0), one.text(), text, k.insert);
    if ((k.insert && k.length + 1 > k.capacity) || stored > k.capacity) {
        // Kept for resume_syllable: a form goes on with it in its next field.
        if (!enter) s.refused_char = static_cast<char>(ch);
        return done;
    }
    if (step_over) {
        draw_field_piece(k.field, s.edit_cursor, Piece(k.started).text());
        s.edit_cursor += 2;
    }
    if (!enter && s.edit_cursor - k.field.first < k.field.width) draw_field_piece(k.field, s.edit_cursor, one.text());
    if (enter)
        insert_text_at(s.edit_cursor, one.text(), text);
    else
        store_text_at(s.edit_cursor, one.text(), text, k.insert);
    // Full: the cursor stays on the stored character, unless overwrite mode has more of the
    // text after it to go over.
    if (length_of(text) + 1 > k.capacity && (k.insert || text[s.edit_cursor + 1] == '\0')) return done;
    s.edit_cursor += 1;
    return enter ? Step::entered : Step::next;
}

Step apply_key(const KeyContext& k, char* text) {
    const LineEditorState& s = line_editor_;
    if (k.key == s.conversion_key) return convert_at_cursor(text);
    if (k.key == s.three_set_key) {
        step_past_syllable(k);
        switch_input_mode(INPUT_HANGUL3);
        return Step::next;
    }
    if (k.key == SHIFT_SPACE_RESULT) {
        step_past_syllable(k);
        toggle_input_mode();
        return Step::next;
    }
    if (k.key == platform::KEY_TEXT_WAITING) return store_text_waiting(k, text);
    if ((k.key & 0xFF) == 0) return move_or_delete(k, text);
    if (is_johab_code(k.key)) return store_syllable(k, text);
    if (k.key == platform::KEY_BACKSPACE) return delete_before_cursor(k, text);
    return store_letter(k, text);
}

}  // namespace

uint16_t line_input(int column, int y, char* text, int first, int width, int capacity) {
    LineEditorState& s = line_editor_;
    const LineField field{column, y, first, std::max(width, 1)};
    capacity = std::max(capacity, 0);
    // A cursor left past the end (or inside a character) by an earlier entry would make every
    // store below write outside the text.
    s.edit_cursor = char_start_at_or_before(s.edit_cursor, text);
    s.first_visible = first;
    place_field_cursor(field, s.edit_cursor);
    note_cursor_cell(text + s.edit_cursor);

    Step step = Step::next;
    for (;;) {
        // The hooks see the text position on the cursor's cell.
        place_field_cursor(field, s.edit_cursor);
        if (s.status_hook) s.status_hook();
        if (s.key_hook) s.key_hook(text);
        // A hook that shortened the text leaves the cursor at its end at most.
        s.edit_cursor = char_start_at_or_before(s.edit_cursor, text);
        place_field_cursor(field, s.edit_cursor);
        open_text_entry(text, field_cell(field, s.edit_cursor), y, class_takes_hangul(input_state().input_class));
        const ComposeResult composed = read_composed_key();
        close_text_entry();
        s.last_key = composed.code;
        show_cursor_cell(field_cell(field, s.edit_cursor), y, false);
        const KeyContext k{composed.code,
                           composed.started_code,
                           s.syllable_in_text && char_size_at(text, s.edit_cursor) == 2,
                           length_of(text),
                           line_insert_mode(),
                           capacity,
                           field};
        s.refused_char = 0;
        if (!is_johab_code(k.key)) s.syllable_in_text = false;
        step = apply_key(k, text);
        if (step == Step::returned) return k.key;
        if (step == Step::ignored) continue;
        // Enter ends the entry even where it would scroll a narrow field.
        if (step != Step::next) break;

        if (capacity > 0 && s.edit_cursor >= capacity) s.edit_cursor = char_start_at_or_before(capacity - 1, text);
        s.first_visible = shown_from_for_cursor(text, s.edit_cursor, first, field.width);
        if (s.first_visible != first) return LINE_FULL_OR_SCROLLED;
        redraw_field_tail(field, text, s.edit_cursor);
        note_cursor_cell(text + s.edit_cursor);
    }

    commit_syllable();
    s.syllable_in_text = false;
    if (step == Step::entered) {
        s.edit_cursor = 0;
        return LINE_ENTER;
    }
    draw_field_from(field, text, s.edit_cursor);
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
