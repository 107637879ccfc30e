// The menu table, drop-down and pop-up lists, and the menu bar with its remembered position.
#include "core/menus.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/screen_areas.h"
#include "textui/text_output.h"

namespace core {
namespace {

// Keeps one shared table of menus and runs keyboard selection over it, as a single pop-up list or
// as a bar of drop-down lists. A menu has to be defined before it can be drawn or run, and the
// colours set beforehand apply to every list. The bar picks a title, then saves the screen under a
// list, draws it, lets the selection loop read keys and restores the screen before moving to a
// neighbour. The last bar menu and the last item reached in each list stay in the table, so the
// next run resumes there.
MenuState& state() {
    static MenuState s;
    return s;
}

// Pixel rows a title takes above the items: its text, a rule at row 17, and the items from row 19
// on.
constexpr int TITLE_EXTRA_ROWS = 19;
constexpr int ITEM_ROWS = 16;

constexpr int CHAR_ENTER = 13;
constexpr int CHAR_ESC = 27;
constexpr int CHAR_SPACE = 32;

int background_of_normal() { return screen::background_of(state().normal_colors); }
// Single lines use the low byte of the frame colours, so a frame value of 0x0F00 draws them in
// colour 0.
int line_colour() { return state().frame_colors & 0xFF; }

// The table counts as obtained only after a successful define_menu, so every call on a menu number
// before that is turned away.
bool valid_menu(int n) { return n >= 0 && n < MENU_TABLE_SIZE && state().table_obtained; }

// Steps past either end land on the opposite end; this is no modulo. With count 4, both 4 and 6
// give 0, and -1 gives 3.
int wrap(int value, int count) {
    if (value >= count) return 0;
    if (value < 0) return count - 1;
    return value;
}

void draw_highlighted(int column, int y, const std::string& text) {
    textui::put_text_with_colour_effects(column, y, text.c_str(), state().highlight_colors,
                                         screen::EFFECT_REVERSE);
}

void draw_normal(int column, int y, const std::string& text) {
    textui::put_text_with_colour_effects(column, y, text.c_str(), state().normal_colors, 0);
}

// For top row 22 the items start at 22 without a title and at 41 with one.
int first_item_row(const Menu& m) { return m.title.empty() ? m.top_row : m.top_row + TITLE_EXTRA_ROWS; }

// Box and frame of an open list (drop-down or pop-up).
void paint_list_box(const Menu& m, int background) {
    // Columns become pixels here: l = 2, r = 18, t = 22 and b = 118 fill x 15 to 145 and y 20 to
    // 120, with the frame one pixel further out at the left and right.
    const int l = m.left_column, r = m.right_column, t = m.top_row, b = m.bottom_row;
    screen::fill_box(8 * l - 1, t - 2, 8 * r + 1, b + 2, static_cast<uint16_t>(background));
    draw_menu_box(8 * l - 2, t - 2, 8 * r + 2, b + 2);
}

}  // namespace

const MenuState& menu_state() { return state(); }

void menus_reset() { state().reset(); }

void set_menu_colours(screen::ColorAttr normal, screen::ColorAttr highlight, screen::FrameColors frame) {
    MenuState& s = state();
    s.normal_colors = normal;
    s.highlight_colors = highlight;
    s.frame_colors = frame;
}

// Replaces slot n completely, including its remembered item, and copies the texts, so the caller's
// strings may go away afterwards. A bad number or a negative count returns false before anything
// changes. When items is given it must hold count pointers; null ones become empty texts.
bool define_menu(int n, const char* const* items, const char* hot, const char* title, int count, int left, int top) {
    MenuState& s = state();
    if (n < 0 || n >= MENU_TABLE_SIZE || count < 0) return false;
    s.table_obtained = true;
    Menu& m = s.menus[static_cast<size_t>(n)];
    m = Menu{};
    m.left_column = left;
    m.top_row = top;
    m.title = title != nullptr ? title : "";
    // Six items from row 22 without a title end at 22 + 16 * 6 = 118.
    m.bottom_row = top + ITEM_ROWS * count + (m.title.empty() ? 0 : TITLE_EXTRA_ROWS);
    if (items != nullptr) {
        for (int i = 0; i < count; ++i) m.items.emplace_back(items[i] != nullptr ? items[i] : "");
        // The first item alone sets the list's width, so longer items after it would run past the
        // box; callers pad the texts to match.
        if (count > 0) m.right_column = left + static_cast<int>(m.items[0].size());
    } else {
        // Without texts the list is only a size; its items draw as nothing.
        m.items.assign(static_cast<size_t>(count), std::string());
        m.right_column = left;
    }
    m.hot_letters = hot != nullptr ? hot : "";
    // Stored in lower case because menu_hot_letter lowers the typed character before it searches.
    for (char& c : m.hot_letters)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    m.item_count = count;
    m.current_item = 0;
    return true;
}

void draw_menu_box(int x1, int y1, int x2, int y2) {
    screen::draw_frame(x1, y1, x2 - 1, y2 - 1, state().frame_colors);
    // The frame stops one pixel short so that these two lines can double its bottom and right
    // edges.
    screen::draw_line(x1 + 1, y2, x2, y2, line_colour());
    screen::draw_line(x2, y1 + 1, x2, y2, line_colour());
}

void draw_menu_items(int n) {
    if (!valid_menu(n)) return;
    const MenuState& s = state();
    const Menu& m = s.menus[static_cast<size_t>(n)];
    int y = m.top_row;
    if (!m.title.empty()) {
        textui::put_text_with_colour(m.left_column, y, m.title.c_str(), s.normal_colors);
        screen::draw_line(8 * m.left_column, y + 17, 8 * m.right_column, y + 17, line_colour());
        y += TITLE_EXTRA_ROWS;
    }
    for (const std::string& item : m.items) {
        textui::put_text_with_colour(m.left_column, y, item.c_str(), s.normal_colors);
        y += ITEM_ROWS;
    }
}

int menu_hot_letter(int n, int character) {
    if (!valid_menu(n)) return -1;
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    const std::string& hot = state().menus[static_cast<size_t>(n)].hot_letters;
    const size_t at = hot.find(static_cast<char>(character));
    // The position in the hot string is the item number: with "abc", typing B gives 1.
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Returns an item number, or MENU_ESC, MENU_LEFT or MENU_RIGHT for the caller to act on. The item
// is redrawn in normal colours right after each key, so no highlight is left behind on any way
// out.
int select_menu_item(int n) {
    if (!valid_menu(n)) return MENU_ESC;
    Menu& m = state().menus[static_cast<size_t>(n)];
    // A list without items has nothing to select; Esc is the only sensible answer.
    if (m.item_count <= 0) return MENU_ESC;
    const int y0 = first_item_row(m);
    int cur = m.current_item >= 0 && m.current_item < m.item_count ? m.current_item : 0;
    for (;;) {
        const std::string& item = m.items[static_cast<size_t>(cur)];
        draw_highlighted(m.left_column, y0 + ITEM_ROWS * cur, item);
        const uint16_t key = platform::bios_read_key();
        draw_normal(m.left_column, y0 + ITEM_ROWS * cur, item);
        const int ch = key & 0xFF;
        int next = cur;
        if (ch == CHAR_ENTER) return cur;
        if (ch == CHAR_ESC) return MENU_ESC;
        if (ch == CHAR_SPACE) {
            next = cur + 1;
        } else if (ch != 0) {
            const int k = menu_hot_letter(n, ch);
            // Hot letters past the last item pick nothing.
            if (k >= 0 && k < m.item_count) return k;
        } else {
            // A low byte of 0 marks a key without a character, which is told apart by the scan
            // code in the high byte.
            switch (key >> 8) {
            case platform::SCAN_HOME: next = 0; break;
            case platform::SCAN_UP: next = cur - 1; break;
            case platform::SCAN_DOWN: next = cur + 1; break;
            case platform::SCAN_END: next = m.item_count - 1; break;
            case platform::SCAN_LEFT: return MENU_LEFT;
            case platform::SCAN_RIGHT: return MENU_RIGHT;
            default: break;
            }
        }
        cur = wrap(next, m.item_count);
        // Stored at every step, so a list left by Esc or an arrow reopens on the item last
        // highlighted.
        m.current_item = cur;
    }
}

void open_dropdown(int n, int background) {
    if (!valid_menu(n)) return;
    const Menu& m = state().menus[static_cast<size_t>(n)];
    // The saved block starts one column left and two rows above the list to take in its frame. For
    // rows 22 to 118 it is 101 rows high, covering 20 to 120.
    textui::save_screen_area(m.left_column - 1, m.top_row - 2, m.right_column - m.left_column + 3,
                             m.bottom_row - m.top_row + 5);
    paint_list_box(m, background);
}

void close_dropdown(int n) {
    if (!valid_menu(n)) return;
    const Menu& m = state().menus[static_cast<size_t>(n)];
    // The corner must equal the one open_dropdown saved, so the menu may not be redefined at
    // another place while its list is open.
    textui::restore_screen_area(m.left_column - 1, m.top_row - 2);
}

int run_popup_menu(int n) {
    if (!valid_menu(n)) return MENU_ESC;
    const Menu& m = state().menus[static_cast<size_t>(n)];
    textui::save_screen_area(m.left_column - 1, m.top_row - 2, m.right_column - m.left_column + 3,
                             m.bottom_row - m.top_row + 9);
    paint_list_box(m, background_of_normal());
    draw_menu_items(n);
    int r = MENU_ESC;
    // A pop-up has no neighbours, so Left and Right just resume the selection on the same item.
    do {
        r = select_menu_item(n);
    } while (r == MENU_LEFT || r == MENU_RIGHT);
    textui::restore_screen_area(m.left_column - 1, m.top_row - 2);
    return r;
}

// Takes the title columns from the first count menus of the table, hence the limit on count.
// Returns the chosen index, or -1 for Esc or a bad count.
int select_bar_title(int row, const char* const* titles, int count) {
    if (count <= 0 || count > MENU_TABLE_SIZE) return -1;
    const MenuState& s = state();
    int a = 0;
    for (;;) {
        const int column = s.menus[static_cast<size_t>(a)].left_column;
        const std::string title = titles[a];
        draw_highlighted(column, row, title);
        const uint16_t key = platform::bios_read_key();
        draw_normal(column, row, title);
        const int ch = key & 0xFF;
        if (ch == 0) {
            if ((key >> 8) == platform::SCAN_LEFT) a -= 1;
            if ((key >> 8) == platform::SCAN_RIGHT) a += 1;
        } else if (ch == CHAR_ENTER) {
            return a;
        } else if (ch == CHAR_ESC) {
            return -1;
        } else if (ch == CHAR_SPACE) {
            a += 1;
        }
        a = wrap(a, count);
    }
}

int run_menu_bar(int row, int count, const char* const* titles) {
    MenuState& s = state();
    if (count <= 0 || count > MENU_TABLE_SIZE || !s.table_obtained) return MENU_BAR_CANCELLED;
    const screen::ScreenInfo& info = screen::screen_info();
    // Sixteen rows of title text plus the line drawn at row + 16 make 17.
    textui::save_screen_area(0, row, info.bytes_per_line, 17);
    screen::fill_box(0, row, info.screen_width - 1, row + 16, static_cast<uint16_t>(background_of_normal()));
    for (int i = 0; i < count; ++i) draw_normal(s.menus[static_cast<size_t>(i)].left_column, row, titles[i]);
    screen::draw_line(0, row + 16, info.screen_width - 1, row + 16, line_colour());

    // Until a title has once been chosen the user picks one first; later runs open the remembered
    // menu's list directly. Esc here leaves bar_used unset, so the next run asks again.
    if (!s.bar_used) {
        const int a = select_bar_title(row, titles, count);
        if (a < 0) {
            textui::restore_screen_area(0, row);
            return -1;
        }
        s.bar_menu = a;
        s.bar_used = true;
    }
    // The remembered menu may lie beyond a bar with fewer titles; it then falls back to the first.
    s.bar_menu = wrap(s.bar_menu, count);
    int r = 0;
    for (;;) {
        const Menu& m = s.menus[static_cast<size_t>(s.bar_menu)];
        const std::string title = titles[s.bar_menu];
        draw_highlighted(m.left_column, row, title);
        // A menu without items keeps r at 0 and so ends the loop as if its item 0 had been chosen.
        r = 0;
        if (m.item_count > 0) {
            open_dropdown(s.bar_menu, background_of_normal());
            draw_menu_items(s.bar_menu);
            r = select_menu_item(s.bar_menu);
            close_dropdown(s.bar_menu);
        }
        // Relies on the values for Left and Right lying below MENU_ESC, and on item numbers not
        // doing so.
        if (r >= MENU_ESC) break;
        draw_normal(m.left_column, row, title);
        s.bar_menu = wrap(r == MENU_LEFT ? s.bar_menu - 1 : s.bar_menu + 1, count);
    }
    textui::restore_screen_area(0, row);
    // The menu goes in the high byte and the item in the low one: menu 2, item 1 gives 513. The
    // mask keeps a negative result from disturbing the menu number.
    return s.bar_menu * 256 + (r & 0xFF);
}

}  // namespace core
