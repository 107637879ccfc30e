// The result browser every Hanja search ends in, and the panel wait with F2 entry editing.
#include "search/result_browser.h"

#include <array>

#include "dict/hanja_tables.h"
#include "core/hanja_panel.h"
#include "core/store.h"
#include "johab/hanja_code.h"
#include "platform/keycodes.h"
#include "textui/key_reader.h"
#include "textui/selection_grid.h"

namespace search {

namespace {

constexpr uint8_t CHAR_ENTER = 0x0D;

}  // namespace

uint16_t show_hanja_until_key(int index) {
    const dict::HanjaCodeText code = dict::hanja_code_of(index);
    for (;;) {
        const uint16_t key = textui::read_key();
        if (key == platform::KEY_ESC || (key & 0xFF) == CHAR_ENTER) return key;
        if (key == platform::KEY_F2) core::edit_entry(code.data(), *core::fetch_meaning_record(index));
    }
}

void view_hanja(uint16_t code) {
    const int index = johab::hanja_index(code);
    if (index < 0) return;
    const dict::HanjaCodeText text = dict::hanja_code_of(index);
    core::show_hanja_panel(text.data(), *core::fetch_meaning_record(index));
    show_hanja_until_key(index);
    core::close_hanja_panel();
}

void browse_results(const uint16_t* list, int count, const char* title) {
    if (count < 1) return;
    // The list stays the same, so the grid reopens on the entry just viewed.
    for (;;) {
        const int chosen = textui::choose_from_grid(list, count, title);
        textui::close_grid();
        if (chosen == textui::GRID_CANCELLED) return;
        view_hanja(static_cast<uint16_t>(chosen));
    }
}

}  // namespace search
