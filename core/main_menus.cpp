// The four pull-down menus of the main screen and the menu bar that runs them.
#include <array>
#include <string>

#include "core/commands.h"
#include "core/menus.h"
#include "core/startup.h"
#include "johab/johab_unicode.h"

namespace core {
namespace {

// Row of the bar, and of the first item of every list below it.
constexpr int BAR_ROW = 4;
constexpr int LIST_ROW = 22;

struct MainMenu {
    const char* bar_title;
    int left_column;
    int item_count;
    std::array<const char*, MENU_SLOTS> items;
};

// The blanks pad every item of a list to the width of its first item.
constexpr std::array<MainMenu, MAIN_MENU_COUNT> main_menus{{
    {" 한자 ", 2, 6,
     {"  가람글빛?     ", "  도움말    F1  ", "  심심풀이  @V  ", "  도스명령  @J  ", "  한자 학습 @P  ",
      "  끝        @X  "}},
    {" 검색 ", 8, 5,
     {"  부수 찾기    @B  ", "  총획 찾기    @T  ", "  한자음 찾기  @H  ", "  복합키 찾기  @C  ",
      "  한자새김찾기 @M  ", nullptr}},
    {" 편집 ", 14, 3, {"  한자사전 편집 @E ", "  숙어사전 편집 @D ", "  인덱스 만들기 @L ", nullptr, nullptr, nullptr}},
    {" 숙어 ", 20, 2, {"  숙어 찾기   @I  ", "  숙어 등록   @R  ", nullptr, nullptr, nullptr, nullptr}},
}};

// Johab copies of the texts above, made once.
struct MainMenuTexts {
    std::array<std::string, MAIN_MENU_COUNT> bar_titles;
    std::array<std::array<std::string, MENU_SLOTS>, MAIN_MENU_COUNT> items;
};

const MainMenuTexts& texts() {
    static const MainMenuTexts t = [] {
        MainMenuTexts m;
        for (size_t i = 0; i < main_menus.size(); ++i) {
            m.bar_titles[i] = johab::from_utf8(main_menus[i].bar_title);
            for (size_t k = 0; k < MENU_SLOTS; ++k)
                if (main_menus[i].items[k] != nullptr) m.items[i][k] = johab::from_utf8(main_menus[i].items[k]);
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
        for (size_t k = 0; k < MENU_SLOTS; ++k) items[k] = t.items[i][k].c_str();
        const bool ok = define_menu(static_cast<int>(i), items.data(), "", "", main_menus[i].item_count,
                                    main_menus[i].left_column, LIST_ROW);
        // The first definition obtains the menu table; the others cannot fail after it.
        if (i == 0 && !ok) return false;
    }
    return true;
}

void run_main_menu() {
    std::array<const char*, MAIN_MENU_COUNT> titles{};
    for (size_t i = 0; i < titles.size(); ++i) titles[i] = texts().bar_titles[i].c_str();
    const int r = run_menu_bar(BAR_ROW, MAIN_MENU_COUNT, titles.data());
    if ((r & 0xFF) == MENU_BAR_CANCELLED) return;
    if (Command command = menu_command(r >> 8, r & 0xFF); command != nullptr) command();
}

}  // namespace core
