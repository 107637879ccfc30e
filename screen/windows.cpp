// Framed windows with their colour stack.
#include "screen/windows.h"

#include <array>

#include "screen/primitives.h"

namespace screen {
namespace {

struct WindowState {
    WindowColors colors = make_window_colors(0x010F, 0x0F0F);
    int style = 0;
    int depth = 0;
    std::array<ColorAttr, COLOR_STACK_SIZE> color_stack{};
};

WindowState& state() {
    static WindowState s;
    return s;
}

WindowAreaStack& area_stack() {
    static WindowAreaStack a{nullptr, nullptr};
    return a;
}

}  // namespace

void set_window_colors(WindowColors colors) { state().colors = colors; }
WindowColors get_window_colors() { return state().colors; }
void set_window_style(int style) { state().style = style; }
int window_depth() { return state().depth; }

void set_window_area_stack(WindowAreaStack stack) { area_stack() = stack; }

void open_window(int x, int y, int width, int height, WindowColors colors) {
    WindowState& s = state();
    const auto attr = static_cast<ColorAttr>(colors & 0xFFFF);
    const auto frame = static_cast<uint16_t>(colors >> 16);
    if (s.style == 1) {
        x -= 4;
        y -= 4;
        width += 8;
        height += 8;
    }
    // One extra column covers a window that does not start on a column boundary. The save
    // is made even when it is refused, so that the matching close pops exactly this level.
    if (area_stack().save) area_stack().save(x / 8, y, (width + 7) / 8 + 1, height);
    fill_box(x, y, x + width - 1, y + height - 1, static_cast<uint16_t>(background_of(attr)));
    draw_frame(x, y, x + width - 1, y + height - 1, frame);
    if (s.style == 1) {
        const auto swapped = static_cast<uint16_t>((frame >> 8) | (frame << 8));
        draw_frame(x + 4, y + 4, x + width - 5, y + height - 5, swapped);
    }
    if (s.depth < COLOR_STACK_SIZE) s.color_stack[static_cast<size_t>(s.depth)] = color_attr();
    ++s.depth;
    replace_color_attr(attr);
}

void open_default_window(int x, int y, int width, int height) { open_window(x, y, width, height, state().colors); }

void close_window(int x, int y) {
    WindowState& s = state();
    // A close without an open would pop a level that belongs to someone else.
    if (s.depth == 0) return;
    if (s.style == 1) {
        x -= 4;
        y -= 4;
    }
    if (area_stack().restore) area_stack().restore(x / 8, y);
    --s.depth;
    if (s.depth < COLOR_STACK_SIZE) replace_color_attr(s.color_stack[static_cast<size_t>(s.depth)]);
}

void windows_reset() {
    WindowState& s = state();
    s = WindowState{};
}

}  // namespace screen
