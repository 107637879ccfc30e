// The help viewer: reads HANJA.HLP whole at every opening, shows it page by page in a titled
// window with a scroll bar, and remembers the first line shown for the next opening.
#include "core/help_viewer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/commands.h"
#include "core/main_screen.h"
#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/resources.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/colors.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/text_output.h"

namespace core {

namespace {
constinit HelpViewerState viewer{};
}  // namespace

const HelpViewerState& help_viewer_state() { return viewer; }
void set_help_top(int top) { viewer.top = top; }
void help_viewer_reset() { viewer.reset(); }

namespace {

constexpr screen::FrameColors SUNKEN = 0x000F;
constexpr screen::FrameColors RAISED = 0x0F00;
constexpr int TRACK_COLOUR = screen::COLOR_CYAN;
// The title bar and the gap under it, above the first text row.
constexpr int TEXT_TOP = 20;
constexpr int LINE_HEIGHT = 16;

const std::string& help_title() {
    static const std::string title = johab::from_utf8("도 움 말");
    return title;
}

// One decimal number at p (leading blanks skipped, an optional sign); 0 when there is none.
int take_number(const char*& p) {
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        p = start;
        return 0;
    }
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    p = end;
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Takes the next character when it is c.
void skip_char(std::FILE* file, int c) {
    const int next = std::fgetc(file);
    if (next != c && next != EOF) std::ungetc(next, file);
}

// Reads one piece of a line of the open file into piece (HELP_LINE_BYTES + 1 bytes) without
// its line end, as a text-mode read does with CR LF and LF; false at the end of the file. A line
// end that the full buffer left waiting in the file (after exactly HELP_LINE_BYTES bytes, or
// the LF of a CR that was the last byte read) belongs to this piece, not to an empty line of
// its own.
bool read_piece(std::FILE* file, char* piece) {
    if (std::fgets(piece, HELP_LINE_BYTES + 1, file) == nullptr) return false;
    const size_t at = std::strcspn(piece, "\r\n");
    if (piece[at] == '\0' && at == HELP_LINE_BYTES) {
        skip_char(file, '\r');
        skip_char(file, '\n');
    } else if (piece[at] == '\r' && piece[at + 1] == '\0') {
        skip_char(file, '\n');
    }
    piece[at] = '\0';
    return true;
}

long file_length(std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > 0 ? end : 0;
}

}  // namespace

HelpHeader parse_help_header(const char* line) {
    HelpHeader h;
    const char* p = line;
    h.width = take_number(p);
    h.rows = take_number(p);
    h.lines = take_number(p);
    return h;
}

HelpRead read_help_lines(std::FILE* file, int max_lines, HelpText& text) {
    text = HelpText{};
    if (max_lines <= 0) return HelpRead::ok;
    max_lines = std::min(max_lines, HELP_MAX_LINES);
    // Every line takes at least one byte of the file, so a header announcing more lines than
    // that never makes the viewer ask for memory it cannot fill.
    const long room = file_length(file) - std::ftell(file) + 1;
    const int slots = static_cast<int>(std::min<long>(max_lines, std::max<long>(room, 1)));
    text.lines.reset(new (std::nothrow) std::unique_ptr<char[]>[static_cast<size_t>(slots)]);
    if (!text.lines) return HelpRead::no_memory;
    char piece[HELP_LINE_BYTES + 1];
    while (text.count < slots && read_piece(file, piece)) {
        const size_t length = std::strlen(piece);
        char* block = new (std::nothrow) char[length + 1];
        if (block == nullptr) {
            text = HelpText{};
            return HelpRead::no_memory;
        }
        std::memcpy(block, piece, length + 1);
        text.lines[static_cast<size_t>(text.count++)].reset(block);
    }
    return HelpRead::ok;
}

int help_top_after_key(uint16_t key, int top, int rows, int count) {
    switch (key) {
        case platform::KEY_UP: return top > 0 ? top - 1 : top;
        // "top + 1 < count" rather than "≠": an empty text never lets top run past its end.
        case platform::KEY_DOWN: return top + 1 < count ? top + 1 : top;
        case platform::KEY_PGUP: return top > 0 ? (top < rows ? 0 : top - rows) : top;
        case platform::KEY_PGDN: return top + rows < count ? top + rows : top;
        default: return top;
    }
}

HelpThumb help_thumb(int rows, int count, int top) {
    const int64_t track = int64_t{LINE_HEIGHT} * rows;
    const int64_t total = int64_t{count} + rows;
    if (total <= 0) return {};
    return {static_cast<int>(track * top / total), static_cast<int>(track * rows / total)};
}

void draw_help_scrollbar(const HelpViewerState& v) {
    const int x0 = 8 * (v.column + v.width), y0 = v.y + TEXT_TOP;
    const int x1 = x0 + 15, y1 = v.y + LINE_HEIGHT * v.rows + TEXT_TOP - 1;
    screen::draw_frame(x0, y0, x1, y1, SUNKEN);
    screen::fill_box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, TRACK_COLOUR);
    const HelpThumb thumb = help_thumb(v.rows, v.text.count, v.top);
    screen::draw_frame(x0 + 1, y0 + 1 + thumb.offset, x1 - 1, y0 + thumb.offset + thumb.length, RAISED);
}

void draw_help_page(const HelpViewerState& v) {
    int i = 0;
    for (; i < v.rows && v.top + i < v.text.count; ++i)
        textui::redraw_field_from(v.column, v.y + TEXT_TOP + LINE_HEIGHT * i,
                                  v.text.lines[static_cast<size_t>(v.top + i)].get(), 0, v.width);
    if (i < v.rows)
        screen::fill_byte_box(v.column, v.y + TEXT_TOP + LINE_HEIGHT * i, v.width, (v.rows - i) * LINE_HEIGHT,
                              static_cast<uint16_t>(screen::background_of(screen::color_attr())));
    draw_help_scrollbar(v);
}

void show_help(const char* file_name) {
    std::FILE* file = std::fopen(make_data_path(file_name).c_str(), "re");
    if (file == nullptr) {
        show_numbered_message(MSG_HELP_FILE);
        return;
    }
    char header_line[HELP_LINE_BYTES + 1] = {};
    if (!read_piece(file, header_line)) header_line[0] = '\0';
    const HelpHeader header = parse_help_header(header_line);

    HelpViewerState& v = viewer;
    const HelpRead read = read_help_lines(file, header.lines, v.text);
    std::fclose(file);
    if (read == HelpRead::no_memory) {
        show_numbered_message(MSG_OUT_OF_MEMORY);
        return;
    }
    if (v.top >= v.text.count) v.top = 0;

    // A header asking for a window the screen cannot hold gets the largest that fits (the
    // window needs a column left of it for its frame, two columns for the scroll bar, and
    // room for its title bar); at least one column and one row.
    const screen::ScreenInfo& s = screen::screen_info();
    v.width = std::clamp(header.width, 1, std::max(1, s.bytes_per_line - 4));
    v.rows = std::clamp(header.rows, 1, std::max(1, (s.screen_height - TEXT_TOP - 8) / LINE_HEIGHT));
    v.column = screen::center_column(v.width + 2);
    v.y = screen::center_row(LINE_HEIGHT * v.rows + TEXT_TOP);

    open_titled_window(v.column, v.y, v.width + 2, LINE_HEIGHT * v.rows + TEXT_TOP, help_title().c_str());
    draw_help_page(v);
    for (;;) {
        const uint16_t key = platform::bios_read_key();
        if (key == platform::KEY_ESC) break;
        if ((key & 0xFF) != 0) continue;
        const int top = help_top_after_key(key, v.top, v.rows, v.text.count);
        if (top == v.top) continue;
        v.top = top;
        draw_help_page(v);
    }
    v.text = HelpText{};
    close_titled_window(v.column, v.y);
}

void help_hot_key() { show_help("HANJA.HLP"); }

}  // namespace core
