// The one command table of the main screen: every command with its key, its place in the main
// menus and its menu label. The key table of the main loop and the items of the menu bar are
// both made from it, so a command is added or re-keyed in one row.
#pragma once

#include <cstdint>
#include <span>

namespace app {

using Command = void (*)();

constexpr int MAIN_MENU_COUNT = 4;
constexpr int MENU_SLOTS = 6;
// The menu of a command that has no place in the main menus.
constexpr int NO_MENU = -1;

struct CommandRow {
    uint16_t key;       // key word on the main screen (a key without a character), 0 for none
    int menu;           // main menu it is listed in, or NO_MENU
    int slot;           // its item in that menu
    const char* label;  // the menu item, UTF-8, padded to the width of the menu's first item
    Command command;
};

// The rows of the table, in no particular order.
std::span<const CommandRow> command_table();

// The command of a key word on the main screen, or nullptr: only keys without a character
// are looked at, by scan code.
Command command_for_key(uint16_t key);
// The command of slot (menu, item) of the main menus, or nullptr for an empty slot.
Command menu_command(int menu, int item);

// Defines the four pull-down menus of the main screen; false when the menu table cannot be had.
bool define_main_menus();
// The menu bar of the main screen and the command chosen in it.
void run_main_menu();

}  // namespace app
