// The About box: the title in 24-dot Hanja, the program line, the version line and the
// credit line, until a key is pressed.
#include "core/commands.h"

#include <cstring>
#include <string>

#include "core/hanja_panel.h"
#include "platform/keyboard.h"
#include "screen/char_draw.h"
#include "screen/colors.h"
#include "screen/glyphs.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "screen/windows.h"
#include "textui/text_output.h"

namespace core {
namespace {

constexpr int BOX_WIDTH = 256;
constexpr int BOX_HEIGHT = 110;
// Width of the box in columns, which the text lines are centred in.
constexpr int BOX_COLUMNS = 32;
// The title's offset from the box's left edge: (21 - 11) / 2 cells of 12 pixels.
constexpr int TITLE_BYTES = 11;
constexpr int TITLE_CELLS = 21;
// Blue on light grey, bold: the program's name stands out from the plain lines below it.
constexpr screen::ColorAttr NAME_COLOURS = 0x0701;

struct AboutTexts {
    std::string title, name, version, credit;
};

const AboutTexts& texts() {
    static const AboutTexts t = [] {
        AboutTexts a;
        a.title = johab::from_utf8("漢 字 辭 典");
        a.name = johab::from_utf8("가람글빛 한자 사전");
        a.version = johab::from_utf8("판 " HJ_VERSION "  자유 소프트웨어");
        a.credit = johab::from_utf8("hanjadic 개발진이 만들었습니다");
        return a;
    }();
    return t;
}

int centred_column(int c, const std::string& text) { return c + (BOX_COLUMNS - static_cast<int>(text.size())) / 2; }

}  // namespace

void show_about() {
    const AboutTexts& t = texts();
    const int c = screen::center_column(BOX_COLUMNS);
    const int r = screen::center_row(BOX_HEIGHT);
    screen::open_default_window(8 * c, r, BOX_WIDTH, BOX_HEIGHT);
    screen::set_colors(screen::COLOR_RED, screen::COLOR_LIGHT_GREY);
    draw_hanja24_string(8 * c + ((TITLE_CELLS - TITLE_BYTES) / 2) * 12, r + 10, t.title.c_str());
    screen::swap_colors();
    textui::put_text_with_colour_effects(centred_column(c, t.name), r + 45, t.name.c_str(), NAME_COLOURS,
                                         screen::EFFECT_BOLD);
    textui::put_text_at(centred_column(c, t.version), r + 65, t.version.c_str());
    textui::put_text_at(centred_column(c, t.credit), r + 85, t.credit.c_str());
    // Read past the hot keys: the key only closes the box.
    platform::bios_read_key();
    screen::close_window(8 * c, r);
}

}  // namespace core
