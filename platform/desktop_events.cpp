// The ordered queue of desktop events and the handlers that turn them into keys.
#include "platform/desktop_events.h"

#include <deque>

#include "platform/keyboard.h"

namespace platform {
namespace {

struct DesktopState {
    std::deque<DesktopEvent> waiting;
    DesktopHandlers handlers;
    TextField field;
};

DesktopState& state() {
    static DesktopState s;
    return s;
}

}  // namespace

void post_key(uint16_t key, uint8_t shift_flags) {
    DesktopState& s = state();
    // An empty queue is the only case where a key may skip it. With a click waiting, an Enter
    // posted now is queued behind it even if the BIOS buffer has room.
    if (s.waiting.empty()) {
        bios_push_key(key, shift_flags);
        return;
    }
    DesktopEvent event;
    event.key = key;
    event.shift_flags = shift_flags;
    s.waiting.push_back(std::move(event));
}

void post_event(DesktopEvent event) {
    // Key events take the same shortcut as post_key, so with nothing waiting they reach the buffer
    // without a deliver_desktop_events call.
    if (event.kind == DesktopEventKind::key) {
        post_key(event.key, event.shift_flags);
        return;
    }
    state().waiting.push_back(std::move(event));
}

void set_desktop_handlers(const DesktopHandlers& handlers) { state().handlers = handlers; }

void run_desktop_event(const DesktopEvent& event) {
    const DesktopHandlers& h = state().handlers;
    switch (event.kind) {
    case DesktopEventKind::key: bios_push_key(event.key, event.shift_flags); break;
    case DesktopEventKind::text:
        if (h.text) h.text(event.text);
        break;
    case DesktopEventKind::click:
        if (h.click) h.click(event.x, event.y, event.right, event.double_click);
        break;
    case DesktopEventKind::wheel:
        if (h.wheel && event.steps != 0) h.wheel(event.x, event.y, event.steps, event.ctrl);
        break;
    }
}

bool deliver_desktop_events() {
    DesktopState& s = state();
    bool delivered = false;
    while (!s.waiting.empty()) {
        DesktopEvent& next = s.waiting.front();
        if (next.kind == DesktopEventKind::key) {
            // A full buffer leaves the key at the front for a later call, so nothing behind it
            // overtakes it.
            if (bios_keys_buffered() >= KEY_BUFFER_CAPACITY) break;
            bios_push_key(next.key, next.shift_flags);
            s.waiting.pop_front();
            delivered = true;
            continue;
        }
        // This also stops at keys moved by this same call: with a key and then a click queued, the
        // key goes in and the click waits until the buffer has been emptied.
        if (bios_keys_buffered() > 0) break;
        // Taken off first: a handler may post an event of its own (a click that opens a menu
        // and is then given to the open menu).
        const DesktopEvent event = std::move(next);
        s.waiting.pop_front();
        run_desktop_event(event);
        // The buffer was empty before the handler ran, so any key in it now came from this event.
        // An event that produced none is used up, and the loop tries the next one.
        if (bios_keys_buffered() > 0) {
            delivered = true;
            break;
        }
    }
    return delivered;
}

bool desktop_events_waiting() { return !state().waiting.empty(); }

void set_text_field(const TextField& field) { state().field = field; }
const TextField& text_field() { return state().field; }

// The text field returns to its inactive default as well.
void desktop_events_reset() { state() = DesktopState{}; }

}  // namespace platform
