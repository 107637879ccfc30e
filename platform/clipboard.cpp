// The clipboard: the program's own text, or the desktop's through the installed backend.
#include "platform/clipboard.h"

namespace platform {
namespace {

struct ClipboardState {
    std::string text;
    const ClipboardBackend* backend = nullptr;
};

ClipboardState& state() {
    static ClipboardState s;
    return s;
}

}  // namespace

void set_clipboard_backend(const ClipboardBackend* backend) { state().backend = backend; }

void clipboard_set(std::string_view utf8) {
    ClipboardState& s = state();
    s.text = std::string(utf8);
    if (s.backend) s.backend->set(s.text);
}

std::string clipboard_get() {
    ClipboardState& s = state();
    if (s.backend) {
        std::string text;
        if (s.backend->get(text)) s.text = std::move(text);
    }
    return s.text;
}

void clipboard_reset() { state() = ClipboardState{}; }

}  // namespace platform
