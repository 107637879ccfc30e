// The built help file HANJA.HLP (read as the help viewer reads it) and its builder's checks.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "johab/johab_unicode.h"

namespace {

namespace fs = std::filesystem;

// The viewer reads every line, header included, with a limit of 77 bytes.
constexpr size_t VIEWER_LINE_LIMIT = 77;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct HelpFile {
    int width = 0, height = 0, count = 0;
    bool header_ok = false;
    std::vector<std::string> lines;  // Johab, without line ends
    bool all_lines_ended = true;     // every line, the last included, ends with "\n"
};

// Header: three decimal numbers separated by single blanks, as the viewer takes them.
HelpFile load_help_file() {
    HelpFile f;
    const std::string bytes = read_file(fs::path(HJ_PROGRAM_DIR) / "HANJA.HLP");
    size_t pos = 0;
    std::vector<std::string> raw;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) {
            f.all_lines_ended = false;
            end = bytes.size();
        }
        raw.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    if (raw.empty()) return f;
    const std::string& header = raw[0];
    int n[3] = {};
    int consumed = 0;
    f.header_ok = header.size() <= VIEWER_LINE_LIMIT && !header.empty() && header[0] >= '0' && header[0] <= '9' &&
                  std::sscanf(header.c_str(), "%d %d %d%n", &n[0], &n[1], &n[2], &consumed) == 3 &&
                  static_cast<size_t>(consumed) == header.size() && header.find("  ") == std::string::npos;
    f.width = n[0];
    f.height = n[1];
    f.count = n[2];
    f.lines.assign(raw.begin() + 1, raw.end());
    return f;
}

TEST(HelpFile, HeaderFitsBothScreensAndAnnouncesEveryLine) {
    const HelpFile f = load_help_file();
    ASSERT_TRUE(f.header_ok) << "header must be \"width height lines\"";
    // Window of width + 2 columns and 16 * height + 20 pixels, plus the 4-pixel double frame
    // on each side: it has to fit 640 x 400 (Hercules) as well as 640 x 480.
    EXPECT_GE(f.width, 1);
    EXPECT_LE(8 * (f.width + 2) + 4 + 8, 640);
    EXPECT_GE(f.height, 1);
    EXPECT_LE(16 * f.height + 20 + 4 + 8, 400);
    // The viewer stops after the announced count, so more lines would be lost; fewer would
    // mean a stale header.
    EXPECT_EQ(f.count, static_cast<int>(f.lines.size()));
    EXPECT_TRUE(f.all_lines_ended);
}

TEST(HelpFile, EveryLineFitsTheWindowAndHasOnlyDrawableCharacters) {
    const HelpFile f = load_help_file();
    ASSERT_TRUE(f.header_ok);
    ASSERT_FALSE(f.lines.empty());
    for (size_t i = 0; i < f.lines.size(); ++i) {
        const std::string& line = f.lines[i];
        const std::string utf8 = johab::to_utf8(line);
        SCOPED_TRACE("text line " + std::to_string(i + 1) + ": " + utf8);
        // Text mode on Linux keeps a "\r" in the line, and it would be drawn.
        EXPECT_EQ(line.find('\r'), std::string::npos);
        EXPECT_LE(line.size(), static_cast<size_t>(f.width));
        EXPECT_LE(line.size() + 1, VIEWER_LINE_LIMIT);  // line end included
        for (size_t k = 0; k < line.size();) {
            const auto lead = static_cast<unsigned char>(line[k]);
            if (lead < 0x80) {
                EXPECT_TRUE(lead >= 0x20 && lead < 0x7F) << "control byte at " << k;
                ++k;
                continue;
            }
            // Hangul is composed from jamo pieces and Hanja come from the font; the symbol
            // rows have no glyphs and would show as fragments.
            EXPECT_TRUE((lead >= 0x84 && lead <= 0xD3) || (lead >= 0xE0 && lead <= 0xF9))
                << "byte " << k << " lead 0x" << std::hex << int{lead};
            if (k + 1 >= line.size()) {
                ADD_FAILURE() << "two-byte character cut at the line end";
                break;
            }
            k += 2;
        }
        EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "replacement character";
    }
}

TEST(HelpFile, NamesTheKeysAndEveryCommand) {
    const HelpFile f = load_help_file();
    std::string text;
    for (const auto& line : f.lines) text += johab::to_utf8(line) + "\n";

    // A key name counts only where it is not part of a longer one (F1 in F10).
    const auto mentions = [&](std::string_view word) {
        for (size_t pos = text.find(word); pos != std::string::npos; pos = text.find(word, pos + 1)) {
            const size_t end = pos + word.size();
            const bool digit_follows = end < text.size() && text[end] >= '0' && text[end] <= '9';
            if (!digit_follows) return true;
        }
        return false;
    };
    constexpr std::array keys = {"F1",    "F2",    "F3",    "F9",    "F10",   "Shift+Space", "Alt-3", "Esc",
                                 "Alt-X", "Alt-E", "Alt-R", "Alt-T", "Alt-I", "Alt-P",       "Alt-D", "Alt-H",
                                 "Alt-J", "Alt-L", "Alt-C", "Alt-V", "Alt-B", "Alt-M",       "PgUp",  "PgDn"};
    for (const char* key : keys) EXPECT_TRUE(mentions(key)) << key;

    // Menu items, the quiz's kinds and the searches' prompts as the program shows them
    // (without the padding blanks).
    constexpr std::array texts = {
        "가람글빛?",      "도움말    F1",   "심심풀이  @V",    "도스명령  @J",      "한자 학습 @P",
        "끝        @X",   "부수 찾기    @B", "총획 찾기    @T", "한자음 찾기  @H",   "복합키 찾기  @C",
        "한자새김찾기 @M", "한자사전 편집 @E", "숙어사전 편집 @D", "인덱스 만들기 @L", "숙어 찾기   @I",
        "숙어 등록   @R",  "한자독음",        "한자  뜻",        "숙어독음",          "숙어  뜻",
        "\" 한자음을 입력하세요. \"", "\" 한자새김을 입력하세요.\"", "\"숙어의 한자음은?\"",
        "\" 부수의 획수나 이름을 입력하세요 \"", "\" 끝내시겠습니까? \"", "입력상태",
    };
    for (const char* t : texts) EXPECT_NE(text.find(t), std::string::npos) << t;
}

// The builder, run on small texts: it must refuse what the viewer would show wrongly and name
// the line, and write nothing then.
struct BuildRun {
    int status;
    std::string output;  // its messages
};

fs::path builder_path() { return fs::path(HJ_PROGRAM_DIR).parent_path() / "tools-bin" / "hj_help_builder"; }

// A scratch folder of the running test's own, since ctest runs the tests of this file side by side.
fs::path scratch_dir() {
    const fs::path dir = fs::path(HJ_TEST_TMP) / "help_builder" /
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    return dir;
}

BuildRun run_builder(const std::string& source_text, const fs::path& dest) {
    const fs::path dir = scratch_dir();
    const fs::path source = dir / "help.txt";
    std::ofstream(source, std::ios::binary) << source_text;
    const std::string command = "'" + builder_path().string() + "' '" + source.string() + "' '" + dest.string() + "' 2>&1";
    BuildRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) run.output += buf;
    run.status = pclose(pipe);
    return run;
}

TEST(HelpBuilder, WritesTheHeaderAndJohabLinesWithLineFeeds) {
    ASSERT_TRUE(fs::exists(builder_path()));
    const fs::path dest = scratch_dir() / "GOOD.HLP";
    fs::remove(dest);
    // A DOS line end in the source becomes a plain line feed; Hanja and Hangul are two bytes.
    const BuildRun run = run_builder("6 2 3\r\n가 a\n漢\n\n", dest);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(dest), "6 2 3\n" + johab::from_utf8("가 a") + "\n" + johab::from_utf8("漢") + "\n\n");
}

TEST(HelpBuilder, RefusesTextTheViewerWouldShowWrongly) {
    ASSERT_TRUE(fs::exists(builder_path()));
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"line wider than the header", "6 2 2\n가나다\n가나다라\n", "help.txt:3: error: line is 8 columns wide"},
        {"symbol without a glyph", "20 2 1\n별★\n", "help.txt:2: error: '★'"},
        {"character outside Johab", "20 2 1\n웃음😀\n", "help.txt:2: error: '😀' (U+1F600) cannot be written"},
        {"tab", "20 2 1\na\tb\n", "help.txt:2: error: control character U+0009"},
        {"broken UTF-8", "20 2 1\n\xC3\n", "help.txt:2: error: not valid UTF-8"},
        {"stale line count", "20 2 5\na\nb\n", "help.txt:1: error: the header announces 5 lines but the text has 2"},
        {"header not three numbers", "20 2\na\n", "help.txt:1: error: the header must be"},
        {"window taller than the screen", "20 30 1\na\n", "help.txt:1: error: height 30"},
    };
    const fs::path dest = scratch_dir() / "BAD.HLP";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dest);
        const BuildRun run = run_builder(c.text, dest);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dest));
    }
}

}  // namespace
