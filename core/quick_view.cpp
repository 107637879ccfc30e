// The F3 hot key: the information panel of the Hanja under the cursor of an open selection
// grid, until Esc or Enter.
#include "core/commands.h"
#include "dict/hanja_tables.h"
#include "core/hanja_panel.h"
#include "core/store.h"
#include "johab/hanja_code.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/glyphs.h"
#include "textui/selection_grid.h"

namespace core {

void quick_view() {
    const textui::GridState& g = textui::grid_state();
    if (g.grid_list == nullptr || g.grid_cursor < 0 || g.grid_cursor >= g.grid_count) return;
    const uint16_t code = g.grid_list[g.grid_cursor];
    // A grid may also list a Hangul syllable (the conversion list shows the reading first);
    // only a Hanja has a panel.
    const int index = johab::hanja_index(code);
    if (index < 0) return;
    show_hanja_panel(dict::hanja_code_of(index).data(), *fetch_meaning_record(index));
    for (;;) {
        // Read past the hot keys: F3 again must not open a second panel over this one.
        const uint16_t key = platform::bios_read_key();
        if (key == platform::KEY_ESC || (key & 0xFF) == 0x0D) break;
    }
    close_hanja_panel();
}

}  // namespace core
