// The installed program: the build installed with `cmake --install` into a scratch DESTDIR,
// then its layout checked and its programs run from there through the links in bin/, the
// manual pages compared with --help, the desktop entry validated and the icon decoded.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace {

namespace fs = std::filesystem;

// One scratch tree per test process: the test runner may start the tests of this file at once.
const fs::path kRoot = fs::path(HJ_TEST_TMP) / "install" / ("root." + std::to_string(getpid()));
const fs::path kUsr = kRoot / "usr";
const fs::path kProgramDir = kUsr / "lib" / "hanjadic";
constexpr std::array<const char*, 7> kDataFiles = {"hmean.dat",  "hanja.tbl",   "hanja.fnt", "HANJA24.FNT",
                                                   "hbusu.fnt", "hjidiom.dat", "HANJA.HLP"};

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs a shell command and returns its exit status and standard output.
Outcome run(const std::string& command) {
    Outcome r;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t got = 0;
    while ((got = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), got);
    const int w = pclose(p);
    r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return r;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool installed(const std::string& program) {
    std::stringstream list(HJ_INSTALLED_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');)
        if (name == program) return true;
    return false;
}

// Every "--name" in a text; roff writes the hyphens as "\-".
std::set<std::string> long_options(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> found;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The text of one section of a manual page, from its .SH line to the next.
std::string man_section(const std::string& page, const std::string& title) {
    const size_t start = page.find("\n.SH " + title + "\n");
    if (start == std::string::npos) return "";
    const size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The plain text of a roff source: font changes dropped, escaped hyphens as hyphens.
std::string roff_plain(const std::string& text) {
    return std::regex_replace(std::regex_replace(text, std::regex(R"(\\f[BIRP])"), ""), std::regex(R"(\\-)"), "-");
}

class Installed : public ::testing::Test {
protected:
    static inline Outcome install;

    static void SetUpTestSuite() {
        fs::remove_all(kRoot);
        fs::create_directories(kRoot);
        install = run("DESTDIR=" + quoted(kRoot) + " " + quoted(HJ_CMAKE_COMMAND) + " --install " +
                      quoted(HJ_BUILD_DIR) + " --prefix /usr 2>&1");
    }
    static void TearDownTestSuite() { fs::remove_all(kRoot); }
    void SetUp() override { ASSERT_EQ(install.status, 0) << install.out; }
};

TEST_F(Installed, ProgramDirectoryWithLinksInBin) {
    for (const char* name : kDataFiles) EXPECT_TRUE(fs::is_regular_file(kProgramDir / name)) << name;
    for (const char* program : {"hanjadic", "mirvak", "tesselo"}) {
        SCOPED_TRACE(program);
        if (!installed(program)) continue;
        EXPECT_TRUE(fs::is_regular_file(kProgramDir / program));
        // A relative link, so the tree works wherever it is unpacked.
        const fs::path link = kUsr / "bin" / program;
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/hanjadic") / program);
        EXPECT_TRUE(fs::is_regular_file(kUsr / "share/man/man1" / (std::string(program) + ".1.gz")));
    }
    EXPECT_TRUE(fs::is_regular_file(kUsr / "share/applications/hanjadic.desktop"));
}

// Runs the main screen script with the hanjadic of an installed tree, through its link in bin/
// and from another directory: the data files are found beside the real executable.
void expect_main_screen(const fs::path& usr, const fs::path& trace) {
    fs::remove(trace);
    const Outcome r = run("cd / && " + quoted(usr / "bin/hanjadic") + " --headless --keys=" +
                          quoted(fs::path(HJ_SOURCE_DIR) / "tests/install/main_screen.keys") + " --trace=" +
                          quoted(trace) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(read_text(trace).find("F1:도움말  F10:메뉴  ALT-3:3벌식"), std::string::npos) << r.out;
}

TEST_F(Installed, HanjadicReachesTheMainScreenThroughItsLink) { expect_main_screen(kUsr, kRoot / "main_screen.trace"); }

TEST_F(Installed, DebianPackageNamesItsLibrariesAndUnpacksToAWorkingTree) {
    if (run("command -v dpkg-deb && command -v dpkg-shlibdeps").status != 0)
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed";
    const fs::path out = kRoot / "package";
    const Outcome made = run(quoted(HJ_CPACK_COMMAND) + " -G DEB -B " + quoted(out) + " --config " +
                             quoted(fs::path(HJ_BUILD_DIR) / "CPackConfig.cmake") + " 2>&1");
    ASSERT_EQ(made.status, 0) << made.out;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << made.out;
    EXPECT_EQ(deb.filename().string().rfind("hanjadic_", 0), 0u) << deb;
    const std::string depends = run("dpkg-deb -f " + quoted(deb) + " Depends").out;
    for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing in: " << depends;
    const fs::path tree = kRoot / "unpacked";
    ASSERT_EQ(run("dpkg-deb -x " + quoted(deb) + " " + quoted(tree)).status, 0);
    for (const char* name : kDataFiles) EXPECT_TRUE(fs::is_regular_file(tree / "usr/lib/hanjadic" / name)) << name;
    expect_main_screen(tree / "usr", kRoot / "package.trace");
}

TEST_F(Installed, ToolsPrintTheirUsageThroughTheirLinks) {
    struct Tool {
        const char* name;
        const char* usage;
    };
    for (const Tool t : {Tool{"mirvak", "Usage:mirvak <source> <dest>"}, Tool{"tesselo", "Usage : tesselo <source> <dest>"}}) {
        SCOPED_TRACE(t.name);
        if (!installed(t.name)) {
            std::printf("skipped: the %s target is not built yet\n", t.name);
            continue;
        }
        const Outcome r = run("cd / && " + quoted(kUsr / "bin" / t.name) + " 2>&1");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string(t.usage) + "\n");
        // The manual page lists the same line among its messages.
        EXPECT_NE(roff_plain(read_text(fs::path(HJ_SOURCE_DIR) / "doc" / (std::string(t.name) + ".1"))).find(t.usage),
                  std::string::npos);
    }
    if (!installed("mirvak") || !installed("tesselo")) GTEST_SKIP() << "a tool target is not built yet";
}

TEST_F(Installed, ManualPageAndHelpNameTheSameOptions) {
    const Outcome help = run(quoted(kUsr / "bin/hanjadic") + " --help");
    ASSERT_EQ(help.status, 0);
    const std::string page = read_text(fs::path(HJ_SOURCE_DIR) / "doc/hanjadic.1");
    const std::set<std::string> in_help = long_options(help.out);
    EXPECT_EQ(long_options(man_section(page, "OPTIONS")), in_help);
    EXPECT_EQ(in_help.size(), 9u);
    EXPECT_NE(help.out.find("/c [cache size]"), std::string::npos);
    EXPECT_NE(roff_plain(page).find("/c ["), std::string::npos);
    // Each page is roff that formats without a warning.
    if (run("command -v groff").status == 0)
        for (const char* name : {"hanjadic", "mirvak", "tesselo"}) {
            const Outcome lint = run("LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z " +
                                     quoted(fs::path(HJ_SOURCE_DIR) / "doc" / (std::string(name) + ".1")) + " 2>&1");
            EXPECT_EQ(lint.out, "") << name;
        }
    // The installed page is the compressed source.
    const Outcome unpacked = run("gzip -dc " + quoted(kUsr / "share/man/man1/hanjadic.1.gz"));
    EXPECT_EQ(unpacked.out, page);
}

TEST_F(Installed, DesktopEntryIsValid) {
    const fs::path entry = kUsr / "share/applications/hanjadic.desktop";
    const std::string text = read_text(entry);
    EXPECT_NE(text.find("\nExec=hanjadic\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=hanjadic\n"), std::string::npos);
    EXPECT_NE(text.find("\nTerminal=false\n"), std::string::npos);
    if (run("command -v desktop-file-validate").status != 0) GTEST_SKIP() << "desktop-file-validate is not installed";
    const Outcome r = run("desktop-file-validate " + quoted(entry) + " 2>&1");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(Installed, IconIsTheGlyphOfHanFromTheFont) {
    const std::string code = johab::from_utf8("漢");
    const int index =
        johab::hanja_index(static_cast<uint16_t>(static_cast<uint8_t>(code[0]) << 8 | static_cast<uint8_t>(code[1])));
    std::ifstream font(kProgramDir / "HANJA24.FNT", std::ios::binary);
    font.seekg(static_cast<std::streamoff>(index) * 72);
    std::array<unsigned char, 72> glyph{};
    ASSERT_TRUE(font.read(reinterpret_cast<char*>(glyph.data()), glyph.size()));
    for (const int size : {32, 64, 128}) {
        SCOPED_TRACE(size);
        const fs::path file = kUsr / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps/hanjadic.png";
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&png, file.c_str())) << file;
        png.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> px(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, px.data(), 0, nullptr));
        ASSERT_EQ(png.width, static_cast<unsigned>(size));
        ASSERT_EQ(png.height, static_cast<unsigned>(size));
        const int scale = size / 32;
        const int margin = 4 * scale;
        int ink = 0, wrong = 0;
        // Inside a blue margin, each glyph pixel is a block of white or desktop blue.
        for (int gy = 0; gy < 24; ++gy) {
            for (int gx = 0; gx < 24; ++gx) {
                const bool bit = (glyph[static_cast<size_t>(gy * 3 + gx / 8)] & (0x80 >> (gx % 8))) != 0;
                const unsigned char* p = &px[static_cast<size_t>(((margin + gy * scale + scale - 1) * size + margin + gx * scale) * 4)];
                const bool white = p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
                const bool blue = p[0] == 0 && p[1] == 0 && p[2] == 0xAA;
                ink += bit;
                wrong += bit ? !white : !blue;
            }
        }
        EXPECT_GT(ink, 40) << "the glyph is nearly empty";
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(px[3], 0) << "the corner is transparent";
        const unsigned char* edge = &px[static_cast<size_t>((size / 2 * size + margin - 1) * 4)];
        EXPECT_EQ(edge[2], 0xAA) << "the margin is desktop blue";
    }
}

}  // namespace
