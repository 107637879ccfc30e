// The installed program: the build installed with `cmake --install` into a scratch DESTDIR,
// then its layout checked and its programs run from there through the links in bin/, the
// manual pages compared with --help, the desktop entry validated and the icon decoded.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <map>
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
#include "tests/e2e/e2e_support.h"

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

// The Debian package CPack makes of the build, made once per test process; empty with the
// reason in made_output when it could not be made.
fs::path debian_package(std::string& made_output) {
    static fs::path deb;
    static std::string output;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const fs::path out = kRoot / "package";
        const Outcome made = run(quoted(HJ_CPACK_COMMAND) + " -G DEB -B " + quoted(out) + " --config " +
                                 quoted(fs::path(HJ_BUILD_DIR) / "CPackConfig.cmake") + " 2>&1");
        output = made.out;
        if (made.status == 0)
            for (const auto& entry : fs::directory_iterator(out))
                if (entry.path().extension() == ".deb") deb = entry.path();
    }
    made_output = output;
    return deb;
}

TEST_F(Installed, DebianPackageNamesItsLibrariesAndUnpacksToAWorkingTree) {
    if (run("command -v dpkg-deb && command -v dpkg-shlibdeps").status != 0)
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed";
    std::string made;
    const fs::path deb = debian_package(made);
    ASSERT_FALSE(deb.empty()) << made;
    std::string architecture = run("dpkg --print-architecture").out;
    architecture.erase(architecture.find_last_not_of('\n') + 1);
    EXPECT_EQ(deb.filename().string(), "hanjadic_" HJ_VERSION "_" + architecture + ".deb");
    EXPECT_EQ(run("dpkg-deb -f " + quoted(deb) + " Version").out, HJ_VERSION "\n");
    const std::string depends = run("dpkg-deb -f " + quoted(deb) + " Depends").out;
    for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing in: " << depends;
    const fs::path tree = kRoot / "unpacked";
    ASSERT_EQ(run("dpkg-deb -x " + quoted(deb) + " " + quoted(tree)).status, 0);
    for (const char* name : kDataFiles) EXPECT_TRUE(fs::is_regular_file(tree / "usr/lib/hanjadic" / name)) << name;
    expect_main_screen(tree / "usr", kRoot / "package.trace");
}

// Debian's package checker finds no error and no warning in the package, and its AppStream
// description is valid; the copyright file names every source the data and fonts come from.
TEST_F(Installed, DebianPackagePassesLintianAndAppstreamValidation) {
    if (run("command -v dpkg-deb && command -v dpkg-shlibdeps && command -v lintian && command -v appstreamcli").status != 0)
        GTEST_SKIP() << "dpkg-dev, lintian or appstream is not installed";
    std::string made;
    const fs::path deb = debian_package(made);
    ASSERT_FALSE(deb.empty()) << made;
    const Outcome lintian = run("lintian --fail-on error,warning " +
                                quoted(deb) + " 2>&1");
    EXPECT_EQ(lintian.status, 0) << lintian.out;
    EXPECT_EQ(std::regex_search(lintian.out, std::regex("^[EW]: ", std::regex::multiline)), false) << lintian.out;

    const fs::path tree = kRoot / "checked";
    ASSERT_EQ(run("dpkg-deb -x " + quoted(deb) + " " + quoted(tree)).status, 0);
    const Outcome appstream =
        run("appstreamcli validate --no-net " + quoted(tree / "usr/share/metainfo/org.example.hanjadic.metainfo.xml") + " 2>&1");
    EXPECT_EQ(appstream.status, 0) << appstream.out;
    const std::string metainfo = read_text(tree / "usr/share/metainfo/org.example.hanjadic.metainfo.xml");
    EXPECT_NE(metainfo.find("<release version=\"" HJ_VERSION "\""), std::string::npos);
    EXPECT_NE(metainfo.find("doc/images/menu.png</image>"), std::string::npos) << "the README's main picture";
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">hanjadic.desktop</launchable>"), std::string::npos);

    const std::string copyright = read_text(tree / "usr/share/doc/hanjadic/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    for (const char* source : {"Kim Jeong-Hwan", "Unicode, Inc.", "GNU Unifont", "u_vga16.bdf", "Choe Hwanjin",
                               "hanjadic developers", "License: GPL-2+", "License: Baekmuk", "License: BSD-3-clause",
                               "License: Unicode-data", "License: Expat-vga16"})
        EXPECT_NE(copyright.find(source), std::string::npos) << source;
    EXPECT_TRUE(fs::is_regular_file(tree / "usr/share/doc/hanjadic/changelog.gz"));
}

// A system install as a user sees it: the program directory read-only, the program run as an
// unprivileged user (root runs it as nobody) whose data folder is ~/.local/share/hanjadic.
class ReadOnlyInstall : public Installed {
protected:
    static constexpr uid_t kNobody = 65534;
    fs::path home = kRoot / "home";
    std::map<std::string, std::string> before;

    void SetUp() override {
        Installed::SetUp();
        if (::geteuid() == 0 && run("command -v setpriv").status != 0) GTEST_SKIP() << "setpriv is not installed";
        fs::create_directories(home);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
        }
        for (const auto& entry : fs::directory_iterator(kProgramDir)) before[entry.path().filename()] = read_text(entry.path());
        fs::permissions(kProgramDir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        for (const char* name : kDataFiles)
            fs::permissions(kProgramDir / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    void TearDown() override { fs::permissions(kProgramDir, fs::perms::owner_write, fs::perm_options::add); }

    // Runs a key script of tests/e2e with the installed hanjadic, as the user; the trace and
    // the shots land in the user's home.
    e2e::RunResult run_user(const std::string& script, const std::string& name, const std::string& environment = "") {
        e2e::RunResult r;
        r.dir = home / name;
        fs::create_directories(r.dir);
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(r.dir.c_str(), kNobody, kNobody), 0);
        }
        const std::string user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        const Outcome o = run("cd " + quoted(r.dir) + " && " + user + "env -u XDG_DATA_HOME HOME=" + quoted(home) + " " +
                              environment + " " + quoted(kUsr / "bin/hanjadic") + " --headless --keys=" +
                              quoted(e2e::script_path(script)) + " --trace=trace.txt 2>&1");
        r.status = o.status;
        r.err = o.out;
        r.trace = e2e::read_trace(r.dir / "trace.txt");
        return r;
    }
    fs::path user_copy(const char* name) const { return home / ".local/share/hanjadic" / name; }

    void expect_program_directory_unchanged() {
        std::map<std::string, std::string> now;
        for (const auto& entry : fs::directory_iterator(kProgramDir)) now[entry.path().filename()] = read_text(entry.path());
        EXPECT_TRUE(now == before) << "the program directory changed";
    }
};

// The panel's meaning line and its first column (the panel is centred on the VGA screen).
constexpr int kPanelMeaningX = 8 * (26 + 4);
constexpr int kPanelMeaningY = (480 - 116) / 2 + 19 + 56;

TEST_F(ReadOnlyInstall, EditsOfAUserGoToWholeCopiesInTheirDataFolderAndSurviveARestart) {
    // XDG_DATA_HOME set but empty counts as unset: the copies go to ~/.local/share/hanjadic.
    const e2e::RunResult edit = run_user("panel/f2_edit.keys", "edit", "XDG_DATA_HOME=");
    ASSERT_EQ(edit.status, 0) << edit.err;
    EXPECT_LT(edit.find(" 화일을 열 수 없습니다. "), 0) << edit.err;
    const e2e::RunResult add = run_user("idiom/register.keys", "register");
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_LT(add.find(" 화일을 열 수 없습니다. "), 0);

    // Whole copies, the change in them, nothing half-made beside them.
    ASSERT_TRUE(fs::is_regular_file(user_copy("hmean.dat")));
    ASSERT_TRUE(fs::is_regular_file(user_copy("hjidiom.dat")));
    EXPECT_EQ(fs::file_size(user_copy("hmean.dat")), before["hmean.dat"].size());
    EXPECT_GT(fs::file_size(user_copy("hjidiom.dat")), before["hjidiom.dat"].size()) << "one idiom more";
    EXPECT_EQ(std::distance(fs::directory_iterator(home / ".local/share/hanjadic"), fs::directory_iterator{}), 2);
    expect_program_directory_unchanged();

    // A new run reads the copies: the meaning and the idiom are there.
    const e2e::RunResult reopened = run_user("panel/f2_reopen.keys", "reopen");
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    const int title = reopened.find("한자 뜻");
    ASSERT_GE(title, 0);
    EXPECT_GT(reopened.find("아름다울곱다", static_cast<size_t>(title), kPanelMeaningX, kPanelMeaningY), title);
    const e2e::RunResult found = run_user("idiom/register_check.keys", "check");
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_GE(found.find("하룻저녁이란 뜻으로 아주 짧은 시간이나"), 0);
    expect_program_directory_unchanged();
}

TEST_F(ReadOnlyInstall, AnEditThatCannotBeSavedNamesTheFileAndLeavesTheScreenAsTheFileIs) {
    // The user's data folder is there but may not be written (nor can root's be, as nobody).
    fs::create_directories(home / ".local/share/hanjadic");
    if (::geteuid() == 0) {
        for (const fs::path& p : {home / ".local", home / ".local/share", home / ".local/share/hanjadic"})
            ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(home / ".local/share/hanjadic", fs::perms::owner_read | fs::perms::owner_exec);
    const e2e::RunResult edit = run_user("../install/refused_edit.keys", "refused");
    fs::permissions(home / ".local/share/hanjadic", fs::perms::owner_all);
    ASSERT_EQ(edit.status, 0) << edit.err;
    const int message = edit.find(" 화일을 열 수 없습니다. ");
    ASSERT_GE(message, 0);
    EXPECT_GT(edit.find("/.local/share/hanjadic/hmean.dat: Permission denied", static_cast<size_t>(message)), message);
    // After the message the panel shows the meaning the file holds, not the one typed.
    const int typed = edit.find("곱");
    ASSERT_GE(typed, 0);
    EXPECT_LT(typed, message);
    EXPECT_GT(edit.find("아름다울", static_cast<size_t>(message), kPanelMeaningX, kPanelMeaningY), message);
    EXPECT_LT(edit.find("곱", static_cast<size_t>(message)), 0) << "the unsaved edit is shown again";
    EXPECT_FALSE(fs::exists(user_copy("hmean.dat")));
    expect_program_directory_unchanged();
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
    EXPECT_EQ(in_help.size(), 11u);
    EXPECT_NE(help.out.find("/c [cache size]"), std::string::npos);
    EXPECT_NE(roff_plain(page).find("/c ["), std::string::npos);
    // Each page is roff that formats without a warning.
    if (run("command -v groff").status == 0)
        for (const char* name : {"hanjadic", "mirvak", "tesselo"}) {
            const Outcome lint = run("LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z " +
                                     quoted(fs::path(HJ_SOURCE_DIR) / "doc" / (std::string(name) + ".1")) + " 2>&1");
            EXPECT_EQ(lint.out, "") << name;
        }
    // The installed page is the compressed source with the build's version, which --version
    // prints too.
    const Outcome unpacked = run("gzip -dc " + quoted(kUsr / "share/man/man1/hanjadic.1.gz"));
    const Outcome version = run(quoted(kUsr / "bin/hanjadic") + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "hanjadic " HJ_VERSION "\n");
    EXPECT_EQ(unpacked.out, std::regex_replace(page, std::regex("@PROJECT_VERSION@"), HJ_VERSION));
    EXPECT_NE(unpacked.out.find("\"hanjadic " HJ_VERSION "\""), std::string::npos);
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

// The glyph of 漢 in one of the program's fonts: rows of whole bytes, the leftmost pixel first.
std::vector<unsigned char> han_glyph(const char* font_name, int size) {
    const std::string code = johab::from_utf8("漢");
    const int index = johab::hanja_index_of_text(code.c_str());
    std::vector<unsigned char> glyph(static_cast<size_t>(size * size / 8));
    std::ifstream font(kProgramDir / font_name, std::ios::binary);
    font.seekg(static_cast<std::streamoff>(index) * static_cast<std::streamoff>(glyph.size()));
    font.read(reinterpret_cast<char*>(glyph.data()), static_cast<std::streamsize>(glyph.size()));
    return font ? glyph : std::vector<unsigned char>{};
}

TEST_F(Installed, IconsAreTheGlyphOfHanFromTheFontsAtEveryHicolorSize) {
    // Each size shows the 24-dot or the 16-dot glyph at a whole scale inside a blue margin.
    struct Layout {
        int size, glyph, scale, margin;
    };
    for (const Layout l : {Layout{16, 16, 1, 0}, Layout{24, 16, 1, 4}, Layout{32, 24, 1, 4}, Layout{48, 16, 2, 8},
                           Layout{64, 24, 2, 8}, Layout{128, 24, 4, 16}, Layout{256, 24, 8, 32}}) {
        SCOPED_TRACE(l.size);
        const std::vector<unsigned char> glyph = han_glyph(l.glyph == 24 ? "HANJA24.FNT" : "hanja.fnt", l.glyph);
        ASSERT_FALSE(glyph.empty());
        const std::string dir = std::to_string(l.size) + "x" + std::to_string(l.size);
        const fs::path file = kUsr / "share/icons/hicolor" / dir / "apps/hanjadic.png";
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&png, file.c_str())) << file;
        png.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> px(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, px.data(), 0, nullptr));
        ASSERT_EQ(png.width, static_cast<unsigned>(l.size));
        ASSERT_EQ(png.height, static_cast<unsigned>(l.size));
        int ink = 0, wrong = 0;
        // Each glyph pixel is a block of white or desktop blue; the cut corners are clear.
        for (int gy = 0; gy < l.glyph; ++gy) {
            for (int gx = 0; gx < l.glyph; ++gx) {
                const bool bit = (glyph[static_cast<size_t>(gy * (l.glyph / 8) + gx / 8)] & (0x80 >> (gx % 8))) != 0;
                const int x = l.margin + gx * l.scale, y = l.margin + gy * l.scale + l.scale - 1;
                const unsigned char* p = &px[static_cast<size_t>((y * l.size + x) * 4)];
                if (p[3] == 0) continue;
                const bool white = p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
                const bool blue = p[0] == 0 && p[1] == 0 && p[2] == 0xAA;
                ink += bit;
                wrong += bit ? !white : !blue;
            }
        }
        EXPECT_GT(ink, 30) << "the glyph is nearly empty";
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(px[3], 0) << "the corner is transparent";
        if (l.margin > 0) {
            const unsigned char* edge = &px[static_cast<size_t>((l.size / 2 * l.size + l.margin - 1) * 4)];
            EXPECT_EQ(edge[2], 0xAA) << "the margin is desktop blue";
        }
    }
}

}  // namespace
