// The SDL2 window: a streaming texture of the screen image, drawn at whole-number scale
// (nearest pixels), and SDL key events handed to the BIOS keyboard. The SDL library is not
// linked: it is opened with dlopen when the first window is needed, so a headless run never
// pays for mapping it and the many libraries it pulls in.
#include "private/frontend_sdl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "private/sdl_key_map.h"

namespace platform {
namespace {

constexpr const char* SDL_LIBRARY = "libSDL2-2.0.so.0";

// Every SDL function the window uses, with the signature its header declares.
struct SdlCalls {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_Init) Init;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_CreateRenderer) CreateRenderer;
    decltype(&SDL_DestroyRenderer) DestroyRenderer;
    decltype(&SDL_StopTextInput) StopTextInput;
    decltype(&SDL_CreateTexture) CreateTexture;
    decltype(&SDL_DestroyTexture) DestroyTexture;
    decltype(&SDL_UpdateTexture) UpdateTexture;
    decltype(&SDL_SetWindowSize) SetWindowSize;
    decltype(&SDL_ShowWindow) ShowWindow;
    decltype(&SDL_RaiseWindow) RaiseWindow;
    decltype(&SDL_HideWindow) HideWindow;
    decltype(&SDL_RenderSetLogicalSize) RenderSetLogicalSize;
    decltype(&SDL_RenderSetIntegerScale) RenderSetIntegerScale;
    decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor;
    decltype(&SDL_RenderClear) RenderClear;
    decltype(&SDL_RenderCopy) RenderCopy;
    decltype(&SDL_RenderPresent) RenderPresent;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
    decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
    decltype(&SDL_GetWindowWMInfo) GetWindowWMInfo;
    decltype(&SDL_GetRendererInfo) GetRendererInfo;
    decltype(&SDL_HasEvents) HasEvents;
    decltype(&SDL_IsTextInputActive) IsTextInputActive;
};

// The X11 connection under an X11 window, for sleeping on it directly (see window_pump).
struct XConnection {
    Display* display = nullptr;
    int fd = -1;
    decltype(&XFlush) Flush = nullptr;
    decltype(&XEventsQueued) EventsQueued = nullptr;
};

// Takes one function out of the library into its slot; names the symbol when it is missing.
template <typename F>
bool take(void* library, const char* name, F& slot, std::string& error) {
    void* address = dlsym(library, name);
    if (!address) {
        error = std::string(SDL_LIBRARY) + " lacks " + name;
        return false;
    }
    // dlsym hands back a data pointer; POSIX guarantees it converts to the function's type.
    slot = reinterpret_cast<F>(address);
    return true;
}

// Opens the library and fills the table; false with the reason when either fails. The
// library stays loaded to the end of the process, like SDL itself (see window_close).
bool load_sdl(SdlCalls& sdl, std::string& error) {
    void* library = dlopen(SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        error = reason ? reason : std::string("cannot load ") + SDL_LIBRARY;
        return false;
    }
    return take(library, "SDL_SetHint", sdl.SetHint, error) &&
           take(library, "SDL_Init", sdl.Init, error) &&
           take(library, "SDL_GetError", sdl.GetError, error) &&
           take(library, "SDL_GetCurrentVideoDriver", sdl.GetCurrentVideoDriver, error) &&
           take(library, "SDL_CreateWindow", sdl.CreateWindow, error) &&
           take(library, "SDL_DestroyWindow", sdl.DestroyWindow, error) &&
           take(library, "SDL_CreateRenderer", sdl.CreateRenderer, error) &&
           take(library, "SDL_DestroyRenderer", sdl.DestroyRenderer, error) &&
           take(library, "SDL_StopTextInput", sdl.StopTextInput, error) &&
           take(library, "SDL_CreateTexture", sdl.CreateTexture, error) &&
           take(library, "SDL_DestroyTexture", sdl.DestroyTexture, error) &&
           take(library, "SDL_UpdateTexture", sdl.UpdateTexture, error) &&
           take(library, "SDL_SetWindowSize", sdl.SetWindowSize, error) &&
           take(library, "SDL_ShowWindow", sdl.ShowWindow, error) &&
           take(library, "SDL_RaiseWindow", sdl.RaiseWindow, error) &&
           take(library, "SDL_HideWindow", sdl.HideWindow, error) &&
           take(library, "SDL_RenderSetLogicalSize", sdl.RenderSetLogicalSize, error) &&
           take(library, "SDL_RenderSetIntegerScale", sdl.RenderSetIntegerScale, error) &&
           take(library, "SDL_SetRenderDrawColor", sdl.SetRenderDrawColor, error) &&
           take(library, "SDL_RenderClear", sdl.RenderClear, error) &&
           take(library, "SDL_RenderCopy", sdl.RenderCopy, error) &&
           take(library, "SDL_RenderPresent", sdl.RenderPresent, error) &&
           take(library, "SDL_PollEvent", sdl.PollEvent, error) &&
           take(library, "SDL_WaitEventTimeout", sdl.WaitEventTimeout, error) &&
           take(library, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds, error) &&
           take(library, "SDL_GetWindowWMInfo", sdl.GetWindowWMInfo, error) &&
           take(library, "SDL_GetRendererInfo", sdl.GetRendererInfo, error) &&
           take(library, "SDL_HasEvents", sdl.HasEvents, error) &&
           take(library, "SDL_IsTextInputActive", sdl.IsTextInputActive, error);
}

struct WindowState {
    bool sdl_started = false;
    bool no_display = false;  // the last failure: no display to show a window on
    SdlCalls sdl{};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, scale = 1;
    bool shown = false;
    // The software renderer draws into the window's own image, which keeps what was drawn:
    // there a change is drawn alone. Other renderers redraw the whole picture every time.
    bool keeps_picture = false;
    bool redraw_whole = true;  // the window's image is new or was resized: nothing of it kept
    XConnection x11;
    std::vector<uint32_t> rgb;
};

WindowState& state() {
    static WindowState s;
    return s;
}

// The largest scale up to the one asked for at which the tallest screen (640x480) still fits
// the desktop, so that no part of the window lies off the screen; at least 1.
int fitted_scale(WindowState& s, int scale) {
    SDL_Rect usable{};
    if (s.sdl.GetDisplayUsableBounds(0, &usable) != 0) return scale;
    while (scale > 1 && (640 * scale > usable.w || 480 * scale > usable.h)) --scale;
    return scale;
}

bool variable_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Without a desktop SDL falls back to drivers that draw into memory only: a window there is
// never seen and the program would wait for ever on it. Only a real display is taken.
bool draws_nowhere(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

bool no_display(WindowState& s, std::string reason, std::string& error) {
    s.no_display = true;
    error = "no display to open the window on (" + reason +
            "); run it from a desktop session, or without a window: hanjadic --headless --keys=FILE";
    return false;
}

// Whether OpenGL would run on a graphics card here. The picture is a 640x480 image scaled by
// whole numbers, which SDL's software renderer draws at little cost; an OpenGL renderer pays
// off only on a real card, while without one Mesa draws in software with a compiler and a
// dozen threads (some 55 MB more). A card is taken to be there when the kernel offers a render
// node of a graphics driver (not one of the virtual ones without hardware) and, on X11, the X
// server offers direct rendering (DRI3 or DRI2): Xvfb, VNC and remote-desktop servers do not,
// so their GL is Mesa's software rasteriser. Nothing of GL is loaded to find this out.
bool graphics_card_present(WindowState& s) {
    bool render_node = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) != 0 || access(entry.path().c_str(), R_OK | W_OK) != 0) continue;
        const std::string driver =
            std::filesystem::read_symlink("/sys/class/drm/" + name + "/device/driver", ec).filename().string();
        if (ec || driver == "vgem" || driver == "vkms" || driver.empty()) continue;
        render_node = true;
    }
    if (!render_node) return false;
    const char* driver = s.sdl.GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!s.sdl.GetWindowWMInfo(s.window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // SDL has libX11 loaded already; only look it up.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return true;
    auto query = reinterpret_cast<decltype(&XQueryExtension)>(dlsym(x11, "XQueryExtension"));
    bool direct = true;
    if (query) {
        int opcode = 0, event = 0, error = 0;
        direct = query(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
                 query(info.info.x11.display, "DRI2", &opcode, &event, &error);
    }
    dlclose(x11);
    return direct;
}

// The X11 connection of an X11 window; display stays null elsewhere or when libX11's calls
// are not found.
XConnection x11_connection(WindowState& s) {
    XConnection x;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!s.sdl.GetWindowWMInfo(s.window, &info) || info.subsystem != SDL_SYSWM_X11) return x;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return x;
    auto number = reinterpret_cast<decltype(&XConnectionNumber)>(dlsym(x11, "XConnectionNumber"));
    x.Flush = reinterpret_cast<decltype(&XFlush)>(dlsym(x11, "XFlush"));
    x.EventsQueued = reinterpret_cast<decltype(&XEventsQueued)>(dlsym(x11, "XEventsQueued"));
    // SDL keeps libX11 loaded as long as the window lives, so the handle can go now.
    dlclose(x11);
    if (!number || !x.Flush || !x.EventsQueued) return XConnection{};
    x.display = info.info.x11.display;
    x.fd = number(x.display);
    return x;
}

bool open_window(WindowState& s, int width, int height, int scale, std::string& error) {
    s.no_display = false;
    if (!s.sdl_started && !variable_set("DISPLAY") && !variable_set("WAYLAND_DISPLAY") && !variable_set("SDL_VIDEODRIVER"))
        return no_display(s, "DISPLAY and WAYLAND_DISPLAY are unset", error);
    if (!s.sdl_started) {
        // A failed load is tried again at the next window, like a failed SDL_Init.
        if (!load_sdl(s.sdl, error)) return false;
        // Ctrl-C on the terminal keeps ending the program as usual instead of becoming a
        // window close; nearest-pixel scaling keeps the dots sharp.
        s.sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        s.sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // An X display alone is opened through X only: SDL's other tries print lines of their
        // own on standard error before they fail.
        if (!variable_set("SDL_VIDEODRIVER") && !variable_set("WAYLAND_DISPLAY")) s.sdl.SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (s.sdl.Init(SDL_INIT_VIDEO) != 0) {
            const char* display = std::getenv("DISPLAY");
            return no_display(s, (display && *display ? "DISPLAY=" + std::string(display) + ": " : std::string()) +
                                     s.sdl.GetError(),
                              error);
        }
        const char* driver = s.sdl.GetCurrentVideoDriver();
        if (draws_nowhere(driver)) {
            const std::string reason = std::string("only the video driver ") + (driver ? driver : "(none)");
            return no_display(s, reason, error);
        }
        s.sdl_started = true;
    }
    scale = fitted_scale(s, scale);
    s.window = s.sdl.CreateWindow("hanjadic", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                height * scale, SDL_WINDOW_HIDDEN);
    if (!s.window) {
        error = s.sdl.GetError();
        return false;
    }
    // Without a card the software renderer draws straight into the window's shared-memory
    // image; SDL_RENDER_DRIVER in the environment still chooses another.
    if (!graphics_card_present(s)) {
        s.sdl.SetHint(SDL_HINT_RENDER_DRIVER, "software");
        s.sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    s.renderer = s.sdl.CreateRenderer(s.window, -1, 0);
    if (!s.renderer) s.renderer = s.sdl.CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        error = s.sdl.GetError();
        s.sdl.DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    SDL_RendererInfo info{};
    s.keeps_picture = s.sdl.GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Keys come as key events only: no text input, no input-method window.
    s.sdl.StopTextInput();
    s.x11 = x11_connection(s);
    s.scale = scale;
    return true;
}

// Makes the texture fit the image; fresh says whether it was made afresh (nothing of the image
// in it yet).
bool fit_texture(WindowState& s, int width, int height, bool& fresh, std::string& error) {
    fresh = false;
    if (s.texture && s.width == width && s.height == height) return true;
    fresh = true;
    if (s.texture) s.sdl.DestroyTexture(s.texture);
    // No alpha channel: the texture is copied, not blended, and in the pixel format of an X11
    // window, so the software renderer scales it by a plain copy of pixels.
    s.texture = s.sdl.CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!s.texture) {
        error = s.sdl.GetError();
        return false;
    }
    s.width = width;
    s.height = height;
    s.sdl.SetWindowSize(s.window, width * s.scale, height * s.scale);
    s.sdl.RenderSetLogicalSize(s.renderer, width, height);
    s.sdl.RenderSetIntegerScale(s.renderer, SDL_TRUE);
    return true;
}

// Puts the picture in the window: the whole of it, or only the texture rows first..last where
// the window keeps the rest from the last time.
void present(WindowState& s, int first, int last) {
    if (!s.keeps_picture || s.redraw_whole || (first <= 0 && last >= s.height - 1)) {
        s.sdl.SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        s.sdl.RenderClear(s.renderer);
        s.sdl.RenderCopy(s.renderer, s.texture, nullptr, nullptr);
        s.redraw_whole = false;
    } else {
        const SDL_Rect rows{0, first, s.width, last - first + 1};
        s.sdl.RenderCopy(s.renderer, s.texture, &rows, &rows);
    }
    s.sdl.RenderPresent(s.renderer);
}

void present_whole(WindowState& s) { present(s, 0, s.height - 1); }

void deliver_key(const SDL_KeyboardEvent& event, WindowEvents& result) {
    const uint8_t flags = shift_flags_of(event.keysym.mod);
    bios_set_shift_flags(flags);
    if (event.type != SDL_KEYDOWN) return;
    if (const auto key = key_word_of(event.keysym.scancode, event.keysym.mod)) {
        bios_push_key(*key, flags);
        result.key_delivered = true;
    }
}

void handle(WindowState& s, const SDL_Event& event, WindowEvents& result) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: deliver_key(event.key, result); break;
    case SDL_QUIT: result.close_requested = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.redraw_whole = true;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && s.shown && s.texture) present_whole(s);
        break;
    default: break;
    }
}

}  // namespace

bool window_show(const FrameImage& image, int scale, int first, int last, std::string& error) {
    WindowState& s = state();
    if (!s.window && !open_window(s, image.width, image.height, scale, error)) return false;
    bool fresh = false;
    if (!fit_texture(s, image.width, image.height, fresh, error)) return false;
    if (fresh || s.rgb.size() != image.pixels.size()) {
        s.redraw_whole = true;
        first = 0;
        last = image.height - 1;
    }
    if (first < 0) first = 0;
    if (last > image.height - 1) last = image.height - 1;
    s.rgb.resize(image.pixels.size());
    const size_t begin = static_cast<size_t>(first) * image.width, end = static_cast<size_t>(last + 1) * image.width;
    for (size_t i = begin; i < end; ++i) s.rgb[i] = VGA_PALETTE[image.pixels[i] & 0x0F];
    const SDL_Rect rows{0, first, image.width, last - first + 1};
    s.sdl.UpdateTexture(s.texture, &rows, s.rgb.data() + begin, image.width * static_cast<int>(sizeof(uint32_t)));
    if (!s.shown) {
        s.sdl.ShowWindow(s.window);
        s.sdl.RaiseWindow(s.window);
        s.shown = true;
        s.redraw_whole = true;
    }
    present(s, first, last);
    return true;
}

void window_hide() {
    WindowState& s = state();
    if (s.window && s.shown) s.sdl.HideWindow(s.window);
    s.shown = false;
}

bool window_visible() { return state().shown; }

bool window_lacks_display() { return state().no_display; }

// Whether nothing waits to be taken: no event in SDL's queue or Xlib's, and nothing unread on
// the connection. Only known for an X11 window without text input (whose input method talks
// over another connection); false elsewhere.
bool display_quiet(WindowState& s) {
    if (!s.x11.display || s.sdl.IsTextInputActive()) return false;
    if (s.sdl.HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || s.x11.EventsQueued(s.x11.display, QueuedAlready) > 0)
        return false;
    pollfd p{s.x11.fd, POLLIN, 0};
    return poll(&p, 1, 0) == 0;
}

WindowEvents window_pump(unsigned wait_ms) {
    using std::chrono::steady_clock;
    WindowState& s = state();
    WindowEvents result;
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(wait_ms);
    if (!s.sdl_started) {
        std::this_thread::sleep_until(deadline);
        return result;
    }
    // Every look at the event queue costs SDL a dozen reads of the display connection; an X11
    // window sleeps on the connection itself and lets SDL look only when something came.
    for (;;) {
        SDL_Event event;
        if (!display_quiet(s)) {
            while (s.sdl.PollEvent(&event)) handle(s, event, result);
            if (result.key_delivered || result.close_requested) return result;
        }
        // The time left, rounded up: a part of a millisecond is slept, not polled for.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return result;
        if (s.x11.display && !s.sdl.IsTextInputActive()) {
            s.x11.Flush(s.x11.display);
            pollfd p{s.x11.fd, POLLIN, 0};
            if (s.x11.EventsQueued(s.x11.display, QueuedAlready) == 0 && poll(&p, 1, static_cast<int>(left)) == 0)
                return result;
        } else if (s.sdl.WaitEventTimeout(&event, static_cast<int>(left))) {
            handle(s, event, result);
        }
    }
}

// Runs at process exit: the window goes, but SDL itself is left to the end of the process,
// since SDL_Quit unloads the system libraries it opened and that hides where their own
// leftovers came from.
void window_close() {
    WindowState& s = state();
    if (s.texture) s.sdl.DestroyTexture(s.texture);
    if (s.renderer) s.sdl.DestroyRenderer(s.renderer);
    if (s.window) s.sdl.DestroyWindow(s.window);
    const bool sdl_started = s.sdl_started;
    const SdlCalls sdl = s.sdl;
    s = WindowState{};
    s.sdl_started = sdl_started;
    s.sdl = sdl;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// The desktop bus library that SDL uses keeps one buffer to the end of the process; a
// sanitizer build of a window run would otherwise end with a leak report and status 1.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
