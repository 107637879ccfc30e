// The dialog boxes driven by key scripts: what each box shows while it is up (PNG shots taken
// by the script, decoded back), its answer for each key sequence, the half second of the
// message box in virtual time, and the screen and editor state each box gives back.
#include "textui/dialogs.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/video_memory.h"
#include "platform/keycodes.h"
#include "platform/trace.h"
#include "screen/char_draw.h"
#include "johab/johab_unicode.h"
#include "tests/textui/textui_fixture.h"
#include "textui/desktop.h"
#include "textui/hangul_automaton.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"

namespace {

using namespace textui;
using screen_test::pixel;

constexpr int DESKTOP = screen::COLOR_CYAN;
constexpr int WINDOW_BACKGROUND = screen::COLOR_BLUE;  // default window colours 0x010F
constexpr int WINDOW_TEXT = screen::COLOR_WHITE;
constexpr int FRAME = screen::COLOR_WHITE;

// A shot of the script decoded back into VGA colour indices.
struct Shot {
    int width = 0, height = 0;
    std::vector<int> colors;
    int at(int x, int y) const { return colors[static_cast<size_t>(y * width + x)]; }
};

Shot read_shot(const std::string& path) {
    Shot s;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return s;
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        s.width = static_cast<int>(png.width);
        s.height = static_cast<int>(png.height);
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            const uint32_t c = uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
            int index = -1;
            for (size_t k = 0; k < platform::VGA_PALETTE.size(); ++k)
                if (platform::VGA_PALETTE[k] == c) index = static_cast<int>(k);
            s.colors.push_back(index);
        }
    }
    png_image_free(&png);
    return s;
}

// The 8x16 cell at (column, y) shows the ASCII glyph of c in the window colours, reversed or not.
bool shows_glyph(const Shot& s, int column, int y, char c, bool reversed) {
    const uint8_t* g = screen_test::ascii_glyph(static_cast<unsigned char>(c));
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 8; ++i) {
            const bool ink = ((g[r] >> (7 - i)) & 1) != reversed;
            if (s.at(column * 8 + i, y + r) != (ink ? WINDOW_TEXT : WINDOW_BACKGROUND)) return false;
        }
    return true;
}

// Every pixel of the rectangle has colour c (live screen).
bool all_pixels(int x1, int y1, int x2, int y2, int c) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixel(x, y) != c) return false;
    return true;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Dialogs : public ::testing::Test {
protected:
    std::string trace_file = screen_test::tmp_path("dialogs_trace.txt");

    void SetUp() override {
        screen_test::start_text_screen(platform::Adapter::vga, trace_file);
        install_desktop_input();
        screen::fill_box(0, 0, 639, 479, DESKTOP);
    }
    void TearDown() override {
        screen_test::stop_text_screen();
        std::remove(trace_file.c_str());
    }

    static void feed(const std::string& script) {
        const platform::KeyScript k = platform::parse_key_script(script);
        ASSERT_EQ(k.error_line, 0) << k.error;
        platform::install_key_script(k.events);
    }
    std::string trace() {
        platform::trace_flush();
        return read_file(trace_file);
    }
    static std::string shot_path(const std::string& name) { return screen_test::tmp_path(name) + ".png"; }
};

TEST_F(Dialogs, FramedLabelHasAnInnerBevelInTheExchangedColours) {
    const std::string text = johab::from_utf8("한자");
    framed_label(100, 50, text.c_str(), 0x0C0A);
    // 36 x 20: outer frame light red top and left, light green bottom and right.
    EXPECT_EQ(pixel(100, 50), 0x0C);
    EXPECT_EQ(pixel(135, 60), 0x0A);
    EXPECT_EQ(pixel(120, 69), 0x0A);
    EXPECT_EQ(pixel(110, 50), 0x0C);
    EXPECT_EQ(pixel(101, 60), 0x0A);
    EXPECT_EQ(pixel(120, 51), 0x0A);
    EXPECT_EQ(pixel(134, 60), 0x0C);
    EXPECT_EQ(pixel(120, 68), 0x0C);
    // Nothing outside the 36 x 20 pixels.
    EXPECT_TRUE(all_pixels(136, 50, 140, 69, DESKTOP));
    EXPECT_TRUE(all_pixels(100, 70, 140, 72, DESKTOP));
    EXPECT_TRUE(all_pixels(96, 46, 140, 49, DESKTOP));
    EXPECT_EQ(trace(), "102 52 한자\n");
}

TEST_F(Dialogs, MessageBoxIsCentredAndStaysHalfASecondAtLeast) {
    const std::string path = shot_path("message_box");
    feed("shot " + path + "\nwait 2000\nkey Esc\n");
    message_box("twenty bytes exactly");
    // The key came after 2 s; the box waited for it.
    EXPECT_GE(platform::clock_ms(), 2000u);
    const Shot s = read_shot(path);
    ASSERT_EQ(s.width, 640);
    // Column 29, row 224, 176 x 32 pixels: x 232..407, y 224..255.
    EXPECT_EQ(s.at(232, 224), FRAME);
    EXPECT_EQ(s.at(407, 255), FRAME);
    EXPECT_EQ(s.at(236, 228), WINDOW_BACKGROUND);
    EXPECT_EQ(s.at(231, 240), DESKTOP);
    EXPECT_EQ(s.at(408, 240), DESKTOP);
    EXPECT_EQ(s.at(300, 256), DESKTOP);
    EXPECT_TRUE(shows_glyph(s, 30, 232, 't', false));
    EXPECT_EQ(trace(), "240 232 twenty bytes exactly\n");
    // Closed: the desktop is back.
    EXPECT_TRUE(all_pixels(224, 216, 415, 263, DESKTOP));
    EXPECT_EQ(screen::window_depth(), 0);
}

TEST_F(Dialogs, MessageBoxTakesAPushedBackKeyAfterHalfASecond) {
    feed("key Enter\n");
    push_back_key(platform::KEY_ESC);
    message_box("x");
    EXPECT_EQ(platform::clock_ms(), 500u);
    EXPECT_EQ(keyboard_state().pushed_key, 0);
    // The keyboard's own key is still there for whoever reads next.
    EXPECT_EQ(read_key(), platform::KEY_ENTER);
}

// A click ends a message of one line or two, as a key does, and never reaches the screen
// beneath the box.
int clicks_beneath = 0;
TEST_F(Dialogs, AClickEndsAMessageAndStaysWithIt) {
    const DesktopScope beneath({nullptr, [](int, int, bool) { ++clicks_beneath; }, nullptr});
    for (const bool two_lines : {false, true}) {
        SCOPED_TRACE(two_lines);
        clicks_beneath = 0;
        feed("click 10 10\n");
        if (two_lines)
            message_box("no", "detail");
        else
            message_box("no");
        EXPECT_EQ(clicks_beneath, 0);
        EXPECT_EQ(screen::window_depth(), 0);
    }
}

TEST_F(Dialogs, InputBoxAnswers) {
    struct Row {
        const char* initial;
        int capacity;
        const char* script;  // key-script lines
        int result;
        const char* buffer;
    };
    const std::vector<Row> rows{
        // A typed first key replaces the default answer; one that does not fit leaves it.
        {"1", 2, "key 5\nkey Enter", 1, "5"},
        {"12", 2, "key 5\nkey Enter", 1, "12"},
        {"ab", 10, "hangul 하\nkey Enter", 1, "하"},
        // A cursor key first keeps the default; Up and Down do not end the entry.
        {"12", 5, "key Right\nkey Enter", 1, "12"},
        {"x", 5, "key Up\nkey Down\nkey 9\nkey Enter", 1, "9x"},
        // Esc: 0, and the buffer keeps what was typed.
        {"", 5, "key 1 2\nkey Esc", 0, "12"},
        {"", 5, "hangul 한\nkey Esc", 0, "한"},
        // A paste goes in as typing would: as the first key it replaces the default, it keeps
        // to the capacity, and committed text follows the syllable being composed.
        {"1", 2, "clipboard 7\nkey Ctrl-V\nkey Enter", 1, "7"},
        {"", 4, "clipboard 天地人\nkey Shift-Insert\nkey Enter", 1, "天地"},
        {"", 8, "hangul 가\ntext 天😀\nkey Enter", 1, "가天"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        SetUp();
        std::vector<char> buffer(static_cast<size_t>(row.capacity) + 1, '\0');
        const std::string initial = johab::from_utf8(row.initial);
        std::copy(initial.begin(), initial.end(), buffer.begin());
        feed(std::string(row.script) + "\n");
        EXPECT_EQ(input_box(10, 100, "Number?", buffer.data(), row.capacity), row.result);
        EXPECT_EQ(johab::to_utf8(buffer.data()), row.buffer);
        EXPECT_TRUE(platform::key_script_exhausted());
    }
}

void marker_hook(char*) {}

TEST_F(Dialogs, InputBoxShowsTheDefaultHighlightedUntilTheFirstKey) {
    const std::string before = shot_path("input_box_open"), after = shot_path("input_box_right");
    feed("shot " + before + "\nkey Right\nshot " + after + "\nkey Enter\n");
    char buffer[6] = "12";
    set_edit_cursor(7);
    set_key_hook(marker_hook);
    screen::set_glyph_effects(screen::EFFECT_BOLD);
    EXPECT_EQ(input_box(10, 100, "Number?", buffer, 5), 1);
    EXPECT_STREQ(buffer, "12");

    // Width 9 columns (capacity 5 + 2, prompt 7 + 2): x 80..151, y 100..143, with a separator
    // line at y 121, the prompt centred at column 11 and the field at column 11, row 124.
    const Shot open = read_shot(before);
    ASSERT_EQ(open.width, 640);
    EXPECT_EQ(open.at(80, 100), FRAME);
    EXPECT_EQ(open.at(151, 143), FRAME);
    EXPECT_EQ(open.at(152, 120), DESKTOP);
    EXPECT_EQ(open.at(81, 121), FRAME);
    EXPECT_EQ(open.at(150, 121), FRAME);
    EXPECT_EQ(open.at(85, 120), WINDOW_BACKGROUND);
    EXPECT_TRUE(shows_glyph(open, 11, 104, 'N', false));
    // The cursor blinks on '1'; the rest of the default is reversed.
    EXPECT_TRUE(shows_glyph(open, 12, 124, '2', true));
    const Shot moved = read_shot(after);
    EXPECT_TRUE(shows_glyph(moved, 11, 124, '1', false));

    // Everything as it was.
    EXPECT_EQ(line_editor().edit_cursor, 7);
    EXPECT_EQ(line_editor().key_hook, marker_hook);
    EXPECT_EQ(screen::glyph_effects(), screen::EFFECT_BOLD);
    EXPECT_TRUE(all_pixels(72, 96, 159, 147, DESKTOP));
    EXPECT_EQ(screen::window_depth(), 0);
}

// Typed over a longer default, the first key clears the rest of it from the field.
TEST_F(Dialogs, InputBoxClearsTheReplacedDefault) {
    const std::string path = shot_path("input_box_replaced");
    feed("key 7\nshot " + path + "\nkey Enter\n");
    char buffer[11] = "12345";
    EXPECT_EQ(input_box(10, 100, "Number?", buffer, 10), 1);
    EXPECT_STREQ(buffer, "7");
    const Shot s = read_shot(path);
    EXPECT_TRUE(shows_glyph(s, 11, 124, '7', false));
    for (int x = 8 * 13; x < 8 * 21; ++x)
        for (int y = 124; y < 140; ++y) ASSERT_EQ(s.at(x, y), WINDOW_BACKGROUND) << x << "," << y;
}

// A default longer than the field is shown inside it, and a first key that cannot be stored
// leaves it whole.
TEST_F(Dialogs, InputBoxKeepsALongDefaultInsideTheField) {
    const std::string path = shot_path("input_box_long");
    feed("key 7\nshot " + path + "\nkey Enter\n");
    char buffer[17] = "abcdefghijklmnop";
    EXPECT_EQ(input_box(10, 100, "Number?", buffer, 3), 1);
    EXPECT_STREQ(buffer, "abcdefghijklmnop");
    const Shot s = read_shot(path);
    ASSERT_EQ(s.width, 640);
    // Field: columns 11..13; the window's inside goes on to column 18, its frame at x 151.
    for (int x = 8 * 14; x < 151; ++x)
        for (int y = 124; y < 140; ++y) ASSERT_EQ(s.at(x, y), WINDOW_BACKGROUND) << x << "," << y;
    EXPECT_EQ(s.at(151, 130), FRAME);
}

TEST_F(Dialogs, YesNoBoxAnswers) {
    struct Row {
        const char* keys;
        int answer;
    };
    const std::vector<Row> rows{
        {"y", 1},           {"Y", 1},           {"n", 0},           {"N", 0},
        {"Enter", 1},       {"Right Enter", 0}, {"Right Left Enter", 1},
        {"Right y", 1},     {"Esc", YES_NO_ESC}, {"x F1 Up Enter", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        SetUp();
        feed(std::string("key ") + row.keys + "\n");
        EXPECT_EQ(yes_no_box("Save?", "yn"), row.answer);
        EXPECT_TRUE(platform::key_script_exhausted());
        EXPECT_EQ(screen::window_depth(), 0);
    }
}

int f1_presses = 0;

TEST_F(Dialogs, YesNoBoxMovesTheHighlightAndReadsTheKeyboardItself) {
    const std::string first = shot_path("yes_no_open"), second = shot_path("yes_no_right");
    f1_presses = 0;
    register_hot_key(platform::KEY_F1, [] { ++f1_presses; });
    push_back_key(platform::KEY_ESC);
    feed("shot " + first + "\nkey Right\nshot " + second + "\nkey F1\nkey Enter\n");
    const std::string question = johab::from_utf8("저장할까요?");
    EXPECT_EQ(yes_no_box(question.c_str(), "yn"), 0);
    // Neither the pushed-back key nor the hot key was used.
    EXPECT_EQ(keyboard_state().pushed_key, platform::KEY_ESC);
    EXPECT_EQ(f1_presses, 0);

    // Column 23, row 222: window x 182..457, y 222..259, separator at y 240, answers at y 242.
    const Shot open = read_shot(first);
    ASSERT_EQ(open.width, 640);
    EXPECT_EQ(open.at(182, 222), FRAME);
    EXPECT_EQ(open.at(457, 259), FRAME);
    EXPECT_EQ(open.at(181, 240), DESKTOP);
    EXPECT_EQ(open.at(183, 240), FRAME);
    EXPECT_EQ(open.at(456, 240), FRAME);
    EXPECT_TRUE(shows_glyph(open, 23, 242, ' ', true));
    EXPECT_TRUE(shows_glyph(open, 40, 242, ' ', false));
    const Shot moved = read_shot(second);
    EXPECT_TRUE(shows_glyph(moved, 23, 242, ' ', false));
    EXPECT_TRUE(shows_glyph(moved, 40, 242, ' ', true));
    // The question (11 bytes) is centred over the 34 columns: column 23 + 11.
    EXPECT_NE(trace().find("272 224 저장할까요?\n"), std::string::npos);
    EXPECT_TRUE(all_pixels(176, 218, 465, 263, DESKTOP));
}

// A question longer than the box is cut at its 34 columns.
TEST_F(Dialogs, YesNoBoxCutsALongQuestion) {
    feed("key n\n");
    EXPECT_EQ(yes_no_box("0123456789012345678901234567890123456789", "yn"), 0);
    EXPECT_NE(trace().find("184 224 0123456789012345678901234567890123\n"), std::string::npos);
}

}  // namespace
