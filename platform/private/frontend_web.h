// What the browser page's front-end (frontend_web.cpp, Emscripten builds only) offers the
// platform services beyond the window calls of frontend_sdl.h.
#pragma once

#include <string>

namespace platform {

// The page's clipboard: text put there goes to the system clipboard too where the browser lets
// the page write it (navigator.clipboard); reading gives what the page holds, which is also
// what its test interface's clipboard() answers. UTF-8 both ways.
void page_clipboard_write(const std::string& utf8);
std::string page_clipboard_read();

}  // namespace platform
