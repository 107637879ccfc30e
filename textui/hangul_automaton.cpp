// Layouts, combination tables and the composition automaton of both Hangul keyboards.
#include "textui/hangul_automaton.h"

#include "johab/jamo.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "textui/input_state.h"

#include "private/state.h"

namespace textui {

namespace {
constinit Composition composition_{};
}  // namespace

const Composition& composition() { return composition_; }
Composition& mutable_composition() { return composition_; }

namespace {

using johab::HANGUL_BLANK;
namespace initial = johab::initial;
namespace vowel = johab::vowel;
namespace final_jamo = johab::final_jamo;

constexpr int FILL_INITIAL = 1;
constexpr int FILL_MEDIAL = 2;
constexpr int FILL_FINAL = 1;

constexpr uint8_t I(int v) { return static_cast<uint8_t>(LAYOUT_INITIAL + v); }
constexpr uint8_t V(int v) { return static_cast<uint8_t>(LAYOUT_VOWEL + v); }
constexpr uint8_t F(int v) { return static_cast<uint8_t>(LAYOUT_FINAL + v); }
constexpr uint8_t C(char ch) { return static_cast<uint8_t>(ch); }

struct KeyEntry {
    char key;
    uint8_t code;
};

// Every key types itself unless an entry says otherwise.
template <size_t N>
constexpr Layout make_layout(const std::array<KeyEntry, N>& entries) {
    Layout layout{};
    for (size_t i = 0; i < layout.size(); ++i) layout[i] = static_cast<uint8_t>(LAYOUT_FIRST_CHAR + i);
    for (const KeyEntry& e : entries) layout[static_cast<size_t>(e.key - LAYOUT_FIRST_CHAR)] = e.code;
    return layout;
}

constexpr std::array<KeyEntry, 52> kTwoSet = {{
    {'a', I(initial::MIEUM)},  // ㅁ
    {'b', V(vowel::YU)},  // ㅠ
    {'c', I(initial::CHIEUCH)},  // ㅊ
    {'d', I(initial::IEUNG)},  // ㅇ
    {'e', I(initial::TIKEUT)},  // ㄷ
    {'f', I(initial::RIEUL)},  // ㄹ
    {'g', I(initial::HIEUH)},  // ㅎ
    {'h', V(vowel::O)},  // ㅗ
    {'i', V(vowel::YA)},  // ㅑ
    {'j', V(vowel::EO)},  // ㅓ
    {'k', V(vowel::A)},  // ㅏ
    {'l', V(vowel::I)},  // ㅣ
    {'m', V(vowel::EU)},  // ㅡ
    {'n', V(vowel::U)},  // ㅜ
    {'o', V(vowel::AE)},  // ㅐ
    {'p', V(vowel::E)},  // ㅔ
    {'q', I(initial::PIEUP)},  // ㅂ
    {'r', I(initial::KIYEOK)},  // ㄱ
    {'s', I(initial::NIEUN)},  // ㄴ
    {'t', I(initial::SIOS)},  // ㅅ
    {'u', V(vowel::YEO)},  // ㅕ
    {'v', I(initial::PHIEUPH)},  // ㅍ
    {'w', I(initial::CIEUC)},  // ㅈ
    {'x', I(initial::THIEUTH)},  // ㅌ
    {'y', V(vowel::YO)},  // ㅛ
    {'z', I(initial::KHIEUKH)},  // ㅋ
    {'A', I(initial::MIEUM)},  // ㅁ
    {'B', V(vowel::YU)},  // ㅠ
    {'C', I(initial::CHIEUCH)},  // ㅊ
    {'D', I(initial::IEUNG)},  // ㅇ
    {'E', I(initial::SSANGTIKEUT)},  // ㄸ
    {'F', I(initial::RIEUL)},  // ㄹ
    {'G', I(initial::HIEUH)},  // ㅎ
    {'H', V(vowel::O)},  // ㅗ
    {'I', V(vowel::YA)},  // ㅑ
    {'J', V(vowel::EO)},  // ㅓ
    {'K', V(vowel::A)},  // ㅏ
    {'L', V(vowel::I)},  // ㅣ
    {'M', V(vowel::EU)},  // ㅡ
    {'N', V(vowel::U)},  // ㅜ
    {'O', V(vowel::YAE)},  // ㅒ
    {'P', V(vowel::YE)},  // ㅖ
    {'Q', I(initial::SSANGPIEUP)},  // ㅃ
    {'R', I(initial::SSANGKIYEOK)},  // ㄲ
    {'S', I(initial::NIEUN)},  // ㄴ
    {'T', I(initial::SSANGSIOS)},  // ㅆ
    {'U', V(vowel::YEO)},  // ㅕ
    {'V', I(initial::PHIEUPH)},  // ㅍ
    {'W', I(initial::SSANGCIEUC)},  // ㅉ
    {'X', I(initial::THIEUTH)},  // ㅌ
    {'Y', V(vowel::YO)},  // ㅛ
    {'Z', I(initial::KHIEUKH)},  // ㅋ
}};

constexpr std::array<KeyEntry, 68> kThreeSet = {{
    {'a', F(final_jamo::IEUNG)},  // ㅇ
    {'b', V(vowel::U)},  // ㅜ
    {'c', V(vowel::E)},  // ㅔ
    {'d', V(vowel::I)},  // ㅣ
    {'e', V(vowel::YEO)},  // ㅕ
    {'f', V(vowel::A)},  // ㅏ
    {'g', V(vowel::EU)},  // ㅡ
    {'h', I(initial::NIEUN)},  // ㄴ
    {'i', I(initial::MIEUM)},  // ㅁ
    {'j', I(initial::IEUNG)},  // ㅇ
    {'k', I(initial::KIYEOK)},  // ㄱ
    {'l', I(initial::CIEUC)},  // ㅈ
    {'m', I(initial::HIEUH)},  // ㅎ
    {'n', I(initial::SIOS)},  // ㅅ
    {'o', I(initial::CHIEUCH)},  // ㅊ
    {'p', I(initial::PHIEUPH)},  // ㅍ
    {'q', F(final_jamo::SIOS)},  // ㅅ
    {'r', V(vowel::AE)},  // ㅐ
    {'s', F(final_jamo::NIEUN)},  // ㄴ
    {'t', V(vowel::EO)},  // ㅓ
    {'u', I(initial::TIKEUT)},  // ㄷ
    {'v', V(vowel::O)},  // ㅗ
    {'w', F(final_jamo::RIEUL)},  // ㄹ
    {'x', F(final_jamo::KIYEOK)},  // ㄱ
    {'y', I(initial::RIEUL)},  // ㄹ
    {'z', F(final_jamo::MIEUM)},  // ㅁ
    {'A', F(final_jamo::TIKEUT)},  // ㄷ
    {'B', C('!')},
    {'C', F(final_jamo::RIEUL_MIEUM)},  // ㄻ
    {'D', F(final_jamo::RIEUL_KIYEOK)},  // ㄺ
    {'E', F(final_jamo::KHIEUKH)},  // ㅋ
    {'F', F(final_jamo::SSANGKIYEOK)},  // ㄲ
    {'G', C('/')},
    {'H', C('\'')},
    {'I', C('8')},
    {'J', C('4')},
    {'K', C('5')},
    {'L', C('6')},
    {'M', C('1')},
    {'N', C('0')},
    {'O', C('9')},
    {'P', C('>')},
    {'Q', F(final_jamo::PHIEUPH)},  // ㅍ
    {'R', V(vowel::YAE)},  // ㅒ
    {'S', F(final_jamo::NIEUN_HIEUH)},  // ㄶ
    {'T', C(';')},
    {'U', C('7')},
    {'V', F(final_jamo::RIEUL_HIEUH)},  // ㅀ
    {'W', F(final_jamo::THIEUTH)},  // ㅌ
    {'X', F(final_jamo::PIEUP_SIOS)},  // ㅄ
    {'Y', C('<')},
    {'Z', F(final_jamo::CHIEUCH)},  // ㅊ
    {'!', F(final_jamo::CIEUC)},  // ㅈ
    {'\'', I(initial::THIEUTH)},  // ㅌ
    {'/', V(vowel::O)},  // ㅗ
    {'0', I(initial::KHIEUKH)},  // ㅋ
    {'1', F(final_jamo::HIEUH)},  // ㅎ
    {'2', F(final_jamo::SSANGSIOS)},  // ㅆ
    {'3', F(final_jamo::PIEUP)},  // ㅂ
    {'4', V(vowel::YO)},  // ㅛ
    {'5', V(vowel::YU)},  // ㅠ
    {'6', V(vowel::YA)},  // ㅑ
    {'7', V(vowel::YE)},  // ㅖ
    {'8', V(vowel::YI)},  // ㅢ
    {'9', V(vowel::U)},  // ㅜ
    {';', I(initial::PIEUP)},  // ㅂ
    {'<', C('2')},
    {'>', C('3')},
}};

// Final-consonant value of each initial consonant 2..20; 0 where it cannot end a syllable.
constexpr std::array<uint8_t, 21> final_of_initial = {
    0, 0, 2, 3, 5, 8, 0, 9, 17, 19, 0, 21, 22, 23, 24, 0, 25, 26, 27, 28, 29,
};

// ㄱ ㄷ ㅂ ㅅ ㅈ: typed twice as initial they become the doubled consonant (value + 1).
constexpr std::array<uint8_t, 5> doubling_initials = {2, 5, 9, 11, 14};

struct Combination {
    uint8_t first, added, result;
};
constexpr std::array<Combination, 11> compound_finals = {{
    {2, 21, 4}, {5, 24, 6}, {5, 29, 7}, {19, 21, 20}, {9, 2, 10}, {9, 17, 11},
    {9, 19, 12}, {9, 21, 13}, {9, 28, 15}, {9, 27, 14}, {9, 29, 16},
}};
constexpr std::array<Combination, 7> compound_vowels = {{
    {13, 3, 14}, {13, 4, 15}, {13, 29, 18}, {20, 7, 21}, {20, 10, 22}, {20, 29, 23}, {27, 29, 28},
}};

// For each final (2..29): the initial that moves to the next syllable when a vowel follows,
// and the final that stays. Value 18 is no final; it moves nothing.
struct Split {
    uint8_t initial, final_;
};
constexpr std::array<Split, 30> final_split = {{
    {0, 0},   {0, 0},   {2, 1},   {3, 1},   {11, 2},  {4, 1},   {14, 5},  {20, 5},
    {5, 1},   {7, 1},   {2, 9},   {8, 9},   {9, 9},   {11, 9},  {18, 9},  {19, 9},
    {20, 9},  {8, 1},   {0, 0},   {9, 1},   {11, 19}, {11, 1},  {12, 1},  {13, 1},
    {14, 1},  {16, 1},  {17, 1},  {18, 1},  {19, 1},  {20, 1},
}};

int combine(const auto& table, int first, int added) {
    for (const Combination& c : table)
        if (c.first == first && c.added == added) return c.result;
    return 0;
}

bool doubles(int initial) {
    for (uint8_t d : doubling_initials)
        if (d == initial) return true;
    return false;
}

int final_of(int initial) {
    return initial >= 0 && initial < static_cast<int>(final_of_initial.size()) ? final_of_initial[static_cast<size_t>(initial)] : 0;
}

uint16_t with_field(uint16_t code, int shift, int value) {
    return static_cast<uint16_t>((code & ~(0x1F << shift)) | (value << shift));
}
void set_initial(Composition& c, int v) { c.composed_code = with_field(c.composed_code, 10, v); }
void set_medial(Composition& c, int v) { c.composed_code = with_field(c.composed_code, 5, v); }
void set_final(Composition& c, int v) { c.composed_code = with_field(c.composed_code, 0, v); }

// The key completes the syllable in progress and begins a new one.
void start_syllable(Composition& c, int initial, int medial, int final_, int state) {
    c.composed_code = johab::make_hangul(initial, medial, final_);
    c.compose_state = state;
    c.started_code = c.composed_code;
}

void push(Composition& c) {
    // The longest syllable fills the stack exactly; the bound only guards a state put back
    // from elsewhere.
    if (c.undo_count < UNDO_DEPTH - 1) ++c.undo_count;
    c.undo_stack[static_cast<size_t>(c.undo_count)] = {c.compose_state, c.composed_code};
}

void clear_stack(Composition& c) {
    c.undo_count = 0;
    c.undo_stack[0] = {COMPOSE_NONE, HANGUL_BLANK};
}

// Back to the state before the last keystroke of the syllable.
void undo(Composition& c) {
    c.undo_count = c.undo_count > 0 ? c.undo_count - 1 : 0;
    const UndoEntry& e = c.undo_stack[static_cast<size_t>(c.undo_count)];
    c.compose_state = e.state;
    c.composed_code = e.code;
    // Undone to nothing: the next keystroke starts a fresh stack, so repeated type-and-undo
    // cannot push the stack past its end.
    if (c.compose_state == COMPOSE_NONE) {
        c.composed_code = HANGUL_BLANK;
        clear_stack(c);
    }
}

enum class KeyClass { back, initial, vowel, final_ };

uint16_t compose(Composition& c, const Layout& layout, bool three_set, uint16_t key) {
    KeyClass cls = KeyClass::back;
    int v = 0;
    if (key != platform::KEY_BACKSPACE) {
        const int ch = key & 0xFF;
        // Ctrl+H and the like: no layout entry, so the key ends the syllable like any other.
        if (ch < LAYOUT_FIRST_CHAR || ch >= LAYOUT_FIRST_CHAR + static_cast<int>(layout.size())) {
            commit_syllable(c);
            return key;
        }
        const uint8_t j = layout[static_cast<size_t>(ch - LAYOUT_FIRST_CHAR)];
        if (j < LAYOUT_INITIAL) {
            commit_syllable(c);
            return j;
        }
        if (j >= LAYOUT_FINAL) {
            cls = KeyClass::final_;
            v = j - LAYOUT_FINAL;
        } else if (j >= LAYOUT_VOWEL) {
            cls = KeyClass::vowel;
            v = j - LAYOUT_VOWEL;
        } else {
            cls = KeyClass::initial;
            v = j - LAYOUT_INITIAL;
        }
    }

    c.started_code = 0;
    const uint16_t before = c.composed_code;
    const johab::HangulFields f = johab::hangul_fields(before);
    const int state = c.compose_state;

    switch (cls) {
    case KeyClass::back:
        if (state == COMPOSE_NONE) return platform::KEY_BACKSPACE;
        undo(c);
        return c.composed_code;

    case KeyClass::initial: {
        // 2-beolsik places the consonant as a final when the syllable has a vowel.
        const int as_final = three_set ? 0 : final_of(v);
        const int compound = combine(compound_finals, f.final, as_final);
        if (state == COMPOSE_NONE) {
            set_initial(c, v);
            c.compose_state = COMPOSE_INITIAL;
        } else if (state == COMPOSE_INITIAL && f.initial == v && doubles(v)) {
            set_initial(c, v + 1);
        } else if (state == COMPOSE_VOWEL && as_final != 0) {
            set_final(c, as_final);
            c.compose_state = COMPOSE_FINAL;
        } else if (state == COMPOSE_FINAL && compound != 0) {
            set_final(c, compound);
        } else {
            start_syllable(c, v, FILL_MEDIAL, FILL_FINAL, COMPOSE_INITIAL);
        }
        break;
    }

    case KeyClass::vowel: {
        const int compound = combine(compound_vowels, f.medial, v);
        const Split split = f.final >= 0 && f.final < static_cast<int>(final_split.size())
                                ? final_split[static_cast<size_t>(f.final)]
                                : Split{0, 0};
        if (state == COMPOSE_NONE || state == COMPOSE_INITIAL) {
            set_medial(c, v);
            c.compose_state = COMPOSE_VOWEL;
        } else if (state == COMPOSE_VOWEL && compound != 0) {
            set_medial(c, compound);
        } else if (state == COMPOSE_FINAL && !three_set && split.initial != 0) {
            // 2-beolsik: the final (or the second part of a compound final) moves on to
            // become the initial of the new syllable, which is recorded as two keystrokes.
            const uint16_t completed = with_field(before, 0, split.final_);
            clear_stack(c);
            start_syllable(c, split.initial, FILL_MEDIAL, FILL_FINAL, COMPOSE_INITIAL);
            push(c);
            set_medial(c, v);
            c.compose_state = COMPOSE_VOWEL;
            push(c);
            c.started_code = c.composed_code;
            return completed;
        } else {
            start_syllable(c, FILL_INITIAL, v, FILL_FINAL, COMPOSE_VOWEL);
        }
        break;
    }

    case KeyClass::final_: {
        const int compound = combine(compound_finals, f.final, v);
        if (state == COMPOSE_NONE || state == COMPOSE_VOWEL) {
            set_final(c, v);
            c.compose_state = COMPOSE_FINAL;
        } else if (state == COMPOSE_FINAL && compound != 0) {
            set_final(c, compound);
        } else {
            start_syllable(c, FILL_INITIAL, FILL_MEDIAL, v, COMPOSE_FINAL);
        }
        break;
    }
    }

    if (c.started_code != 0) {
        clear_stack(c);
        push(c);
        return before;
    }
    push(c);
    return c.composed_code;
}

}  // namespace

constexpr Layout layout_2beolsik = make_layout(kTwoSet);
constexpr Layout layout_3beolsik = make_layout(kThreeSet);

void commit_syllable(Composition& c) {
    c.committed = {c.compose_state, c.composed_code, c.undo_count, c.undo_stack};
    c.compose_state = COMPOSE_NONE;
    c.composed_code = HANGUL_BLANK;
    c.undo_count = 0;
}

uint16_t uncommit_syllable(Composition& c) {
    c.compose_state = c.committed.state;
    c.composed_code = c.committed.code;
    c.undo_count = c.committed.count;
    c.undo_stack = c.committed.stack;
    return c.composed_code;
}

uint16_t compose_2beolsik(Composition& c, uint16_t key) { return compose(c, layout_2beolsik, false, key); }
uint16_t compose_3beolsik(Composition& c, uint16_t key) { return compose(c, layout_3beolsik, true, key); }

ComposeResult compose_key(Composition& c, InputMode input_mode, uint16_t key, uint8_t shift_flags) {
    c.started_code = c.compose_state != COMPOSE_NONE ? c.composed_code : 0;
    if (key == platform::KEY_SPACE && (shift_flags & (platform::SHIFT_RIGHT | platform::SHIFT_LEFT)) != 0) {
        commit_syllable(c);
        return {ComposeKind::mode_switch, SHIFT_SPACE_RESULT, c.started_code};
    }
    const int ch = key & 0xFF;
    const bool control_or_function = ch != 0x08 && (ch <= 0x20 || ch >= 0x7F || static_cast<int16_t>(key) <= 0);
    // The numeric keypad types digits in every mode.
    const bool keypad_digit = key >= platform::KEY_HOME && ch >= '0' && ch <= '9';
    if (control_or_function || keypad_digit || input_mode == INPUT_ENGLISH) {
        commit_syllable(c);
        const ComposeKind kind = key == platform::KEY_BACKSPACE ? ComposeKind::backspace : ComposeKind::passed;
        return {kind, key, c.started_code};
    }
    // The BIOS applies Caps Lock to letters; undo that so the layouts see the key itself.
    if ((shift_flags & platform::SHIFT_CAPS_LOCK) != 0 && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
        key ^= 0x20;
    const uint16_t code = input_mode == INPUT_HANGUL2 ? compose_2beolsik(c, key) : compose_3beolsik(c, key);
    const ComposeKind kind = code >= 0x8000                       ? ComposeKind::syllable
                             : code == platform::KEY_BACKSPACE ? ComposeKind::backspace
                                                               : ComposeKind::character;
    return {kind, code, c.started_code};
}

void commit_syllable() { commit_syllable(composition_); }
uint16_t uncommit_syllable() { return uncommit_syllable(composition_); }

}  // namespace textui
