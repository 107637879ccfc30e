// The colour attribute every text is drawn in, with the one value the setters remember.
#include "screen/colors.h"

namespace screen {
namespace {

// Keeps the current attribute and the one it displaced in a single static state. set_colors,
// set_foreground and set_background end in set_color_attr, which moves current into previous, so
// swap_colors can step back once; replace_color_attr bypasses that memory.
struct ColorState {
    ColorAttr current = 0x000F;
    ColorAttr previous = 0;
};

ColorState& state() {
    static ColorState s;
    return s;
}

}  // namespace

ColorAttr color_attr() { return state().current; }
ColorAttr previous_color_attr() { return state().previous; }

void set_colors(int foreground, int background) {
    // Each argument is cut to its low byte: foreground 14 on background 1 packs to 0x010E.
    set_color_attr(static_cast<ColorAttr>(((background & 0xFF) << 8) | (foreground & 0xFF)));
}

void set_color_attr(ColorAttr attr) {
    ColorState& s = state();
    s.previous = s.current;
    s.current = attr;
}

void swap_colors() {
    ColorState& s = state();
    const ColorAttr t = s.current;
    s.current = s.previous;
    s.previous = t;
}

void set_foreground(int foreground) { set_colors(foreground, background_of(color_attr())); }
void set_background(int background) { set_colors(foreground_of(color_attr()), background); }

void replace_color_attr(ColorAttr attr) { state().current = attr; }

void colors_reset() { state() = ColorState{}; }

}  // namespace screen
