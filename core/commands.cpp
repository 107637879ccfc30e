// The key table of the main screen and the command table behind the main menus.
#include "core/commands.h"

#include <array>
#include <cstddef>


namespace core {
namespace {

// The idiom registration asks for the file it adds to; the main screen adds to the one
// dictionary.
void register_idiom() { idiom_register("hjidiom.dat"); }

struct KeyCommand {
    uint8_t scan;
    Command command;
};

constexpr std::array<KeyCommand, 16> key_table{{
    {0x12, edit_dictionary},          // Alt-E
    {0x13, register_idiom},           // Alt-R
    {0x14, search_by_total_strokes},  // Alt-T
    {0x17, idiom_find},               // Alt-I
    {0x19, hanja_quiz},               // Alt-P
    {0x20, idiom_dictionary_editor},  // Alt-D
    {0x23, search_by_reading},        // Alt-H
    {0x24, run_dos_command},          // Alt-J
    {0x26, build_index},              // Alt-L
    {0x2D, confirm_exit},             // Alt-X
    {0x2E, compound_key_search},      // Alt-C
    {0x2F, biorhythm},                // Alt-V
    {0x30, search_by_radical},        // Alt-B
    {0x32, search_by_meaning},        // Alt-M
    {0x44, run_main_menu},            // F10
    {0x48, run_main_menu},            // Up
}};

using MenuSlots = std::array<Command, MENU_SLOTS>;
constexpr std::array<MenuSlots, MAIN_MENU_COUNT> menu_table{{
    {show_about, help_hot_key, biorhythm, run_dos_command, hanja_quiz, confirm_exit},
    {search_by_radical, search_by_total_strokes, search_by_reading, compound_key_search, search_by_meaning, nullptr},
    {edit_dictionary, idiom_dictionary_editor, build_index, nullptr, nullptr, nullptr},
    {idiom_find, register_idiom, nullptr, nullptr, nullptr, nullptr},
}};

}  // namespace

Command command_for_key(uint16_t key) {
    if ((key & 0xFF) != 0) return nullptr;
    const auto scan = static_cast<uint8_t>(key >> 8);
    for (const KeyCommand& k : key_table)
        if (k.scan == scan) return k.command;
    return nullptr;
}

Command menu_command(int menu, int item) {
    if (menu < 0 || menu >= MAIN_MENU_COUNT || item < 0 || item >= MENU_SLOTS) return nullptr;
    return menu_table[static_cast<size_t>(menu)][static_cast<size_t>(item)];
}

}  // namespace core
