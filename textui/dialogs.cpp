// Framed label, message box, input box and yes/no box.
#include "textui/dialogs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "screen/colors.h"
#include "johab/johab_unicode.h"
#include "screen/screen_info.h"
#include "screen/windows.h"
#include "platform/keycodes.h"
#include "textui/desktop.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"
#include "textui/text_output.h"

#include "private/state.h"

namespace textui {

namespace {
constinit DialogState dialog_state_{};
}  // namespace

const DialogState& dialog_state() { return dialog_state_; }
DialogState& mutable_dialog_state() { return dialog_state_; }

namespace {

constexpr unsigned MESSAGE_MIN_MS = 500;
constexpr int YES_NO_COLUMNS = 34;
constexpr int YES_NO_LABEL_COLUMNS = 17;

int length_of(const char* text) { return static_cast<int>(std::strlen(text)); }

// The two answer labels in Johab, converted on first use.
const std::string& yes_no_label(int answer) {
    static const std::string yes = johab::from_utf8("       예        ");
    static const std::string no = johab::from_utf8("     아니오      ");
    return answer == 0 ? yes : no;
}

// Runs before every key of the input box's entry: the default answer stays when the first
// key moves the cursor or types nothing that fits, and is replaced by what the first key typed.
void first_key_handler(char* text) {
    DialogState& d = dialog_state_;
    if (d.first_key_state == 0) {
        const size_t length = std::strlen(text);
        const size_t n = std::min(length, d.initial_text.size() - 1);
        std::memcpy(d.initial_text.data(), text, n);
        d.initial_text[n] = '\0';
        d.first_key_state = length == 0 ? -1 : static_cast<int16_t>(std::min<size_t>(length, INT16_MAX));
        return;
    }
    if (d.first_key_state < 0) return;
    const screen::TextPosition at = screen::text_position();
    const uint16_t key = line_editor().last_key;
    const int length = length_of(text);
    // A default longer than the copy is compared as far as the copy goes.
    const bool unchanged = length == d.first_key_state &&
                           std::memcmp(text, d.initial_text.data(), std::min<size_t>(static_cast<size_t>(length), d.initial_text.size() - 1)) == 0;
    const int pasted = length - d.first_key_state;
    const int cursor = line_editor().edit_cursor;
    if (key == platform::KEY_TEXT_WAITING && !unchanged && pasted > 0 && cursor == pasted &&
        std::memcmp(text + pasted, d.initial_text.data(),
                    std::min<size_t>(static_cast<size_t>(d.first_key_state), d.initial_text.size() - 1)) == 0) {
        // Pasted text as the first key replaces the default answer, as a typed character does.
        const auto background = static_cast<uint16_t>(screen::background_of(screen::color_attr()));
        const int field_end = at.text_column - cursor + d.field_columns;
        screen::fill_byte_box(at.text_column, at.text_y, std::min<int>(d.first_key_state, field_end - at.text_column), 16,
                              background);
        text[pasted] = '\0';
        note_cursor_cell(" ");
    } else if ((key & 0xFF) == 0 || unchanged) {
        put_text_clipped(at.text_column - line_editor().edit_cursor, at.text_y, text, d.field_columns);
    } else {
        const auto background = static_cast<uint16_t>(screen::background_of(screen::color_attr()));
        const int field_end = at.text_column - line_editor().edit_cursor + d.field_columns;
        const auto clear_from = [&](int column) {
            screen::fill_byte_box(column, at.text_y, std::min<int>(d.first_key_state, field_end - column), 16, background);
        };
        // A Hangul syllable is still being composed at the cursor (index 0); a one-byte key
        // stands before the cursor, which now is at the end.
        if ((key & 0x8000) != 0) {
            clear_from(at.text_column + 2);
            if (length > 2) text[2] = '\0';
        } else {
            clear_from(at.text_column);
            if (length > 1) text[1] = '\0';
            note_cursor_cell(" ");
        }
    }
    d.first_key_state = -1;
}

// The open box a click is measured against: its window in pixels and, for the yes/no box,
// the first label's text column, the label row and the answer now highlighted.
struct ClickBox {
    int x = 0, y = 0, width = 0, height = 0;
    int label_column = 0, label_y = 0;
    const int* selected = nullptr;
};
ClickBox click_box;

bool inside_box(int x, int y) {
    const ClickBox& b = click_box;
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

// The answer label under the point (0 yes, 1 no), as yes_no_box draws them; -1 for none.
int yes_no_label_at(int x, int y) {
    const ClickBox& b = click_box;
    if (y < b.label_y || y >= b.label_y + 16) return -1;
    for (int answer = 0; answer < 2; ++answer) {
        const int left = 8 * (b.label_column + YES_NO_LABEL_COLUMNS * answer);
        if (x >= left && x < left + 8 * static_cast<int>(yes_no_label(answer).size())) return answer;
    }
    return -1;
}

void yes_no_click(int x, int y, bool double_click) {
    if (!inside_box(x, y)) {
        emit_key(platform::KEY_ESC);
        return;
    }
    const int answer = yes_no_label_at(x, y);
    if (answer < 0) return;
    if (answer != *click_box.selected) emit_key(platform::KEY_RIGHT);
    if (answer == *click_box.selected || double_click) emit_key(platform::KEY_ENTER);
}

// Outside the box a click is Esc; inside, the entry keeps the keyboard.
void input_box_click(int x, int y, bool) {
    if (!inside_box(x, y)) emit_key(platform::KEY_ESC);
}

// Any click ends a message, as any key does.
void message_click(int, int, bool) { emit_key(platform::KEY_ENTER); }

// A message stays at least MESSAGE_MIN_MS, then until a key or a click (which never reaches
// the screen beneath).
void wait_out_message() {
    const DesktopScope desktop({nullptr, message_click, nullptr});
    platform::delay_ms(MESSAGE_MIN_MS);
    read_key();
}

}  // namespace

void framed_label(int x, int y, const char* text, screen::FrameColors frame) {
    const int l = 8 * length_of(text);
    put_text_at_pixel(x + 2, y + 2, text);
    screen::draw_frame(x, y, x + l + 3, y + 19, frame);
    const auto swapped = static_cast<screen::FrameColors>((frame >> 8) | ((frame & 0xFF) << 8));
    screen::draw_frame(x + 1, y + 1, x + l + 2, y + 18, swapped);
}

void message_box(const char* text) {
    const screen::ScreenInfo& s = screen::screen_info();
    const int l = length_of(text);
    // A text too wide for the screen starts at its left edge rather than off it.
    const int column = std::max(0, (s.bytes_per_line - l - 2) / 2);
    const int y = std::max(0, (s.text_rows * 16 - 32) / 2);
    screen::open_default_window(8 * column, y, 8 * (l + 2), 32);
    put_text_with_effects(column + 1, y + 8, text, 0);
    wait_out_message();
    screen::close_window(8 * column, y);
}

void message_box(const char* text, const char* detail) {
    const screen::ScreenInfo& s = screen::screen_info();
    // The end of a long detail is kept (a path's file name and the reason), whole characters.
    std::string line = detail;
    const size_t room = static_cast<size_t>(std::max(8, s.bytes_per_line - 4));
    if (line.size() > room) {
        size_t start = 0;
        while (line.size() - start > room - 3) start += static_cast<uint8_t>(line[start]) >= 0x80 ? 2 : 1;
        line = "..." + line.substr(std::min(start, line.size()));
    }
    line = " " + line + " ";
    const int l = std::max(length_of(text), length_of(line.c_str()));
    const int column = std::max(0, (s.bytes_per_line - l - 2) / 2);
    // The box ends where the one-line box ends and grows upwards: what lies below it (a
    // progress bar) stays in sight.
    const int y = std::max(0, (s.text_rows * 16 - 32) / 2 - 16);
    screen::open_default_window(8 * column, y, 8 * (l + 2), 48);
    put_text_with_effects(column + 1, y + 8, text, 0);
    put_text_with_effects(column + 1, y + 24, line.c_str(), 0);
    wait_out_message();
    screen::close_window(8 * column, y);
}

int input_box(int column, int y, const char* prompt, char* buffer, int capacity) {
    const int saved_cursor = line_editor().edit_cursor;
    const TextHook saved_hook = line_editor().key_hook;
    set_edit_cursor(0);
    const int prompt_length = length_of(prompt);
    const int w = std::max(prompt_length + 2, capacity + 2);

    const screen::WindowColors colors = screen::get_window_colors();
    screen::open_default_window(8 * column, y, 8 * w, 44);
    screen::draw_line(8 * column + 1, y + 21, 8 * (column + w) - 2, y + 21, static_cast<int>(colors >> 16));
    put_text_with_effects(column + 1 + (w - 2 - prompt_length) / 2, y + 4, prompt, 0);

    const ClickBox outer_box = click_box;
    click_box = {8 * column, y, 8 * w, 44};
    const DesktopScope desktop({nullptr, input_box_click, nullptr});
    dialog_state_.first_key_state = 0;
    dialog_state_.field_columns = capacity;
    set_key_hook(first_key_handler);
    screen::text_position() = {column + 1, y + 24};
    screen::set_glyph_effects(0);
    put_text_clipped_with_effects(column + 1, y + 24, buffer, capacity, screen::EFFECT_REVERSE);

    uint16_t result = 0;
    do {
        result = hangul_input(buffer, capacity);
    } while (result != LINE_ENTER && result != platform::KEY_ESC);

    set_edit_cursor(saved_cursor);
    remove_first_char(buffer, '\r');
    screen::close_window(8 * column, y);
    screen::restore_glyph_effects();
    set_key_hook(saved_hook);
    dialog_state_.first_key_state = -1;
    click_box = outer_box;
    return result == LINE_ENTER ? 1 : 0;
}

int yes_no_box(const char* question, const char* letters) {
    const screen::ScreenInfo& s = screen::screen_info();
    const int column = (s.bytes_per_line - YES_NO_COLUMNS) / 2;
    const int y = (s.text_rows - 2) * 8 - 2;
    const screen::WindowColors colors = screen::get_window_colors();
    screen::open_default_window(8 * column - 2, y, 276, 38);
    screen::draw_line(8 * column - 1, y + 18, 8 * (column + YES_NO_COLUMNS), y + 18, static_cast<int>(colors >> 16));
    const int q = std::min(length_of(question), YES_NO_COLUMNS);
    put_text_clipped_with_effects(column + (YES_NO_COLUMNS - q) / 2, y + 2, question, YES_NO_COLUMNS, 0);

    const auto draw_label = [&](int answer, uint8_t effects) {
        put_text_with_effects(column + YES_NO_LABEL_COLUMNS * answer, y + 20, yes_no_label(answer).c_str(), effects);
    };
    int sel = 0;
    draw_label(0, screen::EFFECT_REVERSE);
    draw_label(1, 0);
    int answer = YES_NO_ESC;
    const ClickBox outer_box = click_box;
    click_box = {8 * column - 2, y, 276, 38, column, y + 20, &sel};
    const DesktopScope desktop({nullptr, yes_no_click, nullptr});
    for (;;) {
        // Straight from the keyboard: no hot keys and no pushed-back key while the question is up.
        const uint16_t key = platform::bios_read_key();
        draw_label(sel, 0);
        int ch = key & 0xFF;
        if (ch != 0) {
            if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
            if (letters != nullptr && letters[0] != '\0' && ch == static_cast<unsigned char>(letters[0])) {
                answer = 1;
                break;
            }
            if (letters != nullptr && letters[0] != '\0' && ch == static_cast<unsigned char>(letters[1])) {
                answer = 0;
                break;
            }
            if (ch == '\r') {
                answer = sel == 0 ? 1 : 0;
                break;
            }
            if (key == platform::KEY_ESC || ch == 0x1B) {
                answer = YES_NO_ESC;
                break;
            }
        } else if ((key >> 8) == platform::SCAN_LEFT || (key >> 8) == platform::SCAN_RIGHT) {
            sel = 1 - sel;
        }
        draw_label(sel, screen::EFFECT_REVERSE);
    }
    screen::close_window(8 * column - 2, y);
    click_box = outer_box;
    return answer;
}

}  // namespace textui
