// The key reader with its pushed-back key and hot keys, the blinking cursor cell and the
// Hangul key input built on them.
#include "textui/key_reader.h"

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "screen/char_draw.h"
#include "textui/hangul_automaton.h"
#include "textui/input_state.h"
#include "textui/text_output.h"

#include "private/state.h"

namespace textui {

namespace {
constinit KeyboardState keyboard_state_{};
}  // namespace

const KeyboardState& keyboard_state() { return keyboard_state_; }
KeyboardState& mutable_keyboard_state() { return keyboard_state_; }

namespace {

// Each poll of the blinking cursor waits this long, so a blink half of t ms is t / 10 polls.
constexpr unsigned BLINK_POLL_MS = 10;

HotKeyHandler hot_handler_of(uint16_t key) {
    const KeyboardState& k = keyboard_state_;
    for (size_t i = 0; i < k.hot_keys.size() && k.hot_keys[i] != 0; ++i)
        if (k.hot_keys[i] == key) return k.hot_handlers[i];
    return nullptr;
}

}  // namespace

bool key_available() { return keyboard_state_.pushed_key != 0 || platform::bios_key_available(); }

uint8_t shift_flags() { return platform::bios_shift_flags(); }

uint16_t read_key() {
    KeyboardState& k = keyboard_state_;
    if (k.pushed_key != 0) {
        const uint16_t key = k.pushed_key;
        k.pushed_key = 0;
        return key;
    }
    uint16_t key = platform::bios_read_key();
    // The handler runs on top of whatever is waiting; the key still goes to the caller unless
    // the handler pushed another one.
    if (HotKeyHandler handler = hot_handler_of(key); handler != nullptr) {
        handler();
        if (k.pushed_key != 0) key = k.pushed_key;
    }
    k.pushed_key = 0;
    return key;
}

int register_hot_key(uint16_t key, HotKeyHandler handler) {
    KeyboardState& k = keyboard_state_;
    if (key == 0) return 0;
    size_t slot = 0;
    while (slot < k.hot_keys.size() && k.hot_keys[slot] != 0 && k.hot_keys[slot] != key) ++slot;
    if (slot == k.hot_keys.size()) return 0;
    k.hot_keys[slot] = key;
    // A new key goes into the first free slot, so the slots after it are still free and the
    // list stays ended; a key registered again keeps its slot and the keys after it.
    k.hot_handlers[slot] = handler;
    return 1;
}

void push_back_key(uint16_t key) { keyboard_state_.pushed_key = key; }

void note_cursor_cell(const char* text_at_cursor) {
    std::array<char, 3>& cell = keyboard_state_.cursor_cell;
    cell = {' ', '\0', '\0'};
    if (text_at_cursor == nullptr || text_at_cursor[0] == '\0') return;
    cell[0] = text_at_cursor[0];
    cell[1] = static_cast<unsigned char>(text_at_cursor[0]) >= 0x80 ? text_at_cursor[1] : '\0';
}

void show_cursor_cell(int column, int y, bool highlighted) {
    // The caller's effects stay, with reverse flipped, so a highlighted cursor also shows on
    // reversed text; the one-level memory of set_glyph_effects is left to its owner.
    const uint8_t effects = screen::glyph_effects();
    if (highlighted) screen::replace_glyph_effects(static_cast<uint8_t>(effects ^ screen::EFFECT_REVERSE));
    put_text_at(column, y, keyboard_state_.cursor_cell.data());
    screen::replace_glyph_effects(effects);
}

namespace {

// Reads the key once one is waiting, with the shift flags that went with it: they are taken
// while the key is still at the head of the buffer, since afterwards the flags belong to the
// next key when several arrived at once.
uint16_t take_key(uint8_t* flags_out) {
    if (flags_out != nullptr) *flags_out = shift_flags();
    return read_key();
}

uint16_t blink_until_key(unsigned period_ms, uint8_t* flags_out) {
    unsigned polls = period_ms / BLINK_POLL_MS;
    if (polls == 0) polls = BLINK_DEFAULT_MS / BLINK_POLL_MS;
    // The cursor cell is where the text position stands now (the line input keeps it there).
    const screen::TextPosition at = screen::text_position();
    // Each half tests for a key and waits a poll in turn; the waits are wait points, where the
    // headless key script releases its next key. A pushed-back key is there from the start.
    auto key_within_half = [polls] {
        return keyboard_state_.pushed_key != 0 || platform::bios_poll_key(polls, BLINK_POLL_MS);
    };
    for (;;) {
        show_cursor_cell(at.text_column, at.text_y, true);
        if (key_within_half()) {
            show_cursor_cell(at.text_column, at.text_y, false);
            return take_key(flags_out);
        }
        show_cursor_cell(at.text_column, at.text_y, false);
        if (key_within_half()) return take_key(flags_out);
    }
}

}  // namespace

uint16_t wait_key_blinking(unsigned period_ms) { return blink_until_key(period_ms, nullptr); }

ComposeResult read_composed_key() {
    Composition& c = mutable_composition();
    c.started_code = 0;
    uint8_t flags = 0;
    const uint16_t key = blink_until_key(0, &flags);
    return compose_key(c, input_state().input_mode, key, flags);
}

}  // namespace textui
