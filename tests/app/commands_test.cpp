// The command table of the main screen: the key table and the menu slots made from it, and
// the four main menus' widths.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "core/commands.h"
#include "core/menus.h"
#include "core/reset.h"
#include "idiom/idiom.h"
#include "johab/johab_unicode.h"
#include "platform/keycodes.h"
#include "search/search.h"

namespace {

using namespace app;
using namespace core;
using namespace platform;

TEST(KeyTable, CommandKeysAndIgnoredKeys) {
    struct Row {
        uint16_t key;
        app::Command expected;
    };
    const std::vector<Row> rows = {
        {KEY_ALT_H, search::search_by_reading},
        {KEY_ALT_X, confirm_exit},
        {KEY_ALT_B, search::search_by_radical},
        {KEY_ALT_E, edit_dictionary},
        {KEY_F10, run_main_menu},
        {KEY_UP, run_main_menu},
        // A character byte is never a command: h and x typed.
        {key_of_char('h')->key, nullptr},
        {key_of_char('x')->key, nullptr},
        {KEY_ENTER, nullptr},
        {KEY_ESC, nullptr},
        {KEY_ALT_A, nullptr},  // Alt-A has no command
        {KEY_F1, nullptr},
        {KEY_F3, nullptr},
        {KEY_DOWN, nullptr},
    };
    for (const Row& r : rows) EXPECT_EQ(command_for_key(r.key), r.expected) << std::hex << r.key;
    // Alt-R registers into the idiom dictionary through a command of its own.
    EXPECT_NE(command_for_key(KEY_ALT_R), nullptr);
}

TEST(MenuCommandTable, SlotsBehindTheItemsAndEmptySlots) {
    EXPECT_EQ(menu_command(0, 0), show_about);
    EXPECT_EQ(menu_command(0, 1), help_hot_key);
    EXPECT_EQ(menu_command(0, 5), confirm_exit);
    EXPECT_EQ(menu_command(1, 4), search::search_by_meaning);
    EXPECT_EQ(menu_command(2, 2), build_index);
    EXPECT_EQ(menu_command(3, 0), idiom::idiom_find);
    EXPECT_NE(menu_command(3, 1), nullptr);
    for (auto [menu, item] : std::vector<std::pair<int, int>>{{1, 5}, {2, 3}, {3, 2}, {3, 5}, {4, 0}, {-1, 0}, {0, 6}})
        EXPECT_EQ(menu_command(menu, item), nullptr) << menu << "," << item;
}

TEST(MainMenus, FourMenusWithEvenlyPaddedItems) {
    core::reset_core();
    ASSERT_TRUE(define_main_menus());
    struct Row {
        int left, width, count;
    };
    constexpr Row rows[] = {{2, 16, 6}, {8, 19, 5}, {14, 19, 3}, {20, 18, 2}};
    for (int n = 0; n < MAIN_MENU_COUNT; ++n) {
        SCOPED_TRACE(n);
        const Menu& m = menu_state().menus[static_cast<size_t>(n)];
        EXPECT_EQ(m.left_column, rows[n].left);
        EXPECT_EQ(m.top_row, 22);
        EXPECT_EQ(m.right_column - m.left_column, rows[n].width);
        EXPECT_EQ(m.item_count, rows[n].count);
        EXPECT_EQ(m.bottom_row, 22 + 16 * rows[n].count);
        EXPECT_TRUE(m.title.empty());
        EXPECT_TRUE(m.hot_letters.empty());
        // The blanks make every item as wide as the list.
        for (const std::string& item : m.items) EXPECT_EQ(static_cast<int>(item.size()), rows[n].width) << johab::to_utf8(item);
    }
    EXPECT_EQ(johab::to_utf8(menu_state().menus[0].items[5]), "  끝        @X  ");
}

}  // namespace
