// The field of a line entry on screen: which cell shows which byte of its text, and the
// drawing an edit leaves there. It only draws; the text is edited through textui/line_buffer.h
// and the keys are read by line_input.
#pragma once

namespace textui {

struct LineField {
    int column = 0;  // the cell that shows byte `first` of the text
    int y = 0;       // pixel row
    int first = 0;   // the first byte the field shows
    int width = 1;   // columns shown
};

// The cell of byte index of the text.
int field_cell(const LineField& field, int index);
// Columns from the cell of byte index to the field's right edge (0 or less: past it).
int field_room_from(const LineField& field, int index);
// Puts the text position on the cell of byte index: the key hooks and the blinking cursor
// take their place from it.
void place_field_cursor(const LineField& field, int index);
// Draws one character (a text of one or two bytes) in the cell of byte index.
void draw_field_piece(const LineField& field, int index, const char* piece);
// Draws the text from byte index, clipped at the right edge; nothing where index is past it.
void draw_field_from(const LineField& field, const char* text, int index);
// Draws the text from byte index to the right edge and clears the cells after its end, a
// character cut by index included.
void redraw_field_tail(const LineField& field, const char* text, int index);

}  // namespace textui
