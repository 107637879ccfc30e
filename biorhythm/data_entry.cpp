// The biorhythm's entry box: the name in the current keyboard mode, then the two dates with
// the number keys only, field by field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "biorhythm/biorhythm.h"
#include "core/main_screen.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "johab/johab_unicode.h"
#include "screen/screen_info.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/text_output.h"

namespace biorhythm {
namespace {

constexpr int BOX_COLUMNS = 30;
constexpr int BOX_HEIGHT = 80;
constexpr int NAME_COLUMN = 5;
constexpr int DATE_COLUMN = 9;

struct EntryTexts {
    std::string title, name_line, birth_line, target_line, date_fields;
};

const EntryTexts& texts() {
    static const EntryTexts t = [] {
        EntryTexts e;
        e.title = johab::from_utf8("바이오리듬 자료입력");
        e.name_line = johab::from_utf8("이름:%s");
        e.birth_line = johab::from_utf8("생년월일:    년   월   일");
        e.target_line = johab::from_utf8("목 적 일:    년   월   일");
        e.date_fields = johab::from_utf8("    년   월   일");
        return e;
    }();
    return t;
}

enum class Field { year, month, day };
struct FieldPlace {
    int offset;  // columns from the date's position
    int digits;
};
constexpr FieldPlace field_place(Field f) {
    return f == Field::year ? FieldPlace{0, 4} : f == Field::month ? FieldPlace{7, 2} : FieldPlace{12, 2};
}

// The line editor on text at (column, y) until Enter or Esc; false for Esc. The Enter mark is
// removed.
bool edit_line(int column, int y, char* text, int capacity) {
    screen::text_position() = {column, y};
    textui::set_edit_cursor(0);
    for (;;) {
        const uint16_t r = textui::hangul_input(text, capacity);
        if (r == platform::KEY_ESC) return false;
        if (r == textui::LINE_ENTER) break;
    }
    textui::remove_first_char(text, '\r');
    return true;
}

int16_t field_value(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

// The date's value for the field; the day only once year and month are known.
bool field_acceptable(Field f, const Date& date) {
    if (f == Field::month) return date.month >= 1 && date.month <= 12;
    if (f == Field::day) return valid_date(date);
    return true;
}

int16_t& field_of(Date& date, Field f) {
    return f == Field::year ? date.year : f == Field::month ? date.month : date.day;
}

// One field, asked until it holds an acceptable value; false for Esc.
bool enter_field(int column, int y, Field f, Date& date) {
    const FieldPlace place = field_place(f);
    const int x = column + place.offset;
    const std::string blank(static_cast<size_t>(place.digits), ' ');
    for (;;) {
        textui::put_text_at(x, y, blank.c_str());
        char text[5] = {};
        if (!edit_line(x, y, text, place.digits)) return false;
        if (text[0] == '\0') continue;
        field_of(date, f) = field_value(text);
        if (field_acceptable(f, date)) return true;
    }
}

}  // namespace

bool enter_date(int column, int y, Date& date) {
    textui::put_text_at(column, y, texts().date_fields.c_str());
    date = Date{};
    for (const Field f : {Field::year, Field::month, Field::day})
        if (!enter_field(column, y, f, date)) return false;
    return true;
}

bool enter_biorhythm_data(char* name, Date& birth, Date& target) {
    const int column = screen::center_column(BOX_COLUMNS);
    const int y = screen::center_row(BOX_HEIGHT);
    core::open_titled_window(column, y, BOX_COLUMNS, BOX_HEIGHT, texts().title.c_str());
    textui::print_at(column, y + 20, texts().name_line.c_str(), name);
    textui::put_text_at(column, y + 40, texts().birth_line.c_str());
    textui::put_text_at(column, y + 60, texts().target_line.c_str());

    if (!edit_line(column + NAME_COLUMN, y + 20, name, NAME_BYTES)) {
        core::close_titled_window(column, y);
        return false;
    }
    textui::set_input_class(textui::CLASS_NUMBER);
    const bool done = enter_date(column + DATE_COLUMN, y + 40, birth) &&
                      enter_date(column + DATE_COLUMN, y + 60, target);
    // The dates leave the keyboard in the two-set Hangul class, whatever it was before.
    textui::restore_input_class();
    textui::replace_input_class(textui::CLASS_HANGUL2);
    textui::switch_input_mode(textui::INPUT_HANGUL2);
    core::close_titled_window(column, y);
    return done;
}

}  // namespace biorhythm
