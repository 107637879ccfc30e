// Damaged data files: each of the seven files missing, empty, one byte short, too long and
// filled with random bytes, in a copy of the program directory, with and without expanded
// memory. The program then either starts and runs a script through the commands that read the
// file, or prints one line and ends with status 1; never a sanitizer report, never another
// status.
#include "tests/reliability/reliability_support.h"

namespace reliability {
namespace {

constexpr std::array<const char*, 7> FILES{"hmean.dat", "hanja.tbl", "hanja.fnt", "HANJA24.FNT",
                                           "hbusu.fnt", "hjidiom.dat", "HANJA.HLP"};
enum class Damage { missing, empty, short_by_one, too_long, random_bytes };
constexpr std::array<Damage, 5> DAMAGES{Damage::missing, Damage::empty, Damage::short_by_one, Damage::too_long,
                                        Damage::random_bytes};
constexpr std::array<const char*, 5> DAMAGE_NAMES{"missing", "empty", "short_by_one", "too_long", "random_bytes"};

// Answers a missing meaning file's question with n, then searches by reading, radical and
// strokes into the panel, finds idioms, starts the quiz, opens help and the editor, and exits.
constexpr const char* SCRIPT = R"(key n
key Enter
key Alt-H
hangul 가
key Enter
key Enter
key Esc
key Esc
key Esc
key Alt-B
key Enter
key Enter
key Enter
key Esc
key Esc
key Esc
key Esc
key Alt-T
type 5
key Enter
key Enter
key Enter
key Esc
key Esc
key Esc
key Alt-M
hangul 물
key Enter
key Enter
key Esc
key Esc
key Esc
key Alt-I
hangul 가
key Enter
key Enter
key Esc
key Esc
key Esc
key Alt-D
key PgDn
key Esc
key Esc
key Alt-P
key 1
key Enter
key 1
key 2
key Esc
key Esc
key Esc
key Esc
key F1
key PgDn
key Esc
key Alt-E
key PgDn
key Esc
key n
key Esc
key Alt-X
key y
)";

void damage(const fs::path& p, Damage d, uint32_t seed) {
    std::string bytes = read_file(p);
    switch (d) {
        case Damage::missing: fs::remove(p); return;
        case Damage::empty: bytes.clear(); break;
        case Damage::short_by_one:
            if (!bytes.empty()) bytes.pop_back();
            break;
        case Damage::too_long: bytes.append(1000, '\x5A'); break;
        case Damage::random_bytes: {
            std::mt19937 rng(seed);
            for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
            break;
        }
    }
    write_file(p, bytes);
}

struct Case {
    const char* file;
    Damage damage;
};

[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file << ' ' << DAMAGE_NAMES[static_cast<size_t>(c.damage)];
}

std::vector<Case> all_cases() {
    std::vector<Case> cases;
    for (const char* f : FILES)
        for (Damage d : DAMAGES) cases.push_back({f, d});
    return cases;
}

class DamagedFile : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedFile, StartsOrEndsWithOneLine) {
    const Case& c = GetParam();
    const std::string name = std::string(c.file) + "_" + DAMAGE_NAMES[static_cast<size_t>(c.damage)];
    const ProgramCopy copy = make_copy("damaged_" + name, true);
    damage(copy.file(c.file), c.damage, static_cast<uint32_t>(std::hash<std::string>{}(name)));
    write_file(copy.root / "keys.txt", SCRIPT);
    // VGA with the Hanja font in expanded memory, Hercules with it read through the glyph cache.
    const std::array<std::vector<std::string>, 2> setups{{{"--video=vga", "--ems=on"}, {"--video=hercules", "--ems=off"}}};
    for (const std::vector<std::string>& setup : setups) {
        const Outcome o = run_hanjadic(copy, copy.root / "keys.txt", copy.root / "run", setup);
        SCOPED_TRACE(setup[0] + " " + setup[1] + "\nstdout: " + o.out + "\nstderr: " + o.err);
        EXPECT_FALSE(o.timed_out);
        EXPECT_FALSE(sanitizer_report(o));
        EXPECT_TRUE(o.status == 0 || o.status == 1) << "status " << o.status << " signal " << o.signal;
        if (o.status == 1) {
            // The reason is the last thing printed, on a line of its own.
            std::string text = o.out + o.err;
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            const std::string last = text.substr(text.rfind('\n') + 1);
            EXPECT_FALSE(last.empty());
        }
    }
    if (!HasFailure()) report_figure("damaged " + name, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             std::string n = std::string(i.param.file) + "_" +
                                             DAMAGE_NAMES[static_cast<size_t>(i.param.damage)];
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

}  // namespace
}  // namespace reliability
