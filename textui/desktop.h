// The desktop around the emulated PC as the screens see it: Ctrl-C and Ctrl-Insert copy what
// the screen in front offers, Ctrl-V and Shift-Insert paste into the text entry that waits,
// text the desktop's input method commits goes into that entry as a paste does, and clicks and
// the wheel become the keys the screen in front already understands.
//
// A screen takes part by opening a DesktopScope with its DesktopTarget while it waits for
// keys: the functions map a point to the screen's own items (next to the code that draws
// them) and push keys with emit_key. The newest scope is the screen in front. A right click
// is Esc everywhere; a point no target wants does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace textui {

struct DesktopTarget {
    // The UTF-8 text Ctrl-C copies; empty: nothing to copy here.
    std::string (*copy)() = nullptr;
    // A left click at pixel (x, y) of the screen.
    void (*click)(int x, int y, bool double_click) = nullptr;
    // steps > 0 up (away from the user), < 0 down.
    void (*wheel)(int x, int y, int steps) = nullptr;
};

// Holds target in front while it lives (nested scopes stack up to DESKTOP_TARGETS deep).
class DesktopScope {
public:
    explicit DesktopScope(const DesktopTarget& target);
    ~DesktopScope();
    DesktopScope(const DesktopScope&) = delete;
    DesktopScope& operator=(const DesktopScope&) = delete;
};
constexpr int DESKTOP_TARGETS = 12;
// The same for a screen opened and closed by separate calls (a panel): pops pair with pushes.
void push_desktop_target(const DesktopTarget& target);
void pop_desktop_target();

// Puts one key press into the keyboard buffer (from a target's click or wheel); false when the
// buffer is full.
bool emit_key(uint16_t key);
// count presses of key, as many as the buffer takes.
void emit_keys(uint16_t key, int count);
// The wheel as keys: Up or Down per step, PgUp or PgDn when Ctrl was held with it.
void emit_wheel_keys(int steps);

// The text entry waiting for typing (set by the line editor while it reads a key): text is
// its buffer (Johab), the cell of its cursor at text column column, pixel row y. An entry
// that takes no Hangul (English only, numbers) asks for no input method.
void open_text_entry(const char* text, int column, int y, bool takes_hangul);
void close_text_entry();
// Codes (one byte, or lead * 256 + trail) pasted or committed into the waiting entry, taken
// by the entry when it reads KEY_TEXT_WAITING.
std::vector<uint16_t> take_waiting_text();

// Copies UTF-8 text to the clipboard and shows a short note of it on the status band until
// the next key; the screen under the note is restored then.
void copy_to_clipboard(const std::string& utf8);

// Connects the platform's desktop events and key filter to this module (start-up, tests).
void install_desktop_input();
// Drops the targets, the entry and waiting text (tests).
void desktop_reset();

}  // namespace textui
