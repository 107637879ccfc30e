// PNG shots decoded back with libpng: the right size and the expected pixels for VGA,
// Hercules and the text screen.
#include "private/png_shot.h"

#include <png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/video_memory.h"
#include "tests/e2e/e2e_support.h"
#include "tests/platform/platform_fixture.h"

namespace platform {
namespace {

using e2e::Image;
using e2e::read_png;

// Makes only the test folder itself, not folders inside name; UnwritablePathFails relies on that.
std::string temp_path(const std::string& name) {
    std::filesystem::create_directories(HJ_TEST_TMP);
    return std::string(HJ_TEST_TMP) + "/" + name;
}

// Each test starts from the power-on state, so the pixels it expects to be black do not depend on
// the test before it.
class PngShot : public ::testing::Test {
protected:
    void SetUp() override { platform_test::start_platform(); }
    void TearDown() override {
        platform_test::stop_platform();
    }
};

TEST_F(PngShot, VgaShotHasTheSixteenColoursWherePlanesPutThem) {
    set_video_mode(VideoMode::vga_graphics);
    VideoMemory& m = video_memory();
    // Colour c at (c, 0) for every c, and colour 12 filling the bottom-right byte.
    for (int c = 0; c < 16; ++c)
        for (int p = 0; p < 4; ++p)
            if (c & (1 << p)) m.vga_planes[p][vga_byte_offset(c, 0)] |= pixel_bit(c);
    // Planes 2 and 3 give 4 + 8 = 12 for all eight pixels of the byte, x from 632 to 639.
    m.vga_planes[2][vga_byte_offset(639, 479)] = 0xFF;
    m.vga_planes[3][vga_byte_offset(639, 479)] = 0xFF;
    const std::string path = temp_path("vga_shot.png");
    ASSERT_TRUE(frontend_write_shot(path));
    const Image d = read_png(path);
    ASSERT_EQ(d.width, 640);
    ASSERT_EQ(d.height, 480);
    // Colour 6 is brown, 0xAA5500, and breaks the pattern that would give 0xAAAA00.
    constexpr uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(d.at(c, 0), expected[c]) << "colour " << c;
    EXPECT_EQ(d.at(632, 479), 0xFF5555u);
    EXPECT_EQ(d.at(639, 479), 0xFF5555u);
    // The neighbour to the left belongs to the byte before and must stay black.
    EXPECT_EQ(d.at(631, 479), 0u);
    EXPECT_EQ(d.at(0, 1), 0u);
}

TEST_F(PngShot, HerculesShotIsPageZeroInBlackAndWhite) {
    set_video_mode(VideoMode::hercules_graphics);
    VideoMemory& m = video_memory();
    m.hercules[hercules_byte_offset(0, 5)] = 0x80;    // (0, 5), bank 1
    // The lowest bit is the rightmost pixel of its byte: 639 = 79 * 8 + 7.
    m.hercules[hercules_byte_offset(639, 399)] = 0x01;
    m.hercules[HERCULES_PAGE_SIZE] = 0xFF;            // page 1 is never shown
    const std::string path = temp_path("hercules_shot.png");
    ASSERT_TRUE(frontend_write_shot(path));
    const Image d = read_png(path);
    ASSERT_EQ(d.width, 640);
    ASSERT_EQ(d.height, 400);
    // Counting the lit pixels over the whole picture shows that nothing but the two set above
    // appears, page 1 included.
    int lit = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const uint32_t c = d.at(x, y);
            // An assertion stops at the first wrong pixel instead of reporting up to 256000 of
            // them.
            ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << x << "," << y;
            lit += c != 0;
        }
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(d.at(0, 5), 0xFFFFFFu);
    EXPECT_EQ(d.at(639, 399), 0xFFFFFFu);
}

TEST_F(PngShot, UnwritablePathFails) {
    set_video_mode(VideoMode::vga_graphics);
    EXPECT_FALSE(frontend_write_shot(temp_path("no/such/dir/shot.png")));
    // The folder exists here, so it is the default-made frame that is refused.
    EXPECT_FALSE(write_png(temp_path("empty.png"), FrameImage{}));
}

}  // namespace
}  // namespace platform
