// Every module of core/ with state of its own back to its state at program start.
#include "core/reset.h"

#include "core/dictionary_editor.h"
#include "core/help_viewer.h"
#include "core/menus.h"
#include "core/radical_picker.h"
#include "core/store.h"

namespace core {

void reset_core() {
    store_reset();
    menus_reset();
    set_editor_position(0, 0);
    help_viewer_reset();
    set_last_radical(0);
}

}  // namespace core
