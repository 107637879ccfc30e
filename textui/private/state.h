// Module state of the text layer, writable by the folder's own files only (the public
// headers give read access and named setters).
#pragma once

#include "textui/dialogs.h"
#include "textui/hangul_automaton.h"
#include "textui/hanja_conversion.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/selection_grid.h"

namespace textui {

LineEditorState& mutable_line_editor();
InputState& mutable_input_state();
KeyboardState& mutable_keyboard_state();
GridState& mutable_grid_state();
DialogState& mutable_dialog_state();
Composition& mutable_composition();
HanjaConversionState& mutable_hanja_conversion_state();

}  // namespace textui
