// Text mode: lines to standard output and onto the 80x25 text screen, keys from the key
// script, the terminal (raw, no echo) or the window.
#include "platform/textmode.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/options.h"
#include "platform/video_memory.h"

namespace platform {
namespace {

// Where the text screen is inside a terminal escape sequence, which it does not show.
enum class Escape { none, started, control, command };

struct TextModeState {
    TextScreen screen;
    Escape escape = Escape::none;
    TextModeState() { clear(); }
    void clear() {
        for (auto& row : screen.cells) row.fill(' ');
        screen.cursor_row = 0;
        screen.cursor_column = 0;
        escape = Escape::none;
    }
};

TextModeState& state() {
    static TextModeState s;
    return s;
}

void scroll_up(TextScreen& screen) {
    for (int r = 1; r < TEXT_ROWS; ++r) screen.cells[static_cast<size_t>(r - 1)] = screen.cells[static_cast<size_t>(r)];
    screen.cells[TEXT_ROWS - 1].fill(' ');
}

void new_line(TextScreen& screen) {
    screen.cursor_column = 0;
    if (++screen.cursor_row == TEXT_ROWS) {
        scroll_up(screen);
        screen.cursor_row = TEXT_ROWS - 1;
    }
}

// True while c belongs to an escape sequence: a control sequence (ESC [ ... final byte) or an
// operating-system command (ESC ] ... BEL or ESC \), as programs on a terminal print them.
bool in_escape(Escape& escape, unsigned char c) {
    switch (escape) {
        case Escape::none:
            if (c != 0x1B) return false;
            escape = Escape::started;
            return true;
        case Escape::started:
            escape = c == '[' ? Escape::control : c == ']' ? Escape::command : Escape::none;
            return true;
        case Escape::control:
            if (c >= 0x40 && c <= 0x7E) escape = Escape::none;
            return true;
        case Escape::command:
            if (c == 0x07) escape = Escape::none;
            if (c == 0x1B) escape = Escape::started;  // a closing ESC and backslash
            return true;
    }
    return false;
}

void put_on_screen(std::string_view text) {
    TextScreen& screen = state().screen;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (in_escape(state().escape, c)) continue;
        if (c == '\n') {
            new_line(screen);
        } else if (c == '\r') {
            screen.cursor_column = 0;
        } else if (c == '\b') {
            if (screen.cursor_column > 0) --screen.cursor_column;
        } else if (c == '\t') {
            if (screen.cursor_column == TEXT_COLUMNS) new_line(screen);
            screen.cursor_column = std::min(TEXT_COLUMNS, (screen.cursor_column / 8 + 1) * 8);
        } else if (c >= 0x20) {
            if (screen.cursor_column == TEXT_COLUMNS) new_line(screen);
            screen.cells[static_cast<size_t>(screen.cursor_row)][static_cast<size_t>(screen.cursor_column)] = ch;
            ++screen.cursor_column;
        }
    }
}

// The key word of a byte read from the terminal.
uint16_t key_of_terminal_byte(unsigned char c) {
    switch (c) {
        case 0x0D:
        case 0x0A: return KEY_ENTER;
        case 0x1B: return KEY_ESC;
        case 0x7F:
        case 0x08: return KEY_BACKSPACE;
        case 0x09: return KEY_TAB;
        default: break;
    }
    if (const auto k = key_of_char(static_cast<char>(c))) return k->key;
    return c;
}

bool byte_ready(int fd, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeout_ms) > 0;
}

// One key from the terminal, raw and without echo. The cursor keys' escape sequences are
// taken whole so that they do not arrive as several keys.
uint16_t read_terminal_key() {
    std::fflush(stdout);
    const int fd = STDIN_FILENO;
    termios saved{};
    const bool have_termios = tcgetattr(fd, &saved) == 0;
    if (have_termios) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
        raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &raw);
    }
    unsigned char c = 0;
    uint16_t key = KEY_ESC;  // a terminal that is gone answers like Esc
    if (read(fd, &c, 1) == 1) {
        key = key_of_terminal_byte(c);
        unsigned char seq[2];
        if (c == 0x1B && byte_ready(fd, 30) && read(fd, &seq[0], 1) == 1 && (seq[0] == '[' || seq[0] == 'O') &&
            byte_ready(fd, 30) && read(fd, &seq[1], 1) == 1) {
            switch (seq[1]) {
                case 'A': key = KEY_UP; break;
                case 'B': key = KEY_DOWN; break;
                case 'C': key = KEY_RIGHT; break;
                case 'D': key = KEY_LEFT; break;
                case 'H': key = KEY_HOME; break;
                case 'F': key = KEY_END; break;
                default: break;
            }
        }
    }
    if (have_termios) tcsetattr(fd, TCSANOW, &saved);
    return key;
}

}  // namespace

void text_print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    put_on_screen(text);
    mark_screen_changed();
}

uint16_t text_read_key() {
    if (options().headless || key_script_has_presses() || bios_keys_buffered() > 0) return bios_read_key();
    if (isatty(STDIN_FILENO)) return read_terminal_key();
    return bios_read_key();
}

const TextScreen& text_screen() { return state().screen; }

void text_screen_reset() {
    state().clear();
    mark_screen_changed();
}

}  // namespace platform
