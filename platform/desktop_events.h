// Mouse and input-method events of the desktop, on their way to the emulated PC. Front-ends
// (the window, the headless key script, the browser page) post them; at the program's wait
// points they are turned into key presses by the handlers the text UI installs, which know
// what is on the screen. Keys posted while events wait go behind them, so the order the user
// gave is kept; an event is turned into keys only once the BIOS buffer is empty, so it meets
// a settled screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class DesktopEventKind { key, text, click, wheel };

struct DesktopEvent {
    DesktopEventKind kind = DesktopEventKind::key;
    uint16_t key = 0;          // key: the key word and its shift flags
    uint8_t shift_flags = 0;
    std::string text;          // text: UTF-8 committed by the input method
    int x = 0, y = 0;          // click, wheel: pixel of the emulated screen
    bool right = false;        // click: the right button
    bool double_click = false; // click: the second press of a double click
    int steps = 0;             // wheel: > 0 up (away from the user), < 0 down
    bool ctrl = false;         // wheel: Ctrl held (it pages)
};

// The front-ends' side. A key goes straight into the BIOS buffer unless events wait.
void post_key(uint16_t key, uint8_t shift_flags);
void post_event(DesktopEvent event);

// The text UI's side: what a click, the wheel and committed text become (keys pushed with
// bios_push_key). Unset handlers drop the event.
struct DesktopHandlers {
    void (*click)(int x, int y, bool right, bool double_click) = nullptr;
    void (*wheel)(int x, int y, int steps, bool ctrl) = nullptr;
    void (*text)(std::string_view utf8) = nullptr;
};
void set_desktop_handlers(const DesktopHandlers& handlers);

// Runs one event through the handlers now (the key script, at a wait point).
void run_desktop_event(const DesktopEvent& event);
// At a wait point: moves waiting keys into the buffer and, with the buffer empty, turns the
// next waiting event into keys. True when anything went into the buffer.
bool deliver_desktop_events();
bool desktop_events_waiting();

// Where a text entry waits for typing, so that the input method shows its preedit there:
// the cell's pixel rectangle on the emulated screen. active false: no entry waits.
struct TextField {
    bool active = false;
    int x = 0, y = 0, width = 16, height = 16;
};
void set_text_field(const TextField& field);
const TextField& text_field();

// Drops waiting events and handlers (tests).
void desktop_events_reset();

}  // namespace platform
