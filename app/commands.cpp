// The command table of the main screen, and the key and menu look-ups made from it.
#include "app/commands.h"

#include <array>
#include <cstddef>

#include "biorhythm/biorhythm.h"
#include "core/commands.h"
#include "idiom/idiom.h"
#include "platform/keycodes.h"
#include "search/search.h"

namespace app {
namespace {

using namespace platform;

// The idiom registration asks for the file it adds to; the main screen adds to the one
// dictionary.
void register_idiom() { idiom::idiom_register("hjidiom.dat"); }

// The blanks pad every item of a menu to the width of its first item. Help is on F1 and the
// About box has no key: F1 is a hot key of every screen, not a command key of this one.
constexpr std::array command_rows{
    CommandRow{0, 0, 0, "  가람글빛?     ", core::show_about},
    CommandRow{0, 0, 1, "  도움말    F1  ", core::help_hot_key},
    CommandRow{KEY_ALT_V, 0, 2, "  심심풀이  @V  ", biorhythm::biorhythm},
    CommandRow{KEY_ALT_J, 0, 3, "  도스명령  @J  ", core::run_dos_command},
    CommandRow{KEY_ALT_P, 0, 4, "  한자 학습 @P  ", idiom::hanja_quiz},
    CommandRow{KEY_ALT_X, 0, 5, "  끝        @X  ", core::confirm_exit},
    CommandRow{KEY_ALT_B, 1, 0, "  부수 찾기    @B  ", search::search_by_radical},
    CommandRow{KEY_ALT_T, 1, 1, "  총획 찾기    @T  ", search::search_by_total_strokes},
    CommandRow{KEY_ALT_H, 1, 2, "  한자음 찾기  @H  ", search::search_by_reading},
    CommandRow{KEY_ALT_C, 1, 3, "  복합키 찾기  @C  ", search::compound_key_search},
    CommandRow{KEY_ALT_M, 1, 4, "  한자새김찾기 @M  ", search::search_by_meaning},
    CommandRow{KEY_ALT_E, 2, 0, "  한자사전 편집 @E ", core::edit_dictionary},
    CommandRow{KEY_ALT_D, 2, 1, "  숙어사전 편집 @D ", idiom::idiom_dictionary_editor},
    CommandRow{KEY_ALT_L, 2, 2, "  인덱스 만들기 @L ", core::build_index},
    CommandRow{KEY_ALT_I, 3, 0, "  숙어 찾기   @I  ", idiom::idiom_find},
    CommandRow{KEY_ALT_R, 3, 1, "  숙어 등록   @R  ", register_idiom},
    CommandRow{KEY_F10, NO_MENU, 0, nullptr, run_main_menu},
    CommandRow{KEY_UP, NO_MENU, 0, nullptr, run_main_menu},
};

}  // namespace

std::span<const CommandRow> command_table() { return command_rows; }

Command command_for_key(uint16_t key) {
    if ((key & 0xFF) != 0) return nullptr;
    for (const CommandRow& row : command_rows)
        if (row.key != 0 && row.key >> 8 == key >> 8) return row.command;
    return nullptr;
}

Command menu_command(int menu, int item) {
    if (menu < 0 || menu >= MAIN_MENU_COUNT || item < 0 || item >= MENU_SLOTS) return nullptr;
    for (const CommandRow& row : command_rows)
        if (row.menu == menu && row.slot == item) return row.command;
    return nullptr;
}

}  // namespace app
