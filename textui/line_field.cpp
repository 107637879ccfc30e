// The drawing of a line entry's field: byte i of the text stands in cell column + i - first.
#include "private/line_field.h"

#include "screen/char_draw.h"
#include "textui/text_output.h"

namespace textui {

int field_cell(const LineField& field, int index) { return field.column + index - field.first; }

int field_room_from(const LineField& field, int index) { return field.first + field.width - index; }

void place_field_cursor(const LineField& field, int index) {
    screen::text_position() = {field_cell(field, index), field.y};
}

void draw_field_piece(const LineField& field, int index, const char* piece) {
    put_text_at(field_cell(field, index), field.y, piece);
}

void draw_field_from(const LineField& field, const char* text, int index) {
    const int room = field_room_from(field, index);
    if (room > 0) put_text_clipped(field_cell(field, index), field.y, text + index, room);
}

void redraw_field_tail(const LineField& field, const char* text, int index) {
    redraw_field_from(field_cell(field, index), field.y, text, index, field_room_from(field, index));
}

}  // namespace textui
