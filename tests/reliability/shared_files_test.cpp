// The dictionary's files shared and pushed to their limits: hanjadic with mirvak, tesselo and a
// second hanjadic run from its shell escape on the same folder, the tools run side by side on
// one destination, every writer on a full disk, links planted where new files are made, and
// huge or endless files where the program reads whole files. HJ_RELIABILITY_ROUNDS sets the
// rounds of the concurrent runs; HJ_RELIABILITY_FULL_DISK names a small file system of its own
// (a tmpfs) for the full-disk runs, which are skipped without one.
#include <sys/statvfs.h>

#include "johab/johab_unicode.h"
#include "tests/reliability/reliability_support.h"
#include "tests/tools/tool_runner.h"

namespace reliability {
namespace {

const std::string kInUseNotice = johab::to_utf8(johab::from_utf8(" 다른 한자사전이 쓰고 있어 읽기만 합니다. "));

// An idiom file of records with these readings (and the Hanja "H"), counted in its header.
std::string idiom_file_of(const std::vector<std::string>& readings) {
    std::vector<std::string> records;
    for (const std::string& r : readings) records.push_back(tool_test::record_bytes(r, "H"));
    return tool_test::idiom_file(records);
}

// Names in the folder that are not the files put there: new files left behind.
long strays(const fs::path& dir, const std::vector<std::string>& known) {
    long n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        n += std::find(known.begin(), known.end(), e.path().filename().string()) == known.end();
    return n;
}

bool trace_has(const fs::path& trace, const std::string& text) { return read_file(trace).find(text) != std::string::npos; }

// hanjadic holds its idiom dictionary open; from its shell escape the interpreter lists its
// descriptors, mirvak and tesselo try the dictionary, and a second hanjadic on the same folder
// tries to register an idiom. Back in the first, one idiom is registered: every idiom is still
// there and counted, and the second program changed nothing.
TEST(Shared, HanjadicWithToolsAndASecondHanjadicOnItsFolder) {
    const long rounds = env_number("HJ_RELIABILITY_ROUNDS", 2);
    long passed = 0;
    for (long round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const ProgramCopy copy = make_copy("shared_concurrent");
        const fs::path run = copy.root / "run";
        fs::create_directories(run);
        write_file(copy.root / "src.dat", idiom_file_of({"zzq" + std::to_string(round), "zzr"}));
        write_file(copy.root / "src.txt", "a,b,c\n");
        write_file(copy.root / "second.keys", "key Enter\nkey Alt-R\nkey Enter\nkey Alt-X\nkey y\n");
        const std::string root = copy.root.string();
        write_file(run / "c.sh", "cd '" + copy.prog().string() + "'\n./mirvak '" + root + "/src.dat' hjidiom.dat\n'" +
                                     HJ_PROGRAM_DIR + "/tesselo' '" + root + "/src.txt' hjidiom.dat\n./hanjadic --headless '--keys=" +
                                     root + "/second.keys' '--trace=" + root + "/second_trace.txt' >'" + root +
                                     "/second_out.txt' 2>&1\n");
        write_file(copy.root / "first.keys",
                   "key Enter\nkey Alt-I\nkey Esc\nkey Alt-J\ntype ls /proc/self/fd>fds.txt;sh c.sh\nkey Enter\nkey x\n"
                   "key Alt-R\nhangul 가나\nkey Enter\nhangul 가나\nkey Enter\nhangul 뜻\nkey Esc\nkey y\n"
                   "key Alt-X\nkey y\n");
        const std::string meanings = read_file(copy.file("hmean.dat"));
        const std::string idioms = read_file(copy.file("hjidiom.dat"));
        const Outcome o = wait_for(start(copy.file("hanjadic"), {"--headless", "--keys=" + (copy.root / "first.keys").string(),
                                                                  "--trace=trace.txt"},
                                         run, "/bin/sh"));
        ASSERT_EQ(o.status, 0) << o.err;
        ASSERT_FALSE(sanitizer_report(o)) << o.err;
        EXPECT_EQ(read_file(run / "fds.txt"), "0\n1\n2\n3\n");
        EXPECT_NE(o.out.find("Destination is in use!\nDestination Is In Use!\n"), std::string::npos) << o.out;
        EXPECT_NE(read_file(copy.root / "second_out.txt").find("hmean.dat is in use by another hanjadic"), std::string::npos);
        EXPECT_TRUE(trace_has(copy.root / "second_trace.txt", kInUseNotice));
        EXPECT_EQ(read_file(copy.file("hmean.dat")), meanings);
        const std::string now = read_file(copy.file("hjidiom.dat"));
        ASSERT_EQ(check_idiom_file(copy.file("hjidiom.dat")), "");
        ASSERT_EQ(now.size(), idioms.size() + IDIOM_RECORD);
        EXPECT_EQ(now.substr(IDIOM_HEADER, idioms.size() - IDIOM_HEADER), idioms.substr(IDIOM_HEADER));
        EXPECT_EQ(std::string(now.c_str() + idioms.size()), johab::from_utf8("가나"));
        if (::testing::Test::HasFailure()) break;
        ++passed;
    }
    report_figure("shared hanjadic_tools_second_hanjadic", passed);
}

// Two mirvak and a tesselo at once on one destination: each either writes it or reports it in
// use, the destination is always one whole idiom file, and nothing is left beside it.
TEST(Shared, ToolsSideBySideOnOneDestination) {
    const long rounds = 5 * env_number("HJ_RELIABILITY_ROUNDS", 2);
    const ProgramCopy copy = make_copy("shared_tools");
    std::vector<std::string> many;
    for (int k = 0; k < 900; ++k) many.push_back("d" + std::to_string(k));
    write_file(copy.root / "a.dat", idiom_file_of({"a1", "a2"}));
    write_file(copy.root / "b.dat", idiom_file_of({"b1"}));
    std::string text;
    for (int k = 0; k < 900; ++k) text += "t" + std::to_string(k) + ",h,m\n";
    write_file(copy.root / "t.txt", text);
    const fs::path dest = copy.root / "dest" / "d.dat";
    fs::create_directories(dest.parent_path());
    long passed = 0, refused = 0;
    for (long round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        write_file(dest, idiom_file_of(many));
        const fs::path tools(HJ_PROGRAM_DIR);
        const fs::path dir = copy.root / ("round" + std::to_string(round));
        const Child a = start(tools / "mirvak", {(copy.root / "a.dat").string(), dest.string()}, dir / "a");
        const Child b = start(tools / "mirvak", {(copy.root / "b.dat").string(), dest.string()}, dir / "b");
        const Child t = start(tools / "tesselo", {(copy.root / "t.txt").string(), dest.string()}, dir / "t");
        for (const Child* c : {&a, &b, &t}) {
            const Outcome o = wait_for(*c);
            ASSERT_FALSE(sanitizer_report(o)) << o.err;
            const bool in_use = o.out == "Destination is in use!\n" || o.out == "Destination Is In Use!\n";
            ASSERT_TRUE((o.status == 0 && o.out.empty()) || (o.status == 1 && in_use)) << o.status << " " << o.out;
            refused += in_use;
        }
        ASSERT_EQ(check_idiom_file(dest), "");
        ASSERT_EQ(strays(dest.parent_path(), {"d.dat"}), 0);
        ++passed;
    }
    report_figure("shared tools_side_by_side", passed);
    report_figure("shared tools_side_by_side_refused", refused);
}

// Links planted at the names a new file could take (the old fixed name of the index's new
// file, names beside the idiom file) are never followed, and a linked hanja.tbl stays a link
// whose file is replaced.
TEST(Shared, PlantedLinksAreNotFollowed) {
    const ProgramCopy copy = make_copy("shared_links");
    write_file(copy.root / "victim", "keep");
    for (const char* name : {"hanja.tbl.new", "hjidiom.dat.new", "hjidiom.dat.tmp", ".hjidiom.dat.new-aaaaaa"})
        fs::create_symlink(copy.root / "victim", copy.file(name));
    fs::rename(copy.file("hanja.tbl"), copy.root / "real.tbl");
    fs::create_symlink(copy.root / "real.tbl", copy.file("hanja.tbl"));
    write_file(copy.root / "keys.txt", "key Enter\nkey Alt-L\nkey Alt-X\nkey y\n");
    const Outcome o = run_hanjadic(copy, copy.root / "keys.txt", copy.root / "run");
    ASSERT_EQ(o.status, 0) << o.err;
    write_file(copy.root / "src.dat", idiom_file_of({"zz1"}));
    write_file(copy.root / "src.txt", "a,b,c\n");
    const Outcome m = wait_for(start(fs::path(HJ_PROGRAM_DIR) / "mirvak", {(copy.root / "src.dat").string(),
                                                                          copy.file("hjidiom.dat").string()},
                                     copy.root / "m"));
    EXPECT_EQ(m.out, "");
    const Outcome t = wait_for(start(fs::path(HJ_PROGRAM_DIR) / "tesselo", {(copy.root / "src.txt").string(),
                                                                           copy.file("hjidiom.dat").string()},
                                     copy.root / "t"));
    EXPECT_EQ(t.out, "");
    EXPECT_EQ(read_file(copy.root / "victim"), "keep");
    EXPECT_TRUE(fs::is_symlink(copy.file("hanja.tbl")));
    EXPECT_EQ(check_index_file(copy.root / "real.tbl"), "");
    EXPECT_EQ(check_idiom_file(copy.file("hjidiom.dat")), "");
    EXPECT_EQ(le16(read_file(copy.file("hjidiom.dat")), 20), 1);
    report_figure("shared planted_links", ::testing::Test::HasFailure() ? 0 : 7);
}

// Fills the file system of dir until no byte more fits.
void fill_up(const fs::path& dir) {
    std::ofstream out(dir / "filler", std::ios::binary);
    const std::string block(1 << 16, '\0');
    for (int i = 0; i < 1 << 16 && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    for (int n = 0;; ++n) {
        std::ofstream more(dir / ("filler" + std::to_string(n)), std::ios::binary);
        more.write("x", 1);
        more.close();
        if (!more) break;
    }
}

struct FullDiskWriter {
    const char* name;
    const char* script;  // for hanjadic; empty for a tool
    const char* file;    // the file it writes
};

// Every writer on a full disk: the file it writes stays whole (its old content, or its new one
// where the write needed no new room), the failure is reported, and nothing is left behind.
TEST(Shared, EveryWriterOnAFullDisk) {
    const char* full = std::getenv("HJ_RELIABILITY_FULL_DISK");
    if (full == nullptr || *full == '\0') GTEST_SKIP() << "no small file system of its own (HJ_RELIABILITY_FULL_DISK)";
    constexpr std::array<FullDiskWriter, 7> writers{{
        {"index_build", "key Enter\nkey Alt-L\nkey Enter\nkey Alt-X\nkey y\n", "hanja.tbl"},
        {"idiom_register", "key Enter\nkey Alt-R\nhangul 가나\nkey Enter\nhangul 가나\nkey Enter\nhangul 뜻\nkey Esc\nkey y\n"
                           "key Enter\nkey Alt-X\nkey y\n", "hjidiom.dat"},
        // A message box, when there is one, takes the first Esc after the edit; the extra Esc
        // is ignored on the main screen.
        {"idiom_edit", "key Enter\nkey Alt-D\nkey Down\nkey Enter\nkey End\nhangul 모두\nkey Esc\nkey Esc\nkey Esc\n"
                       "key Alt-X\nkey y\n", "hjidiom.dat"},
        {"panel_edit", "key Enter\nkey Alt-E\nkey Enter\nkey Down\nkey Delete\nkey Delete\ntype 12\nkey Esc\nkey Esc\n"
                       "key Esc\nkey Esc\nkey Alt-X\nkey y\n", "hmean.dat"},
        {"meaning_create", "key y\n", "hmean.dat"},
        {"mirvak", "", "hjidiom.dat"},
        {"tesselo", "", "hjidiom.dat"},
    }};
    long passed = 0;
    for (const FullDiskWriter& w : writers) {
        SCOPED_TRACE(w.name);
        const fs::path root = fs::path(full) / w.name;
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        const fs::path prog = root / "prog";
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(HJ_PROGRAM_DIR))) {
            const std::string f = e.path().filename().string();
            if (f == "hanjadic" || std::find(WRITABLE_FILES.begin(), WRITABLE_FILES.end(), f) != WRITABLE_FILES.end())
                fs::copy_file(e.path(), prog / f);
            else
                fs::create_symlink(e.path(), prog / f);
        }
        const bool creating = std::string(w.name) == "meaning_create";
        if (creating) fs::remove(prog / "hmean.dat");
        write_file(root / "src.dat", idiom_file_of({"zz1", "zz2"}));
        write_file(root / "src.txt", "a,b,c\n");
        write_file(root / "keys.txt", w.script);
        const std::string before = read_file(prog / w.file);
        fill_up(root);
        // The run's own output goes elsewhere: there is no room for it here.
        const fs::path run = fs::path(HJ_TEST_TMP) / "reliability" / "full_disk" / w.name;
        fs::remove_all(run);
        Outcome o;
        if (*w.script != '\0') {
            o = wait_for(start(prog / "hanjadic", {"--headless", "--keys=" + (root / "keys.txt").string()}, run));
        } else {
            const std::string source = (root / (std::string(w.name) == "mirvak" ? "src.dat" : "src.txt")).string();
            o = wait_for(start(fs::path(HJ_PROGRAM_DIR) / w.name, {source, (prog / w.file).string()}, run));
        }
        ASSERT_FALSE(o.timed_out);
        ASSERT_FALSE(sanitizer_report(o)) << o.err;
        const std::string after = read_file(prog / w.file);
        if (creating) {
            EXPECT_EQ(o.status, 1);
            EXPECT_NE(o.out.find("ERROR:cannot create \"hmean.dat\""), std::string::npos) << o.out;
            EXPECT_FALSE(fs::exists(prog / "hmean.dat"));
        } else if (*w.script == '\0') {
            EXPECT_EQ(o.status, 1);
            EXPECT_TRUE(o.out == "File write error!\n" || o.out == "File Write Error!\n") << o.out;
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(o.status, 0) << o.err << o.out;
            const std::string problem = std::string(w.file) == "hanja.tbl"   ? check_index_file(prog / w.file)
                                        : std::string(w.file) == "hmean.dat" ? check_meaning_file(prog / w.file)
                                                                             : check_idiom_file(prog / w.file);
            EXPECT_EQ(problem, "");
            // The new index needs room of its own: the old one stays.
            if (std::string(w.name) == "index_build") {
                EXPECT_EQ(after, before);
            }
        }
        long left = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(prog))
            left += e.path().filename().string().find(".new-") != std::string::npos;
        EXPECT_EQ(left, 0);
        fs::remove_all(root);
        if (!::testing::Test::HasFailure()) ++passed;
    }
    report_figure("shared full_disk_writers", passed);
}

struct BigFile {
    const char* name;
    const char* script;
};

// Files the program reads whole, as links to an endless device and as 100 MB files: each
// opening costs no more than the file's limit (a few seconds at most under the sanitizers).
TEST(Shared, HugeAndEndlessFilesAreReadOnlyToTheirLimits) {
    constexpr std::array<BigFile, 6> files{{
        {"hbusu.fnt", "key Enter\nkey Alt-X\nkey y\n"},
        {"hanja.tbl", "key Enter\nkey Alt-X\nkey y\n"},
        {"HANJA.HLP", "key Enter\nkey F1\nkey PgDn\nkey Esc\nkey F1\nkey Esc\nkey Alt-X\nkey y\n"},
        {"hjidiom.dat", "key Enter\nkey Alt-I\nkey Enter\nkey Esc\nkey Esc\nkey Alt-X\nkey y\n"},
        {"hanja.fnt", "key Enter\nkey Alt-H\nhangul 가\nkey Enter\nkey Esc\nkey Esc\nkey Alt-X\nkey y\n"},
        {"HANJA24.FNT", "key Enter\nkey Alt-H\nhangul 가\nkey Enter\nkey Enter\nkey Esc\nkey Esc\nkey Esc\nkey Alt-X\nkey y\n"},
    }};
    long passed = 0;
    for (const BigFile& f : files)
        for (const bool endless : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (endless ? " endless" : " huge"));
            const ProgramCopy copy = make_copy("shared_big", true);
            fs::remove(copy.file(f.name));
            if (endless) {
                fs::create_symlink("/dev/zero", copy.file(f.name));
            } else {
                // A help file of blank lines under a header that announces them all.
                std::ofstream out(copy.file(f.name), std::ios::binary);
                if (std::string(f.name) == "HANJA.HLP") out << "60 20 99999999\n";
                out.close();
                fs::resize_file(copy.file(f.name), 100u << 20);
                if (std::string(f.name) == "HANJA.HLP") {
                    std::fstream blank(copy.file(f.name), std::ios::in | std::ios::out | std::ios::binary);
                    blank.seekp(15);
                    const std::string lines(1 << 20, '\n');
                    for (int i = 0; i < 99; ++i) blank.write(lines.data(), static_cast<std::streamsize>(lines.size()));
                }
            }
            write_file(copy.root / "keys.txt", f.script);
            for (const char* ems : {"--ems=on", "--ems=off"}) {
                const auto t0 = std::chrono::steady_clock::now();
                const Outcome o = wait_for(start(copy.file("hanjadic"), {"--headless", ems, "--keys=" + (copy.root / "keys.txt").string()},
                                                 copy.root / "run"),
                                           120);
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                ASSERT_FALSE(o.timed_out);
                ASSERT_FALSE(sanitizer_report(o)) << o.err;
                EXPECT_TRUE(o.status == 0 || o.status == 1 || o.status == 2) << o.status << o.err;
                EXPECT_LT(seconds, 60.0);
            }
            if (!::testing::Test::HasFailure()) ++passed;
        }
    report_figure("shared huge_or_endless_files", passed);
    // The key script itself.
    const ProgramCopy copy = make_copy("shared_big_keys");
    const Outcome o = wait_for(start(copy.file("hanjadic"), {"--headless", "--keys=/dev/zero"}, copy.root / "run"), 120);
    EXPECT_EQ(o.status, 64);
    if (o.status == 64) report_figure("shared huge_or_endless_files", 1);
}

}  // namespace
}  // namespace reliability
