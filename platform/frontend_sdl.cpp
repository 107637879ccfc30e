// The SDL2 window: a streaming texture of the screen image, drawn at whole-number scale
// (nearest pixels), and SDL key events handed to the BIOS keyboard.
#include "platform/frontend_sdl.h"

#include <SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl_key_map.h"

namespace platform {
namespace {

struct WindowState {
    bool sdl_started = false;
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

bool open_window(WindowState& s, int width, int height, int scale, std::string& error) {
    if (!s.sdl_started) {
        // Ctrl-C on the terminal keeps ending the program as usual instead of becoming a
        // window close; nearest-pixel scaling keeps the dots sharp.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        s.sdl_started = true;
    }
    s.window = SDL_CreateWindow("hanjadic", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                height * scale, SDL_WINDOW_HIDDEN);
    if (!s.window) {
        error = SDL_GetError();
        return false;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        error = SDL_GetError();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    // Keys come as key events only: no text input, no input-method window.
    SDL_StopTextInput();
    s.scale = scale;
    return true;
}

bool fit_texture(WindowState& s, int width, int height, std::string& error) {
    if (s.texture && s.width == width && s.height == height) return true;
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!s.texture) {
        error = SDL_GetError();
        return false;
    }
    s.width = width;
    s.height = height;
    SDL_SetWindowSize(s.window, width * s.scale, height * s.scale);
    SDL_RenderSetLogicalSize(s.renderer, width, height);
    SDL_RenderSetIntegerScale(s.renderer, SDL_TRUE);
    return true;
}

void present(WindowState& s) {
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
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
    SDL_UpdateTexture(s.texture, nullptr, s.argb.data(), image.width * static_cast<int>(sizeof(uint32_t)));
    if (!s.shown) {
        SDL_ShowWindow(s.window);
        SDL_RaiseWindow(s.window);
        s.shown = true;
    }
    present(s);
    return true;
}

void window_hide() {
    WindowState& s = state();
    if (s.window && s.shown) SDL_HideWindow(s.window);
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
        while (SDL_PollEvent(&event)) handle(s, event, result);
        if (result.key_delivered || result.close_requested) return result;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return result;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count()))) handle(s, event, result);
    }
}

// Runs at process exit: the window goes, but SDL itself is left to the end of the process,
// since SDL_Quit unloads the system libraries it opened and that hides where their own
// leftovers came from.
void window_close() {
    WindowState& s = state();
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    const bool sdl_started = s.sdl_started;
    s = WindowState{};
    s.sdl_started = sdl_started;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// The desktop bus library that SDL uses keeps one buffer to the end of the process; a
// sanitizer build of a window run would otherwise end with a leak report and status 1.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
