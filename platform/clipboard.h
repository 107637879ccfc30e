// The desktop clipboard as the program sees it: UTF-8 text. A headless run has a clipboard of
// its own, empty at the start; a front-end with a desktop (the window, the browser page)
// installs its own place for the text, and on X11 the window also sets the primary selection.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Where the text lives: set and get as the desktop does them. get returns false when the
// desktop could not be asked (the text stays as it was).
struct ClipboardBackend {
    void (*set)(const std::string& utf8);
    bool (*get)(std::string& utf8);
};
// nullptr goes back to the program's own clipboard.
void set_clipboard_backend(const ClipboardBackend* backend);

void clipboard_set(std::string_view utf8);
std::string clipboard_get();

// Empties the program's own clipboard and removes a backend (tests).
void clipboard_reset();

}  // namespace platform
