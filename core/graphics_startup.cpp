// The start-up steps that follow loading: the Hanja glyph source (expanded memory or the file
// cache), the graphics mode, the hand-over to the main loop and the single way out.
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
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "screen/windows.h"
#include "textui/screen_areas.h"
#include "textui/text_output.h"

namespace core {
namespace {

// Decides where Hanja glyphs are fetched from, brings the graphics mode up and ends the program.
// The glyph source is either the font file behind a cache or expanded memory filled from that
// file. The expanded memory handle is shared state: -1 means nothing is held, and the way out
// frees whatever is still held.
constexpr int HANJA_FONT_PAGES = 10;
constexpr int EMS_PAGE_BYTES = 16384;

}  // namespace

// An explicit file cache choice wins and brings its own capacity. Otherwise expanded memory is
// tried, and the file cache with the default capacity takes over when it is absent or the
// allocation fails.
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
        // Marks the handle as not held, so that end_program does not free it.
        ems.ems_handle = -1;
        screen::open_hanja_font(font_path, default_capacity);
        return;
    }
    // The loader writes through this pointer, so it must be set before the call below.
    ems.page_frame = screen::ems_frame_pointer(0);
    load_font_into_ems(font_path);
    // Fetches are switched to expanded memory only after the glyphs have been loaded there.
    screen::set_hanja_source(screen::fetch_hanja_from_ems);
    screen::set_hanja_source_installed(true);
}

void load_font_into_ems(const std::string& font_path) {
    platform::text_print("\nExpanded memory found. Reading HANJA FONT......");
    screen::HanjaEmsSource& ems = screen::hanja_ems_source();
    std::FILE* font = std::fopen(font_path.c_str(), "rbe");
    if (!font) {
        platform::text_print("\nERROR:hanja font not found!!!");
        screen::ems_free(ems.ems_handle);
        ems.ems_handle = -1;
        platform::exit_program(0);
    }
    for (int page = 0; page < HANJA_FONT_PAGES; ++page) {
        // The ten logical pages take turns in four physical slots: page 5 goes to slot 1, which
        // starts 16384 bytes into the frame.
        const int physical = page % 4;
        screen::ems_map(ems.ems_handle, page, physical);
        // Without a page frame the pages stay empty and every Hanja is drawn blank.
        if (!ems.page_frame) continue;
        const size_t got = std::fread(ems.page_frame + physical * EMS_PAGE_BYTES, 1, EMS_PAGE_BYTES, font);
        // A short read means that the file has ended or failed, so the remaining pages are not
        // filled.
        if (got < static_cast<size_t>(EMS_PAGE_BYTES)) break;
    }
    std::fclose(font);
    // The loading mapped other pages than the fetches expect.
    ems.last_mapped_page = 100;
}

void start_graphics() {
    textui::install_screen_area_stack();
    platform::set_text_mode_font(screen::ascii_font.data());
    // A result of 0 means no screen could be set up; the message is then printed as text and the
    // program ends with status 1.
    if (screen::init_screen(screen::select_video_driver, screen::hangul_font.data(), screen::ascii_font.data()) == 0) {
        platform::text_print("Video Muse Be VGA/HERCULES!!!\n");
        end_program(1);
    }
}


void quit_program() { end_program(0); }

void end_program(int status) {
    // Text mode comes back only if graphics was set, since the program can also end before or
    // during the graphics start.
    if (screen::graphics_mode_set()) screen::restore_text_mode();
    screen::HanjaEmsSource& ems = screen::hanja_ems_source();
    if (ems.ems_handle != -1) {
        screen::ems_free(ems.ems_handle);
        ems.ems_handle = -1;
    }
    platform::exit_program(status);
}

}  // namespace core
