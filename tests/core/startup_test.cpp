// The start sequence as a user meets it: the real hanjadic copied into small fixture
// directories, each missing or spoiling one data file, with the lines it prints and its status.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dict/meaning_record.h"
#include "core/resources.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kFontLine = "\nReading Font File......";
const std::string kDataLine = "\nReading Data file......";
const std::string kPrompt = "\"hmean.dat\" file does not exist, Creat new file(y/n)?";

struct RunResult {
    int status = -1;
    std::string out, err;
};

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void put16(std::vector<uint8_t>& b, size_t offset, int v) {
    b[offset] = static_cast<uint8_t>(v & 0xFF);
    b[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A sound index: every Hanja in radical group 0 and stroke group 0, both lists 0..4887.
std::vector<uint8_t> valid_index() {
    std::vector<uint8_t> b(dict::INDEX_FILE_SIZE, 0);
    put16(b, 2, dict::HANJA_COUNT);    // radical group 0 = (0, 4888)
    put16(b, 946, dict::HANJA_COUNT);  // stroke group 0 = (0, 4888)
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        put16(b, 1076 + 2 * static_cast<size_t>(i), i);
        put16(b, 10852 + 2 * static_cast<size_t>(i), i);
    }
    return b;
}

struct Files {
    bool hbusu = true, tbl = true, hmean = true;
};

// A fresh directory holding a copy of the real program and the chosen data files.
fs::path make_fixture(const std::string& name, Files files, const fs::path& parent = fs::path(HJ_TEST_TMP) / "startup") {
    const fs::path dir = parent / name;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(HJ_PROGRAM_DIR) / "hanjadic", dir / "hanjadic");
    if (files.hbusu) write_bytes(dir / "hbusu.fnt", std::vector<uint8_t>(7552, 0));
    if (files.tbl) write_bytes(dir / "hanja.tbl", valid_index());
    if (files.hmean) write_bytes(dir / "hmean.dat", std::vector<uint8_t>(dict::MEANING_FILE_SIZE, 0));
    return dir;
}

fs::path write_keys(const fs::path& dir, const std::string& script) {
    const fs::path p = dir / "keys.txt";
    std::ofstream(p) << script;
    return p;
}

std::string quote(const std::string& s) { return "'" + s + "'"; }

// Runs a shell command line with no terminal on standard input, from the given directory.
RunResult run_command(const fs::path& cwd, const std::string& command_line) {
    const fs::path out = fs::path(HJ_TEST_TMP) / ("run_" + std::to_string(getpid()) + ".out");
    const fs::path err = fs::path(HJ_TEST_TMP) / ("run_" + std::to_string(getpid()) + ".err");
    const std::string command = "cd " + quote(cwd.string()) + " && " + command_line + " >" +
                                quote(out.string()) + " 2>" + quote(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_text(out);
    r.err = read_text(err);
    return r;
}

RunResult run(const fs::path& cwd, const std::string& program, const std::string& args) {
    return run_command(cwd, quote(program) + " " + args);
}

// A run that gets through loading and then ends at the adapter check with status 1: without
// expanded memory a missing hanja.fnt is passed over silently, and with no adapter the run
// ends at once, after the adapter's line.
const std::string kQuietRun = "--headless --video=none --ems=off";
constexpr int kQuietEnd = 1;

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

TEST(Startup, MissingFilesPrintTheirLineAndEndWithStatusOne) {
    struct Case {
        const char* name;
        Files files;
        std::string expected_out;
    };
    const Case cases[] = {
        {"no_hbusu", {false, true, true}, kFontLine + "ERROR:\"hbusu.fnt\"file does not exist!!!\n"},
        {"no_tbl", {true, false, true}, kFontLine + "ERROR:Hanja Table File does not exist"},
        // Only the index error: the meaning file question is never asked.
        {"no_tbl_no_hmean", {true, false, false}, kFontLine + "ERROR:Hanja Table File does not exist"},
        {"nothing", {false, false, false}, kFontLine + "ERROR:\"hbusu.fnt\"file does not exist!!!\n"},
        // A directory of that name opens but cannot be read: no font either.
        {"hbusu_directory", {false, true, true}, kFontLine + "ERROR:\"hbusu.fnt\"file does not exist!!!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = make_fixture(c.name, c.files);
        if (std::string(c.name) == "hbusu_directory") fs::create_directory(dir / "hbusu.fnt");
        const RunResult r = run(dir, (dir / "hanjadic").string(), kQuietRun);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.expected_out);
        EXPECT_EQ(fs::exists(dir / "hmean.dat"), c.files.hmean);
    }
}

TEST(Startup, MissingMeaningFileIsCreatedOnlyForYes) {
    struct Case {
        const char* key;
        bool created;
    };
    for (const Case c : {Case{"y", true}, Case{"Y", true}, Case{"n", false}, Case{"Enter", false}}) {
        SCOPED_TRACE(c.key);
        const fs::path dir = make_fixture(std::string("answer_") + c.key, {true, true, false});
        const fs::path keys = write_keys(dir, std::string("key ") + c.key + "\n");
        const RunResult r = run(dir, (dir / "hanjadic").string(), kQuietRun + " --keys=" + keys.string());
        if (c.created) {
            EXPECT_EQ(r.status, kQuietEnd) << r.err;
            EXPECT_TRUE(starts_with(r.out, kFontLine + kPrompt + "Creating New Data file...\n" + kDataLine)) << r.out;
            const std::string data = read_text(dir / "hmean.dat");
            EXPECT_EQ(data.size(), static_cast<size_t>(dict::MEANING_FILE_SIZE));
            EXPECT_EQ(data.find_first_not_of('\0'), std::string::npos);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, kFontLine + kPrompt);
            EXPECT_FALSE(fs::exists(dir / "hmean.dat"));
        }
    }
}

TEST(Startup, QuestionWithoutAnyKeyEndsTheHeadlessRunWithStatusTwo) {
    const fs::path dir = make_fixture("no_answer", {true, true, false});
    const RunResult r = run(dir, (dir / "hanjadic").string(), kQuietRun);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kFontLine + kPrompt);
    EXPECT_EQ(r.err, "key script ended\n");
}

// Reads what the program writes to its terminal until the text appears or a second passes.
std::string read_terminal_until(int fd, const std::string& wanted) {
    std::string seen;
    char buf[256];
    pollfd p{fd, POLLIN, 0};
    while (seen.find(wanted) == std::string::npos && poll(&p, 1, 1000) > 0) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
    }
    return seen;
}

TEST(Startup, QuestionOnATerminalTakesOneKeyWithoutEnterOrEcho) {
    const fs::path dir = make_fixture("terminal_answer", {true, true, false});
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(99);
        execl("./hanjadic", "hanjadic", "--video=none", "--ems=off", static_cast<char*>(nullptr));
        _exit(98);
    }
    const std::string before = read_terminal_until(master, "(y/n)?");
    EXPECT_NE(before.find(kPrompt), std::string::npos) << before;
    // One key, no Enter: the program goes on at once and does not show the key. The key is
    // typed once the program has turned the echo off (the master reads the terminal's
    // settings): a key typed before would be echoed by the terminal itself.
    termios settings{};
    for (int tries = 0; tries < 200 && tcgetattr(master, &settings) == 0 && (settings.c_lflag & ECHO) != 0; ++tries)
        usleep(10000);
    ASSERT_EQ(write(master, "y", 1), 1);
    const std::string after = read_terminal_until(master, "Reading Data file");
    EXPECT_EQ(after.find('y'), std::string::npos) << after;
    EXPECT_NE(after.find("Creating New Data file..."), std::string::npos) << after;
    // A program still waiting (for an Enter it should not need) is ended, not waited for.
    int status = 0;
    for (int tries = 0; tries < 100 && waitpid(pid, &status, WNOHANG) == 0; ++tries) usleep(50000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not go on after one key";
    }
    close(master);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kQuietEnd);
    EXPECT_EQ(fs::file_size(dir / "hmean.dat"), static_cast<uintmax_t>(dict::MEANING_FILE_SIZE));
}

TEST(Startup, MeaningFileThatCannotBeCreatedEndsWithStatusOne) {
    struct Case {
        const char* name;
        std::string prefix;  // shell words before the program
        bool leaves_file;
    };
    std::vector<Case> cases = {
        // A directory in the way makes creation fail for every user, root included.
        {"create_blocked", "", true},
        // A file size limit stands for a full disk; the short file is removed again.
        {"create_full", "trap '' XFSZ; ulimit -f 100;", false},
    };
    // A read-only directory stops creation only for users other than root, and only when the
    // user's data folder cannot be made either.
    if (geteuid() != 0) cases.push_back({"create_read_only", "XDG_DATA_HOME=/proc/no-such-folder", false});
    const fs::path keys = write_keys(fs::path(HJ_TEST_TMP) / "startup", "key y\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = make_fixture(c.name, {true, true, false});
        if (std::string(c.name) == "create_blocked") fs::create_directory(dir / "hmean.dat");
        if (std::string(c.name) == "create_read_only") fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        const RunResult r = run_command(dir, c.prefix + " ./hanjadic " + kQuietRun + " --keys=" + keys.string());
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(starts_with(r.out, kFontLine + kPrompt)) << r.out;
        EXPECT_NE(r.out.find("\nERROR:cannot create \"hmean.dat\": "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(kDataLine), std::string::npos);
        EXPECT_EQ(fs::exists(dir / "hmean.dat"), c.leaves_file);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    }
}

// A damaged index is rebuilt from the meaning file and the run goes on. The fixture's meaning
// file is all empty records, whose index is exactly valid_index().
TEST(Startup, DamagedIndexFileIsRebuiltFromTheMeaningFile) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> group_outside = valid_index();
    put16(group_outside, 4 * 5, 4880);      // radical group 5 = (4880, 9): one past the list
    put16(group_outside, 4 * 5 + 2, 9);
    std::vector<uint8_t> negative = valid_index();
    put16(negative, 944 + 4 * 3 + 2, -1);   // stroke group 3 has count -1
    std::vector<uint8_t> bad_entry = valid_index();
    put16(bad_entry, 10852 + 2 * 100, 4888);  // stroke order list entry 100
    const Case cases[] = {
        {"short", std::vector<uint8_t>(100, 0), "size 100 bytes instead of 30404"},
        {"long", std::vector<uint8_t>(30405, 0), "longer than 30404 bytes"},
        {"group_outside", group_outside, "radical group 5 lies outside the order list"},
        {"negative_count", negative, "stroke group 3 has a negative count"},
        {"bad_entry", bad_entry, "stroke order list entry 100 is not a Hanja index"},
    };
    const std::vector<uint8_t> expected = valid_index();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = make_fixture(std::string("tbl_") + c.name, {true, true, true});
        write_bytes(dir / "hanja.tbl", c.bytes);
        const RunResult r = run(dir, (dir / "hanjadic").string(), kQuietRun);
        EXPECT_EQ(r.status, kQuietEnd) << r.err;
        EXPECT_TRUE(starts_with(r.out, kFontLine + kDataLine + "\nHanja Table File is damaged (" + c.reason +
                                           "), rebuilding it from hmean.dat......"))
            << r.out;
        EXPECT_EQ(read_text(dir / "hanja.tbl"), std::string(expected.begin(), expected.end()));
        EXPECT_FALSE(fs::exists(dir / "hanja.tbl.new"));
    }
}

// With the meaning file missing too, the question comes first; no answers no file at all.
TEST(Startup, DamagedIndexWithoutMeaningFileAsksBeforeRebuilding) {
    for (const char* key : {"y", "n"}) {
        SCOPED_TRACE(key);
        const fs::path dir = make_fixture(std::string("tbl_no_hmean_") + key, {true, true, false});
        write_bytes(dir / "hanja.tbl", std::vector<uint8_t>(100, 0));
        const fs::path keys = write_keys(dir, std::string("key ") + key + "\n");
        const RunResult r = run(dir, (dir / "hanjadic").string(), kQuietRun + " --keys=" + keys.string());
        if (std::string(key) == "y") {
            EXPECT_EQ(r.status, kQuietEnd) << r.err;
            EXPECT_TRUE(starts_with(r.out, kFontLine + kPrompt + "Creating New Data file...\n" + kDataLine +
                                               "\nHanja Table File is damaged (")) << r.out;
            EXPECT_EQ(fs::file_size(dir / "hanja.tbl"), static_cast<uintmax_t>(dict::INDEX_FILE_SIZE));
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, kFontLine + kPrompt);
            EXPECT_FALSE(fs::exists(dir / "hmean.dat"));
            EXPECT_EQ(fs::file_size(dir / "hanja.tbl"), 100u);
        }
    }
}

// The rebuilt index cannot be written: the run goes on with the new tables in memory and the
// damaged file stays as it was.
TEST(Startup, RebuiltIndexThatCannotBeWrittenLeavesTheOldFile) {
    const fs::path dir = make_fixture("tbl_unwritable", {true, true, true});
    e2e::make_unreplaceable(dir / "hanja.tbl", std::string(100, '\7'));
    const RunResult r = run(dir, (dir / "hanjadic").string(), kQuietRun);
    EXPECT_EQ(r.status, kQuietEnd) << r.err;
    EXPECT_NE(r.out.find("rebuilding it from hmean.dat......\nERROR:Hanja Table File cannot be written ("), std::string::npos)
        << r.out;
    EXPECT_EQ(read_text(dir / "hanja.tbl"), std::string(100, '\7'));
}

// Files read whole at start-up are read only as far as they may be long: an endless one (a
// device) or a huge one is damaged, said in one line, and costs no more than its limit.
TEST(Startup, EndlessOrHugeFilesAreDamagedAndNotReadToTheirEnd) {
    struct Case {
        const char* name;
        const char* file;
        bool endless;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"hbusu_endless", "hbusu.fnt", true, 1, "ERROR:\"hbusu.fnt\"file is damaged (longer than 32767 bytes)!!!\n"},
        {"hbusu_huge", "hbusu.fnt", false, 1, "ERROR:\"hbusu.fnt\"file is damaged (longer than 32767 bytes)!!!\n"},
        {"tbl_endless", "hanja.tbl", true, kQuietEnd, "Hanja Table File is damaged (longer than 30404 bytes), rebuilding it"},
        {"tbl_huge", "hanja.tbl", false, kQuietEnd, "Hanja Table File is damaged (longer than 30404 bytes), rebuilding it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = make_fixture(c.name, {true, true, true});
        fs::remove(dir / c.file);
        if (c.endless)
            fs::create_symlink("/dev/zero", dir / c.file);
        else
            write_bytes(dir / c.file, std::vector<uint8_t>(1 << 20, 0));
        const RunResult r = run(dir, (dir / "hanjadic").string(), kQuietRun);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
    // The key script too.
    const fs::path dir = make_fixture("keys_endless", {true, true, true});
    const RunResult r = run(dir, (dir / "hanjadic").string(), kQuietRun + " --keys=/dev/zero");
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find("hanjadic: key script /dev/zero is longer than 67108864 bytes"), std::string::npos) << r.err;
}

TEST(Startup, DataFilesAreFoundInTheProgramDirectoryHoweverItIsStarted) {
    // A directory path far longer than any fixed buffer would hold.
    fs::path deep = fs::path(HJ_TEST_TMP) / "startup";
    for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
    const fs::path dir = make_fixture("long_directory", {}, deep);
    ASSERT_GT(dir.string().size(), 360u);
    const fs::path elsewhere = fs::path(HJ_TEST_TMP) / "startup" / "elsewhere";
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    fs::create_symlink(dir / "hanjadic", elsewhere / "linked");

    struct Case {
        const char* how;
        fs::path cwd;
        std::string program;
    };
    const Case cases[] = {
        {"from its own directory", dir, "./hanjadic"},
        {"from another directory", elsewhere, quote((dir / "hanjadic").string())},
        {"through a symlink", elsewhere, "./linked"},
        {"through the search path", elsewhere, "PATH=" + quote(dir.string()) + " hanjadic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const RunResult r = run_command(c.cwd, c.program + " " + kQuietRun);
        EXPECT_EQ(r.status, kQuietEnd) << r.out << r.err;
        EXPECT_TRUE(starts_with(r.out, kFontLine + kDataLine)) << r.out;
    }
    EXPECT_FALSE(fs::exists(elsewhere / "hmean.dat"));
}

TEST(Startup, BadKeyScriptIsRefusedLikeABadOption) {
    const fs::path dir = make_fixture("bad_script", {});
    const fs::path keys = write_keys(dir, "# fine\nkey Enter\nkey NoSuchKey\n");
    struct Case {
        std::string args;
        std::string err_part;
    };
    const Case cases[] = {
        {"--headless --keys=" + keys.string(), ":3: unknown key name 'NoSuchKey'"},
        {"--headless --keys=" + (dir / "missing.txt").string(), "cannot read key script"},
        {"--no-such-option", "unknown option --no-such-option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(dir, "./hanjadic", c.args);
        EXPECT_EQ(r.status, 64);
        EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(StartupOptions, SlashCChoosesTheFileCacheAndItsCapacity) {
    using core::FontSourceKind;
    struct Case {
        std::vector<std::string> args;
        FontSourceKind kind;
        int capacity;
    };
    const Case cases[] = {
        {{}, FontSourceKind::ems_preferred, 250},
        {{"/C"}, FontSourceKind::ems_preferred, 250},
        {{"/C", "500"}, FontSourceKind::ems_preferred, 250},
        {{"500"}, FontSourceKind::ems_preferred, 250},
        {{"/c"}, FontSourceKind::file_cache, 250},
        {{"/c", "500"}, FontSourceKind::file_cache, 500},
        {{"/c", "1"}, FontSourceKind::file_cache, 1},
        {{"/c", "1999"}, FontSourceKind::file_cache, 1999},
        {{"/c", "2000"}, FontSourceKind::file_cache, 2000},
        {{"/c", "3000"}, FontSourceKind::file_cache, 2000},
        {{"/c", "99999999999999999999"}, FontSourceKind::file_cache, 2000},
        {{"/c", "0"}, FontSourceKind::file_cache, 250},
        {{"/c", "-5"}, FontSourceKind::file_cache, 250},
        {{"/c", "abc"}, FontSourceKind::file_cache, 250},
        {{"/c", "12abc"}, FontSourceKind::file_cache, 250},
        {{"/c", ""}, FontSourceKind::file_cache, 250},
        {{"/c", "500", "x"}, FontSourceKind::file_cache, 250},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        const core::FontSourceChoice choice = core::choose_font_source(c.args);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.capacity, c.capacity);
    }
}

}  // namespace
