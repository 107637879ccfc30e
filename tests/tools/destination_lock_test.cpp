// Both tools and a destination that another program holds open for writing (the dictionary
// keeps its idiom file locked while it runs), and the new files that killed runs left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/tools/tool_runner.h"

namespace {

using namespace tool_test;

struct Tool {
    const char* program;
    const char* source;
    const char* in_use;
};
const Tool TOOLS[] = {
    {"mirvak", "src.dat", "Destination is in use!\n"},
    {"tesselo", "src.txt", "Destination Is In Use!\n"},
};

class DestinationLock : public ::testing::Test {
protected:
    fs::path dir;
    const std::string dest = idiom_file({record_bytes("b")});
    void SetUp() override {
        dir = scratch_dir("destination_lock");
        write_file(dir / "src.dat", idiom_file({record_bytes("a")}));
        write_file(dir / "src.txt", "a,b,c\n");
        write_file(dir / "dst.dat", dest);
    }
};

TEST_F(DestinationLock, ALockedDestinationIsReportedAndLeftAsItWas) {
    const int held = ::open((dir / "dst.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    for (const Tool& t : TOOLS) {
        SCOPED_TRACE(t.program);
        const RunResult r = run_tool(t.program, {t.source, "dst.dat"}, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, t.in_use);
        EXPECT_EQ(read_file(dir / "dst.dat"), dest);
    }
    ::close(held);
    // Once the lock is given up the tools write again.
    for (const Tool& t : TOOLS) {
        const RunResult r = run_tool(t.program, {t.source, "dst.dat"}, dir);
        EXPECT_EQ(r.status, 0) << t.program;
        EXPECT_EQ(r.out, "") << t.program;
    }
}

TEST_F(DestinationLock, NewFilesOfKilledRunsAreCleared) {
    for (const Tool& t : TOOLS) {
        SCOPED_TRACE(t.program);
        write_file(dir / ".dst.dat.new-Ab12Cd", "stale");
        write_file(dir / "dst.dat.backup", "the user's");
        EXPECT_EQ(run_tool(t.program, {t.source, "dst.dat"}, dir).out, "");
        EXPECT_FALSE(fs::exists(dir / ".dst.dat.new-Ab12Cd"));
        EXPECT_EQ(read_file(dir / "dst.dat.backup"), "the user's");
    }
}

}  // namespace
