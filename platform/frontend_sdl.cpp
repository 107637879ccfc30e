// The SDL2 window: a streaming texture of the screen image, enlarged by whole pixels into a
// second texture and drawn from there smoothly at the largest 4:3 size the window holds,
// letterboxed in black; SDL key, text, mouse and clipboard events handed to the emulated PC.
// The SDL library is not linked: it is opened with dlopen when the first window is needed, so
// a headless run never pays for mapping it and the many libraries it pulls in.
#include "private/frontend_sdl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/clipboard.h"
#include "platform/desktop_events.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/options.h"
#include "platform/window_geometry.h"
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
    decltype(&SDL_ShowWindow) ShowWindow;
    decltype(&SDL_RaiseWindow) RaiseWindow;
    decltype(&SDL_HideWindow) HideWindow;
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
    decltype(&SDL_StartTextInput) StartTextInput;
    decltype(&SDL_SetTextInputRect) SetTextInputRect;
    decltype(&SDL_SetWindowFullscreen) SetWindowFullscreen;
    decltype(&SDL_GetWindowFlags) GetWindowFlags;
    decltype(&SDL_SetWindowMinimumSize) SetWindowMinimumSize;
    decltype(&SDL_GetWindowSize) GetWindowSize;
    decltype(&SDL_GetRendererOutputSize) GetRendererOutputSize;
    decltype(&SDL_SetRenderTarget) SetRenderTarget;
    decltype(&SDL_SetTextureScaleMode) SetTextureScaleMode;
    decltype(&SDL_GetMouseState) GetMouseState;
    decltype(&SDL_GetModState) GetModState;
    decltype(&SDL_SetClipboardText) SetClipboardText;
    decltype(&SDL_GetClipboardText) GetClipboardText;
    decltype(&SDL_free) Free;
    decltype(&SDL_CreateRGBSurfaceWithFormat) CreateRGBSurfaceWithFormat;
    decltype(&SDL_FreeSurface) FreeSurface;
    decltype(&SDL_SetWindowIcon) SetWindowIcon;
    // Newer than the rest (2.26): the X11 primary selection; null when the library lacks it.
    decltype(&SDL_SetPrimarySelectionText) SetPrimarySelectionText;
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

template <typename F>
void take_optional(void* library, const char* name, F& slot) {
    void* address = dlsym(library, name);
    slot = address ? reinterpret_cast<F>(address) : nullptr;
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
           take(library, "SDL_ShowWindow", sdl.ShowWindow, error) &&
           take(library, "SDL_RaiseWindow", sdl.RaiseWindow, error) &&
           take(library, "SDL_HideWindow", sdl.HideWindow, error) &&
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
           take(library, "SDL_IsTextInputActive", sdl.IsTextInputActive, error) &&
           take(library, "SDL_StartTextInput", sdl.StartTextInput, error) &&
           take(library, "SDL_SetTextInputRect", sdl.SetTextInputRect, error) &&
           take(library, "SDL_SetWindowFullscreen", sdl.SetWindowFullscreen, error) &&
           take(library, "SDL_GetWindowFlags", sdl.GetWindowFlags, error) &&
           take(library, "SDL_SetWindowMinimumSize", sdl.SetWindowMinimumSize, error) &&
           take(library, "SDL_GetWindowSize", sdl.GetWindowSize, error) &&
           take(library, "SDL_GetRendererOutputSize", sdl.GetRendererOutputSize, error) &&
           take(library, "SDL_SetRenderTarget", sdl.SetRenderTarget, error) &&
           take(library, "SDL_SetTextureScaleMode", sdl.SetTextureScaleMode, error) &&
           take(library, "SDL_GetMouseState", sdl.GetMouseState, error) &&
           take(library, "SDL_GetModState", sdl.GetModState, error) &&
           take(library, "SDL_SetClipboardText", sdl.SetClipboardText, error) &&
           take(library, "SDL_GetClipboardText", sdl.GetClipboardText, error) &&
           take(library, "SDL_free", sdl.Free, error) &&
           take(library, "SDL_CreateRGBSurfaceWithFormat", sdl.CreateRGBSurfaceWithFormat, error) &&
           take(library, "SDL_FreeSurface", sdl.FreeSurface, error) &&
           take(library, "SDL_SetWindowIcon", sdl.SetWindowIcon, error) &&
           (take_optional(library, "SDL_SetPrimarySelectionText", sdl.SetPrimarySelectionText), true);
}

// The window's title: the program's name in Hanja and in letters.
constexpr const char* WINDOW_TITLE = "漢字辭典 hanjadic";
// The whole-number enlargement before the smooth one stops here (a texture of 640 x 8 = 5120
// pixels a side is within every renderer's limit).
constexpr int MAX_ENLARGEMENT = 8;
// Characters of key presses kept to be matched with the text SDL reports for them.
constexpr size_t TYPED_ASCII_MAX = 32;

struct WindowState {
    bool sdl_started = false;
    bool no_display = false;  // the last failure: no display to show a window on
    SdlCalls sdl{};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;   // the screen image, one texel per pixel
    SDL_Texture* enlarged = nullptr;  // the image enlarged by whole pixels; null when unsupported
    int enlarged_w = 0, enlarged_h = 0;
    int width = 0, height = 0;
    bool shown = false;
    bool text_input = false;
    TextField text_spot;
    Rect picture;             // where the picture lies, in renderer output pixels
    std::string typed_ascii;  // characters key presses gave since the last text event
    std::vector<uint32_t> icon_argb;  // set by set_window_icon before or after the window opens
    int icon_size = 0;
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

bool start_sdl(WindowState& s, std::string& error) {
    if (s.sdl_started) return true;
    if (!variable_set("DISPLAY") && !variable_set("WAYLAND_DISPLAY") && !variable_set("SDL_VIDEODRIVER"))
        return no_display(s, "DISPLAY and WAYLAND_DISPLAY are unset", error);
    // A failed load is tried again at the next window, like a failed SDL_Init.
    if (!load_sdl(s.sdl, error)) return false;
    // Ctrl-C on the terminal keeps ending the program as usual instead of becoming a window
    // close; the input method shows its own preedit window next to the text entry.
    s.sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    s.sdl.SetHint(SDL_HINT_IME_SHOW_UI, "1");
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
    return true;
}

// The desktop clipboard, and on X11 the primary selection too, through SDL.
void sdl_clipboard_set(const std::string& utf8) {
    WindowState& s = state();
    std::string error;
    if (!start_sdl(s, error)) return;
    s.sdl.SetClipboardText(utf8.c_str());
    if (s.sdl.SetPrimarySelectionText) s.sdl.SetPrimarySelectionText(utf8.c_str());
}

bool sdl_clipboard_get(std::string& utf8) {
    WindowState& s = state();
    std::string error;
    if (!start_sdl(s, error)) return false;
    char* text = s.sdl.GetClipboardText();
    if (!text) return false;
    utf8 = text;
    s.sdl.Free(text);
    return true;
}

constexpr ClipboardBackend SDL_CLIPBOARD{sdl_clipboard_set, sdl_clipboard_get};

void apply_icon(WindowState& s) {
    if (!s.window || s.icon_size <= 0) return;
    SDL_Surface* icon = s.sdl.CreateRGBSurfaceWithFormat(0, s.icon_size, s.icon_size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    for (int y = 0; y < s.icon_size; ++y)
        std::memcpy(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch,
                    s.icon_argb.data() + static_cast<size_t>(y) * s.icon_size, sizeof(uint32_t) * s.icon_size);
    s.sdl.SetWindowIcon(s.window, icon);
    s.sdl.FreeSurface(icon);
}

bool open_window(WindowState& s, int requested_scale, std::string& error) {
    s.no_display = false;
    if (!start_sdl(s, error)) return false;
    SDL_Rect usable{};
    const bool have_usable = s.sdl.GetDisplayUsableBounds(0, &usable) == 0;
    const Size size = have_usable ? opening_size(requested_scale, usable.w, usable.h)
                                  : opening_size(std::max(requested_scale, 1), 0, 0);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options().fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = s.sdl.CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    if (!s.window) {
        error = s.sdl.GetError();
        return false;
    }
    s.sdl.SetWindowMinimumSize(s.window, 320, 240);
    // Without a card the software renderer draws straight into the window's shared-memory
    // image; SDL_RENDER_DRIVER in the environment still chooses another.
    if (!graphics_card_present(s)) {
        s.sdl.SetHint(SDL_HINT_RENDER_DRIVER, "software");
        s.sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // The picture is drawn through a texture of its own when its size is no whole multiple.
    s.renderer = s.sdl.CreateRenderer(s.window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!s.renderer) s.renderer = s.sdl.CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        error = s.sdl.GetError();
        s.sdl.DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    SDL_RendererInfo info{};
    s.keeps_picture = s.sdl.GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Text input starts when a text entry waits for typing.
    s.sdl.StopTextInput();
    s.text_input = false;
    s.x11 = x11_connection(s);
    apply_icon(s);
    set_clipboard_backend(&SDL_CLIPBOARD);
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
    s.sdl.SetTextureScaleMode(s.texture, SDL_ScaleModeNearest);
    s.width = width;
    s.height = height;
    return true;
}

// The enlarged texture for the picture's size now: whole multiples of the image on each axis,
// the smallest that reach the picture. False when the renderer cannot draw into textures.
bool fit_enlarged(WindowState& s) {
    const int w = s.width * enlargement(s.width, s.picture.w, MAX_ENLARGEMENT);
    const int h = s.height * enlargement(s.height, s.picture.h, MAX_ENLARGEMENT);
    if (s.enlarged && s.enlarged_w == w && s.enlarged_h == h) return true;
    if (s.enlarged) s.sdl.DestroyTexture(s.enlarged);
    // RGB888 like the image, so that the copy between them is a plain one.
    s.enlarged = s.sdl.CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    s.enlarged_w = w;
    s.enlarged_h = h;
    if (!s.enlarged) return false;
    s.sdl.SetTextureScaleMode(s.enlarged, SDL_ScaleModeLinear);
    return true;
}

// Puts the picture in the window, the largest 4:3 it holds with black around it. A picture of
// whole multiples of the image is drawn from it with nearest pixels, and where the window keeps
// what was drawn, only the rows first..last that changed. Any other size is enlarged by whole
// pixels into a texture first and drawn from there smoothly, whole.
void present(WindowState& s, int first, int last) {
    int out_w = 0, out_h = 0;
    if (s.sdl.GetRendererOutputSize(s.renderer, &out_w, &out_h) != 0) return;
    const Rect picture = picture_rect(out_w, out_h);
    if (picture.x != s.picture.x || picture.y != s.picture.y || picture.w != s.picture.w || picture.h != s.picture.h)
        s.redraw_whole = true;
    s.picture = picture;
    const SDL_Rect dest{picture.x, picture.y, picture.w, picture.h};
    const bool whole_multiple =
        s.width > 0 && s.height > 0 && picture.w % s.width == 0 && picture.h % s.height == 0;
    if (whole_multiple && s.keeps_picture && !s.redraw_whole && (first > 0 || last < s.height - 1)) {
        const int ky = picture.h / s.height;
        const SDL_Rect rows{0, first, s.width, last - first + 1};
        const SDL_Rect to{dest.x, dest.y + first * ky, dest.w, (last - first + 1) * ky};
        s.sdl.RenderCopy(s.renderer, s.texture, &rows, &to);
    } else {
        const bool two_steps = !whole_multiple && fit_enlarged(s) && s.sdl.SetRenderTarget(s.renderer, s.enlarged) == 0;
        if (two_steps) {
            s.sdl.RenderCopy(s.renderer, s.texture, nullptr, nullptr);
            s.sdl.SetRenderTarget(s.renderer, nullptr);
        }
        s.sdl.SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        s.sdl.RenderClear(s.renderer);
        s.sdl.RenderCopy(s.renderer, two_steps ? s.enlarged : s.texture, nullptr, &dest);
        s.redraw_whole = false;
    }
    s.sdl.RenderPresent(s.renderer);
}

void present_whole(WindowState& s) { present(s, 0, s.height - 1); }

void toggle_fullscreen(WindowState& s) {
    const bool full = (s.sdl.GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0;
    s.sdl.SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A point of the window (in window coordinates) as a pixel of the emulated screen.
std::optional<Point> emulated_point(WindowState& s, int x, int y) {
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    s.sdl.GetWindowSize(s.window, &win_w, &win_h);
    if (s.sdl.GetRendererOutputSize(s.renderer, &out_w, &out_h) != 0 || win_w <= 0 || win_h <= 0) return std::nullopt;
    return screen_point(x * out_w / win_w, y * out_h / win_h, picture_rect(out_w, out_h), s.width, s.height);
}

// Text input follows the text entry: on while one waits (the input method's window placed
// at its cursor), off otherwise, so that no input method pops up over a list or a menu.
void follow_text_field(WindowState& s) {
    const TextField& field = text_field();
    if (field.active != s.text_input) {
        if (field.active) s.sdl.StartTextInput();
        else s.sdl.StopTextInput();
        s.text_input = field.active;
        s.typed_ascii.clear();
    }
    if (!field.active || (field.x == s.text_spot.x && field.y == s.text_spot.y && s.text_spot.active)) return;
    s.text_spot = field;
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    s.sdl.GetWindowSize(s.window, &win_w, &win_h);
    if (s.sdl.GetRendererOutputSize(s.renderer, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0 || s.width <= 0 ||
        s.height <= 0)
        return;
    const Rect p = picture_rect(out_w, out_h);
    const auto to_window_x = [&](int x) { return (p.x + x * p.w / s.width) * win_w / out_w; };
    const auto to_window_y = [&](int y) { return (p.y + y * p.h / s.height) * win_h / out_h; };
    SDL_Rect spot{to_window_x(field.x), to_window_y(field.y), to_window_x(field.x + field.width) - to_window_x(field.x),
                  to_window_y(field.y + field.height) - to_window_y(field.y)};
    s.sdl.SetTextInputRect(&spot);
}

void deliver_key(WindowState& s, const SDL_KeyboardEvent& event, WindowEvents& result) {
    const uint8_t flags = shift_flags_of(event.keysym.mod);
    bios_set_shift_flags(flags);
    if (event.type != SDL_KEYDOWN) return;
    const SDL_Scancode sc = event.keysym.scancode;
    // Alt-Enter and F11 belong to the window: they toggle full screen.
    if ((sc == SDL_SCANCODE_RETURN && (event.keysym.mod & KMOD_ALT) != 0) ||
        (sc == SDL_SCANCODE_F11 && (event.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_SHIFT)) == 0)) {
        if (event.repeat == 0) toggle_fullscreen(s);
        return;
    }
    // The Korean keyboard's 한/영 key switches the input mode as Shift-Space does; its 한자
    // key converts as F9 does.
    if (sc == SDL_SCANCODE_LANG1) {
        post_key(KEY_SPACE, static_cast<uint8_t>(flags | SHIFT_LEFT));
        result.key_delivered = true;
        return;
    }
    if (sc == SDL_SCANCODE_LANG2) {
        post_key(KEY_F9, flags);
        result.key_delivered = true;
        return;
    }
    if (const auto key = key_word_of(sc, event.keysym.mod)) {
        post_key(*key, flags);
        result.key_delivered = true;
        // With text input on, SDL reports the same character again as text: remembered here
        // so that it is taken once.
        const char c = static_cast<char>(*key & 0xFF);
        if (s.text_input && c >= 0x20 && c <= 0x7E && s.typed_ascii.size() < TYPED_ASCII_MAX) s.typed_ascii.push_back(c);
    }
}

// Text the input method committed. An ASCII character that a key press just gave is left out,
// so no key arrives twice; ASCII the input method committed by itself goes in with the rest.
void deliver_text(WindowState& s, const char* utf8, WindowEvents& result) {
    std::string text;
    size_t typed = 0;
    for (const char* p = utf8; *p != '\0'; ++p) {
        if (typed < s.typed_ascii.size() && *p == s.typed_ascii[typed]) {
            ++typed;
            continue;
        }
        text += *p;
    }
    s.typed_ascii.clear();
    if (text.empty()) return;
    DesktopEvent event;
    event.kind = DesktopEventKind::text;
    event.text = std::move(text);
    post_event(std::move(event));
    result.key_delivered = true;
}

void deliver_click(WindowState& s, const SDL_MouseButtonEvent& button, WindowEvents& result) {
    if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT) return;
    const auto at = emulated_point(s, button.x, button.y);
    if (!at) return;
    DesktopEvent event;
    event.kind = DesktopEventKind::click;
    event.x = at->x;
    event.y = at->y;
    event.right = button.button == SDL_BUTTON_RIGHT;
    event.double_click = button.clicks >= 2;
    post_event(std::move(event));
    result.key_delivered = true;
}

void deliver_wheel(WindowState& s, const SDL_MouseWheelEvent& wheel, WindowEvents& result) {
    int steps = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    if (steps == 0) return;
    int mx = 0, my = 0;
    s.sdl.GetMouseState(&mx, &my);
    const auto at = emulated_point(s, mx, my);
    if (!at) return;
    DesktopEvent event;
    event.kind = DesktopEventKind::wheel;
    event.x = at->x;
    event.y = at->y;
    event.steps = steps;
    event.ctrl = (s.sdl.GetModState() & KMOD_CTRL) != 0;
    post_event(std::move(event));
    result.key_delivered = true;
}

void handle(WindowState& s, const SDL_Event& event, WindowEvents& result) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: deliver_key(s, event.key, result); break;
    case SDL_TEXTINPUT: deliver_text(s, event.text.text, result); break;
    case SDL_MOUSEBUTTONDOWN: deliver_click(s, event.button, result); break;
    case SDL_MOUSEWHEEL: deliver_wheel(s, event.wheel, result); break;
    case SDL_QUIT: result.close_requested = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            s.redraw_whole = true;
            s.text_spot.active = false;  // placed again for the new size
        }
        if ((event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
            s.shown && s.texture)
            present_whole(s);
        break;
    default: break;
    }
}

}  // namespace

bool window_show(const FrameImage& image, int scale, int first, int last, std::string& error) {
    WindowState& s = state();
    if (!s.window && !open_window(s, scale, error)) return false;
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

void set_window_icon(const uint32_t* argb, int size) {
    WindowState& s = state();
    s.icon_argb.assign(argb, argb + static_cast<size_t>(size) * static_cast<size_t>(size));
    s.icon_size = size;
    apply_icon(s);
}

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
    if (!s.sdl_started || !s.window) {
        std::this_thread::sleep_until(deadline);
        return result;
    }
    follow_text_field(s);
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
    set_clipboard_backend(nullptr);
    if (s.enlarged) s.sdl.DestroyTexture(s.enlarged);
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
