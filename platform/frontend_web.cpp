// The browser page front-end (an Emscripten build): the window calls of frontend_sdl.h drawn
// into the page's canvas, keys and text from the page's events, and the page's test interface.
// The page script (web/page.js) owns the DOM; it calls the hj_web_* entry points below and is
// called back through the Module.hj* functions it defines. The program's blocking waits yield
// to the browser through emscripten_sleep (the build uses Asyncify), so events arrive between
// two slices of a wait.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "private/frontend_render.h"
#include "private/frontend_sdl.h"
#include "platform/clipboard.h"
#include "platform/desktop_events.h"
#include "platform/frontend.h"
#include "platform/interpreter.h"
#include "private/key_map.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "private/png_shot.h"

namespace platform {
namespace {

struct PageState {
    bool shown = false;
    std::vector<uint8_t> rgba;  // the last screen handed to the page, 4 bytes a pixel
    FrameImage screen;          // the screen of hj_web_screen_rgba
    std::vector<uint8_t> screen_rgba;
    std::string script_error;
    // The page gave input the program must take now, during the current wait: key-script
    // lines, or a click, wheel step, text or key queued as a desktop event.
    bool input_added = false;
};

PageState& state() {
    static PageState s;
    return s;
}

// Palette expansion in the program, so the page only copies bytes into the canvas: the rows
// first..last of the image into the same rows of rgba (4 bytes a pixel, the image's size).
void expand(const FrameImage& image, int first, int last, std::vector<uint8_t>& rgba) {
    rgba.resize(image.pixels.size() * 4);
    const size_t begin = static_cast<size_t>(first) * image.width, end = static_cast<size_t>(last + 1) * image.width;
    uint8_t* out = rgba.data() + 4 * begin;
    for (size_t i = begin; i < end; ++i) {
        const uint32_t c = VGA_PALETTE[image.pixels[i] & 0x0F];
        *out++ = static_cast<uint8_t>(c >> 16);
        *out++ = static_cast<uint8_t>(c >> 8);
        *out++ = static_cast<uint8_t>(c);
        *out++ = 0xFF;
    }
}

// Waits until the page has written every changed file of the program directory to the
// browser's storage; at once when nothing changed since the last time.
EM_ASYNC_JS(void, page_store_files, (), { await Module.hjStoreFiles(); });

// What the program wrote goes from the C library's buffers to the file system, and from there
// to storage, before the next screen shows it done (or the program waits for a key).
void store_written_files() {
    std::fflush(nullptr);
    if (EM_ASM_INT({ return Module.hjFilesChanged(); })) page_store_files();
}

// The program waits for a key: what it wrote is in storage before the page hears of it.
void key_wait() {
    store_written_files();
    EM_ASM({ Module.hjKeyWait(); });
}

}  // namespace

bool window_show(const FrameImage& image, int, int first, int last, std::string&) {
    PageState& s = state();
    store_written_files();
    // A new or resized screen is sent whole.
    if (!s.shown || s.rgba.size() != image.pixels.size() * 4) {
        first = 0;
        last = image.height - 1;
    }
    expand(image, first, last, s.rgba);
    EM_ASM({ Module.hjPresent($0, $1, $2, $3, $4); }, s.rgba.data(), image.width, image.height, first, last);
    s.shown = true;
    return true;
}

void window_hide() { state().shown = false; }

bool window_visible() { return state().shown; }

// A page always has its canvas.
bool window_lacks_display() { return false; }

WindowEvents window_pump(unsigned wait_ms) {
    WindowEvents result;
    PageState& s = state();
    s.input_added = false;
    store_written_files();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    const int buffered = bios_keys_buffered();
    for (;;) {
        if (bios_keys_buffered() > buffered) {
            result.key_delivered = true;
            return result;
        }
        if (s.input_added) return result;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return result;
        emscripten_sleep(static_cast<unsigned>(left < 8 ? left : 8));
    }
}

// The program has ended (the exit command): what it wrote is stored, and the page shows its
// closing screen.
void window_close() {
    store_written_files();
    EM_ASM({ Module.hjClosed(); });
}

EM_JS(void, page_clipboard_put, (const char* text), { Module.hjClipboardWrite(UTF8ToString(text)); });
EM_JS(char*, page_clipboard_take, (), {
    const text = Module.hjClipboardRead();
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

namespace {

// The page's clipboard: text put there goes to the system clipboard too where the browser lets
// the page write it (navigator.clipboard); reading gives what the page holds, which is also
// what its test interface's clipboard() answers. UTF-8 both ways.
void page_clipboard_write(const std::string& utf8) { page_clipboard_put(utf8.c_str()); }

std::string page_clipboard_read() {
    char* text = page_clipboard_take();
    std::string result(text);
    std::free(text);
    return result;
}

}  // namespace

// A page has no command interpreter: the shell escape says so instead of starting one.
bool command_interpreter_available() { return false; }
std::string command_interpreter() { return {}; }
bool run_command_interpreter(const std::string&) { return false; }
std::string terminal_bytes_of_key(uint16_t) { return {}; }

// Shots are never written in a page: its test interface gives the screen as a PNG instead.
bool write_png(const std::string&, const FrameImage&) { return false; }

// The page's tab carries the program's name; it has no window icon to set.
void set_window_icon(const uint32_t*, int) {}

}  // namespace platform

using namespace platform;

extern "C" {

// Called by the page once the runtime is up, before the program starts.
EMSCRIPTEN_KEEPALIVE void hj_web_start() {
    set_key_wait_hook(key_wait);
    // The program's copies and pastes go through the page's clipboard bridge.
    static const ClipboardBackend page_clipboard{
        [](const std::string& utf8) { page_clipboard_write(utf8); },
        [](std::string& utf8) {
            utf8 = page_clipboard_read();
            return true;
        }};
    set_clipboard_backend(&page_clipboard);
}

// A key press or release from the page: code is KeyboardEvent.code, modifiers a set of bits
// (1 left Shift, 2 right Shift, 4 Ctrl, 8 Alt, 16 Caps Lock, 32 Num Lock). 1 when the key is one
// of the PC keyboard's (the page then keeps the browser from acting on it), else 0.
EMSCRIPTEN_KEEPALIVE int hj_web_key(const char* code, int modifiers, int down) {
    KeyModifiers m;
    m.left_shift = (modifiers & 1) != 0;
    m.right_shift = (modifiers & 2) != 0;
    m.ctrl = (modifiers & 4) != 0;
    m.alt = (modifiers & 8) != 0;
    m.caps = (modifiers & 16) != 0;
    m.num = (modifiers & 32) != 0;
    const uint8_t flags = shift_flags_of_modifiers(m);
    bios_set_shift_flags(flags);
    const auto usage = usage_of_dom_code(code);
    if (!usage) return 0;
    const auto word = key_word_of_usage(*usage, m);
    if (!word) return 0;
    // Behind any text or mouse event still waiting, so the order the user gave is kept.
    if (down) {
        post_key(*word, flags);
        state().input_added = true;
    }
    return 1;
}

// Text the page received whole (a finished input-method composition, a paste): typed as key
// presses, Hangul syllables and jamo on the 2-beolsik keys, one press at each wait of the
// program like the key script's; other text (Hanja) goes in whole as input-method text, and
// the field leaves out what Johab cannot hold.
EMSCRIPTEN_KEEPALIVE void hj_web_text(const char* utf8) {
    std::string line = "hangul ";
    for (const char* p = utf8; *p; ++p) line += *p == '\n' || *p == '\r' ? ' ' : *p;
    KeyScript script = parse_key_script(line);
    if (script.error_line != 0) {
        // Text that holds more than Hangul and ASCII (Hanja from the input method, a pasted
        // line) goes to the program whole, as the window's input-method text does.
        DesktopEvent event;
        event.kind = DesktopEventKind::text;
        event.text = utf8;
        post_event(std::move(event));
        state().input_added = true;
        return;
    }
    append_key_script(std::move(script.events));
    state().input_added = true;
}

// Key-script lines from the page's test interface, run after those still waiting. Shot lines
// are left out (the page gives the screen through hj_web_screen_rgba). 0 when the script is
// valid, else the number of its first bad line (hj_web_script_error says what is wrong).
EMSCRIPTEN_KEEPALIVE int hj_web_run_script(const char* text) {
    KeyScript script = parse_key_script(text);
    if (script.error_line != 0) {
        state().script_error = script.error;
        return script.error_line;
    }
    std::vector<ScriptEvent> events;
    for (ScriptEvent& e : script.events)
        if (e.kind != ScriptEventKind::shot) events.push_back(std::move(e));
    append_key_script(std::move(events));
    state().input_added = true;
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* hj_web_script_error() { return state().script_error.c_str(); }

// True when the whole script has run.
EMSCRIPTEN_KEEPALIVE int hj_web_script_done() { return key_script_exhausted() ? 1 : 0; }

// The current screen, the pixels a shot writes, as RGBA bytes of hj_web_screen_width() x
// hj_web_screen_height(); valid until the next call.
EMSCRIPTEN_KEEPALIVE const uint8_t* hj_web_screen_rgba() {
    PageState& s = state();
    render_current_screen(s.screen);
    expand(s.screen, 0, s.screen.height - 1, s.screen_rgba);
    return s.screen_rgba.data();
}
EMSCRIPTEN_KEEPALIVE int hj_web_screen_width() { return state().screen.width; }
EMSCRIPTEN_KEEPALIVE int hj_web_screen_height() { return state().screen.height; }

// A mouse event at pixel (x, y) of the emulated screen: kind 1 press, 3 wheel (steps in
// buttons, up positive), other kinds (moves, releases) mean nothing to the program; buttons as
// DOM MouseEvent.buttons. A press goes to the
// program as a click (the right button as such); a second press within half a second near the
// first is a double click, as the desktop counts them.
EMSCRIPTEN_KEEPALIVE void hj_web_mouse(int x, int y, int kind, int buttons) {
    static double last_press = -1e9;
    static int last_x = -100, last_y = -100;
    if (kind == 1) {
        const double now = emscripten_get_now();
        DesktopEvent event;
        event.kind = DesktopEventKind::click;
        event.x = x;
        event.y = y;
        event.right = (buttons & 2) != 0;
        event.double_click = !event.right && now - last_press < 500 && std::abs(x - last_x) <= 4 &&
                             std::abs(y - last_y) <= 4;
        last_press = event.double_click ? -1e9 : now;
        last_x = x;
        last_y = y;
        post_event(std::move(event));
        state().input_added = true;
    } else if (kind == 3 && buttons != 0) {
        DesktopEvent event;
        event.kind = DesktopEventKind::wheel;
        event.x = x;
        event.y = y;
        event.steps = buttons;
        post_event(std::move(event));
        state().input_added = true;
    }
}

}  // extern "C"
