// Platform options: removed before the program's own arguments, values checked.
#include "platform/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a program name at argv[0], as main would get it, then passes each word on in order. The
// pointers borrow from words, which is taken by value and so lives until the call has returned.
platform::CommandLine parse(std::vector<std::string> words) {
    std::vector<const char*> argv = {"hanjadic"};
    for (const auto& w : words) argv.push_back(w.c_str());
    return platform::parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, PlatformOptionsAreRemovedFromTheProgramArguments) {
    // The words /c and 500 stand between the options to show that their order survives the
    // removal. 2024-02-29 exists only because 2024 is a leap year.
    const platform::CommandLine cl =
        parse({"--headless", "/c", "--video=hercules", "500", "--keys=k.txt", "--date=2024-02-29", "--ems=off",
               "--ems-pages=3", "--trace=t.txt", "--scale=3"});
    ASSERT_EQ(cl.error, "");
    EXPECT_EQ(cl.program_args, (std::vector<std::string>{"/c", "500"}));
    EXPECT_TRUE(cl.options.headless);
    EXPECT_EQ(cl.options.video, platform::Adapter::hercules);
    EXPECT_EQ(cl.options.keys_file, "k.txt");
    EXPECT_EQ(cl.options.trace_file, "t.txt");
    EXPECT_EQ(cl.options.start_year, 2024);
    EXPECT_EQ(cl.options.start_month, 2);
    EXPECT_EQ(cl.options.start_day, 29);
    EXPECT_FALSE(cl.options.ems);
    EXPECT_EQ(cl.options.ems_pages, 3);
    EXPECT_EQ(cl.options.scale, 3);
    // Defaults, and a lone "-" or "/C" is the program's.
    const platform::CommandLine d = parse({"-", "/C"});
    EXPECT_EQ(d.program_args.size(), 2u);
    EXPECT_EQ(d.options.video, platform::Adapter::vga);
    EXPECT_TRUE(d.options.ems);
    EXPECT_EQ(d.options.ems_pages, 64);
    EXPECT_FALSE(d.options.headless);
    EXPECT_EQ(d.options.start_year, 2000);
}

TEST(Options, UnknownOrMalformedOptionsAreNamed) {
    // Each word breaks one rule: 2023 has no 29 February, April has 30 days, 2024-2-1 lacks the
    // zero padding, and a switch such as --headless takes no value.
    for (const char* bad : {"--video=cga", "--ems=maybe", "--ems-pages=-1", "--ems-pages=x", "--headless=yes",
                            "--keys=", "--date=2024-13-01", "--date=2023-02-29", "--date=2024-04-31", "--date=-999-01-01", "--date=2024-2-1", "--date=20240201", "--scale=0",
                            "--scale=17", "--help=1", "--version=1", "--colour", "--"}) {
        // A good word goes first, so the error has to pick out the bad one, and it must be the
        // whole word, value included.
        const platform::CommandLine cl = parse({"/c", bad});
        EXPECT_EQ(cl.error, bad);
    }
}

TEST(Options, HelpHasAShortFormAndVersionIsAnOption) {
    struct Case {
        std::vector<std::string> words;
        bool help, version;
        std::vector<std::string> program_args;
    };
    // An unknown word with a single dash, -x, passes through to the program without an error,
    // whereas the unknown --colour above is refused.
    for (const Case& c : {Case{{"-h"}, true, false, {}}, Case{{"--help"}, true, false, {}},
                          Case{{"/c", "--version"}, false, true, {"/c"}}, Case{{"-x", "/c"}, false, false, {"-x", "/c"}}}) {
        const platform::CommandLine cl = parse(c.words);
        EXPECT_EQ(cl.error, "");
        EXPECT_EQ(cl.options.help, c.help) << c.words[0];
        EXPECT_EQ(cl.options.version, c.version) << c.words[0];
        EXPECT_EQ(cl.program_args, c.program_args) << c.words[0];
    }
}

}  // namespace
