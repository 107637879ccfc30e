// Pull-down menus: the menu table's geometry, the keys of a list as one table of rows, pop-up
// lists with a title, the menu bar's first use and remembered position, and the screen given
// back whole after every opening.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/menus.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "tests/core/core_fixture.h"
#include "textui/key_reader.h"
#include "textui/reset.h"
#include "textui/screen_areas.h"

namespace {

using namespace core;
using platform::Adapter;

constexpr const char* kItems[] = {"  one  ", "  two    ", "  three", "  four "};
constexpr const char* kTitles[] = {" A ", " B ", " C "};

std::unique_ptr<platform::VideoMemory> snapshot() {
    return std::make_unique<platform::VideoMemory>(platform::video_memory());
}

// The displayed screen (not the off-screen save area) is as in the snapshot.
bool same_screen(const platform::VideoMemory& a) {
    const auto& b = platform::video_memory();
    for (int p = 0; p < 4; ++p)
        if (std::memcmp(a.vga_planes[p].data(), b.vga_planes[p].data(), 38400) != 0) return false;
    return std::memcmp(a.hercules.data(), b.hercules.data(), 32768) == 0;
}

void press(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) ASSERT_TRUE(platform::bios_push_key(k, 0));
}

class Menus : public screen_test::TextBothAdapters {
protected:
    void SetUp() override {
        screen_test::start_core_screen(GetParam());
        // Something under the menus to give back.
        for (int y = 0; y < 400; y += 3) screen::draw_line(0, y, 639, (y * 5) % 400, 1 + y % 15);
    }
    void TearDown() override { screen_test::stop_core_screen(); }
};

TEST_P(Menus, DefineMenuGeometryAndHotLetters) {
    ASSERT_TRUE(define_menu(0, kItems, "OtTf", "", 4, 3, 30));
    ASSERT_TRUE(define_menu(8, kItems, "", " Pick ", 2, 10, 50));
    const Menu& plain = menu_state().menus[0];
    EXPECT_EQ(plain.right_column, 3 + 7);  // the first item's length
    EXPECT_EQ(plain.bottom_row, 30 + 4 * 16);
    EXPECT_EQ(plain.hot_letters, "ottf");
    EXPECT_EQ(plain.current_item, 0);
    const Menu& titled = menu_state().menus[8];
    EXPECT_EQ(titled.bottom_row, 50 + 2 * 16 + 19);
    EXPECT_EQ(menu_hot_letter(0, 'T'), 1);
    EXPECT_EQ(menu_hot_letter(0, 'x'), -1);
    EXPECT_EQ(menu_hot_letter(8, 'a'), -1);
    // Only menus 0..10 exist.
    EXPECT_FALSE(define_menu(11, kItems, "", "", 4, 0, 0));
    EXPECT_FALSE(define_menu(-1, kItems, "", "", 4, 0, 0));
}

struct ListRow {
    const char* what;
    std::vector<uint16_t> keys;
    int result;
    int current_after;
};

TEST_P(Menus, ListKeys) {
    using namespace platform;
    const std::vector<ListRow> rows = {
        {"Enter picks the first", {KEY_ENTER}, 0, 0},
        {"Up on the first wraps to the last", {KEY_UP, KEY_ENTER}, 3, 3},
        {"Down on the last wraps to the first", {KEY_END, KEY_DOWN, KEY_ENTER}, 0, 0},
        {"Home and End", {KEY_END, KEY_UP, KEY_HOME, KEY_DOWN, KEY_ENTER}, 1, 1},
        {"Space moves down", {KEY_SPACE, KEY_SPACE, KEY_ENTER}, 2, 2},
        {"PgUp, PgDn and F1 do nothing", {KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_F1, KEY_ENTER}, 1, 1},
        {"letters do nothing without hot letters", {KEY_DOWN, 0x1E61, 0x2D58, KEY_ENTER}, 1, 1},
        {"Esc cancels, the position stays", {KEY_DOWN, KEY_DOWN, KEY_ESC}, MENU_ESC, 2},
        {"Left", {KEY_LEFT}, MENU_LEFT, 0},
        {"Right", {KEY_DOWN, KEY_RIGHT}, MENU_RIGHT, 1},
    };
    for (const ListRow& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(define_menu(1, kItems, "", "", 4, 5, 40));
        for (uint16_t k : row.keys) ASSERT_TRUE(platform::bios_push_key(k, 0));
        EXPECT_EQ(select_menu_item(1), row.result);
        EXPECT_EQ(menu_state().menus[1].current_item, row.current_after);
        EXPECT_EQ(platform::bios_keys_buffered(), 0);
    }
}

TEST_P(Menus, HotLettersPickAtOnceAndTheListRemembersItsItem) {
    ASSERT_TRUE(define_menu(2, kItems, "otHf", "", 4, 5, 40));
    press({0x2368});  // 'h', matched against the lower-cased "h"
    EXPECT_EQ(select_menu_item(2), 2);
    press({0x2348});  // 'H'
    EXPECT_EQ(select_menu_item(2), 2);
    // A moved highlight is where the next opening starts.
    press({platform::KEY_DOWN, platform::KEY_ESC});
    EXPECT_EQ(select_menu_item(2), MENU_ESC);
    press({platform::KEY_ENTER});
    EXPECT_EQ(select_menu_item(2), 1);
}

int hot_key_calls = 0;

TEST_P(Menus, HotKeysDoNotActInAList) {
    textui::reset_textui();
    hot_key_calls = 0;
    ASSERT_EQ(textui::register_hot_key(platform::KEY_F1, [] { ++hot_key_calls; }), 1);
    textui::push_back_key(platform::KEY_ESC);
    ASSERT_TRUE(define_menu(1, kItems, "", "", 4, 5, 40));
    press({platform::KEY_F1, platform::KEY_ENTER});
    // Neither the hot key nor the pushed-back Esc reaches the list.
    EXPECT_EQ(select_menu_item(1), 0);
    EXPECT_EQ(hot_key_calls, 0);
    textui::reset_textui();
}

TEST_P(Menus, PopupWithTitleDrawsTitleLineAndIgnoresLeftRight) {
    set_menu_colours(0x0700, 0x0F00, 0x0F00);
    ASSERT_TRUE(define_menu(8, kItems, "", " Pick ", 3, 10, 100));
    const auto before = snapshot();
    const int top = 100, left = 10, right = 17;
    open_dropdown(8, 7);
    draw_menu_items(8);
    // The separator: one unbroken line 2 pixels below the 16-row title, in the frame colours'
    // low byte (black on VGA), over the list's dotted grey on Hercules.
    const int line = screen_test::pixel(8 * left, top + 17);
    if (screen::is_vga()) {
        EXPECT_EQ(line, 0);
        EXPECT_EQ(screen_test::pixel(8 * left + 1, top + 18), 7);
    }
    for (int x = 8 * left; x <= 8 * right; ++x) EXPECT_EQ(screen_test::pixel(x, top + 17), line) << x;
    // The title is drawn in its row.
    EXPECT_GT(screen_test::ink_count(8 * left, top, 8 * right - 1, top + 15), 0);
    close_dropdown(8);
    EXPECT_TRUE(same_screen(*before));

    press({platform::KEY_LEFT, platform::KEY_RIGHT, platform::KEY_DOWN, platform::KEY_ENTER});
    EXPECT_EQ(run_popup_menu(8), 1);
    EXPECT_TRUE(same_screen(*before));
    EXPECT_EQ(textui::area_stack_info().depth, 0);
    press({platform::KEY_ESC});
    EXPECT_EQ(run_popup_menu(8), -1);
    EXPECT_TRUE(same_screen(*before));
}

class MenuBar : public Menus {
protected:
    void SetUp() override {
        Menus::SetUp();
        ASSERT_TRUE(define_menu(0, kItems, "", "", 4, 2, 22));
        ASSERT_TRUE(define_menu(1, kItems + 1, "", "", 3, 8, 22));
        ASSERT_TRUE(define_menu(2, kItems, "", "", 2, 14, 22));
    }
    int bar() { return run_menu_bar(4, 3, kTitles); }
};

TEST_P(MenuBar, FirstUseEscOnTheBarCancelsAndStaysFirstUse) {
    const auto before = snapshot();
    press({platform::KEY_RIGHT, platform::KEY_ESC});
    EXPECT_EQ(bar() & 0xFF, MENU_BAR_CANCELLED);
    EXPECT_FALSE(menu_state().bar_used);
    EXPECT_TRUE(same_screen(*before));
    EXPECT_EQ(textui::area_stack_info().depth, 0);
    // Still the bar first: Left from the first title wraps to the last, whose list opens on Enter.
    press({platform::KEY_LEFT, platform::KEY_ENTER, platform::KEY_DOWN, platform::KEY_ENTER});
    EXPECT_EQ(bar(), 2 * 256 + 1);
    EXPECT_TRUE(same_screen(*before));
}

TEST_P(MenuBar, LaterOpeningsGoStraightToTheLastListAndItem) {
    const auto before = snapshot();
    // Space moves along the bar like Right; Enter opens menu 1, Down Down Enter picks item 2.
    press({platform::KEY_SPACE, platform::KEY_ENTER, platform::KEY_DOWN, platform::KEY_DOWN, platform::KEY_ENTER});
    EXPECT_EQ(bar(), 1 * 256 + 2);
    EXPECT_TRUE(menu_state().bar_used);
    press({platform::KEY_ENTER});
    EXPECT_EQ(bar(), 1 * 256 + 2);
    // Right in the last list opens the first; Left in the first opens the last.
    press({platform::KEY_RIGHT, platform::KEY_RIGHT, platform::KEY_ENTER});
    EXPECT_EQ(bar(), 0 * 256 + 0);
    press({platform::KEY_LEFT, platform::KEY_ENTER});
    EXPECT_EQ(bar(), 2 * 256 + 0);
    // Esc in a list closes list and bar together; the menu is remembered.
    press({platform::KEY_ESC});
    EXPECT_EQ(bar() & 0xFF, MENU_BAR_CANCELLED);
    EXPECT_EQ(menu_state().bar_menu, 2);
    EXPECT_TRUE(same_screen(*before));
    EXPECT_EQ(textui::area_stack_info().depth, 0);
}

TEST_P(MenuBar, MenuWithoutItemsIsChosenAtOnce) {
    ASSERT_TRUE(define_menu(1, nullptr, "", "", 0, 8, 22));
    press({platform::KEY_RIGHT, platform::KEY_ENTER});
    EXPECT_EQ(bar(), 1 * 256 + 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, Menus, ::testing::Values(Adapter::vga, Adapter::hercules),
                         screen_test::adapter_param_name);
INSTANTIATE_TEST_SUITE_P(Adapters, MenuBar, ::testing::Values(Adapter::vga, Adapter::hercules),
                         screen_test::adapter_param_name);

}  // namespace
