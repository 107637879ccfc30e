// Kill tests: the real hanjadic is killed with SIGKILL at random moments of scripted edits (F2
// on the panel, the dictionary editor with the index rebuilt, idiom registration and editing,
// the index build) and mirvak during its write. Afterwards every meaning record is its old or
// its new 47 bytes, the index and idiom files are the old or the new version whole, an edit
// whose write was done before the kill (a shot taken right after the writing key exists) is on
// disk, and the next start works. HJ_RELIABILITY_KILLS sets the kills per scenario.
#include "tests/reliability/reliability_support.h"

#include "johab/johab_unicode.h"

namespace reliability {
namespace {

struct Scenario {
    const char* name;
    const char* script;
    // Shots taken right after the key whose write they confirm, and the file confirmed.
    std::array<std::pair<const char*, const char*>, 2> confirms;
};

[[maybe_unused]] void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

constexpr std::array<Scenario, 5> SCENARIOS{{
    {"panel_f2",
     "key Space\nkey Alt-B\nhangul 사람\nkey Enter\nkey Down\nkey Enter\ntype 6\nkey Enter\nkey Enter\n"
     "key F2\nkey Up\nkey End\nhangul 곱다\nkey Esc\nshot written.png\nkey Esc\nkey Esc\nkey Alt-X\nkey y\n",
     {{{"written.png", "hmean.dat"}, {nullptr, nullptr}}}},
    {"editor_rebuild",
     "key Enter\nkey Alt-E\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Delete\nkey Delete\ntype 12\nkey Esc\n"
     "shot written.png\nkey Esc\nkey y\nshot built.png\nkey Alt-X\nkey y\n",
     {{{"written.png", "hmean.dat"}, {"built.png", "hanja.tbl"}}}},
    {"idiom_register",
     "key Enter\nkey Alt-R\nhangul 가나다\nkey Enter\nhangul 가나다\nkey Enter\nhangul 뜻\nkey Esc\nkey y\n"
     "shot written.png\nkey Alt-X\nkey y\n",
     {{{"written.png", "hjidiom.dat"}, {nullptr, nullptr}}}},
    {"idiom_edit",
     "key Enter\nkey Alt-D\nkey Down\nkey Enter\nkey Down\nkey Down\nkey End\nhangul  모두\nkey Esc\n"
     "shot written.png\nkey Esc\nkey Alt-X\nkey y\n",
     {{{"written.png", "hjidiom.dat"}, {nullptr, nullptr}}}},
    {"index_build", "key Enter\nkey Alt-L\nshot built.png\nkey Alt-X\nkey y\n",
     {{{"built.png", "hanja.tbl"}, {nullptr, nullptr}}}},
}};

// After a kill: a search into the panel, the idiom finder, then the exit.
constexpr const char* RESTART_SCRIPT =
    "key Enter\nkey Alt-H\nhangul 가\nkey Enter\nkey Enter\nkey Esc\nkey Esc\nkey Esc\n"
    "key Alt-I\nhangul 가\nkey Enter\nkey Esc\nkey Esc\nkey Esc\nkey Alt-X\nkey y\n";

using Files = std::array<std::string, 3>;  // WRITABLE_FILES

Files read_writable(const ProgramCopy& c) {
    Files f;
    for (size_t i = 0; i < WRITABLE_FILES.size(); ++i) f[i] = read_file(c.file(WRITABLE_FILES[i]));
    return f;
}

// Empty when the file after the kill is the old or the new version (the meaning file record by
// record); with confirmed, only the new one will do.
std::string compare(const char* name, const std::string& now, const std::string& old_bytes,
                    const std::string& new_bytes, bool confirmed) {
    const std::string n(name);
    if (confirmed) return now == new_bytes ? "" : n + ": a confirmed edit is not on disk";
    if (n == "hmean.dat") {
        if (now.size() != MEANING_FILE_SIZE) return n + " has " + std::to_string(now.size()) + " bytes";
        for (size_t at = 0; at < now.size(); at += RECORD_SIZE) {
            const std::string r = now.substr(at, RECORD_SIZE);
            if (r != old_bytes.substr(at, RECORD_SIZE) && r != new_bytes.substr(at, RECORD_SIZE))
                return n + ": record " + std::to_string(at / RECORD_SIZE) + " is neither old nor new";
        }
        return {};
    }
    return now == old_bytes || now == new_bytes ? "" : n + " is neither the old nor the new version";
}

size_t writable_index(const char* name) {
    for (size_t i = 0; i < WRITABLE_FILES.size(); ++i)
        if (std::string(WRITABLE_FILES[i]) == name) return i;
    return 0;
}

struct KillRun {
    std::string failure;
    bool killed = false;
};

KillRun kill_once(const Scenario& sc, const ProgramCopy& copy, const Files& old_files, const Files& new_files,
                  double reference_ms, std::mt19937& rng, int round) {
    KillRun k;
    for (size_t i = 0; i < WRITABLE_FILES.size(); ++i) write_file(copy.file(WRITABLE_FILES[i]), old_files[i]);
    const fs::path dir = copy.root / ("kill" + std::to_string(round));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Child child = start(copy.file("hanjadic"), {"--headless", "--keys=" + (copy.root / "keys.txt").string()}, dir);
    // Half the kills come at a random moment of the run, half just after a confirming shot.
    const bool after_shot = round % 2 == 1;
    const char* shot = sc.confirms[static_cast<size_t>(rng() % 2)].first;
    if (!shot) shot = sc.confirms[0].first;
    // A child that ends on its own before the kill is reaped here and never signalled.
    int raw = 0;
    bool ended = false;
    const auto reaped = [&] { return ended || (ended = waitpid(child.pid, &raw, WNOHANG) == child.pid); };
    if (after_shot) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(RUN_TIMEOUT_SECONDS);
        while (!fs::exists(dir / shot) && std::chrono::steady_clock::now() < deadline && !reaped())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    } else {
        std::this_thread::sleep_for(std::chrono::microseconds(
            static_cast<long>(std::uniform_real_distribution<double>(0, 0.9 * reference_ms)(rng) * 1000)));
    }
    const Outcome o = reaped() ? collect(child, raw) : kill_now(child);
    k.killed = o.signal == SIGKILL;
    const std::string where = std::string(sc.name) + " round " + std::to_string(round) + ": ";
    if (sanitizer_report(o)) return {where + "sanitizer report\n" + o.err, k.killed};
    const Files now = read_writable(copy);
    for (size_t i = 0; i < WRITABLE_FILES.size(); ++i) {
        bool confirmed = false;
        for (const auto& [confirm_shot, file] : sc.confirms)
            confirmed = confirmed || (confirm_shot && writable_index(file) == i && fs::exists(dir / confirm_shot));
        if (std::string e = compare(WRITABLE_FILES[i], now[i], old_files[i], new_files[i], confirmed); !e.empty())
            return {where + e, k.killed};
    }
    const Outcome next = run_hanjadic(copy, copy.root / "restart.txt", dir / "restart");
    if (next.status != 0 || sanitizer_report(next))
        return {where + "the next start ended with status " + std::to_string(next.status) + "\n" + next.err, k.killed};
    if (std::string e = check_data_files(copy); !e.empty()) return {where + "after the next start: " + e, k.killed};
    fs::remove_all(dir);
    return k;
}

class Kill : public ::testing::TestWithParam<Scenario> {};

TEST_P(Kill, EveryFileOldOrNewAndTheNextStartWorks) {
    const Scenario& sc = GetParam();
    const ProgramCopy copy = make_copy(std::string("kill_") + sc.name);
    write_file(copy.root / "keys.txt", sc.script);
    write_file(copy.root / "restart.txt", RESTART_SCRIPT);
    if (std::string(sc.name) == "index_build") {
        // A meaning file edited since the last build, so the build writes a different index:
        // the third Hanja gets 12 strokes beyond its radical.
        std::string meanings = read_file(copy.file("hmean.dat"));
        meanings[2 * RECORD_SIZE + 2] = 12;
        meanings[2 * RECORD_SIZE + 3] = 0;
        write_file(copy.file("hmean.dat"), meanings);
    }
    const Files old_files = read_writable(copy);
    const auto t0 = std::chrono::steady_clock::now();
    const Outcome ref = run_hanjadic(copy, copy.root / "keys.txt", copy.root / "reference");
    const double reference_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(ref.status, 0) << ref.err;
    for (const auto& [shot, file] : sc.confirms)
        if (shot) {
            ASSERT_TRUE(fs::exists(copy.root / "reference" / shot)) << shot;
        }
    const Files new_files = read_writable(copy);
    ASSERT_TRUE(old_files != new_files) << "the script changes nothing";

    const long kills = env_number("HJ_RELIABILITY_KILLS", 6);
    std::mt19937 rng(static_cast<uint32_t>(env_number("HJ_RELIABILITY_SEED", 1) * 7919 + std::hash<std::string>{}(sc.name)));
    long survived = 0;
    for (int round = 0; round < kills; ++round) {
        const KillRun k = kill_once(sc, copy, old_files, new_files, reference_ms, rng, round);
        if (!k.failure.empty()) {
            ADD_FAILURE() << k.failure;
            break;
        }
        survived += k.killed;
    }
    report_figure(std::string("kills ") + sc.name, survived);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Kill, ::testing::ValuesIn(SCENARIOS),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

// mirvak killed while it writes: the destination is the old or the merged file, never a mix.
TEST(KillMerge, DestinationOldOrMerged) {
    const ProgramCopy copy = make_copy("kill_mirvak");
    // A source of new idioms, all with readings the destination does not have.
    std::string source = read_file(copy.file("hjidiom.dat")).substr(0, IDIOM_HEADER);
    constexpr int ADDED = 200;
    source[20] = static_cast<char>(ADDED & 0xFF);
    source[21] = static_cast<char>(ADDED >> 8);
    for (int i = 0; i < ADDED; ++i) {
        std::string record(IDIOM_RECORD, '\0');
        const std::string reading = "zz" + std::to_string(1000 + i);
        record.replace(0, reading.size(), reading);
        record.replace(21, 4, "IDIO");
        record.replace(42, 7, "meaning");
        source += record;
    }
    write_file(copy.root / "source.dat", source);
    const fs::path dest = copy.file("hjidiom.dat");
    const std::string old_dest = read_file(dest);
    const auto t0 = std::chrono::steady_clock::now();
    const Outcome ref = wait_for(start(copy.file("mirvak"), {(copy.root / "source.dat").string(), dest.string()},
                                       copy.root / "reference"));
    const double reference_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(ref.status, 0) << ref.out << ref.err;
    const std::string merged = read_file(dest);
    ASSERT_NE(merged, old_dest);
    ASSERT_EQ(check_idiom_file(dest), "");

    const long kills = env_number("HJ_RELIABILITY_KILLS", 6);
    std::mt19937 rng(static_cast<uint32_t>(env_number("HJ_RELIABILITY_SEED", 1) * 31));
    long survived = 0;
    for (int round = 0; round < kills; ++round) {
        write_file(dest, old_dest);
        const Child child = start(copy.file("mirvak"), {(copy.root / "source.dat").string(), dest.string()},
                                  copy.root / ("kill" + std::to_string(round)));
        std::this_thread::sleep_for(std::chrono::microseconds(
            static_cast<long>(std::uniform_real_distribution<double>(0, 0.9 * reference_ms)(rng) * 1000)));
        int raw = 0;
        const Outcome o = waitpid(child.pid, &raw, WNOHANG) == child.pid ? collect(child, raw) : kill_now(child);
        const std::string now = read_file(dest);
        ASSERT_TRUE(now == old_dest || now == merged) << "round " << round << ": " << now.size() << " bytes";
        ASSERT_FALSE(sanitizer_report(o)) << o.err;
        survived += o.signal == SIGKILL;
    }
    report_figure("kills mirvak", survived);
    // No killed run leaves its new file beside the destination (the next run would clear one).
    long leftovers = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(copy.prog()))
        leftovers += e.path().filename().string().find("hjidiom.dat") != std::string::npos &&
                     e.path().filename() != "hjidiom.dat";
    report_figure("leftovers mirvak", leftovers);
    EXPECT_EQ(leftovers, 0);
}

// A run killed between writing a new idiom and its count leaves the record uncounted after the
// counted ones. The next registration must take its place, so that the file is whole again and
// the idiom read back under the new key is the one just registered.
TEST(KillLeftovers, RegistrationAfterAnUncountedRecord) {
    const ProgramCopy copy = make_copy("kill_leftover");
    std::string idioms = read_file(copy.file("hjidiom.dat"));
    const size_t count = static_cast<size_t>(le16(idioms, 20));
    std::string leftover(IDIOM_RECORD, '\0');
    leftover.replace(0, 6, "zzleft");
    idioms += leftover;
    write_file(copy.file("hjidiom.dat"), idioms);
    write_file(copy.root / "keys.txt", SCENARIOS[2].script);
    const Outcome o = run_hanjadic(copy, copy.root / "keys.txt", copy.root / "run");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string now = read_file(copy.file("hjidiom.dat"));
    EXPECT_EQ(check_idiom_file(copy.file("hjidiom.dat")), "");
    ASSERT_GE(now.size(), IDIOM_HEADER + (count + 1) * IDIOM_RECORD);
    EXPECT_EQ(static_cast<size_t>(le16(now, 20)), count + 1);
    EXPECT_EQ(std::string(now.c_str() + IDIOM_HEADER + count * IDIOM_RECORD), johab::from_utf8("가나다"));
}

}  // namespace
}  // namespace reliability
