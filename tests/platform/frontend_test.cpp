// Rendering of the screen for the window and the shots: VGA planes to colour indices, the
// interleaved Hercules page, and the 80x25 text screen with its font and cursor.
#include "private/frontend_render.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/frontend.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/textmode.h"
#include "platform/trace.h"

namespace platform {
namespace {

TEST(FrontendRender, VgaColourIsBitPFromPlaneP) {
    VideoMemory m{};
    // Byte 0 of row 2: pixel 0 colour 15, pixel 1 colour 5 (planes 0 and 2), pixel 7 colour 8.
    const int offset = vga_byte_offset(0, 2);
    m.vga_planes[0][offset] = 0xC0;
    m.vga_planes[1][offset] = 0x80;
    m.vga_planes[2][offset] = 0xC0;
    m.vga_planes[3][offset] = 0x81;
    m.vga_planes[0][VIDEO_PLANE_SIZE - 1] = 0xFF;  // beyond the visible 38400 bytes
    FrameImage image;
    render_vga(m, image);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_EQ(image.at(0, 2), 15);
    EXPECT_EQ(image.at(1, 2), 5);
    EXPECT_EQ(image.at(7, 2), 8);
    EXPECT_EQ(image.at(2, 2), 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (y == 2 && x <= 7) continue;
            ASSERT_EQ(image.at(x, y), 0) << x << "," << y;
        }
}

TEST(FrontendRender, HerculesRowsComeFromTheirBanks) {
    VideoMemory m{};
    for (int y = 0; y < 8; ++y) m.hercules[hercules_byte_offset(8 * y, y)] = 0x80;  // a staircase
    m.hercules[HERCULES_PAGE_SIZE + 5] = 0xFF;
    FrameImage image;
    render_hercules(m, image);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    int lit = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) == HERCULES_LIT) {
                ++lit;
                EXPECT_EQ(x, 8 * y) << "lit at " << x << "," << y;
            }
    EXPECT_EQ(lit, 8);
}

TEST(FrontendRender, TextScreenDrawsCellsWithTheFontAndTheCursor) {
    std::array<uint8_t, 256 * 16> font{};
    font['A' * 16 + 3] = 0x81;     // two dots on line 3 of 'A'
    font[0xDB * 16 + 0] = 0xFF;    // a code page 437 block character keeps its code
    TextScreen screen{};
    for (auto& row : screen.cells) row.fill(' ');
    screen.cells[1][2] = 'A';
    screen.cells[24][79] = static_cast<char>(0xDB);
    screen.cursor_row = 10;
    screen.cursor_column = 4;
    FrameImage image;
    render_text(screen, font.data(), image);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    auto lit = [&image](int x, int y) { return image.at(x, y) == TEXT_FOREGROUND; };
    EXPECT_TRUE(lit(16, 19));
    EXPECT_TRUE(lit(23, 19));
    EXPECT_FALSE(lit(17, 19));
    EXPECT_TRUE(lit(632, 384));
    EXPECT_TRUE(lit(639, 384));
    EXPECT_TRUE(lit(32, 174));
    EXPECT_TRUE(lit(39, 175));
    EXPECT_FALSE(lit(32, 173));
    int count = 0;
    for (uint8_t p : image.pixels) {
        EXPECT_TRUE(p == TEXT_FOREGROUND || p == TEXT_BACKGROUND);
        count += p == TEXT_FOREGROUND;
    }
    EXPECT_EQ(count, 2 + 8 + 16);

    // Without a font the cells stay blank; only the cursor shows.
    render_text(screen, nullptr, image);
    count = 0;
    for (uint8_t p : image.pixels) count += p == TEXT_FOREGROUND;
    EXPECT_EQ(count, 16);
}

TEST(FrontendRender, CurrentScreenFollowsTheModeAndTheGivenFont) {
    reset_platform();
    std::array<uint8_t, 256 * 16> font{};
    set_text_mode_font(font.data());
    EXPECT_EQ(text_mode_font(), font.data());
    FrameImage image;
    render_current_screen(image);
    EXPECT_EQ(image.height, 400);
    set_video_mode(VideoMode::vga_graphics);
    render_current_screen(image);
    EXPECT_EQ(image.height, 480);
    set_video_mode(VideoMode::hercules_graphics);
    render_current_screen(image);
    EXPECT_EQ(image.height, 400);
    reset_platform();
    set_text_mode_font(nullptr);
}

// The window redraws only the rows that changed: drawn into an image that holds an older
// screen, those rows must come out as a whole render of the new screen.
TEST(FrontendRender, RowsRenderedIntoAnOlderImageMatchAWholeRender) {
    for (const VideoMode mode : {VideoMode::vga_graphics, VideoMode::hercules_graphics}) {
        reset_platform();
        set_video_mode(mode);
        FrameImage image;
        render_current_screen(image);
        VideoMemory& m = video_memory();
        for (int y = 100; y <= 131; ++y) {
            const int offset = mode == VideoMode::vga_graphics ? vga_byte_offset(8, y) : hercules_byte_offset(8, y);
            m.vga_planes[1][offset] = 0x5A;
            m.hercules[offset] = 0xA5;
        }
        render_current_rows(image, 100, 131);
        FrameImage whole;
        render_current_screen(whole);
        EXPECT_EQ(image.pixels, whole.pixels) << static_cast<int>(mode);
    }
    reset_platform();
}

// A screen changed through any of these paths must move the generation, or the window would
// keep showing the old picture; reading the screen must not, or it would be sent for nothing.
TEST(FrontendRender, ScreenGenerationMovesWithEveryChangeAndNotWithReading) {
    reset_platform();
    uint64_t before = screen_generation();
    set_video_mode(VideoMode::vga_graphics);
    EXPECT_NE(screen_generation(), before);
    before = screen_generation();
    video_memory().vga_planes[0][0] = 0xFF;
    EXPECT_NE(screen_generation(), before);
    before = screen_generation();
    FrameImage image;
    render_current_screen(image);
    EXPECT_EQ(video_memory_view().vga_planes[0][0], 0xFF);
    EXPECT_EQ(screen_generation(), before);
    set_video_mode(VideoMode::text);
    before = screen_generation();
    text_print("x");
    EXPECT_NE(screen_generation(), before);
    reset_platform();
}

TEST(Trace, WritesOneLinePerStringAndNothingWithoutTheOption) {
    set_options(Options{});
    reset_platform();
    EXPECT_FALSE(trace_enabled());
    trace_text(1, 2, "ignored");

    std::filesystem::create_directories(HJ_TEST_TMP);
    Options o;
    o.trace_file = std::string(HJ_TEST_TMP) + "/trace.txt";
    set_options(o);
    reset_platform();
    EXPECT_TRUE(trace_enabled());
    trace_text(16, 32, "한자사전");
    trace_text(0, 464, " F1 도움말 ");
    trace_flush();
    std::ifstream in(o.trace_file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "16 32 한자사전\n0 464  F1 도움말 \n");

    set_options(Options{});
    reset_platform();
}

}  // namespace
}  // namespace platform
