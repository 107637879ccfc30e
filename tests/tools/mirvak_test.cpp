// mirvak, run as a program: merging, ordering and de-duplicating by reading, the 1000-record
// table, every message, and the destination kept whole whenever the merge cannot finish.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "johab/johab_unicode.h"
#include "tests/tools/tool_runner.h"

namespace {

using namespace tool_test;

std::string jo(const char* utf8) { return johab::from_utf8(utf8); }

// The readings of a file's records, in file order, in UTF-8.
std::vector<std::string> readings(const std::string& file) {
    std::vector<std::string> out;
    for (size_t k = 0; idiom::idiom_record_offset(static_cast<long>(k + 1)) <= static_cast<long>(file.size()); ++k)
        out.push_back(johab::to_utf8(reading_at(file, static_cast<int>(k))));
    return out;
}

// Numbered ASCII readings: "n0000", "n0001", ...
std::string numbered(const char* prefix, int k) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%04d", prefix, k);
    return text;
}
std::string numbered_file(const char* prefix, int records) {
    std::vector<std::string> r;
    for (int k = 0; k < records; ++k) r.push_back(record_bytes(numbered(prefix, k), "H"));
    return idiom_file(r);
}

class Mirvak : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override { dir = scratch_dir("mirvak"); }

    RunResult merge(const std::string& source, const std::string& dest, RunLimits limits = {}) {
        return run_tool("mirvak", {source, dest}, dir, limits);
    }
    // No temporary file is left beside the destination.
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Mirvak, AddsNewReadingsAndSortsByReading) {
    // Remnants after a NUL and the destination's ignored header bytes are written as read.
    std::string dest = idiom_file({record_bytes(jo("다다"), "D", std::string("m\0old", 5)), record_bytes(jo("가가"), "G"),
                                   record_bytes(jo("나나"), "N")});
    dest.replace(17, 3, "abc");
    std::string source = idiom_file({record_bytes(jo("마마"), "M"), record_bytes(jo("가가"), "other"),
                                     record_bytes(jo("라라"), "R")});
    source.replace(17, 3, "xyz");
    write_file(dir / "src.dat", source);
    write_file(dir / "dst.dat", dest);
    fs::permissions(dir / "dst.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const RunResult r = merge("src.dat", "dst.dat");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    const std::string out = read_file(dir / "dst.dat");
    std::string expected_header = dest.substr(0, 20) + header_bytes(5).substr(20);
    EXPECT_EQ(out.substr(0, 22), expected_header);
    EXPECT_EQ(out, expected_header + record_bytes(jo("가가"), "G") + record_bytes(jo("나나"), "N") +
                       record_bytes(jo("다다"), "D", std::string("m\0old", 5)) + record_bytes(jo("라라"), "R") +
                       record_bytes(jo("마마"), "M"));
    EXPECT_EQ(read_file(dir / "src.dat"), source);
    // The rewritten destination keeps its permissions, and nothing else is left in the folder.
    EXPECT_EQ(fs::status(dir / "dst.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(files(), (std::vector<std::string>{"dst.dat", "src.dat"}));
}

TEST_F(Mirvak, ReadingsCompareAsUnsignedBytesWithoutSpaces) {
    // "z" (0x7A) comes before every Johab syllable (lead byte 0x88 and up); 가 (0x8861) before
    // 각 (0x8862) before 나 (0x9061). Spaces count for nothing, in sorting as in matching.
    write_file(dir / "dst.dat", idiom_file({record_bytes(jo("나")), record_bytes(jo("가 나다")), record_bytes(jo("각")),
                                            record_bytes("z"), record_bytes(jo("가나"))}));
    write_file(dir / "src.dat", idiom_file({record_bytes(jo(" 가나 ")), record_bytes(jo("가나 다")),
                                            record_bytes(jo("가 다")), record_bytes(" z")}));
    EXPECT_EQ(merge("src.dat", "dst.dat").out, "");
    EXPECT_EQ(readings(read_file(dir / "dst.dat")),
              (std::vector<std::string>{"z", "가나", "가 나다", "가 다", "각", "나"}));
}

TEST_F(Mirvak, DestinationDuplicatesSurviveInFileOrder) {
    write_file(dir / "dst.dat", idiom_file({record_bytes("b", "first"), record_bytes("a"), record_bytes("b", "second"),
                                            record_bytes("b", "third")}));
    // A reading twice in the source is added once, the first time.
    write_file(dir / "src.dat", idiom_file({record_bytes("c", "first"), record_bytes("b"), record_bytes("c", "second")}));
    merge("src.dat", "dst.dat");
    const std::string out = read_file(dir / "dst.dat");
    ASSERT_EQ(count_of(out), 5);
    EXPECT_EQ(out, idiom_file({record_bytes("a"), record_bytes("b", "first"), record_bytes("b", "second"),
                               record_bytes("b", "third"), record_bytes("c", "first")}));
}

TEST_F(Mirvak, MergingAFileIntoItselfSortsIt) {
    const std::string file = idiom_file({record_bytes("c"), record_bytes("a"), record_bytes("b"), record_bytes("a", "2")});
    write_file(dir / "self.dat", file);
    EXPECT_EQ(merge("self.dat", "self.dat").out, "");
    EXPECT_EQ(read_file(dir / "self.dat"),
              idiom_file({record_bytes("a"), record_bytes("a", "2"), record_bytes("b"), record_bytes("c")}));
}

TEST_F(Mirvak, RecordsAreCountedByLengthNotByTheHeader) {
    // The header count is not consulted, and a short last record is not taken.
    std::string dest = idiom_file({record_bytes("b"), record_bytes("a")});
    dest.replace(20, 2, header_bytes(7).substr(20));
    write_file(dir / "dst.dat", dest + std::string(50, 'x'));
    write_file(dir / "src.dat", header_bytes(0) + record_bytes("c").substr(0, 123));
    merge("src.dat", "dst.dat");
    EXPECT_EQ(read_file(dir / "dst.dat"), idiom_file({record_bytes("a"), record_bytes("b")}));
}

TEST_F(Mirvak, StopsAddingAtAThousandRecords) {
    write_file(dir / "dst.dat", numbered_file("d", 980));
    write_file(dir / "src.dat", numbered_file("s", 50));
    const RunResult r = merge("src.dat", "dst.dat");
    EXPECT_EQ(r.out, "");
    const std::string out = read_file(dir / "dst.dat");
    ASSERT_EQ(count_of(out), 1000);
    ASSERT_EQ(out.size(), static_cast<size_t>(idiom::idiom_record_offset(1000)));
    EXPECT_EQ(reading_at(out, 979), "d0979");
    EXPECT_EQ(reading_at(out, 980), "s0000");
    EXPECT_EQ(reading_at(out, 999), "s0019");
    // A full destination takes nothing more.
    write_file(dir / "src2.dat", idiom_file({record_bytes("a")}));
    merge("src2.dat", "dst.dat");
    EXPECT_EQ(read_file(dir / "dst.dat"), out);
}

TEST_F(Mirvak, RefusesADestinationOfMoreThanAThousandRecords) {
    const std::string dest = numbered_file("d", 1001);
    write_file(dir / "dst.dat", dest);
    write_file(dir / "src.dat", idiom_file({record_bytes("a")}));
    const RunResult r = merge("src.dat", "dst.dat");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Destination has more than 1000 idioms\n");
    EXPECT_EQ(read_file(dir / "dst.dat"), dest);
}

TEST_F(Mirvak, MessagesLeaveTheDestinationAsItWas) {
    const std::string good = idiom_file({record_bytes("b")});
    std::string no_mark = good;
    no_mark[15] = '\0';
    write_file(dir / "good.dat", good);
    write_file(dir / "nomark.dat", no_mark);
    write_file(dir / "short.dat", good.substr(0, 21));
    write_file(dir / "dst.dat", good);
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {{}, "Usage:mirvak <source> <dest>\n"},
        {{"good.dat"}, "Usage:mirvak <source> <dest>\n"},
        {{"good.dat", "dst.dat", "x"}, "Usage:mirvak <source> <dest>\n"},
        {{"missing.dat", "dst.dat"}, "File open error!\n"},
        {{"good.dat", "missing.dat"}, "File open error!\n"},
        {{"nomark.dat", "dst.dat"}, "Invalid File Format\n"},
        {{"short.dat", "dst.dat"}, "Invalid File Format\n"},
        {{"good.dat", "nomark.dat"}, "Invalid File Format\n"},
        {{"good.dat", "short.dat"}, "Invalid File Format\n"},
        // A folder opens for reading here, but it is no file to read or rewrite.
        {{".", "dst.dat"}, "File open error!\n"},
        {{"good.dat", "."}, "File open error!\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = run_tool("mirvak", c.args, dir);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    }
    EXPECT_EQ(read_file(dir / "dst.dat"), good);
    EXPECT_EQ(read_file(dir / "nomark.dat"), no_mark);
    EXPECT_EQ(read_file(dir / "short.dat"), good.substr(0, 21));
    EXPECT_FALSE(fs::exists(dir / "missing.dat"));
}

// The new file is written beside the destination and takes its place only when complete.
TEST_F(Mirvak, AFailedWriteKeepsTheOldDestination) {
    const std::string dest = numbered_file("d", 30);  // 3742 bytes
    write_file(dir / "src.dat", numbered_file("s", 5));
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed at the limit" : "write fails at the limit");
        write_file(dir / "dst.dat", dest);
        const RunResult r = merge("src.dat", "dst.dat", RunLimits{2000, killed});
        if (killed) {
            EXPECT_EQ(r.signal, SIGXFSZ);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "File write error!\n");
        }
        // Not even a killed run leaves its new file behind.
        EXPECT_EQ(files(), (std::vector<std::string>{"dst.dat", "src.dat"}));
        EXPECT_EQ(read_file(dir / "dst.dat"), dest);
    }
}

// A destination that may not be written is reported and kept, although the folder would let a
// new file take its place. Root writes every file, so then mirvak runs as the user nobody in a
// folder of nobody's.
TEST_F(Mirvak, AWriteProtectedDestinationIsReportedNotReplaced) {
    const std::string dest = idiom_file({record_bytes("b")});
    write_file(dir / "src.dat", idiom_file({record_bytes("a")}));
    write_file(dir / "dst.dat", dest);
    fs::permissions(dir / "dst.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "no unprivileged user to run as";
        ASSERT_EQ(::chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const RunResult r = merge("src.dat", "dst.dat", RunLimits{.unprivileged = true});
    if (r.status == NOT_STARTED) GTEST_SKIP() << "the unprivileged user cannot reach the build";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "File open error!\n");
    EXPECT_EQ(read_file(dir / "dst.dat"), dest);
    EXPECT_EQ(files(), (std::vector<std::string>{"dst.dat", "src.dat"}));
}

// Root merging into another user's dictionary leaves it that user's, so the user can still
// write it.
TEST_F(Mirvak, TheRewrittenDestinationKeepsItsOwner) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "only root can give a file away";
    write_file(dir / "src.dat", idiom_file({record_bytes("a")}));
    write_file(dir / "dst.dat", idiom_file({record_bytes("b")}));
    ASSERT_EQ(::chown((dir / "dst.dat").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_EQ(merge("src.dat", "dst.dat").out, "");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "dst.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(read_file(dir / "dst.dat"), idiom_file({record_bytes("a"), record_bytes("b")}));
}

TEST_F(Mirvak, ADestinationThatIsALinkStaysALink) {
    write_file(dir / "real.dat", idiom_file({record_bytes("b")}));
    fs::create_symlink("real.dat", dir / "link.dat");
    write_file(dir / "src.dat", idiom_file({record_bytes("a")}));
    merge("src.dat", "link.dat");
    EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
    EXPECT_EQ(read_file(dir / "real.dat"), idiom_file({record_bytes("a"), record_bytes("b")}));
}

// A folder that may not be written, with a destination that may: the merge is written into the
// file itself, as there is no room beside it for a new one. Root writes every folder, so then
// mirvak runs as the user nobody.
TEST_F(Mirvak, AWritableDestinationInAReadOnlyFolderIsWrittenInPlace) {
    write_file(dir / "src.dat", idiom_file({record_bytes("a")}));
    write_file(dir / "dst.dat", idiom_file({record_bytes("b")}));
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "no unprivileged user to run as";
        for (const char* name : {"", "src.dat", "dst.dat"})
            ASSERT_EQ(::chown((dir / name).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const RunResult r = merge("src.dat", "dst.dat", RunLimits{.unprivileged = true});
    fs::permissions(dir, fs::perms::owner_all);
    if (r.status == NOT_STARTED) GTEST_SKIP() << "the unprivileged user cannot reach the build";
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "dst.dat"), idiom_file({record_bytes("a"), record_bytes("b")}));
}

}  // namespace
