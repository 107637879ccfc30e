// Per-user copies of the editable data files: the user's data folder from the environment, a
// writable directory used as it is, and in a read-only one a whole copy made on the first write
// and read from then on.
#include "platform/user_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include "tests/unprivileged.h"

namespace {

namespace fs = std::filesystem;

// Sets or unsets one environment variable for the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

fs::path fresh(const std::string& name) {
    const fs::path dir = fs::path(HJ_TEST_TMP) / "user_data" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(UserData, FolderComesFromXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    for (const Case& c : {Case{"/x/data", "/home/u", "/x/data/hanjadic/"}, Case{"/x/data/", "/home/u", "/x/data/hanjadic/"},
                          Case{"", "/home/u", "/home/u/.local/share/hanjadic/"},
                          Case{std::nullopt, "/home/u", "/home/u/.local/share/hanjadic/"},
                          // A relative value is not a base directory.
                          Case{"data", "/home/u", "/home/u/.local/share/hanjadic/"},
                          Case{std::nullopt, std::nullopt, ""}, Case{"", "", ""}}) {
        const ScopedVariable xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(platform::user_data_directory(), c.expected) << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST(UserData, AWritableDirectoryIsUsedAsItIsEvenBesideAUserCopy) {
    const fs::path dir = fresh("writable");
    fs::create_directories(dir / "prog");
    write(dir / "prog/hmean.dat", "program");
    fs::create_directories(dir / "xdg/hanjadic");
    write(dir / "xdg/hanjadic/hmean.dat", "user");
    const ScopedVariable xdg("XDG_DATA_HOME", (dir / "xdg").string());
    const std::string prog = (dir / "prog").string() + "/";
    EXPECT_EQ(platform::editable_read_path(prog, "hmean.dat"), prog + "hmean.dat");
    EXPECT_EQ(platform::prepare_writable_copy(prog, "hmean.dat").path, prog + "hmean.dat");
    // A missing file is made where the directory may be written.
    EXPECT_EQ(platform::prepare_writable_copy(prog, "hjidiom.dat").path, prog + "hjidiom.dat");
}

// Root writes any directory: the checks then run in a child that has given up root.
int run_unprivileged(const fs::path& dir, int (*checks)(const fs::path&)) {
    if (::geteuid() != 0) return checks(dir);
    if (::chown(dir.c_str(), 65534, 65534) != 0) return 90;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(test_support::become_user(65534, 65534) ? checks(dir) : 91);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 92;
}

TEST(UserData, AReadOnlyDirectoryGetsAWholeUserCopyOnTheFirstWrite) {
    const fs::path dir = fresh("read_only");
    fs::create_directories(dir / "prog");
    const std::string original(100000, 'o');
    write(dir / "prog/hmean.dat", original);
    fs::permissions(dir / "prog", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    const int result = run_unprivileged(dir, [](const fs::path& d) -> int {
        const std::string prog = (d / "prog").string() + "/";
        const fs::path user = d / "xdg/deep/hanjadic";
        const ScopedVariable xdg("XDG_DATA_HOME", (d / "xdg/deep").string());
        if (platform::editable_read_path(prog, "hmean.dat") != prog + "hmean.dat") return 1;
        const platform::WritableFile first = platform::prepare_writable_copy(prog, "hmean.dat");
        if (first.path != (user / "hmean.dat").string()) return 2;
        if (read(user / "hmean.dat") != std::string(100000, 'o')) return 3;
        struct stat st {};
        if (::stat(user.c_str(), &st) != 0 || (st.st_mode & 0777) != 0700) return 4;
        // The copy is read from now on, and a second write keeps it as it is.
        write(user / "hmean.dat", "changed");
        if (platform::editable_read_path(prog, "hmean.dat") != (user / "hmean.dat").string()) return 5;
        if (platform::prepare_writable_copy(prog, "hmean.dat").path != first.path || read(first.path) != "changed") return 6;
        // A file missing in the directory is not copied: the caller makes it in the folder.
        if (platform::prepare_writable_copy(prog, "hjidiom.dat").path != (user / "hjidiom.dat").string()) return 7;
        if (fs::exists(user / "hjidiom.dat")) return 8;
        // Nothing but the copy is left in the folder.
        if (std::distance(fs::directory_iterator(user), fs::directory_iterator{}) != 1) return 9;
        // A folder that cannot be made: no path, and the reason names it.
        const ScopedVariable nowhere("XDG_DATA_HOME", "/proc/no-such-folder");
        const platform::WritableFile refused = platform::prepare_writable_copy(prog, "hanja.tbl");
        if (!refused.path.empty() || refused.error.find("/proc/no-such-folder") != 0) return 10;
        return 0;
    });
    fs::permissions(dir / "prog", fs::perms::owner_all, fs::perm_options::add);
    // 1 read path, 2 write path, 3 copy not whole, 4 folder open to others, 5 copy not read
    // first, 6 copy made again, 7 and 8 missing file, 9 temporary file left, 10 refusal.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read(dir / "prog/hmean.dat"), original);
}

}  // namespace
