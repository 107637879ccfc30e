// Pull-down menus: the table of menus, the menu bar with its drop-down lists, and pop-up
// lists a command runs on its own. Menus read the keyboard directly, so hot keys and a
// pushed-back key do not act while a menu is open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/colors.h"
#include "screen/primitives.h"

namespace core {

// Room of the menu table: menus 0..10 (0-3 the main menus, 8 the compound-key submenu).
constexpr int MENU_TABLE_SIZE = 11;

// Results of select_menu_item besides an item number.
constexpr int MENU_ESC = -1;
constexpr int MENU_RIGHT = -2;
constexpr int MENU_LEFT = -3;

// Low byte of a run_menu_bar result when the user cancelled.
constexpr int MENU_BAR_CANCELLED = 0xFF;

struct Menu {
    int left_column = 0;
    int top_row = 0;
    // left_column + the length of item 0: the list is as wide as its first item.
    int right_column = 0;
    // top_row + 16 per item, + 19 with a title line.
    int bottom_row = 0;
    // Johab texts drawn as they stand.
    std::vector<std::string> items;
    // Lower-cased; the k-th character picks item k.
    std::string hot_letters;
    std::string title;
    int item_count = 0;
    // Highlighted when the list opens; keeps the last position.
    int current_item = 0;
};

struct MenuState {
    bool table_obtained = false;
    std::array<Menu, MENU_TABLE_SIZE> menus{};
    screen::ColorAttr normal_colors = 0x0700;
    screen::ColorAttr highlight_colors = 0x0F00;
    screen::FrameColors frame_colors = 0x0F00;
    // Menu shown in the bar last, and whether the user has picked a bar title yet this run.
    int bar_menu = 0;
    bool bar_used = false;

    void reset() { *this = MenuState{}; }
};

// The menu table, read-only.
const MenuState& menu_state();
// Every menu undefined, colours and the bar's memory as at program start.
void menus_reset();

void set_menu_colours(screen::ColorAttr normal, screen::ColorAttr highlight, screen::FrameColors frame);

// Fills entry n of the menu table (obtaining the table on first use). items holds count
// texts (nullptr for a menu without items); hot and title may be empty. False when the table
// cannot be had or n is not a menu number.
bool define_menu(int n, const char* const* items, const char* hot, const char* title, int count, int left, int top);

// A frame with a one-pixel shadow under and to the right of it.
void draw_menu_box(int x1, int y1, int x2, int y2);
// The title line and every item in the normal colours.
void draw_menu_items(int n);
// Position of the lower-cased character in the menu's hot letters, or -1.
int menu_hot_letter(int n, int character);
// Runs the selection in an open list: an item number, MENU_ESC, MENU_RIGHT or MENU_LEFT.
int select_menu_item(int n);
// Saves the screen under the list and draws its empty box.
void open_dropdown(int n, int background);
void close_dropdown(int n);
// Runs menu n as a list of its own: an item number, or -1 when cancelled.
int run_popup_menu(int n);
// Picks a title of the bar at pixel row row: its number, or -1 for Esc.
int select_bar_title(int row, const char* const* titles, int count);
// Runs the menu bar: menu * 256 + item, or a value whose low byte is MENU_BAR_CANCELLED.
int run_menu_bar(int row, int count, const char* const* titles);

}  // namespace core
