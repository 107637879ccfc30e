// The SDL2 window: a streaming texture of the screen image, drawn at whole-number scale
// (nearest pixels), and SDL key events handed to the BIOS keyboard. The SDL library is not
// linked: it is opened with dlopen when the first window is needed, so a headless run never
// pays for mapping it and the many libraries it pulls in.
#include "private/frontend_sdl.h"

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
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
           take(library, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds, error);
}

struct WindowState {
    bool sdl_started = false;
    SdlCalls sdl{};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, scale = 1;
    bool shown = false;
    std::vector<uint32_t> argb;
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

bool open_window(WindowState& s, int width, int height, int scale, std::string& error) {
    if (!s.sdl_started) {
        // A failed load is tried again at the next window, like a failed SDL_Init.
        if (!load_sdl(s.sdl, error)) return false;
        // Ctrl-C on the terminal keeps ending the program as usual instead of becoming a
        // window close; nearest-pixel scaling keeps the dots sharp.
        s.sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        s.sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (s.sdl.Init(SDL_INIT_VIDEO) != 0) {
            error = s.sdl.GetError();
            return false;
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
    s.renderer = s.sdl.CreateRenderer(s.window, -1, 0);
    if (!s.renderer) s.renderer = s.sdl.CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        error = s.sdl.GetError();
        s.sdl.DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    // Keys come as key events only: no text input, no input-method window.
    s.sdl.StopTextInput();
    s.scale = scale;
    return true;
}

bool fit_texture(WindowState& s, int width, int height, std::string& error) {
    if (s.texture && s.width == width && s.height == height) return true;
    if (s.texture) s.sdl.DestroyTexture(s.texture);
    s.texture = s.sdl.CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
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

void present(WindowState& s) {
    s.sdl.SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    s.sdl.RenderClear(s.renderer);
    s.sdl.RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    s.sdl.RenderPresent(s.renderer);
}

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
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && s.shown && s.texture) present(s);
        break;
    default: break;
    }
}

}  // namespace

bool window_show(const FrameImage& image, int scale, std::string& error) {
    WindowState& s = state();
    if (!s.window && !open_window(s, image.width, image.height, scale, error)) return false;
    if (!fit_texture(s, image.width, image.height, error)) return false;
    s.argb.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) s.argb[i] = 0xFF000000u | VGA_PALETTE[image.pixels[i] & 0x0F];
    s.sdl.UpdateTexture(s.texture, nullptr, s.argb.data(), image.width * static_cast<int>(sizeof(uint32_t)));
    if (!s.shown) {
        s.sdl.ShowWindow(s.window);
        s.sdl.RaiseWindow(s.window);
        s.shown = true;
    }
    present(s);
    return true;
}

void window_hide() {
    WindowState& s = state();
    if (s.window && s.shown) s.sdl.HideWindow(s.window);
    s.shown = false;
}

bool window_visible() { return state().shown; }

WindowEvents window_pump(unsigned wait_ms) {
    WindowState& s = state();
    WindowEvents result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    if (!s.sdl_started) {
        std::this_thread::sleep_until(deadline);
        return result;
    }
    for (;;) {
        SDL_Event event;
        while (s.sdl.PollEvent(&event)) handle(s, event, result);
        if (result.key_delivered || result.close_requested) return result;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return result;
        if (s.sdl.WaitEventTimeout(&event, static_cast<int>(left.count()))) handle(s, event, result);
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
