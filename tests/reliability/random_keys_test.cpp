// Random-key sessions: the real hanjadic, headless, on long seeded random key scripts on both
// adapters, with and without expanded memory and the 24-dot font. Every run must end without a
// sanitizer report and with the data files intact; the main loop itself fails a run whose
// commands leave screen areas or windows open. HJ_RELIABILITY_KEYS sets the presses per
// configuration (the full run of scripts/reliability asks for many more than ctest).
#include "tests/reliability/reliability_support.h"

namespace reliability {
namespace {

struct Config {
    const char* name;
    const char* video;
    bool ems;
    bool font24;
};

// Names the configuration in test listings and failures.
[[maybe_unused]] void PrintTo(const Config& c, std::ostream* os) { *os << c.name; }

constexpr std::array<Config, 8> CONFIGS{{
    {"vga_ems_24", "vga", true, true},
    {"vga_ems", "vga", true, false},
    {"vga_24", "vga", false, true},
    {"vga", "vga", false, false},
    {"hercules_ems_24", "hercules", true, true},
    {"hercules_ems", "hercules", true, false},
    {"hercules_24", "hercules", false, true},
    {"hercules", "hercules", false, false},
}};

constexpr int SESSION_KEYS = 4000;
constexpr int CHECKPOINT = 250;

std::vector<std::string> options_of(const Config& c) {
    return {std::string("--video=") + c.video, c.ems ? "--ems=on" : "--ems=off"};
}

struct SessionResult {
    std::string failure;  // empty: survived
    long presses = 0;     // presses the program took before it ended
};

// One session of a seed in the copy; the copy keeps what earlier sessions wrote.
SessionResult run_session(const ProgramCopy& copy, const Config& config, uint32_t seed, int keys) {
    SessionResult r;
    KeyScriptMaker maker(seed);
    int presses = 0;
    const std::string script = maker.make(keys, CHECKPOINT, presses);
    const fs::path dir = copy.root / ("seed" + std::to_string(seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_file(dir / "keys.txt", script);
    const Outcome o = run_hanjadic(copy, dir / "keys.txt", dir, options_of(config));
    const std::string where = std::string(config.name) + " seed " + std::to_string(seed) + ": ";
    if (o.timed_out) r.failure = where + "no end within the time limit";
    else if (sanitizer_report(o)) r.failure = where + "sanitizer report\n" + o.err;
    else if (o.status == 2) r.presses = presses;
    else if (o.status == 0) {
        // Ended by the exit command: count the presses up to the last mark it reached.
        for (int m = CHECKPOINT; m <= presses; m += CHECKPOINT)
            if (fs::exists(dir / ("mark" + std::to_string(m) + ".png"))) r.presses = m;
    } else {
        r.failure = where + "status " + std::to_string(o.status) + " signal " + std::to_string(o.signal) + "\n" + o.err;
    }
    if (r.failure.empty()) {
        if (const std::string e = check_data_files(copy); !e.empty()) r.failure = where + e;
    }
    if (r.failure.empty()) fs::remove_all(dir);
    return r;
}

ProgramCopy copy_for(const Config& config, const std::string& name) {
    ProgramCopy copy = make_copy(name);
    if (!config.font24) fs::remove(copy.file("HANJA24.FNT"));
    return copy;
}

class RandomKeys : public ::testing::TestWithParam<Config> {};

TEST_P(RandomKeys, SessionsLeaveNoReportAndIntactFiles) {
    const Config& config = GetParam();
    const long wanted = env_number("HJ_RELIABILITY_KEYS", 10000);
    // Seeds differ per configuration and per full run (HJ_RELIABILITY_SEED), so runs add up.
    const auto index = std::find_if(CONFIGS.begin(), CONFIGS.end(),
                                    [&](const Config& c) { return std::string(c.name) == config.name; }) -
                       CONFIGS.begin();
    const auto base = static_cast<uint32_t>(env_number("HJ_RELIABILITY_SEED", 1) * 100000 + index * 10000);
    const ProgramCopy copy = copy_for(config, std::string("keys_") + config.name);
    long survived = 0;
    std::vector<std::string> failures;
    for (uint32_t seed = base; survived < wanted && failures.size() < 3; ++seed) {
        const int keys = static_cast<int>(std::min<long>(SESSION_KEYS, std::max<long>(wanted - survived, CHECKPOINT)));
        SessionResult r = run_session(copy, config, seed, keys);
        if (!r.failure.empty()) {
            failures.push_back(r.failure);
            restore_writable(copy);
        }
        survived += r.presses;
    }
    report_figure(std::string("keys ") + config.name, survived);
    report_figure(std::string("key_failures ") + config.name, static_cast<long>(failures.size()));
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Configs, RandomKeys, ::testing::ValuesIn(CONFIGS),
                         [](const ::testing::TestParamInfo<Config>& i) { return std::string(i.param.name); });

// Seeds that once failed, with the configuration they failed in: each replays its session.
struct Regression {
    const char* config;
    uint32_t seed;
    int keys;
};
constexpr std::array<Regression, 0> REGRESSIONS{};

TEST(RandomKeysRegression, KeptSeedsPass) {
    for (const Regression& reg : REGRESSIONS) {
        const Config* config = std::find_if(CONFIGS.begin(), CONFIGS.end(),
                                            [&](const Config& c) { return std::string(c.name) == reg.config; });
        ASSERT_NE(config, CONFIGS.end()) << reg.config;
        const ProgramCopy copy = copy_for(*config, "regression_" + std::to_string(reg.seed));
        const SessionResult r = run_session(copy, *config, reg.seed, reg.keys);
        EXPECT_EQ(r.failure, "");
    }
}

}  // namespace
}  // namespace reliability
