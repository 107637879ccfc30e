// The window's icon, drawn from the program's own 24x24 Hanja font as the packaged icons are:
// 漢 in white on the desktop's blue with a margin of four pixels.
#pragma once

namespace core {

// Hands the icon to the window; nothing when the 24-dot font has no glyph to give.
void install_window_icon();

}  // namespace core
