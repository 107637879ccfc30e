// The Hangul automaton driven key by key as the line input drives it: rows of layout, keys
// typed and text expected; plus the exact codes the line input relies on, and the input classes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "johab/johab_unicode.h"
#include "textui/hangul_automaton.h"
#include "textui/input_state.h"
#include "textui/reset.h"

namespace {

using namespace textui;

struct Press {
    uint16_t key;
    uint8_t flags;
};

// Keys as the characters the BIOS delivers (with Caps Lock on, an unshifted letter key gives
// the capital), with {NAME} for the others: {BS} Backspace, {SSP} Shift+Space,
// {A3} Alt-3, {CH} Ctrl+H, {CAPS} Caps Lock toggled, {P5} keypad 5.
std::vector<Press> presses(std::string_view keys) {
    std::vector<Press> out;
    bool caps = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const uint8_t lock = caps ? platform::SHIFT_CAPS_LOCK : 0;
        if (keys[i] != '{') {
            const auto typed = platform::key_of_char(keys[i]);
            EXPECT_TRUE(typed.has_value()) << keys;
            if (!typed) continue;
            out.push_back({typed->key, static_cast<uint8_t>((typed->shifted ? platform::SHIFT_LEFT : 0) | lock)});
            continue;
        }
        const size_t end = keys.find('}', i);
        const std::string_view name = keys.substr(i + 1, end - i - 1);
        i = end;
        if (name == "CAPS") caps = !caps;
        else if (name == "BS") out.push_back({platform::KEY_BACKSPACE, lock});
        else if (name == "SSP") out.push_back({platform::KEY_SPACE, static_cast<uint8_t>(platform::SHIFT_LEFT | lock)});
        else if (name == "A3") out.push_back({platform::KEY_ALT_3, platform::SHIFT_ALT});
        else if (name == "CH") out.push_back({0x2308, platform::SHIFT_CTRL});
        else if (name[0] == 'P') out.push_back({platform::keypad_digit_key(name[1]), lock});
        else ADD_FAILURE() << "unknown key " << name;
    }
    return out;
}

// The automaton's state, owned by the test as by any caller of compose_key.
Composition composition;

// "2"/"3": Hangul classes 1 and 2; "E": English only (class 0); "N": numbers (class 3).
void start(std::string_view layout) {
    textui::reset_textui();
    composition.reset();
    const int cls = layout == "2" ? CLASS_HANGUL2 : layout == "3" ? CLASS_HANGUL3 : layout == "E" ? CLASS_ENGLISH : CLASS_NUMBER;
    set_input_class(cls);
}

// Feeds the keys and keeps the text the way the line input does: a completed syllable is
// stored, the one in progress is shown, Backspace with nothing composed removes the last
// character, Shift+Space and Alt-3 switch the keyboard.
std::string type(std::string_view layout, std::string_view keys) {
    start(layout);
    std::vector<uint16_t> text;
    uint16_t pending = 0;
    auto flush = [&](uint16_t code) {
        if (code != 0 && code != johab::HANGUL_BLANK) text.push_back(code);
        pending = 0;
    };
    for (const Press& p : presses(keys)) {
        const ComposeResult r = compose_key(composition, input_state().input_mode, p.key, p.flags);
        switch (r.kind) {
        case ComposeKind::mode_switch:
            flush(r.started_code);
            toggle_input_mode();
            break;
        case ComposeKind::syllable:
            if (r.started_code != 0) {
                text.push_back(r.code);
                pending = r.started_code;
            } else {
                pending = r.code == johab::HANGUL_BLANK ? 0 : r.code;
            }
            break;
        case ComposeKind::backspace:
            EXPECT_EQ(pending, 0) << keys;
            if (!text.empty()) text.pop_back();
            break;
        case ComposeKind::passed:
        case ComposeKind::character:
            flush(r.started_code);
            if (r.code == platform::KEY_ALT_3) switch_input_mode(INPUT_HANGUL3);
            // Function keys pass through with no character; printable ones are typed.
            if ((r.code & 0xFF) >= 0x20 && (r.code & 0xFF) < 0x7F) text.push_back(r.code & 0xFF);
            break;
        }
    }
    flush(pending);
    std::string johab_text;
    for (uint16_t c : text) {
        if (c >= 0x100) johab_text += static_cast<char>(c >> 8);
        johab_text += static_cast<char>(c & 0xFF);
    }
    return johab::to_utf8(johab_text);
}

struct Row {
    const char* layout;
    const char* keys;
    const char* expected;
};

constexpr Row kRows[] = {
    // 2-beolsik: a consonant is initial or final by context.
    {"2", "rks", "간"},
    {"2", "rksk", "가나"},
    {"2", "dkssud", "안녕"},
    {"2", "gksrmf", "한글"},
    {"2", "eke", "닫"},
    {"2", "ekE", "다ㄸ"},
    {"2", "rkR", "갂"},
    {"2", "rkRk", "가까"},
    {"2", "rk1.", "가1."},
    // Doubled initials; ㄴ does not double, ㄲ typed again starts anew.
    {"2", "rr", "ㄲ"},
    {"2", "eek", "따"},
    {"2", "qqk", "빠"},
    {"2", "ttk", "싸"},
    {"2", "wwk", "짜"},
    {"2", "ssk", "ㄴ나"},
    {"2", "rrr", "ㄲㄱ"},
    // Compound vowels and finals, and a vowel splitting the final.
    {"2", "hk", "ㅘ"},
    {"2", "hh", "ㅗㅗ"},
    {"2", "rhks", "관"},
    {"2", "dnjs", "원"},
    {"2", "dml", "의"},
    {"2", "fkfr", "랅"},
    {"2", "fkfrk", "랄가"},
    {"2", "ekfrl", "달기"},
    {"2", "ekfrdl", "닭이"},
    {"2", "rkqtl", "갑시"},
    {"2", "rkqtdl", "값이"},
    {"2", "dkfgdk", "앓아"},
    {"2", "dksgk", "안하"},
    // Backspace undoes keystroke by keystroke, across a split too; with nothing composed it
    // deletes the character before.
    {"2", "rr{BS}", "ㄱ"},
    {"2", "rhks{BS}{BS}", "고"},
    {"2", "dkfg{BS}", "알"},
    {"2", "fkfrk{BS}", "랄ㄱ"},
    {"2", "fkfrk{BS}{BS}", "랄"},
    {"2", "fkfrk{BS}{BS}{BS}", ""},
    {"2", "{BS}rk", "가"},
    // Typing after undoing a syllable to nothing still leaves room for the longest syllable.
    {"2", "r{BS}rrhksw", "꽍"},
    {"2", "r{BS}rrhksw{BS}{BS}{BS}{BS}{BS}", "ㄱ"},
    // Ctrl+H has no layout entry: it ends the syllable like other control keys.
    {"2", "rk{CH}k", "가ㅏ"},
    // Caps Lock does not change what the layouts give.
    {"2", "{CAPS}R", "ㄱ"},
    {"2", "{CAPS}r", "ㄲ"},
    {"2", "{CAPS}DKSSUD", "안녕"},
    {"3", "{CAPS}KFS", "간"},
    // Shift+Space toggles English and the class's layout; Alt-3 selects 3-beolsik.
    {"2", "rk{SSP}rk", "가rk"},
    {"2", "rk{SSP}rk{SSP}rk", "가rk가"},
    {"3", "kf{SSP}kf{SSP}kf", "가kf가"},
    {"2", "{A3}kf{SSP}kf{SSP}rk", "가kf가"},
    {"2", "rk dk", "가 아"},
    // Classes 0 and 3 never switch.
    {"E", "rk{SSP}rk{A3}rk", "rkrkrk"},
    {"N", "12{SSP}3{A3}4.k", "1234.k"},
    // 3-beolsik: separate keys for initial, vowel and final; a final never moves on.
    {"3", "kfs", "간"},
    {"3", "kfsk", "간ㄱ"},
    {"3", "kfsf", "간ㅏ"},
    {"3", "kfxq", "갃"},
    {"3", "kfF", "갂"},
    {"3", "jfkf", "아가"},
    {"3", "kkf", "까"},
    {"3", "k/f", "과"},
    {"3", "k/fs", "관"},
    {"3", "kfw{BS}", "가"},
    {"3", "kfB", "가!"},
    {"3", "k5", "규"},
    {"3", "kf{P5}", "가5"},
};

TEST(HangulAutomaton, TypesRowsOfKeys) {
    for (const Row& row : kRows)
        EXPECT_EQ(type(row.layout, row.keys), row.expected) << "layout " << row.layout << " keys " << row.keys;
}

// The exact result and started_code of the last key, which the line input acts on.
struct StepRow {
    const char* layout;
    const char* keys;
    uint16_t result;
    const char* started;  // "" for 0
};

constexpr StepRow kSteps[] = {
    {"2", "rks", 0x8865, ""},
    {"2", "rksk", 0x8861, "나"},
    {"2", "ekE", 0x9461, "ㄸ"},
    {"2", "rr", 0x8C41, ""},
    {"2", "fkfr", 0x9C6A, ""},
    {"2", "hk", 0x85C1, ""},
    {"2", "fkfrk{BS}{BS}", johab::HANGUL_BLANK, ""},
    {"2", "fkfrk{BS}{BS}{BS}", platform::KEY_BACKSPACE, ""},
    {"2", "{BS}", platform::KEY_BACKSPACE, ""},
    {"2", "rk{SSP}", SHIFT_SPACE_RESULT, "가"},
    {"2", "{SSP}", SHIFT_SPACE_RESULT, ""},
    {"2", "rk ", platform::KEY_SPACE, "가"},
    {"2", "rk1", '1', "가"},
    {"2", "rk{A3}", platform::KEY_ALT_3, "가"},
    {"3", "kfsf", 0x8865, "ㅏ"},
    {"3", "kfB", '!', "가"},
    {"3", "{P5}", 0x4C35, ""},
};

std::string code_text(uint16_t code) {
    if (code == 0) return "";
    return johab::to_utf8(std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
}

TEST(HangulAutomaton, LastKeyResultAndStartedCode) {
    for (const StepRow& row : kSteps) {
        start(row.layout);
        uint16_t r = 0;
        for (const Press& p : presses(row.keys)) r = compose_key(composition, input_state().input_mode, p.key, p.flags).code;
        EXPECT_EQ(r, row.result) << row.keys;
        EXPECT_EQ(code_text(composition.started_code), row.started) << row.keys;
    }
    // ㄸ keeps the fill of the final.
    start("2");
    for (const Press& p : presses("ekE")) compose_key(composition, input_state().input_mode, p.key, p.flags);
    EXPECT_EQ(composition.started_code, 0x9841);
}

TEST(HangulAutomaton, BackspaceWithNothingComposedChangesNothing) {
    start("2");
    composition.committed = {COMPOSE_FINAL, 0x8865, 3, base_undo_stack()};
    EXPECT_EQ(compose_key(composition, INPUT_HANGUL2, platform::KEY_BACKSPACE, 0).kind, ComposeKind::backspace);
    EXPECT_EQ(composition.started_code, 0);
    EXPECT_EQ(composition.compose_state, COMPOSE_NONE);
    EXPECT_EQ(composition.composed_code, johab::HANGUL_BLANK);
    EXPECT_EQ(composition.undo_count, 0);
    EXPECT_EQ(composition.committed.code, 0x8865);
}

TEST(HangulAutomaton, UncommitResumesWhereTheSyllableStood) {
    start("2");
    EXPECT_EQ(uncommit_syllable(composition), johab::HANGUL_BLANK);
    for (const Press& p : presses("dkfg")) compose_key(composition, INPUT_HANGUL2, p.key, p.flags);
    commit_syllable(composition);
    EXPECT_EQ(composition.compose_state, COMPOSE_NONE);
    EXPECT_EQ(composition.composed_code, johab::HANGUL_BLANK);
    EXPECT_EQ(code_text(uncommit_syllable(composition)), "앓");
    EXPECT_EQ(composition.compose_state, COMPOSE_FINAL);
    // The keystrokes are back too: Backspace undoes the last of them, a vowel splits the final.
    EXPECT_EQ(code_text(compose_key(composition, INPUT_HANGUL2, platform::KEY_BACKSPACE, 0).code), "알");
    for (const Press& p : presses("g")) compose_key(composition, INPUT_HANGUL2, p.key, p.flags);
    EXPECT_EQ(code_text(compose_key(composition, INPUT_HANGUL2, 0x256B, 0).code), "알");
    EXPECT_EQ(code_text(composition.started_code), "하");
}

TEST(InputState, ClassesAndModeSwitching) {
    static int hook_calls = 0;
    textui::reset_textui();
    hook_calls = 0;
    set_input_mode_hook([] { ++hook_calls; });
    EXPECT_EQ(input_state().input_mode, INPUT_HANGUL2);

    set_input_class(CLASS_NUMBER);
    EXPECT_EQ(input_state().input_mode, INPUT_ENGLISH);
    switch_input_mode(INPUT_HANGUL3);
    toggle_input_mode();
    EXPECT_EQ(input_state().input_mode, INPUT_ENGLISH);
    restore_input_class();
    EXPECT_EQ(input_state().input_class, CLASS_HANGUL2);
    EXPECT_EQ(input_state().input_mode, INPUT_HANGUL2);
    EXPECT_EQ(hook_calls, 2);

    // From 3-beolsik, Shift+Space in class 1 goes to English and then back to 2-beolsik.
    switch_input_mode(INPUT_HANGUL3);
    toggle_input_mode();
    EXPECT_EQ(input_state().input_mode, INPUT_ENGLISH);
    toggle_input_mode();
    EXPECT_EQ(input_state().input_mode, INPUT_HANGUL2);
    // Selecting the mode already on redraws nothing.
    switch_input_mode(INPUT_HANGUL2);
    EXPECT_EQ(hook_calls, 5);

    set_input_class(CLASS_HANGUL3);
    EXPECT_EQ(input_state().input_mode, INPUT_HANGUL3);
    set_input_class(CLASS_ENGLISH);  // one level: the class-2 entry is forgotten
    restore_input_class();
    EXPECT_EQ(input_state().input_class, CLASS_HANGUL3);
    EXPECT_EQ(input_state().input_mode, INPUT_HANGUL3);
    textui::reset_textui();
}

}  // namespace
