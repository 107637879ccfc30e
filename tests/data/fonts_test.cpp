// The font files the build puts into the program directory and the built-in fonts: sizes,
// no empty glyph where a character must show, every Hangul piece inside its set's extent, and
// a builder that makes the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/builtin_fonts.h"
#include "johab/hangul_compose.h"

namespace {

// Must stay above generated_dir: strings at namespace scope in one source file are initialised in
// the order they are written, and generated_dir is built from this one.
const std::string program_dir = HJ_PROGRAM_DIR;
// The builder writes the bytes of the built-in fonts beside their generated source.
const std::string generated_dir = program_dir + "/../data/fonts/generated";

// A file that cannot be opened gives an empty vector, not an error, so a missing font first shows
// up as a wrong size in HaveTheirSizesAndNoEmptyGlyph.
std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when the n bytes from at on are all zero. There is no bounds check: the caller must make
// sure that at + n does not exceed bytes.size().
bool blank(const std::vector<uint8_t>& bytes, size_t at, size_t n) {
    for (size_t i = at; i < at + n; ++i)
        if (bytes[i]) return false;
    return true;
}

TEST(FontFiles, HaveTheirSizesAndNoEmptyGlyph) {
    struct File {
        const char* name;
        size_t glyph_bytes, glyphs;
    };
    // Bytes per glyph times glyph count gives the exact file size, for example 32 * 4888 = 156416
    // for hanja.fnt and 72 * 4888 = 351936 for HANJA24.FNT.
    for (const File& f : {File{"hanja.fnt", 32, 4888}, File{"HANJA24.FNT", 72, 4888}, File{"hbusu.fnt", 32, 236}}) {
        const std::vector<uint8_t> bytes = read_all(program_dir + "/" + f.name);
        // Has to be an ASSERT: the loop below indexes by the expected size, so a shorter file
        // would be read past its end.
        ASSERT_EQ(bytes.size(), f.glyph_bytes * f.glyphs) << f.name;
        for (size_t g = 0; g < f.glyphs; ++g) EXPECT_FALSE(blank(bytes, g * f.glyph_bytes, f.glyph_bytes)) << f.name << " glyph " << g;
    }
}

TEST(BuiltinFonts, HangulPiecesStayInsideTheirSetsExtents) {
    const std::vector<uint8_t> font(screen::hangul_font.begin(), screen::hangul_font.end());
    struct Block {
        const char* name;
        int sets, glyphs;
        // Takes set and glyph and returns the byte offset of that piece in hangul_font.
        int (*offset)(int, int);
        const johab::PieceExtent* extents;
    };
    const Block blocks[] = {
        {"initial", johab::INITIAL_SETS, johab::INITIAL_GLYPHS, johab::initial_piece_offset, johab::initial_extents.data()},
        {"medial", johab::MEDIAL_SETS, johab::MEDIAL_GLYPHS, johab::medial_piece_offset, johab::medial_extents.data()},
        {"final", johab::FINAL_SETS, johab::FINAL_GLYPHS, johab::final_piece_offset, johab::final_extents.data()},
    };
    for (const Block& b : blocks)
        for (int s = 0; s < b.sets; ++s) {
            // Glyph 0 of each set has to be empty, which is why the ink check below starts at
            // glyph 1.
            EXPECT_TRUE(blank(font, static_cast<size_t>(b.offset(s, 0)), 32)) << b.name << " set " << s << " glyph 0";
            const johab::PieceExtent& e = b.extents[s];
            for (int k = 1; k < b.glyphs; ++k) {
                const uint8_t* piece = font.data() + b.offset(s, k);
                int ink = 0, outside = 0;
                // Each row is two bytes with the leftmost pixel in the highest bit. For x = 10
                // that is byte 2 * y + 1, shifted right by 7 - 2 = 5.
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        if ((piece[2 * y + x / 8] >> (7 - x % 8)) & 1) {
                            ++ink;
                            // The extents are inclusive on all four sides: a pixel exactly on
                            // right or bottom still counts as inside.
                            if (x < e.left || x > e.right || y < e.top || y > e.bottom) ++outside;
                        }
                EXPECT_GT(ink, 0) << b.name << " set " << s << " glyph " << k;
                EXPECT_EQ(outside, 0) << b.name << " set " << s << " glyph " << k;
            }
        }
}

TEST(BuiltinFonts, AsciiFontShowsThePrintableAndGraphicsCharacters) {
    const std::vector<uint8_t> font(screen::ascii_font.begin(), screen::ascii_font.end());
    EXPECT_TRUE(blank(font, 0, 16));
    // Glyphs are 16 bytes each and stored by character code, so the blank starts at byte 0x20 * 16
    // = 512.
    EXPECT_TRUE(blank(font, 0x20 * 16, 16));
    for (int c = 1; c < 256; ++c) {
        if (c == 0x20 || c == 0xFF) continue;  // the two spaces
        EXPECT_FALSE(blank(font, static_cast<size_t>(c) * 16, 16)) << "code " << c;
    }
}

TEST(FontBuilder, MakesTheSameBytesOnEveryRun) {
    // A folder of this process's own, removed afterwards.
    const std::string dir = std::string(HJ_TEST_TMP) + "/font_builder_" + std::to_string(getpid());
    // The folders must exist before the command runs, since the shell opens log.txt in dir before
    // it starts the builder.
    for (const char* sub : {"/program", "/generated", "/sheets"}) std::filesystem::create_directories(dir + sub);
    const std::string command = program_dir + "/../tools-bin/hj_font_builder --program-dir " + dir + "/program --generated-dir " + dir +
                                "/generated --sheet-dir " + dir + "/sheets --overrides " HJ_SOURCE_DIR "/data/fonts/hangul_overrides.txt > " +
                                dir + "/log.txt 2>&1";
    // A failed run ends the test here, before remove_all, so log.txt with the builder's messages
    // stays in dir.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"hanja.fnt", "HANJA24.FNT", "hbusu.fnt"})
        EXPECT_EQ(read_all(dir + "/program/" + name), read_all(program_dir + "/" + name)) << name;
    for (const char* name : {"hangul_font.bin", "ascii_font.bin", "builtin_fonts_data.cpp"})
        EXPECT_EQ(read_all(dir + "/generated/" + name), read_all(generated_dir + "/" + name)) << name;
    // And the program is built from those bytes.
    EXPECT_EQ(read_all(dir + "/generated/hangul_font.bin"), std::vector<uint8_t>(screen::hangul_font.begin(), screen::hangul_font.end()));
    EXPECT_EQ(read_all(dir + "/generated/ascii_font.bin"), std::vector<uint8_t>(screen::ascii_font.begin(), screen::ascii_font.end()));
    std::filesystem::remove_all(dir);
}

}  // namespace
