// The screens' side of the desktop: the stack of targets, copy with its note, paste and
// committed text for the waiting text entry, and the mouse dispatch.
#include "textui/desktop.h"

#include <array>

#include "platform/clipboard.h"
#include "platform/desktop_events.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "screen/char_draw.h"
#include "johab/johab_clipboard.h"
#include "johab/johab_unicode.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/text_output.h"

namespace textui {
namespace {

// The note of a copy: white on blue over the status band, at most this many columns of text.
constexpr screen::ColorAttr NOTE_COLOURS = 0x010F;
constexpr int NOTE_COLUMNS = 76;
constexpr int NOTE_ROWS = 16;
// The status band's text row lies this far above the bottom of the screen.
constexpr int NOTE_FROM_BOTTOM = 24;

struct TextEntry {
    bool open = false;
    const char* text = nullptr;
};

struct DesktopState {
    std::array<DesktopTarget, DESKTOP_TARGETS> targets{};
    int depth = 0;  // may pass DESKTOP_TARGETS; the targets beyond are not kept
    TextEntry entry;
    std::vector<uint16_t> waiting_text;
    bool wheel_ctrl = false;  // Ctrl was held with the wheel event being handled
    bool note_shown = false;
    int note_y = 0;
    // The band under the note, kept apart from the stack of saved areas: a screen may close
    // what it opened before the note while the note still shows (a quiz question that times out).
    std::vector<uint8_t> under_note;
};

DesktopState& state() {
    static DesktopState s;
    return s;
}

const DesktopTarget* front() {
    const DesktopState& s = state();
    if (s.depth <= 0 || s.depth > DESKTOP_TARGETS) return nullptr;
    return &s.targets[static_cast<size_t>(s.depth - 1)];
}

void hide_note() {
    DesktopState& s = state();
    if (!s.note_shown) return;
    s.note_shown = false;
    screen::put_image(0, s.note_y, s.under_note);
}

void show_note(const std::string& utf8) {
    DesktopState& s = state();
    hide_note();
    // The note is Johab: a dash it cannot show reads as a hyphen; what else it lacks goes.
    std::string shown = utf8;
    for (size_t at = shown.find("—"); at != std::string::npos; at = shown.find("—", at))
        shown.replace(at, 3, "-");
    static const std::string label = johab::from_utf8("복사: ");
    std::string text = label;
    int columns = static_cast<int>(text.size());
    for (const uint16_t code : johab::codes_of_clipboard_utf8(shown)) {
        const int width = code >= 0x100 ? 2 : 1;
        if (columns + width > NOTE_COLUMNS) break;
        if (code >= 0x100) text += static_cast<char>(code >> 8);
        text += static_cast<char>(code & 0xFF);
        columns += width;
    }
    const screen::ScreenInfo& info = screen::screen_info();
    s.note_y = info.screen_height - NOTE_FROM_BOTTOM;
    s.under_note.resize(screen::image_size(info.bytes_per_line, NOTE_ROWS));
    if (!screen::get_image(0, s.note_y, info.bytes_per_line, NOTE_ROWS, s.under_note)) return;
    s.note_shown = true;
    screen::fill_byte_box(0, s.note_y, info.bytes_per_line, NOTE_ROWS,
                          static_cast<uint16_t>(screen::background_of(NOTE_COLOURS)));
    put_text_with_colour(1, s.note_y, text.c_str(), NOTE_COLOURS);
}

bool shift_held(uint8_t flags) { return (flags & (platform::SHIFT_LEFT | platform::SHIFT_RIGHT)) != 0; }

// Queues text for the open entry; true when the queue was empty and now holds some, which
// is when a KEY_TEXT_WAITING must go to the entry (one already on its way takes this text
// along).
bool queue_waiting_text(std::string_view utf8) {
    DesktopState& s = state();
    const bool was_waiting = !s.waiting_text.empty();
    for (const uint16_t code : johab::codes_of_clipboard_utf8(utf8)) s.waiting_text.push_back(code);
    return !was_waiting && !s.waiting_text.empty();
}

void take_text(std::string_view utf8) {
    if (!state().entry.open) return;
    if (queue_waiting_text(utf8)) emit_key(platform::KEY_TEXT_WAITING);
}

uint16_t filter_key(uint16_t key, uint8_t flags) {
    hide_note();
    DesktopState& s = state();
    if (key == platform::KEY_CTRL_C || key == platform::KEY_CTRL_INSERT) {
        std::string text;
        if (s.entry.open) {
            text = johab::to_clipboard_utf8(s.entry.text != nullptr ? s.entry.text : "");
        } else if (const DesktopTarget* t = front(); t != nullptr && t->copy != nullptr) {
            text = t->copy();
        }
        if (!text.empty()) copy_to_clipboard(text);
        return 0;
    }
    // Text meant for an entry that has gone goes with it.
    if (key == platform::KEY_TEXT_WAITING && !s.entry.open) {
        s.waiting_text.clear();
        return 0;
    }
    const bool paste = key == platform::KEY_CTRL_V || (key == platform::KEY_INSERT && shift_held(flags));
    if (paste && s.entry.open) return queue_waiting_text(platform::clipboard_get()) ? platform::KEY_TEXT_WAITING : 0;
    return key;
}

void click(int x, int y, bool right, bool double_click) {
    if (right) {
        emit_key(platform::KEY_ESC);
        return;
    }
    if (const DesktopTarget* t = front(); t != nullptr && t->click != nullptr) t->click(x, y, double_click);
}

void wheel(int x, int y, int steps, bool ctrl) {
    state().wheel_ctrl = ctrl;
    if (const DesktopTarget* t = front(); t != nullptr && t->wheel != nullptr) t->wheel(x, y, steps);
}

}  // namespace

void push_desktop_target(const DesktopTarget& target) {
    DesktopState& s = state();
    if (s.depth >= 0 && s.depth < DESKTOP_TARGETS) s.targets[static_cast<size_t>(s.depth)] = target;
    ++s.depth;
}

void pop_desktop_target() {
    DesktopState& s = state();
    if (s.depth > 0) --s.depth;
}

DesktopScope::DesktopScope(const DesktopTarget& target) { push_desktop_target(target); }
DesktopScope::~DesktopScope() { pop_desktop_target(); }

bool emit_key(uint16_t key) { return platform::bios_push_key(key, 0); }

void emit_keys(uint16_t key, int count) {
    for (int i = 0; i < count; ++i)
        if (!emit_key(key)) return;
}

void emit_wheel_keys(int steps) {
    const bool ctrl = state().wheel_ctrl;
    const uint16_t up = ctrl ? platform::KEY_PGUP : platform::KEY_UP;
    const uint16_t down = ctrl ? platform::KEY_PGDN : platform::KEY_DOWN;
    emit_keys(steps > 0 ? up : down, steps > 0 ? steps : -steps);
}

void open_text_entry(const char* text, int column, int y, bool takes_hangul) {
    DesktopState& s = state();
    s.entry = {true, text};
    platform::set_text_field({takes_hangul, 8 * column, y, 16, 16});
}

void close_text_entry() {
    DesktopState& s = state();
    s.entry = TextEntry{};
    platform::set_text_field({});
}

std::vector<uint16_t> take_waiting_text() {
    std::vector<uint16_t> codes;
    codes.swap(state().waiting_text);
    return codes;
}

void copy_to_clipboard(const std::string& utf8) {
    platform::clipboard_set(utf8);
    show_note(utf8);
}

void install_desktop_input() {
    platform::DesktopHandlers handlers;
    handlers.click = click;
    handlers.wheel = wheel;
    handlers.text = take_text;
    platform::set_desktop_handlers(handlers);
    platform::set_key_filter(filter_key);
}

void desktop_reset() {
    DesktopState& s = state();
    s = DesktopState{};
}

}  // namespace textui
