// Every command of the main screen, called without arguments by the key table and the menu
// command table, and the look-ups the main loop and the menu bar dispatch through. Commands
// of other folders are declared here and defined there.
#pragma once

#include <cstdint>

namespace core {

using Command = void (*)();

// Hanja searches.
void search_by_reading();
void compound_key_search();
void search_by_radical();
void search_by_total_strokes();
void search_by_meaning();
// Idioms and study.
void idiom_find();
void idiom_register(const char* file_name);
void idiom_dictionary_editor();
void hanja_quiz();
// Pastime.
void biorhythm();
// Dictionary upkeep.
void edit_dictionary();
void build_index();
// Help viewer on HANJA.HLP; also the F1 hot key.
void help_hot_key();
// Information panel of the Hanja under the cursor of an open selection grid (F3 hot key).
void quick_view();
// DOS command, exit with confirmation, About box.
void run_dos_command();
void confirm_exit();
void show_about();
// The menu bar of the main screen and the command chosen in it.
void run_main_menu();

// The command of a key word on the main screen, or nullptr: only keys without a character
// are looked at, by scan code.
Command command_for_key(uint16_t key);
// The command of slot (menu, item) of the main menus, or nullptr for an empty slot.
Command menu_command(int menu, int item);

constexpr int MAIN_MENU_COUNT = 4;
constexpr int MENU_SLOTS = 6;

}  // namespace core
