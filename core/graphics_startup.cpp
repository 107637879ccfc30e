// The start-up steps that follow loading: the Hanja glyph source (expanded memory or the file
// cache), the graphics mode, the single way out, and the screen shown until the main screen
// takes over: a test card of every glyph source, effect and colour scheme.
#include <array>
#include <cstdio>
#include <string>

#include "core/resources.h"
#include "core/startup.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/textmode.h"
#include "screen/builtin_fonts.h"
#include "screen/char_draw.h"
#include "screen/colors.h"
#include "screen/ems.h"
#include "screen/hanja_source.h"
#include "screen/johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "screen/windows.h"
#include "textui/screen_areas.h"
#include "textui/text_output.h"

namespace core {
namespace {

constexpr int HANJA_FONT_PAGES = 10;
constexpr int EMS_PAGE_BYTES = 16384;

}  // namespace

void install_hanja_font(const std::string& font_path, int default_capacity) {
    const FontSourceChoice& choice = font_source_choice();
    if (choice.kind == FontSourceKind::file_cache) {
        screen::open_hanja_font(font_path, choice.capacity);
        return;
    }
    if (!screen::ems_present()) {
        screen::open_hanja_font(font_path, default_capacity);
        return;
    }
    screen::HanjaEmsSource& ems = screen::hanja_ems_source();
    ems.ems_handle = screen::ems_allocate(HANJA_FONT_PAGES);
    if (screen::ems_status() != 0) {
        ems.ems_handle = -1;
        screen::open_hanja_font(font_path, default_capacity);
        return;
    }
    ems.page_frame = screen::ems_frame_pointer(0);
    load_font_into_ems(font_path);
    screen::set_hanja_source(screen::fetch_hanja_from_ems);
    screen::set_hanja_source_installed(true);
}

void load_font_into_ems(const std::string& font_path) {
    platform::text_print("\nExpanded memory found. Reading HANJA FONT......");
    screen::HanjaEmsSource& ems = screen::hanja_ems_source();
    std::FILE* font = std::fopen(font_path.c_str(), "rb");
    if (!font) {
        platform::text_print("\nERROR:hanja font not found!!!");
        screen::ems_free(ems.ems_handle);
        ems.ems_handle = -1;
        platform::exit_program(0);
    }
    for (int page = 0; page < HANJA_FONT_PAGES; ++page) {
        const int physical = page % 4;
        screen::ems_map(ems.ems_handle, page, physical);
        // Without a page frame the pages stay empty and every Hanja is drawn blank.
        if (!ems.page_frame) continue;
        const size_t got = std::fread(ems.page_frame + physical * EMS_PAGE_BYTES, 1, EMS_PAGE_BYTES, font);
        if (got < static_cast<size_t>(EMS_PAGE_BYTES)) break;
    }
    std::fclose(font);
    // The loading mapped other pages than the fetches expect.
    ems.last_mapped_page = 100;
}

void start_graphics() {
    textui::install_screen_area_stack();
    platform::set_text_mode_font(screen::ascii_font.data());
    if (screen::init_screen(screen::select_video_driver, screen::hangul_font.data(), screen::ascii_font.data()) == 0) {
        platform::text_print("Video Muse Be VGA/HERCULES!!!\n");
        quit_program();
    }
}

namespace {

struct CardText {
    std::string title, hangul, ascii, cp437_label, hanja_label, hanja, effects_label, colours_label, window_note,
        big, big_hangul, key_prompt;
    std::array<std::string, 7> effect_names;
};

const CardText& card_text() {
    static const CardText t = [] {
        CardText c;
        c.title = johab::from_utf8(" 漢 字 辭 典 ");
        c.hangul = johab::from_utf8("한글: 가 각 한 국 웧 괘 뒈 혹 궉 뛟 ㄱ ㅏ ㄲ ㅢ");
        c.ascii = johab::from_utf8("ASCII: The quick brown fox jumps over the lazy dog 0123456789 !@#$%&*()");
        c.cp437_label = johab::from_utf8("CP437:");
        c.hanja_label = johab::from_utf8("한자:");
        c.hanja = johab::from_utf8("天地玄黃 宇宙洪荒 學而時習 辰宿列張");
        c.effects_label = johab::from_utf8("효과:");
        c.colours_label = johab::from_utf8("색:");
        c.window_note = johab::from_utf8("기본 창: 흰 글자, 파란 바탕");
        c.big = johab::from_utf8("韓國");
        c.big_hangul = johab::from_utf8("한글");
        c.key_prompt = johab::from_utf8(" 아무 키나 누르면 끝납니다. ");
        const char* names[] = {"보통", "그늘", "반전", "윤곽", "그림자", "굵게", "밑줄"};
        for (size_t i = 0; i < c.effect_names.size(); ++i) c.effect_names[i] = johab::from_utf8(names[i]);
        return c;
    }();
    return t;
}

// Box drawing, shades and half blocks of the ASCII font's upper half.
constexpr std::array<uint8_t, 27> cp437_sample{0xC9, 0xCD, 0xCD, 0xCB, 0xCD, 0xCD, 0xBB, 0x20, 0xDA, 0xC4, 0xC2, 0xC4,
                                               0xBF, 0x20, 0xB0, 0xB1, 0xB2, 0xDB, 0x20, 0xDD, 0xDE, 0xDF, 0xDC, 0x20,
                                               0xE0, 0xE1, 0xE3};

void draw_test_card() {
    using namespace screen;
    const CardText& t = card_text();
    const ScreenInfo& s = screen_info();
    // Cyan on VGA, sparse dots on Hercules.
    fill_box(0, 0, s.max_x, s.max_y, 0x0103);
    set_colors(COLOR_YELLOW, COLOR_BLUE);
    draw_big_text(8 * center_column(26), 8, t.title.c_str(), BIG_WIDE);

    // The main screen's colour scheme: black on light grey, raised frame.
    set_window_style(1);
    open_window(24, 48, 592, 196, make_window_colors(0x0700, 0x0F00));
    textui::put_text_at(4, 56, t.hangul.c_str());
    textui::put_text_at(4, 76, t.ascii.c_str());
    textui::put_text_at(4, 96, t.cp437_label.c_str());
    textui::put_glyph_bytes(11, 96, cp437_sample.data(), static_cast<int>(cp437_sample.size()));
    textui::put_text_at(4, 116, t.hanja_label.c_str());
    textui::put_text_with_colour(10, 116, t.hanja.c_str(), 0x0701);
    textui::put_text_at(4, 136, t.effects_label.c_str());
    constexpr std::array<uint8_t, 7> effects{0, EFFECT_SHADE, EFFECT_REVERSE, EFFECT_OUTLINE, EFFECT_SHADOW, EFFECT_BOLD,
                                             EFFECT_UNDERLINE};
    int column = 10;
    for (size_t i = 0; i < effects.size(); ++i) {
        textui::put_text_with_effects(column, 136, t.effect_names[i].c_str(), effects[i]);
        column += static_cast<int>(t.effect_names[i].size()) + 2;
    }
    textui::put_text_at(4, 160, t.colours_label.c_str());
    for (int c = 0; c < 16; ++c) {
        // On Hercules the same words pick the fill patterns.
        fill_box(80 + c * 32, 158, 80 + c * 32 + 27, 175, static_cast<uint16_t>(0x0100 | c));
        draw_plain_frame(80 + c * 32, 158, 80 + c * 32 + 27, 175, 0);
    }
    textui::draw_text_clipped(4, 184, t.ascii.c_str(), 30);
    textui::put_text_clipped(40, 184, t.hangul.c_str(), 15);
    draw_line(40, 230, 600, 206, COLOR_RED);

    // The default window colours: white on blue, single frame.
    set_window_style(0);
    open_window(96, 264, 448, 96, get_window_colors());
    textui::put_text_at(14, 276, t.window_note.c_str());
    draw_big_text(14 * 8, 300, t.big.c_str(), BIG_TALL | BIG_WIDE);
    draw_big_text(24 * 8, 300, t.big_hangul.c_str(), BIG_TALL);
    textui::put_text_at_pixel(420, 316, t.hanja.substr(0, 8).c_str());

    set_colors(COLOR_WHITE, COLOR_RED);
    textui::put_text_at(center_column(static_cast<int>(t.key_prompt.size())), 372, t.key_prompt.c_str());
}

}  // namespace

void run_main_loop() {
    draw_test_card();
    platform::bios_read_key();
    quit_program();
}

void quit_program() {
    if (screen::graphics_mode_set()) screen::restore_text_mode();
    screen::HanjaEmsSource& ems = screen::hanja_ems_source();
    if (ems.ems_handle != -1) {
        screen::ems_free(ems.ems_handle);
        ems.ems_handle = -1;
    }
    platform::exit_program(0);
}

}  // namespace core
