// The key script of --keys: its parser (text in, events out) and the runner that feeds the
// events to the BIOS keyboard at the program's wait points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One key press as it reaches the BIOS buffer: the key word and the shift flags held with it.
struct ScriptKey {
    uint16_t key;
    uint8_t shift_flags;
};

enum class ScriptEventKind { press, burst, caps, wait, shot, text, clipboard, clipboard_save, click, wheel };

struct ScriptEvent {
    ScriptEventKind kind = ScriptEventKind::press;
    int line = 0;                 // line of the script the event comes from (1-based)
    std::vector<ScriptKey> keys;  // press: one key; burst: all keys of the burst
    bool caps_on = false;         // caps
    unsigned wait_ms = 0;         // wait
    std::string shot_file;        // shot, clipboard-save: the file
    std::string text;             // text, clipboard: UTF-8
    int x = 0, y = 0;             // click, wheel
    bool right = false;           // click
    bool double_click = false;    // click
    int steps = 0;                // wheel
};

struct KeyScript {
    std::vector<ScriptEvent> events;
    int error_line = 0;  // 0: the script is valid
    std::string error;   // what is wrong on error_line
};

// Most presses one burst may put into the buffer at once (the room of the BIOS buffer).
constexpr int BURST_MAX = 15;

// Parses a whole script. On the first bad line the result carries its line number and a
// message, and the events parsed so far.
KeyScript parse_key_script(std::string_view text);

// Hands the parsed events to the runner; they are consumed at wait points (see keyboard.h).
void install_key_script(std::vector<ScriptEvent> events);

// Adds events after those of the script not yet run (a fresh script when all have run).
void append_key_script(std::vector<ScriptEvent> events);

// Called whenever the program waits for a key with the buffer empty and the script used up (a
// blocking read, or a delay right after a test for a key found none): the moments a headless
// run would end with "key script ended"; again and again while the wait lasts. Window and page
// only; nullptr: none.
void set_key_wait_hook(void (*hook)());

// True while the script still holds a key press (text mode prefers the script over the terminal).
bool key_script_has_presses();
// True when every event of the script has run.
bool key_script_exhausted();

}  // namespace platform
