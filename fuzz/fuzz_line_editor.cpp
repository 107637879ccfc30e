// Fuzz target: the Hangul automaton and the line editor fed random key words. The first bytes
// choose the input class, whether F9 converts, the
// field's width, the buffer's capacity and its starting text; the rest are key words
// with their shift flags. The buffer is exactly capacity + 1 bytes on the heap, so a store past
// it is an overflow the address sanitizer reports; after every call the text must end within
// the buffer and be at most capacity bytes long.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/keycodes.h"
#include "textui/hangul_automaton.h"
#include "textui/hanja_conversion.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"

namespace {

void check_buffer(const std::vector<char>& buffer, int capacity) {
    const void* nul = std::memchr(buffer.data(), 0, buffer.size());
    if (nul == nullptr) std::abort();
    if (static_cast<const char*>(nul) - buffer.data() > capacity) std::abort();
}

void check_composition(const textui::Composition& c) {
    if (c.compose_state < textui::COMPOSE_NONE || c.compose_state > textui::COMPOSE_FINAL) std::abort();
    if (c.undo_count < 0 || c.undo_count >= textui::UNDO_DEPTH) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return -1;
    fuzz::ByteReader in{data, size};
    const uint8_t setup = in.u8();
    const int input_class = setup % 4;
    // Half the runs have F9 convert at the cursor as in the program, which opens the Hanja grid.
    const bool conversion = (setup & 4) != 0;
    // Some runs edit in a field narrower than the text, which scrolls.
    const bool narrow = (setup & 8) != 0;
    const int capacity = 1 + in.u8() % 40;
    const int width = 1 + in.u8() % capacity;
    const int start_length = std::min<int>(in.u8() % (capacity + 1), static_cast<int>(in.rest_size()));

    std::vector<char> buffer(static_cast<size_t>(capacity) + 1, 0);
    for (int i = 0; i < start_length; ++i) {
        const char c = static_cast<char>(in.u8());
        buffer[static_cast<size_t>(i)] = c == 0 ? ' ' : c;
    }
    std::vector<platform::ScriptKey> keys;
    while (in.rest_size() >= 3) {
        const uint16_t key = in.u16();
        keys.push_back({key, in.u8()});
    }

    // The automaton alone, in both layouts and in English.
    for (textui::InputMode mode : {textui::INPUT_HANGUL2, textui::INPUT_HANGUL3, textui::INPUT_ENGLISH}) {
        textui::Composition c;
        for (const platform::ScriptKey& k : keys) {
            (void)textui::compose_key(c, mode, k.key, k.shift_flags);
            check_composition(c);
            if (k.key == platform::KEY_ENTER) {
                textui::commit_syllable(c);
                (void)textui::uncommit_syllable(c);
                check_composition(c);
            }
        }
    }

    // The editor: the keys, then Esc often enough to end every entry that is still open.
    fuzz::start_screen();
    textui::set_input_class(input_class);
    if (conversion) textui::set_conversion_key(textui::CONVERSION_KEY_DEFAULT, textui::convert_at_cursor);
    // Every Esc ends one open entry or window; the ones left over are dropped with the script.
    for (int i = 0; i < 16; ++i) keys.push_back({platform::KEY_ESC, 0});
    fuzz::feed_keys(keys);
    for (size_t calls = 0; platform::key_script_has_presses() && calls <= keys.size(); ++calls) {
        screen::text_position() = {10, 100};
        if (narrow)
            (void)textui::line_input(10, 100, buffer.data(), textui::line_editor().first_visible, width, capacity);
        else
            (void)textui::hangul_input(buffer.data(), capacity);
        check_buffer(buffer, capacity);
        check_composition(textui::composition());
        const int length = static_cast<int>(std::strlen(buffer.data()));
        if (textui::line_editor().edit_cursor < 0 || textui::line_editor().edit_cursor > length) std::abort();
    }
    textui::resume_syllable(buffer.data(), capacity);
    check_buffer(buffer, capacity);
    platform::keyboard_reset();
    return 0;
}
