// SDL's view of the keyboard table: SDL scancodes are the USB usages the table is keyed by,
// and SDL's modifier bits become the table's modifiers.
#include "private/sdl_key_map.h"

namespace platform {
namespace {

KeyModifiers modifiers_of(uint16_t mod) {
    KeyModifiers m;
    m.left_shift = (mod & KMOD_LSHIFT) != 0;
    m.right_shift = (mod & KMOD_RSHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.caps = (mod & KMOD_CAPS) != 0;
    m.num = (mod & KMOD_NUM) != 0;
    return m;
}

}  // namespace

uint8_t shift_flags_of(uint16_t mod) { return shift_flags_of_modifiers(modifiers_of(mod)); }

std::optional<uint16_t> key_word_of(SDL_Scancode sc, uint16_t mod) {
    return key_word_of_usage(static_cast<uint16_t>(sc), modifiers_of(mod));
}

}  // namespace platform
