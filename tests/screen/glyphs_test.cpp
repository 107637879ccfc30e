// Composition of two-byte codes from the piece font by the set tables, the ASCII font, the
// Hanja glyph numbers, and the two Hanja sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ems.h"
#include "screen/ems.h"
#include "johab/johab_unicode.h"
#include "tests/screen/screen_fixture.h"

namespace {

using namespace screen;
using screen_test::start_screen;

GlyphBuffer piece(int block, int set, int index) {
    const int set_bytes = block == HANGUL_INITIAL_BLOCK ? 640 : block == HANGUL_MEDIAL_BLOCK ? 704 : 896;
    GlyphBuffer g{};
    std::memcpy(g.data(), screen_test::test_hangul_font().data() + block + set * set_bytes + index * 32, 32);
    return g;
}

GlyphBuffer or_of(std::initializer_list<GlyphBuffer> pieces) {
    GlyphBuffer g{};
    for (const GlyphBuffer& p : pieces)
        for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<uint8_t>(g[i] | p[i]);
    return g;
}

GlyphBuffer composed(uint16_t code) {
    glyph_buffer().fill(0xFF);  // composition must overwrite every byte
    compose_glyph(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF));
    return glyph_buffer();
}

TEST(Composition, PicksThePieceSetsFromTheOtherJamo) {
    start_screen(platform::Adapter::vga);
    constexpr int I = HANGUL_INITIAL_BLOCK, M = HANGUL_MEDIAL_BLOCK, F = HANGUL_FINAL_BLOCK;
    struct Case {
        uint16_t code;
        GlyphBuffer expected;
    };
    const Case cases[] = {
        {0x8441, GlyphBuffer{}},                                                   // the Hangul blank
        {0x8861, or_of({piece(I, 0, 1), piece(M, 0, 1)})},                         // 가
        {0x8862, or_of({piece(I, 5, 1), piece(M, 2, 1), piece(F, 0, 1)})},         // 각
        {0xD065, or_of({piece(I, 5, 19), piece(M, 3, 1), piece(F, 0, 4)})},        // 한
        {0x8A82, or_of({piece(I, 6, 1), piece(M, 2, 14), piece(F, 3, 1)})},        // 국
        {0x8461, piece(M, 1, 1)},                                                  // lone ㅏ
        {0x8841, piece(I, 0, 1)},                                                  // lone ㄱ
        {0x8443, or_of({piece(F, 0, 2)})},                                         // lone final ㄲ
        {johab::from_unicode(U'웧'), or_of({piece(I, 7, 12), piece(M, 3, 15), piece(F, 1, 27)})},  // ㅇ ㅝ ㅎ
        {johab::from_unicode(U'왜'), or_of({piece(I, 3, 12), piece(M, 1, 11)})},
        {johab::from_unicode(U'괘'), or_of({piece(I, 3, 1), piece(M, 0, 11)})},
        {johab::from_unicode(U'궤'), or_of({piece(I, 4, 1), piece(M, 0, 16)})},
        {johab::from_unicode(U'뒈'), or_of({piece(I, 4, 4), piece(M, 1, 16)})},
        {johab::from_unicode(U'갱'), or_of({piece(I, 5, 1), piece(M, 2, 2), piece(F, 2, 21)})},
        {johab::from_unicode(U'혹'), or_of({piece(I, 6, 19), piece(M, 3, 9), piece(F, 3, 1)})},
        {johab::from_unicode(U'궉'), or_of({piece(I, 7, 1), piece(M, 2, 15), piece(F, 1, 1)})},
        {johab::from_unicode(U'무'), or_of({piece(I, 2, 7), piece(M, 1, 14)})},
        {johab::from_unicode(U'킈'), or_of({piece(I, 3, 16), piece(M, 0, 20)})},  // ㅋ takes medial set 0
    };
    for (const Case& c : cases) EXPECT_EQ(composed(c.code), c.expected) << std::hex << c.code;
}

TEST(Composition, HanjaWithoutASourceComeOutAsFragmentsNotBlank) {
    start_screen(platform::Adapter::vga);
    // 0xE031: initial value 24 (none), medial 1 (none), final 17 -> final index 16, set 0.
    const GlyphBuffer g = composed(0xE031);
    EXPECT_EQ(g, piece(HANGUL_FINAL_BLOCK, 0, 16));
    EXPECT_NE(g, GlyphBuffer{});
}

TEST(Composition, NothingIsReadBeforeTheFontsAreKnown) {
    platform::reset_platform();
    screen::reset_screen();
    set_font_references(nullptr, nullptr);
    EXPECT_EQ(composed(0xD065), GlyphBuffer{});
    load_ascii_glyph('A');
    EXPECT_EQ(glyph_buffer()[0], 0);
}

TEST(AsciiGlyphs, FillOnlyTheFirstSixteenBytes) {
    start_screen(platform::Adapter::vga);
    glyph_buffer().fill(0x5A);
    load_ascii_glyph(0xDD);
    EXPECT_EQ(0, std::memcmp(glyph_buffer().data(), screen_test::ascii_glyph(0xDD), 16));
    for (size_t i = 16; i < 32; ++i) EXPECT_EQ(glyph_buffer()[i], 0x5A);
}

// A font file whose record n holds bytes derived from n.
std::string write_test_font(const char* name) {
    const std::string path = screen_test::tmp_path(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int n = 0; n < 4888; ++n)
        for (int b = 0; b < 32; ++b) std::fputc((n * 7 + b * 13 + n / 256) & 0xFF, f);
    std::fclose(f);
    return path;
}

GlyphBuffer record(int n) {
    GlyphBuffer g{};
    for (int b = 0; b < 32; ++b) g[static_cast<size_t>(b)] = static_cast<uint8_t>((n * 7 + b * 13 + n / 256) & 0xFF);
    return g;
}

TEST(HanjaFileSource, CachesFirstInFirstOut) {
    start_screen(platform::Adapter::vga);
    ASSERT_NE(open_hanja_font(write_test_font("fifo.fnt"), 3), 0);
    EXPECT_TRUE(hanja_source_installed());
    const uint16_t codes[] = {0xE031, 0xE032, 0xE091, 0xF9FE};
    const int indexes[] = {0, 1, 78, 4887};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(composed(codes[i]), record(indexes[i]));
    }
    EXPECT_EQ(hanja_file_reads(), 4);
    EXPECT_EQ(composed(0xE031), record(0));  // overwritten by the fourth: read again
    EXPECT_EQ(hanja_file_reads(), 5);
    EXPECT_EQ(composed(0xE091), record(78));  // still cached
    EXPECT_EQ(hanja_file_reads(), 5);
    EXPECT_NE(hanja_cache_find(0xE091), nullptr);
    EXPECT_EQ(hanja_cache_find(0xE032), nullptr);  // the next victim after E031 was E032

    // A code outside the records is blank and never read.
    EXPECT_EQ(composed(0xFA31), GlyphBuffer{});
    EXPECT_EQ(composed(0xE0FF), GlyphBuffer{});
    EXPECT_EQ(hanja_file_reads(), 5);

    // Opening again starts with an empty cache.
    ASSERT_NE(open_hanja_font(write_test_font("fifo.fnt"), 250), 0);
    EXPECT_EQ(hanja_cache_find(0xE091), nullptr);
    screen_test::stop_screen();
    std::remove(screen_test::tmp_path("fifo.fnt").c_str());
}

TEST(HanjaFileSource, AMissingFileInstallsNothing) {
    start_screen(platform::Adapter::vga);
    ASSERT_NE(open_hanja_font(write_test_font("present.fnt"), 3), 0);
    std::remove(screen_test::tmp_path("present.fnt").c_str());
    EXPECT_EQ(open_hanja_font(screen_test::tmp_path("no-such.fnt"), 250), 0);
    EXPECT_FALSE(hanja_source_installed());
    EXPECT_EQ(composed(0xE031), piece(HANGUL_FINAL_BLOCK, 0, 16));
}

TEST(HanjaFileSource, AShortFileGivesBlankGlyphsThatAreNotCached) {
    start_screen(platform::Adapter::vga);
    const std::string path = screen_test::tmp_path("short.fnt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("only a few bytes", f);
    std::fclose(f);
    ASSERT_NE(open_hanja_font(path, 10), 0);
    EXPECT_EQ(composed(0xE091), GlyphBuffer{});
    EXPECT_EQ(hanja_cache_find(0xE091), nullptr);
    screen_test::stop_screen();
    std::remove(path.c_str());
}

TEST(HanjaEmsSource, FetchesFromTheMappedPagesAndRemapsOnlyOnAPageChange) {
    start_screen(platform::Adapter::vga);
    const int handle = ems_allocate(10);
    ASSERT_GE(handle, 0);
    uint8_t* frame = ems_frame_pointer(0);
    ASSERT_NE(frame, nullptr);
    // Load the font as start-up does: logical page i through physical page i mod 4.
    for (int page = 0; page < 10; ++page) {
        ASSERT_EQ(ems_map(handle, page, page % 4), 1);
        for (int i = 0; i < 16384; ++i) {
            const int at = page * 16384 + i;
            if (at >= 4888 * 32) break;
            frame[(page % 4) * 16384 + i] = record(at / 32)[static_cast<size_t>(at % 32)];
        }
    }
    HanjaEmsSource& e = hanja_ems_source();
    e.ems_handle = handle;
    e.page_frame = frame;
    set_hanja_source(fetch_hanja_from_ems);
    set_hanja_source_installed(true);

    // Pages 0, 1, 9 (physical 1 again, replacing page 1) and back to 1.
    struct Case {
        uint16_t code;
        int index;
        int page;
    };
    const Case cases[] = {{0xE031, 0, 0}, {0xE3E8, 3 * 188 + 0xE8 - 0x43, 1}, {0xF9FE, 4887, 9}, {0xE3E8, 3 * 188 + 0xE8 - 0x43, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(composed(c.code), record(c.index)) << std::hex << c.code;
        EXPECT_EQ(e.last_mapped_page, c.page);
    }
    // A fetch from the page last mapped does not map again: unmapping physical page 1 behind
    // the source's back shows in the next fetch from that page.
    platform::emm_map(static_cast<uint16_t>(handle), platform::EMS_UNMAP_PAGE, 1);
    composed(0xE3E9);
    EXPECT_EQ(glyph_buffer()[0], 0xFF);
    EXPECT_EQ(ems_free(handle), 1);
}

}  // namespace
