// The idiom's copy line and the panel's part in copying.
#include "idiom/idiom_clipboard.h"

#include <array>
#include <string_view>

#include "platform/keycodes.h"
#include "johab/johab_clipboard.h"
#include "textui/desktop.h"

namespace idiom {
namespace {

// The panels open at once: the idiom form over the panel of a quiz answer, say.
constexpr int OPEN_PANELS = 4;

// Nested panels form a stack: shown[depth - 1] is the idiom on top. depth also counts opens beyond
// OPEN_PANELS, whose records have no slot, so that each close still pairs with its open.
struct ClipboardState {
    std::array<IdiomRecord, OPEN_PANELS> shown{};
    int depth = 0;
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    } box;  // the panel's window, in pixels
};

ClipboardState& clipboard_state() {
    static ClipboardState s;
    return s;
}

template <size_t N>
std::string field_utf8(const char (&field)[N]) {
    // Trailing blanks go before the conversion, so a padded field leaves no gap in the copied line
    // and one of blanks alone counts as empty.
    std::string_view text = idiom_field_text(field);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return johab::to_clipboard_utf8(text);
}

std::string copy_shown() {
    const ClipboardState& s = clipboard_state();
    // At depth 5 the top panel has no stored record; nothing is copied, rather than the idiom of a
    // panel beneath it.
    if (s.depth <= 0 || s.depth > OPEN_PANELS) return {};
    return idiom_clipboard_text(s.shown[static_cast<size_t>(s.depth - 1)]);
}

}  // namespace

void set_idiom_panel_box(int x, int y, int width, int height) {
    ClipboardState& s = clipboard_state();
    s.box = {x, y, width, height};
}

namespace {

// A click outside the idiom panel closes it, as Esc does.
void panel_click(int x, int y, bool) {
    const ClipboardState::Box& b = clipboard_state().box;
    // The right and bottom edges are exclusive: with x 100 and width 320, pixel 419 is inside and
    // 420 closes the panel.
    if (x < b.x || x >= b.x + b.width || y < b.y || y >= b.y + b.height) textui::emit_key(platform::KEY_ESC);
}

}  // namespace

std::string idiom_clipboard_text(const IdiomRecord& record) {
    const std::string hanja = field_utf8(record.hanja);
    const std::string reading = field_utf8(record.reading);
    const std::string m1 = field_utf8(record.meaning1);
    const std::string m2 = field_utf8(record.meaning2);
    std::string line = hanja;
    // A blank is put in only between two parts that have text, so a record without Hanja starts
    // directly with its reading.
    if (!reading.empty()) line += (line.empty() ? "" : " ") + reading;
    std::string meaning = m1;
    if (!m2.empty()) meaning += (meaning.empty() ? "" : " ") + m2;
    if (!meaning.empty()) line += " — " + meaning;
    return line;
}

void open_idiom_clipboard(const IdiomRecord& record) {
    ClipboardState& s = clipboard_state();
    // The record is copied, so the caller's may change or go away while the panel is open; Ctrl-C
    // then still gives the text as it was at opening.
    if (s.depth >= 0 && s.depth < OPEN_PANELS) s.shown[static_cast<size_t>(s.depth)] = record;
    ++s.depth;
    textui::push_desktop_target({copy_shown, panel_click, nullptr});
}

void idiom_clipboard_reset() { clipboard_state() = ClipboardState{}; }

void close_idiom_clipboard() {
    ClipboardState& s = clipboard_state();
    if (s.depth > 0) --s.depth;
    textui::pop_desktop_target();
}

}  // namespace idiom
