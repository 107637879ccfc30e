// The Hangul composition automaton: the 2-beolsik and 3-beolsik layouts, the jamo combination
// tables and the keystroke-by-keystroke composition of one Johab syllable with its undo stack.
// Pure: no waiting and no drawing; the key reader feeds it keys (read_composed_key).
#pragma once

#include <array>
#include <cstdint>

#include "johab/johab_unicode.h"
#include "textui/input_state.h"

namespace textui {

// Result of a Shift+Space keystroke (the caller switches the keyboard mode).
constexpr uint16_t SHIFT_SPACE_RESULT = 0x0202;

// compose_state values.
constexpr int COMPOSE_NONE = 0;
constexpr int COMPOSE_INITIAL = 1;  // initial consonant only
constexpr int COMPOSE_VOWEL = 2;    // vowel present, with or without initial
constexpr int COMPOSE_FINAL = 3;    // final consonant present

// Layout bytes: below 0x80 a plain character, else a jamo kind plus its Johab field value.
constexpr uint8_t LAYOUT_INITIAL = 0x80;
constexpr uint8_t LAYOUT_VOWEL = 0xA0;
constexpr uint8_t LAYOUT_FINAL = 0xC0;
constexpr int LAYOUT_FIRST_CHAR = 0x20;
using Layout = std::array<uint8_t, 0x60>;  // character codes 0x20..0x7F
extern const Layout layout_2beolsik;
extern const Layout layout_3beolsik;

struct UndoEntry {
    int state;
    uint16_t code;
};
// Base entry plus the longest syllable: initial, doubled initial, vowel, compound vowel,
// final, compound final.
constexpr int UNDO_DEPTH = 7;
using UndoStack = std::array<UndoEntry, UNDO_DEPTH>;
// Every entry (nothing composed, blank code); entry 0 always stays so.
constexpr UndoStack base_undo_stack() {
    UndoStack s{};
    for (UndoEntry& e : s) e = {0, johab::HANGUL_BLANK};
    return s;
}

struct Composition {
    int compose_state = COMPOSE_NONE;
    uint16_t composed_code = johab::HANGUL_BLANK;
    // Set by each keystroke: 0, or the code of the new syllable it started after completing one.
    uint16_t started_code = 0;
    UndoStack undo_stack = base_undo_stack();
    int undo_count = 0;
    // What the last commit_syllable ended, for uncommit_syllable.
    struct Committed {
        int state = COMPOSE_NONE;
        uint16_t code = johab::HANGUL_BLANK;
        int count = 0;
        UndoStack stack = base_undo_stack();
    } committed;

    void reset() { *this = Composition{}; }
};

// The composition of the whole program (one text entry at a time), read-only; the key reader
// and the line editor change it.
const Composition& composition();

// Ends the composition and keeps a copy for uncommit_syllable.
void commit_syllable(Composition& c);
// Puts the last committed syllable back; returns its code (HANGUL_BLANK when there was none).
uint16_t uncommit_syllable(Composition& c);
// The same on the composition of the whole program.
void commit_syllable();
uint16_t uncommit_syllable();

// One keystroke of each layout (key is a key word, Backspace 0x0E08 undoes one keystroke).
// Returns a plain character, 0x0E08 with nothing composed, or a Johab code (see compose_key).
uint16_t compose_2beolsik(Composition& c, uint16_t key);
uint16_t compose_3beolsik(Composition& c, uint16_t key);

// What the automaton made of one key.
enum class ComposeKind {
    mode_switch,  // Shift+Space: the caller switches the keyboard mode (code SHIFT_SPACE_RESULT)
    passed,       // a key the automaton does not take (control and function keys, English
                  // mode, keypad digits): code is the key word unchanged
    character,    // a plain character of the layout (code: the character, high byte 0)
    backspace,    // Backspace with nothing composed: the caller deletes (code 0x0E08)
    syllable,     // code is the syllable as it now stands or, when started_code is set by a
                  // jamo key, the syllable this key completed
};

struct ComposeResult {
    ComposeKind kind;
    // The word the text entry compares and stores, as listed above.
    uint16_t code;
    // The syllable a committing key ended, or the syllable a jamo key started; 0 for none.
    uint16_t started_code;
};

// Everything read_composed_key does with a key once it has it: Shift+Space, keys that pass
// through, English mode, Caps Lock, then the layout of input_mode.
ComposeResult compose_key(Composition& c, InputMode input_mode, uint16_t key, uint8_t shift_flags);

}  // namespace textui
