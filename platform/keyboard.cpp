// The BIOS keyboard buffer and shift flags, and the key script runner that feeds it at the
// program's wait points (a blocking read or a delay).
#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/desktop_events.h"
#include "platform/frontend.h"
#include "platform/key_script.h"
#include "platform/options.h"
#include "platform/process.h"
#include "private/wait_point.h"

namespace platform {
namespace {

// A key in the buffer, and whether the key filter has seen it.
struct Slot {
    uint16_t key = 0;
    uint8_t shift_flags = 0;
    bool filtered = false;
};

struct KeyboardState {
    std::array<Slot, KEY_BUFFER_CAPACITY> ring{};
    int head = 0, count = 0;
    uint8_t flags = 0;  // the current state, reported when the buffer is empty
    std::vector<ScriptEvent> script;
    size_t next_event = 0;
    unsigned wait_left = 0;  // of the script's wait at next_event, once it has begun
    bool wait_begun = false;
    // Set by a test for a key that found none: a delay right after it is a poll for a key.
    bool polled_empty = false;
    KeyFilter filter = nullptr;
    bool filtering = false;  // the filter is running (it may wait for keys itself)
    void (*idle_hook)() = nullptr;
};

KeyboardState& state() {
    static KeyboardState s;
    return s;
}

bool headless() { return options().headless; }

// The longest a blocking read sleeps in one go while no window event comes.
constexpr unsigned KEY_WAIT_MS = 1000;

void pass_time(unsigned ms) {
    if (headless())
        advance_virtual_clock(ms);
    else
        pass_real_time(ms);
}

void pop_head(KeyboardState& s) {
    s.head = (s.head + 1) % KEY_BUFFER_CAPACITY;
    --s.count;
}

// Lets the filter see the key at the head of the buffer, once; keys it takes away go, and the
// next one is looked at in turn.
void filter_head() {
    KeyboardState& s = state();
    if (!s.filter || s.filtering) return;
    while (s.count > 0) {
        Slot& head = s.ring[static_cast<size_t>(s.head)];
        if (head.filtered) return;
        s.filtering = true;
        const uint16_t key = s.filter(head.key, head.shift_flags);
        s.filtering = false;
        // The filter may have read keys of its own; the head is looked up again.
        Slot& now = s.ring[static_cast<size_t>(s.head)];
        if (s.count == 0) return;
        if (&now != &head || now.filtered) continue;
        if (key != 0) {
            now.key = key;
            now.filtered = true;
            return;
        }
        s.flags = now.shift_flags;
        pop_head(s);
    }
}

void save_clipboard(const ScriptEvent& event) {
    std::ofstream out(event.shot_file, std::ios::binary | std::ios::trunc);
    const std::string text = clipboard_get();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        std::fprintf(stderr, "hanjadic: cannot write clipboard file %s (key script line %d)\n", event.shot_file.c_str(),
                     event.line);
}

DesktopEvent desktop_event_of(const ScriptEvent& event) {
    DesktopEvent d;
    d.kind = event.kind == ScriptEventKind::text    ? DesktopEventKind::text
             : event.kind == ScriptEventKind::click ? DesktopEventKind::click
                                                     : DesktopEventKind::wheel;
    d.text = event.text;
    d.x = event.x;
    d.y = event.y;
    d.right = event.right;
    d.double_click = event.double_click;
    d.steps = event.steps;
    return d;
}

[[noreturn]] void script_ended() {
    std::fputs("key script ended\n", stderr);
    exit_program(2);
}

// Runs script events in order until one press (or burst) is in the buffer. budget is the
// time of the delay that is waiting; nullptr for a blocking read, where a script wait lets
// its whole time pass at once. False when no key was released.
bool run_script(unsigned* budget) {
    KeyboardState& s = state();
    // Events a handler posted for later (a click given again to the menu it opened) go first.
    if (s.count == 0 && desktop_events_waiting() && deliver_desktop_events()) return true;
    while (s.next_event < s.script.size()) {
        const ScriptEvent& event = s.script[s.next_event];
        switch (event.kind) {
            case ScriptEventKind::shot:
                if (!frontend_write_shot(event.shot_file))
                    std::fprintf(stderr, "hanjadic: cannot write shot %s (key script line %d)\n",
                                 event.shot_file.c_str(), event.line);
                ++s.next_event;
                break;
            case ScriptEventKind::caps:
                s.flags = static_cast<uint8_t>(event.caps_on ? s.flags | SHIFT_CAPS_LOCK : s.flags & ~SHIFT_CAPS_LOCK);
                ++s.next_event;
                break;
            case ScriptEventKind::wait: {
                if (!s.wait_begun) {
                    s.wait_left = event.wait_ms;
                    s.wait_begun = true;
                }
                const unsigned take = budget ? std::min(s.wait_left, *budget) : s.wait_left;
                pass_time(take);
                s.wait_left -= take;
                if (budget) *budget -= take;
                if (s.wait_left > 0) return false;
                s.wait_begun = false;
                ++s.next_event;
                break;
            }
            case ScriptEventKind::clipboard:
                clipboard_set(event.text);
                ++s.next_event;
                break;
            case ScriptEventKind::clipboard_save:
                save_clipboard(event);
                ++s.next_event;
                break;
            case ScriptEventKind::text:
            case ScriptEventKind::click:
            case ScriptEventKind::wheel:
                // Like a press, released into an empty buffer; an event that gives no key
                // (a click on nothing) lets the script go on to its next line.
                ++s.next_event;
                run_desktop_event(desktop_event_of(event));
                if (s.count > 0) return true;
                break;
            case ScriptEventKind::press:
            case ScriptEventKind::burst:
                for (const ScriptKey& k : event.keys) bios_push_key(k.key, k.shift_flags);
                ++s.next_event;
                return true;
        }
    }
    return false;
}

}  // namespace

void install_key_script(std::vector<ScriptEvent> events) {
    KeyboardState& s = state();
    s.script = std::move(events);
    s.next_event = 0;
    s.wait_begun = false;
    s.wait_left = 0;
}

bool key_script_has_presses() {
    const KeyboardState& s = state();
    for (size_t i = s.next_event; i < s.script.size(); ++i)
        if (s.script[i].kind == ScriptEventKind::press || s.script[i].kind == ScriptEventKind::burst) return true;
    return false;
}

bool key_script_exhausted() { return state().next_event >= state().script.size(); }

void append_key_script(std::vector<ScriptEvent> events) {
    KeyboardState& s = state();
    if (key_script_exhausted()) {
        install_key_script(std::move(events));
        return;
    }
    for (ScriptEvent& e : events) s.script.push_back(std::move(e));
}

void set_key_wait_hook(void (*hook)()) { state().idle_hook = hook; }

void delay_wait_point(unsigned ms) {
    KeyboardState& s = state();
    // A program that tests for a key, finds none and waits is waiting for a key: headless
    // with nothing left in the script, no key can ever come, so the run ends here.
    if (s.polled_empty && s.count == 0 && key_script_exhausted()) {
        if (headless()) script_ended();
        if (s.idle_hook && !desktop_events_waiting()) s.idle_hook();
    }
    s.polled_empty = false;
    unsigned budget = ms;
    if (s.count == 0) run_script(&budget);
    pass_time(budget);
}

uint16_t bios_read_key() {
    KeyboardState& s = state();
    s.polled_empty = false;
    for (;;) {
        while (s.count == 0) {
            if (run_script(nullptr)) continue;
            if (headless()) script_ended();
            // The window sleeps until a key comes (it returns as soon as one is in the buffer);
            // script lines added meanwhile (a page's test interface) are taken at once, and the
            // hook hears of the wait at every slice of it.
            do {
                // Settled only when no desktop event waits to be turned into keys either.
                if (s.idle_hook && !desktop_events_waiting()) s.idle_hook();
                frontend_service(KEY_WAIT_MS);
            } while (s.count == 0 && !run_script(nullptr));
        }
        filter_head();
        if (s.count > 0) break;
    }
    // A key already waiting is taken without showing the screen: it is shown at the next wait,
    // so the window gets the settled screen and not each step on the way to it.
    const Slot k = s.ring[static_cast<size_t>(s.head)];
    pop_head(s);
    // The keys held with this press stay the current state until the next one.
    s.flags = k.shift_flags;
    return k.key;
}

bool bios_key_available() {
    KeyboardState& s = state();
    filter_head();
    if (s.count == 0) s.polled_empty = true;
    return s.count > 0;
}

bool bios_poll_key(unsigned tries, unsigned step_ms) {
    // Step by step while the script has lines, and wherever a key-wait hook must hear of every
    // test that found none (a page's test interface).
    if (headless() || !key_script_exhausted() || state().idle_hook) {
        for (unsigned i = 0; i < tries; ++i) {
            if (bios_key_available()) return true;
            delay_wait_point(step_ms);
        }
        return false;
    }
    // In real time the wait ends when a key arrives; a key the filter then takes away (a copy,
    // a paste) is no key for the caller, so the wait goes on for the time left.
    const uint64_t end = clock_ms() + static_cast<uint64_t>(tries) * step_ms;
    while (!bios_key_available()) {
        state().polled_empty = false;
        const uint64_t now = clock_ms();
        if (now >= end) return false;
        pass_real_time(static_cast<unsigned>(end - now), true);
    }
    return true;
}

int bios_keys_buffered() { return state().count; }

uint16_t bios_peek_key() {
    filter_head();
    const KeyboardState& s = state();
    return s.count > 0 ? s.ring[static_cast<size_t>(s.head)].key : 0;
}

uint8_t bios_shift_flags() {
    const KeyboardState& s = state();
    return s.count > 0 ? s.ring[static_cast<size_t>(s.head)].shift_flags : s.flags;
}

bool bios_push_key(uint16_t key, uint8_t shift_flags) {
    KeyboardState& s = state();
    if (s.count == KEY_BUFFER_CAPACITY) return false;
    s.ring[static_cast<size_t>((s.head + s.count) % KEY_BUFFER_CAPACITY)] = {key, shift_flags, false};
    ++s.count;
    return true;
}

void bios_set_shift_flags(uint8_t flags) { state().flags = flags; }

void set_key_filter(KeyFilter filter) { state().filter = filter; }
KeyFilter key_filter() { return state().filter; }

void keyboard_reset() { state() = KeyboardState{}; }

}  // namespace platform
