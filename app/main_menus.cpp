// The four pull-down menus of the main screen, made from the command table, and the menu bar
// that runs them.
#include <array>
#include <string>

#include "app/commands.h"
#include "core/menus.h"
#include "johab/johab_unicode.h"

namespace app {
namespace {

// Row of the bar, and of the first item of every list below it.
constexpr int BAR_ROW = 4;
constexpr int LIST_ROW = 22;

struct MainMenu {
    const char* bar_title;
    int left_column;
};

constexpr std::array<MainMenu, MAIN_MENU_COUNT> main_menus{{
    {" 한자 ", 2},
    {" 검색 ", 8},
    {" 편집 ", 14},
    {" 숙어 ", 20},
}};

// Johab copies of the bar titles and of the labels of the command table, made once; a menu's
// item count is the number of commands listed in it.
struct MainMenuTexts {
    std::array<std::string, MAIN_MENU_COUNT> bar_titles;
    std::array<std::array<std::string, MENU_SLOTS>, MAIN_MENU_COUNT> items;
    std::array<int, MAIN_MENU_COUNT> item_counts{};
};

const MainMenuTexts& texts() {
    static const MainMenuTexts t = [] {
        MainMenuTexts m;
        for (size_t i = 0; i < main_menus.size(); ++i) m.bar_titles[i] = johab::from_utf8(main_menus[i].bar_title);
        for (const CommandRow& row : command_table()) {
            if (row.menu == NO_MENU) continue;
            const auto menu = static_cast<size_t>(row.menu);
            m.items[menu][static_cast<size_t>(row.slot)] = johab::from_utf8(row.label);
            ++m.item_counts[menu];
        }
        return m;
    }();
    return t;
}

}  // namespace

bool define_main_menus() {
    const MainMenuTexts& t = texts();
    for (size_t i = 0; i < main_menus.size(); ++i) {
        std::array<const char*, MENU_SLOTS> items{};
        for (size_t k = 0; k < MENU_SLOTS; ++k)
            if (!t.items[i][k].empty()) items[k] = t.items[i][k].c_str();
        const bool ok = core::define_menu(static_cast<int>(i), items.data(), "", "", t.item_counts[i],
                                          main_menus[i].left_column, LIST_ROW);
        // The first definition obtains the menu table; the others cannot fail after it.
        if (i == 0 && !ok) return false;
    }
    return true;
}

void run_main_menu() {
    std::array<const char*, MAIN_MENU_COUNT> titles{};
    for (size_t i = 0; i < titles.size(); ++i) titles[i] = texts().bar_titles[i].c_str();
    const int r = core::run_menu_bar(BAR_ROW, MAIN_MENU_COUNT, titles.data());
    if ((r & 0xFF) == core::MENU_BAR_CANCELLED) return;
    if (Command command = menu_command(r >> 8, r & 0xFF); command != nullptr) command();
}

}  // namespace app
