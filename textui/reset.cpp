// Every module of the text layer back to its state at program start.
#include "textui/reset.h"

#include "textui/screen_areas.h"
#include "textui/text_output.h"

#include "private/state.h"

namespace textui {

void reset_textui() {
    mutable_line_editor().reset();
    mutable_input_state().reset();
    mutable_keyboard_state().reset();
    mutable_grid_state().reset();
    mutable_dialog_state().reset();
    mutable_composition().reset();
    mutable_hanja_conversion_state().reset();
    screen_areas_reset();
    text_output_reset();
}

}  // namespace textui
