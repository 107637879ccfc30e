// The input state every text entry shares: insert or overwrite, the keyboard mode (English,
// 2-beolsik or 3-beolsik Hangul), the input class that says which modes an entry allows, and
// the hook that redraws the input-mode display whenever the mode changes.
#pragma once

#include <cstdint>

namespace textui {

// Keyboard modes (`input_mode`); the numbers are the program's own and stay as they are.
enum InputMode : int { INPUT_ENGLISH = 0, INPUT_HANGUL2 = 1, INPUT_HANGUL3 = 2 };

// Input classes (`input_class`): what a text entry may contain.
constexpr int CLASS_ENGLISH = 0;  // English only, the keyboard cannot be switched
constexpr int CLASS_HANGUL2 = 1;  // Shift+Space toggles English / 2-beolsik
constexpr int CLASS_HANGUL3 = 2;  // Shift+Space toggles English / 3-beolsik
constexpr int CLASS_NUMBER = 3;   // digits, ".", "+", "-" only; English, cannot be switched

// The classes that take Hangul (and Hanja): the keyboard switches only there.
constexpr bool class_takes_hangul(int input_class) {
    return input_class != CLASS_ENGLISH && input_class != CLASS_NUMBER;
}

using InputModeHook = void (*)();

struct InputState {
    bool insert_mode = true;
    InputMode input_mode = INPUT_HANGUL2;
    int input_class = CLASS_HANGUL2;
    int saved_input_class = CLASS_HANGUL2;
    InputMode saved_input_mode = INPUT_HANGUL2;
    // Called after every change of input_mode (the status line of the main screen).
    InputModeHook mode_hook = nullptr;

    void reset() { *this = InputState{}; }
};

// The module state, read-only; it changes through the functions below.
const InputState& input_state();

// Installs (or with nullptr removes) the input-mode display.
void set_input_mode_hook(InputModeHook hook);

// Saves class and mode (one level) and selects the class with the mode that goes with it:
// class 0 and 3 English, 1 2-beolsik, 2 3-beolsik. The syllable being composed is untouched.
void set_input_class(int input_class);
void restore_input_class();
// Sets the class alone: nothing is saved and the mode stays.
void replace_input_class(int input_class);
// Insert (true) or overwrite for the next entries.
void set_insert_mode(bool insert);

// Selects a keyboard mode; classes 0 and 3 never switch.
void switch_input_mode(InputMode mode);
// Toggles between English and the Hangul layout of the class (Shift+Space); classes 0 and 3
// never switch.
void toggle_input_mode();

}  // namespace textui
