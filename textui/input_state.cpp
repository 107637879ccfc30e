// Input classes and keyboard-mode switching.
#include "textui/input_state.h"

#include "private/state.h"

namespace textui {

namespace {
// Constant-initialised, so a hook or mode set during another file's static initialisation is not
// overwritten later.
constinit InputState input_state_{};
}  // namespace

const InputState& input_state() { return input_state_; }
InputState& mutable_input_state() { return input_state_; }

namespace {

// The mode is stored before the hook runs, so a hook reading input_state() sees the new one;
// selecting the current mode calls no hook.
void set_mode(InputMode mode) {
    if (input_state_.input_mode == mode) return;
    input_state_.input_mode = mode;
    if (input_state_.mode_hook != nullptr) input_state_.mode_hook();
}

}  // namespace

void set_input_mode_hook(InputModeHook hook) { input_state_.mode_hook = hook; }

void set_input_class(int input_class) {
    input_state_.saved_input_class = input_state_.input_class;
    input_state_.saved_input_mode = input_state_.input_mode;
    input_state_.input_class = input_class;
    // Classes 0 to 2 equal their mode numbers and are cast directly; 3 has no mode of its own,
    // hence the separate case.
    set_mode(input_class == CLASS_NUMBER ? INPUT_ENGLISH : static_cast<InputMode>(input_class));
}

void restore_input_class() {
    // Set before set_mode so that the hook sees class and mode as a matching pair.
    input_state_.input_class = input_state_.saved_input_class;
    set_mode(input_state_.saved_input_mode);
}

void replace_input_class(int input_class) { input_state_.input_class = input_class; }

void set_insert_mode(bool insert) { input_state_.insert_mode = insert; }

void switch_input_mode(InputMode mode) {
    if (!class_takes_hangul(input_state_.input_class)) return;
    set_mode(mode);
}

void toggle_input_mode() {
    const int cls = input_state_.input_class;
    if (!class_takes_hangul(cls)) return;
    const InputMode hangul = cls == CLASS_HANGUL3 ? INPUT_HANGUL3 : INPUT_HANGUL2;
    // Either Hangul mode goes to English first: class 2 in mode 1 gives 0, then 2.
    set_mode(input_state_.input_mode == INPUT_ENGLISH ? hangul : INPUT_ENGLISH);
}

}  // namespace textui
