// tesselo, run as a program: one record per line in input order, the field rules and cuts,
// CRLF text, short and over-long lines, every message, and the README's way from UTF-8 text.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "johab/johab_unicode.h"
#include "tests/tools/tool_runner.h"
#include "tools/convert/idiom_text.h"

namespace {

using namespace tool_test;

std::string jo(const char* utf8) { return johab::from_utf8(utf8); }
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class Tesselo : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override { dir = scratch_dir("tesselo"); }

    // Converts the text and returns the file made.
    std::string convert(const std::string& text, RunResult* result = nullptr) {
        write_file(dir / "in.txt", text);
        const RunResult r = run_tool("tesselo", {"in.txt", "out.dat"}, dir);
        EXPECT_EQ(r.status, 0);
        if (result) *result = r;
        else EXPECT_EQ(r.out, "");
        return read_file(dir / "out.dat");
    }
    // What the folder holds: no new file is left beside the destination.
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Tesselo, ThreeCrlfLinesMakeA394ByteFile) {
    const std::string file = convert(jo("가나,漢字,뜻, 풀이\r\n") + jo(",,다라,,,漢字,,뜻\r\n") + jo(" 마 바 , 漢 ,  뜻 \r\n"));
    EXPECT_EQ(file.size(), 394u);
    EXPECT_EQ(file, idiom_file({record_bytes(jo("가나"), jo("漢字"), jo("뜻, 풀이")),
                                record_bytes(jo("다라"), jo("漢字"), jo(",뜻")),
                                record_bytes(jo(" 마 바 "), jo(" 漢 "), jo("  뜻 "))}));
}

TEST_F(Tesselo, CutsFieldsToTheirRecordFields) {
    const std::string ga = jo("가");
    struct Case {
        std::string line;
        std::string record;
    };
    const Case cases[] = {
        // 45 bytes, the 20th syllable at bytes 38..39: 40 bytes and the remaining 5.
        {"a,b," + repeat(ga, 20) + "abcde", record_bytes("a", "b", repeat(ga, 20), "abcde")},
        // A syllable starting at byte 39 begins line 2.
        {"a,b," + std::string(39, 'x') + ga + "y", record_bytes("a", "b", std::string(39, 'x'), ga + "y")},
        // Line 2 is cut at 40 bytes inside a syllable; the rest is dropped.
        {"a,b," + std::string(40, 'x') + "y" + repeat(ga, 25),
         record_bytes("a", "b", std::string(40, 'x'), "y" + repeat(ga, 19) + ga.substr(0, 1))},
        // A reading and an idiom of 22 bytes keep 20.
        {repeat(ga, 11) + "," + repeat(jo("漢"), 11) + ",m", record_bytes(repeat(ga, 10), repeat(jo("漢"), 10), "m")},
    };
    std::string text;
    std::vector<std::string> records;
    for (const Case& c : cases) {
        text += c.line + "\n";
        records.push_back(c.record);
    }
    const std::string file = convert(text);
    ASSERT_EQ(count_of(file), static_cast<int>(records.size()));
    for (size_t k = 0; k < records.size(); ++k)
        EXPECT_EQ(record_at(file, static_cast<int>(k)), records[k]) << "line " << k + 1;
}

TEST_F(Tesselo, SkipsLinesOfFewerThanThreeFields) {
    const std::string file = convert(std::string("\n") + "a\n" + "a,b\n" + "a,b,\n" + ",,,\r\n" + "a,b,c\n" + "\r\n" +
                                     "d,e,f\r\r\n" + "g,h,i");  // the last line without a newline
    EXPECT_EQ(file, idiom_file({record_bytes("a", "b", "c"), record_bytes("d", "e", "f\r"), record_bytes("g", "h", "i")}));
}

TEST_F(Tesselo, ALineLongerThanTheBufferGoesOnAsTheNextLine) {
    // 198 bytes are read as one line; the 52 bytes after them are a line of one field.
    // A line ends at a NUL byte, as a C string does.
    const std::string file = convert("a,b," + std::string(194, 'm') + std::string(52, 'z') + "\n" +
                                     "c,d" + std::string(1, '\0') + ",e\n" + std::string(197, 'z') + ",\n");
    ASSERT_EQ(count_of(file), 1);
    EXPECT_EQ(record_at(file, 0), record_bytes("a", "b", std::string(40, 'm'), std::string(40, 'm')));
}

// The text is read a block at a time: lines of every length, over-long ones and CRLF pairs
// across the block boundaries give the records the whole text gives, line by line.
TEST_F(Tesselo, ALongTextGivesTheRecordsOfItsLinesAcrossReadBlocks) {
    std::string text;
    // A CRLF pair split by the first block boundary (64 KiB).
    while (text.size() < 65536 - 40) text += "a,b,c\n";
    text += "x,y," + std::string(65535 - text.size() - 4, 'z') + "\r\n";
    for (int k = 0; text.size() < 300000; ++k) {
        const std::string meaning(static_cast<size_t>(k * 37 % 420), static_cast<char>('a' + k % 26));
        text += "r" + std::to_string(k) + ",h," + meaning + (k % 3 == 0 ? "\r\n" : "\n");
    }
    std::vector<std::string> records;
    size_t pos = 0;
    while (const auto line = convert::next_text_line(text, pos))
        if (const auto fields = convert::split_idiom_line(*line)) {
            const idiom::IdiomRecord r = convert::make_idiom_record(*fields);
            records.emplace_back(reinterpret_cast<const char*>(&r), sizeof r);
        }
    RunResult result;
    const std::string file = convert(text, &result);
    ASSERT_EQ(count_of(file), static_cast<int>(records.size()));
    EXPECT_EQ(file, idiom_file(records));
}

TEST_F(Tesselo, ReplacesTheDestination) {
    write_file(dir / "out.dat", std::string(5000, 'q'));
    EXPECT_EQ(convert("a,b,c\n"), idiom_file({record_bytes("a", "b", "c")}));
    EXPECT_EQ(convert(""), header_bytes(0));
}

TEST_F(Tesselo, Messages) {
    write_file(dir / "in.txt", "a,b,c\n");
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {{}, "Usage : tesselo <source> <dest>\n"},
        {{"in.txt"}, "Usage : tesselo <source> <dest>\n"},
        {{"in.txt", "out.dat", "x"}, "Usage : tesselo <source> <dest>\n"},
        {{"missing.txt", "out.dat"}, "File Open Error!\n"},
        {{"in.txt", "missing/out.dat"}, "File Open Error!\n"},
        // A folder opens for reading, but it is no text to convert.
        {{".", "out.dat"}, "File Open Error!\n"},
        // The text itself as the destination would be emptied before it is read.
        {{"in.txt", "./in.txt"}, "File Open Error!\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = run_tool("tesselo", c.args, dir);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    }
    // Nothing is made when the source cannot be read, and the text is left as it was.
    EXPECT_FALSE(fs::exists(dir / "out.dat"));
    EXPECT_EQ(read_file(dir / "in.txt"), "a,b,c\n");
}

TEST_F(Tesselo, WarnsWhenMoreThanAThousandAreWritten) {
    std::string text;
    for (int k = 0; k < 1001; ++k) text += "r" + std::to_string(k) + ",h,m\n";
    RunResult r;
    const std::string file = convert(text, &r);
    EXPECT_EQ(r.out, "Warning: 1001 idioms written; the dictionary and mirvak use the first 1000\n");
    EXPECT_EQ(count_of(file), 1001);
    EXPECT_EQ(file.size(), static_cast<size_t>(idiom::idiom_record_offset(1001)));
    EXPECT_EQ(reading_at(file, 1000), "r1000");
}

// The header counts in a signed 16-bit number: a longer text would count negative.
TEST_F(Tesselo, StopsWhereTheCountWouldOverflow) {
    std::string text;
    for (int k = 0; k < 32768; ++k) text += "a,b,c\n";
    text += "last,b,c\n";
    RunResult r;
    const std::string file = convert(text, &r);
    EXPECT_EQ(r.out, "Stopped at 32767 idioms: a file cannot count more\n"
                     "Warning: 32767 idioms written; the dictionary and mirvak use the first 1000\n");
    EXPECT_EQ(count_of(file), 32767);
    EXPECT_EQ(file.size(), static_cast<size_t>(idiom::idiom_record_offset(32767)));
}

// The new file is written beside the destination: a full disk leaves the old one whole, and
// the run ends with a failure status.
TEST_F(Tesselo, AFailedWriteKeepsTheOldDestination) {
    std::string text;
    for (int k = 0; k < 20; ++k) text += "r,h,m\n";
    write_file(dir / "in.txt", text);
    const std::string old = idiom_file({record_bytes("a"), record_bytes("b"), record_bytes("c"), record_bytes("d"),
                                        record_bytes("e")});
    write_file(dir / "out.dat", old);
    const RunResult r = run_tool("tesselo", {"in.txt", "out.dat"}, dir, RunLimits{1000, false});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "File Write Error!\n");
    EXPECT_EQ(read_file(dir / "out.dat"), old);
    EXPECT_EQ(files(), (std::vector<std::string>{"in.txt", "out.dat"}));
}

// The replaced destination keeps its permissions, and a link to it stays a link.
TEST_F(Tesselo, TheDestinationKeepsItsModeAndItsLinks) {
    write_file(dir / "in.txt", "a,b,c\n");
    write_file(dir / "real.dat", "old");
    fs::permissions(dir / "real.dat", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.dat", dir / "link.dat");
    const RunResult r = run_tool("tesselo", {"in.txt", "link.dat"}, dir);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
    EXPECT_EQ(read_file(dir / "real.dat"), idiom_file({record_bytes("a", "b", "c")}));
    EXPECT_EQ(fs::status(dir / "real.dat").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A folder that may not be written, with a destination that may: tesselo (run as the user
// nobody where the test runs as root, who writes every folder) can only write the file itself.
// The result of converting source into out.dat there.
RunResult convert_in_read_only_folder(const fs::path& dir, const std::string& source) {
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) return {NOT_STARTED, 0, ""};
        for (const char* name : {"", "in.txt", "out.dat"})
            if (::chown((dir / name).c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return {NOT_STARTED, 0, ""};
    }
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const RunResult r = run_tool("tesselo", {source, "out.dat"}, dir, RunLimits{.unprivileged = true});
    fs::permissions(dir, fs::perms::owner_all);
    return r;
}

// There the new dictionary is written into the file itself, cut off where it ends.
TEST_F(Tesselo, AWritableDestinationInAReadOnlyFolderIsWrittenInPlace) {
    write_file(dir / "in.txt", "a,b,c\n");
    write_file(dir / "out.dat", std::string(5000, 'q'));
    const RunResult r = convert_in_read_only_folder(dir, "in.txt");
    if (r.status == NOT_STARTED) GTEST_SKIP() << "the unprivileged user cannot reach the build";
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "out.dat"), idiom_file({record_bytes("a", "b", "c")}));
}

// A refused text leaves a destination there as it was: nothing is written into the file
// before the text is known to fit.
TEST_F(Tesselo, ATooLongTextLeavesADestinationWrittenInPlaceAsItWas) {
    write_file(dir / "in.txt", "");
    const std::string old = idiom_file({record_bytes("a"), record_bytes("b")});
    write_file(dir / "out.dat", old);
    const RunResult r = convert_in_read_only_folder(dir, "/dev/zero");
    if (r.status == NOT_STARTED) GTEST_SKIP() << "the unprivileged user cannot reach the build";
    EXPECT_EQ(r.out, "Source Text Too Long!\n");
    EXPECT_EQ(read_file(dir / "out.dat"), old);
}

// A text longer than any idiom file can come from (an endless device, a huge file of lines
// that are no idioms) is not read to its end: the destination is left as it was.
TEST_F(Tesselo, AnEndlessSourceIsRefused) {
    write_file(dir / "out.dat", "old");
    const RunResult r = run_tool("tesselo", {"/dev/zero", "out.dat"}, dir);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "Source Text Too Long!\n");
    EXPECT_EQ(read_file(dir / "out.dat"), "old");
}

// The README's recipe: UTF-8 text through iconv to Johab, then tesselo.
TEST_F(Tesselo, MakesAFileFromUtf8TextThroughIconv) {
    const std::string utf8 = "가가호호,家家戶戶,집집마다\n각골난망,刻骨難忘,은혜를 뼈에 새기어 잊지 않음\n";
    write_file(dir / "idioms.txt", utf8);
    const std::string command = "cd '" + dir.string() + "' && iconv -f UTF-8 -t JOHAB idioms.txt > idioms.jhb";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "iconv cannot make Johab here";
    const RunResult r = run_tool("tesselo", {"idioms.jhb", "hjidiom.dat"}, dir);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "hjidiom.dat"),
              idiom_file({record_bytes(jo("가가호호"), jo("家家戶戶"), jo("집집마다")),
                          record_bytes(jo("각골난망"), jo("刻骨難忘"), jo("은혜를 뼈에 새기어 잊지 않음"))}));
}

}  // namespace
