// The idiom panel, the idiom entry form, and the find (Alt-I) and register (Alt-R) commands.
#include "idiom/idiom_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "idiom/idiom.h"
#include "core/main_screen.h"
#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/resources.h"
#include "idiom/idiom_file.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/dialogs.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/text_output.h"

namespace idiom {
namespace {

constexpr int HANJA_ROW = 20;
constexpr int READING_ROW = 40;
constexpr int LABEL_ROW = 60;
constexpr int MEANING1_ROW = 80;
constexpr int MEANING2_ROW = 100;
// After the ten-byte labels "한자 숙어:" and "한자 독음:".
constexpr int VALUE_COLUMN = 10;
constexpr int SEPARATOR_FROM = 64;
constexpr int SEPARATOR_TO = 312;
constexpr int SEPARATOR_ROW = 67;
constexpr int FIND_ANSWER_SIZE = 20;

struct CommandTexts {
    std::string panel_title, hanja_label, reading_label, meaning_label, find_prompt, register_question;
};

const CommandTexts& texts() {
    static const CommandTexts t = [] {
        CommandTexts c;
        c.panel_title = johab::from_utf8(" 한자 숙어 뜻 ");
        c.hanja_label = johab::from_utf8("한자 숙어:");
        c.reading_label = johab::from_utf8("한자 독음:");
        c.meaning_label = johab::from_utf8("숙어 뜻");
        c.find_prompt = johab::from_utf8("숙어의 한자음은?");
        c.register_question = johab::from_utf8("숙어사전에 추가할까요?");
        return c;
    }();
    return t;
}

// A record field as a C string, also for a field without its NUL.
template <size_t N>
std::string field_string(const char (&field)[N]) {
    return std::string(idiom_field_text(field));
}

// Every field ends within its size, so the line editor never runs past it.
void terminate_fields(IdiomRecord& r) {
    r.reading[IDIOM_READING_MAX] = '\0';
    r.hanja[IDIOM_HANJA_MAX] = '\0';
    r.meaning1[IDIOM_MEANING_MAX] = '\0';
    r.meaning2[IDIOM_MEANING_MAX] = '\0';
}

struct FormField {
    int row;
    int column_offset;
    int capacity;
};

constexpr FormField form_field(int field) {
    switch (field) {
    case FORM_HANJA: return {HANJA_ROW, VALUE_COLUMN, IDIOM_HANJA_MAX};
    case FORM_READING: return {READING_ROW, VALUE_COLUMN, IDIOM_READING_MAX};
    case FORM_MEANING1: return {MEANING1_ROW, 0, IDIOM_MEANING_MAX};
    default: return {MEANING2_ROW, 0, IDIOM_MEANING_MAX};
    }
}

char* form_text(IdiomRecord& r, int field) {
    switch (field) {
    case FORM_HANJA: return r.hanja;
    case FORM_READING: return r.reading;
    case FORM_MEANING1: return r.meaning1;
    default: return r.meaning2;
    }
}

// Waits for Esc or Enter, ignoring every other key; true for Esc.
bool wait_esc_or_enter() {
    for (;;) {
        const uint16_t key = textui::read_key();
        if (key == platform::KEY_ESC) return true;
        if ((key & 0xFF) == '\r') return false;
    }
}

}  // namespace

int idiom_panel_column() { return screen::center_column(IDIOM_PANEL_COLUMNS); }
int idiom_panel_row() { return screen::center_row(IDIOM_PANEL_HEIGHT); }

void idiom_show(const IdiomRecord& record) {
    const CommandTexts& t = texts();
    const int column = idiom_panel_column();
    const int top = idiom_panel_row();
    core::open_titled_window(column, top, IDIOM_PANEL_COLUMNS, IDIOM_PANEL_HEIGHT, t.panel_title.c_str());
    const std::string hanja = t.hanja_label + field_string(record.hanja);
    const std::string reading = t.reading_label + field_string(record.reading);
    textui::put_text_clipped(column, top + HANJA_ROW, hanja.c_str(), IDIOM_PANEL_COLUMNS);
    textui::put_text_clipped(column, top + READING_ROW, reading.c_str(), IDIOM_PANEL_COLUMNS);
    textui::put_text_with_effects(column, top + LABEL_ROW, t.meaning_label.c_str(), screen::EFFECT_REVERSE);
    const int x = 8 * column;
    screen::draw_line(x + SEPARATOR_FROM, top + SEPARATOR_ROW, x + SEPARATOR_TO, top + SEPARATOR_ROW,
                      screen::COLOR_DARK_GREY);
    screen::draw_line(x + SEPARATOR_FROM, top + SEPARATOR_ROW + 1, x + SEPARATOR_TO, top + SEPARATOR_ROW + 1,
                      screen::COLOR_WHITE);
    textui::put_text_clipped(column, top + MEANING1_ROW, field_string(record.meaning1).c_str(), IDIOM_MEANING_MAX);
    textui::put_text_clipped(column, top + MEANING2_ROW, field_string(record.meaning2).c_str(), IDIOM_MEANING_MAX);
}

void idiom_hide() { core::close_titled_window(idiom_panel_column(), idiom_panel_row()); }

int next_form_field(int field) {
    const int next = field >= FORM_MEANING2 ? FORM_HANJA : field + 1;
    return next == FORM_LABEL ? FORM_MEANING1 : next;
}

int previous_form_field(int field) {
    if (field <= FORM_HANJA) return FORM_MEANING1;
    const int previous = field - 1;
    return previous == FORM_LABEL ? FORM_READING : previous;
}

void idiom_edit_form(IdiomRecord& record) {
    terminate_fields(record);
    idiom_show(record);
    const int column = idiom_panel_column();
    const int top = idiom_panel_row();
    int field = FORM_HANJA;
    textui::set_edit_cursor(0);
    for (;;) {
        const FormField f = form_field(field);
        char* text = form_text(record, field);
        screen::text_position() = {column + f.column_offset, top + f.row};
        const uint16_t result = textui::hangul_input(text, f.capacity);
        if (result == textui::LINE_ENTER) textui::remove_first_char(text, '\r');

        if (result == textui::LINE_ENTER || result == platform::KEY_DOWN) {
            field = next_form_field(field);
            textui::set_edit_cursor(0);
        } else if (result == platform::KEY_UP) {
            field = previous_form_field(field);
            textui::set_edit_cursor(0);
        } else if (result == textui::LINE_FULL_OR_SCROLLED && field == FORM_MEANING1) {
            // The first meaning line is full: the syllable that did not fit goes on composing at
            // the start of the second line.
            field = FORM_MEANING2;
            textui::set_edit_cursor(0);
            textui::resume_syllable(record.meaning2, IDIOM_MEANING_MAX);
            const FormField next = form_field(field);
            textui::redraw_field_from(column + next.column_offset, top + next.row, record.meaning2, 0,
                                      next.capacity);
        } else if ((result == platform::KEY_BACKSPACE || result == platform::KEY_LEFT) && field == FORM_MEANING2) {
            // Both come back only with the cursor at the start of the line.
            field = FORM_MEANING1;
            textui::set_edit_cursor(std::min(static_cast<int>(std::strlen(record.meaning1)), IDIOM_MEANING_MAX - 1));
        } else if (result == platform::KEY_ESC) {
            idiom_hide();
            return;
        }
    }
}

int wildcard_prefix_length(const char* text) {
    const char* star = std::strchr(text, '*');
    return static_cast<int>(star ? star - text : static_cast<std::ptrdiff_t>(std::strlen(text)));
}

bool idiom_key_matches(std::string_view answer, int prefix_length, std::string_view key) {
    const auto p = static_cast<size_t>(std::max(prefix_length, 0));
    if (p > answer.size() || key.size() < p) return false;
    return answer.substr(0, p) == key.substr(0, p);
}



void idiom_find() {
    if (!idiom_file_is_open() && !idiom_open(IDIOM_FILE_NAME)) return;
    char answer[FIND_ANSWER_SIZE + 1] = {};
    const std::string& prompt = texts().find_prompt;
    const int width = std::max(static_cast<int>(prompt.size()), FIND_ANSWER_SIZE) + 2;
    if (textui::input_box(screen::center_column(width), screen::center_row(44), prompt.c_str(), answer,
                          FIND_ANSWER_SIZE) != 1)
        return;
    const int p = wildcard_prefix_length(answer);
    const bool step_through = answer[p] == '*';
    for (int k = 0; k < idiom_count(); ++k) {
        if (!idiom_key_matches(answer, p, idiom_key(k))) continue;
        const IdiomRecord* record = idiom_record(k);
        if (record == nullptr) return;
        // The cache slot may be reused while the panel is open; the panel draws from a copy.
        const IdiomRecord shown = *record;
        idiom_show(shown);
        const bool esc = wait_esc_or_enter();
        idiom_hide();
        if (!step_through || esc) return;
    }
    core::show_numbered_message(core::MSG_IDIOM_NOT_FOUND);
}

void idiom_register(const char* file_name) {
    if (idiom_count() >= IDIOM_REGISTER_LIMIT) {
        core::show_numbered_message(core::MSG_NO_MORE_ROOM);
        return;
    }
    if (!idiom_file_is_open()) {
        const std::string path = core::editable_data_path(file_name);
        std::FILE* probe = std::fopen(path.c_str(), "rbe");
        const int open_error = probe == nullptr ? errno : 0;
        if (probe == nullptr) {
            // Only a missing file is made anew: creating empties the file, so one that is there
            // but cannot be read goes to the open, which reports it, instead of being lost.
            if (open_error != ENOENT) {
                if (!idiom_open(file_name)) return;
            } else if (!idiom_create(file_name)) {
                return;
            }
        } else {
            std::fclose(probe);
            if (!idiom_open(file_name)) return;
        }
        // The count is known only now that the keys are loaded (a file of more records than the
        // key table holds loads as a full one).
        if (idiom_count() >= IDIOM_REGISTER_LIMIT) {
            core::show_numbered_message(core::MSG_NO_MORE_ROOM);
            return;
        }
    }
    // A dictionary another hanjadic writes is only read here: nothing is typed in vain.
    if (idiom_prepare_write() == IdiomWriteCheck::refused) return;
    if (idiom_count() >= IDIOM_REGISTER_LIMIT) {
        core::show_numbered_message(core::MSG_NO_MORE_ROOM);
        return;
    }
    IdiomRecord record{};
    idiom_edit_form(record);
    if (textui::yes_no_box(texts().register_question.c_str(), "yn") != 1) return;
    idiom_append(file_name, record);
}

}  // namespace idiom
