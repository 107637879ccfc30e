// The dictionary store over small files: record cache hits, misses and round-robin eviction,
// write-through of stored records, the 24-dot glyph cache and the radical glyphs.
#include "core/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "dict/hanja_tables.h"
#include "core/reset.h"
#include "core/resources.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/trace.h"
#include "tests/textui/textui_fixture.h"
#include "textui/key_reader.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/unprivileged.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Record i of the fixture carries i in its radical field, so every read shows where it came from.
std::vector<uint8_t> numbered_meaning_file() {
    std::vector<uint8_t> b(static_cast<size_t>(dict::MEANING_FILE_SIZE), 0);
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        const size_t at = static_cast<size_t>(i) * dict::MEANING_RECORD_SIZE;
        b[at] = static_cast<uint8_t>(i & 0xFF);
        b[at + 1] = static_cast<uint8_t>(i >> 8);
    }
    return b;
}

class StoreTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        core::reset_core();
        dir = fs::path(HJ_TEST_TMP) / "store" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        core::set_data_directory(dir.string() + "/");
    }
    void TearDown() override { core::reset_core(); }

    void open_numbered() {
        write_bytes(dir / "hmean.dat", numbered_meaning_file());
        ASSERT_TRUE(core::open_meaning_file(core::make_data_path("hmean.dat")));
        core::fill_record_cache();
    }
    // Changes record i in the file behind the cache's back, to tell a hit from a read.
    void poke_file(int index, int radical) {
        std::fstream f(dir / "hmean.dat", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(index) * dict::MEANING_RECORD_SIZE);
        const char bytes[2] = {static_cast<char>(radical & 0xFF), static_cast<char>(radical >> 8)};
        f.write(bytes, 2);
    }
};

TEST_F(StoreTest, StartupFillHoldsTheFirstFiftyRecords) {
    open_numbered();
    for (int i : {0, 1, 49}) {
        poke_file(i, 999);
        EXPECT_EQ(dict::record_radical(*core::fetch_meaning_record(i)), i) << "record " << i << " was read again";
    }
}

TEST_F(StoreTest, MissesReplaceSlotsRoundRobinAndHitsKeepTheOrder) {
    open_numbered();
    // A hit on record 0 does not save it: replacement follows misses only.
    core::fetch_meaning_record(0);
    dict::MeaningRecord* first_miss = core::fetch_meaning_record(100);
    EXPECT_EQ(dict::record_radical(*first_miss), 100);
    // Record 0 (slot 0) is gone; record 1 (slot 1) is still cached.
    poke_file(0, 777);
    poke_file(1, 778);
    EXPECT_EQ(dict::record_radical(*core::fetch_meaning_record(1)), 1);
    EXPECT_EQ(dict::record_radical(*core::fetch_meaning_record(0)), 777);  // miss: into slot 1
    EXPECT_EQ(dict::record_radical(*core::fetch_meaning_record(1)), 778);  // evicted, read again
    // The address of record 100 stays valid and keeps showing it until 50 misses later.
    for (int i = 0; i < 47; ++i) core::fetch_meaning_record(200 + i);
    EXPECT_EQ(dict::record_radical(*first_miss), 100);
    core::fetch_meaning_record(300);
    EXPECT_EQ(dict::record_radical(*first_miss), 300);
}

TEST_F(StoreTest, StoredRecordIsWrittenThroughAndSeenByTheCache) {
    open_numbered();
    struct Case {
        int index;
        bool cached;
    };
    for (const Case c : {Case{7, true}, Case{4887, false}}) {
        SCOPED_TRACE(c.index);
        dict::MeaningRecord changed{};
        dict::set_record_field(changed, dict::RECORD_RADICAL, 42);
        dict::set_record_field(changed, dict::RECORD_TOTAL_STROKES, 9);
        std::strcpy(dict::record_meaning1(changed), "abc");
        ASSERT_TRUE(core::store_meaning_record(dict::hanja_code_of(c.index).data(), changed));
        // On disk at once, without closing or flushing the store.
        const std::vector<uint8_t> disk = read_bytes(dir / "hmean.dat");
        ASSERT_EQ(disk.size(), static_cast<size_t>(dict::MEANING_FILE_SIZE));
        EXPECT_EQ(std::memcmp(disk.data() + static_cast<size_t>(c.index) * dict::MEANING_RECORD_SIZE, changed.bytes,
                              dict::MEANING_RECORD_SIZE),
                  0);
        poke_file(c.index, 555);
        const dict::MeaningRecord* fetched = core::fetch_meaning_record(c.index);
        EXPECT_EQ(dict::record_radical(*fetched), c.cached ? 42 : 555);
    }
    // Editing through the cached address and storing that same record.
    dict::MeaningRecord* slot = core::fetch_meaning_record(3);
    dict::set_record_field(*slot, dict::RECORD_STROKES, 12);
    ASSERT_TRUE(core::store_meaning_record(dict::hanja_code_of(3).data(), *slot));
    EXPECT_EQ(read_bytes(dir / "hmean.dat")[3 * dict::MEANING_RECORD_SIZE + dict::RECORD_STROKES], 12);
}

TEST_F(StoreTest, StoreRefusesCodesThatAreNoHanja) {
    open_numbered();
    const dict::MeaningRecord r{};
    for (const char* code : {"\x88\x61", "AB", "\xE0\x80", "\xFA\x31"}) EXPECT_FALSE(core::store_meaning_record(code, r));
    EXPECT_EQ(read_bytes(dir / "hmean.dat"), numbered_meaning_file());
}

TEST_F(StoreTest, MeaningTextsAreAtMostNineteenBytes) {
    std::vector<uint8_t> file(static_cast<size_t>(dict::MEANING_FILE_SIZE), 0);
    // Record 0 with both meaning fields full to the last byte, no NUL anywhere.
    std::fill(file.begin() + dict::RECORD_MEANING1, file.begin() + dict::MEANING_RECORD_SIZE, 'x');
    write_bytes(dir / "hmean.dat", file);
    ASSERT_TRUE(core::open_meaning_file(core::make_data_path("hmean.dat")));
    core::fill_record_cache();
    const dict::MeaningRecord& r = *core::fetch_meaning_record(0);
    EXPECT_EQ(dict::record_meaning1_text(r), std::string(19, 'x'));
    EXPECT_EQ(dict::record_meaning2_text(r), std::string(19, 'x'));
    EXPECT_EQ(std::strlen(dict::record_meaning1(r)), 19u);
    EXPECT_EQ(std::strlen(dict::record_meaning2(r)), 19u);
}

TEST_F(StoreTest, ShortMeaningFileReadsZerosPastItsEnd) {
    std::vector<uint8_t> file = numbered_meaning_file();
    file.resize(10 * dict::MEANING_RECORD_SIZE + 5);
    write_bytes(dir / "hmean.dat", file);
    ASSERT_TRUE(core::open_meaning_file(core::make_data_path("hmean.dat")));
    core::fill_record_cache();
    EXPECT_EQ(dict::record_radical(*core::fetch_meaning_record(9)), 9);
    EXPECT_EQ(dict::record_radical(*core::fetch_meaning_record(10)), 10);  // the 5 bytes that are there
    EXPECT_EQ(dict::record_strokes(*core::fetch_meaning_record(10)), 0);
    EXPECT_EQ(dict::record_radical(*core::fetch_meaning_record(3000)), 0);
}

TEST_F(StoreTest, CreatedMeaningFileIsEmptyRecordsAndBecomesTheMeaningFile) {
    std::string error;
    ASSERT_TRUE(core::create_meaning_file(&error)) << error;
    EXPECT_EQ(read_bytes(dir / "hmean.dat"), std::vector<uint8_t>(static_cast<size_t>(dict::MEANING_FILE_SIZE), 0));
    core::fill_record_cache();
    const dict::MeaningRecord& r = *core::fetch_meaning_record(1234);
    EXPECT_EQ(dict::record_radical(r), 0);
    EXPECT_EQ(dict::record_total_strokes(r), 0);
    EXPECT_EQ(dict::record_meaning1_text(r), "");
    EXPECT_STREQ(dict::radical_name(dict::record_radical(r)), dict::radical_name(0));
    dict::MeaningRecord changed{};
    dict::set_record_field(changed, dict::RECORD_RADICAL, 5);
    EXPECT_TRUE(core::store_meaning_record(dict::hanja_code_of(1234).data(), changed));
    EXPECT_EQ(read_bytes(dir / "hmean.dat")[1234 * dict::MEANING_RECORD_SIZE], 5);

    // A directory in the way: creation fails with a reason.
    core::reset_core();
    core::set_data_directory(dir.string() + "/blocked/");
    fs::create_directories(dir / "blocked" / "hmean.dat");
    EXPECT_FALSE(core::create_meaning_file(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(core::meaning_file(), nullptr);
}

TEST_F(StoreTest, Hanja24GlyphsComeThroughTheTenSlotCache) {
    std::vector<uint8_t> font(static_cast<size_t>(dict::HANJA_COUNT) * core::GLYPH24_SIZE);
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i / core::GLYPH24_SIZE);
    write_bytes(dir / "HANJA24.FNT", font);
    const uint8_t* g5 = core::fetch_hanja24_glyph(5);
    ASSERT_NE(g5, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(g5, g5 + 72), std::vector<uint8_t>(72, 5));
    const uint8_t* g4887 = core::fetch_hanja24_glyph(4887);
    ASSERT_NE(g4887, nullptr);
    EXPECT_EQ(g4887[71], static_cast<uint8_t>(4887 & 0xFF));
    // Hits need no file: with the font gone, the ten cached glyphs still come.
    for (int i = 100; i < 108; ++i) ASSERT_NE(core::fetch_hanja24_glyph(i), nullptr);
    fs::remove(dir / "HANJA24.FNT");
    EXPECT_EQ(core::fetch_hanja24_glyph(5), g5);
    EXPECT_EQ(core::fetch_hanja24_glyph(107)[0], 107);
    // A miss without the font: none, and the program goes on.
    EXPECT_EQ(core::fetch_hanja24_glyph(200), nullptr);
    // The eleventh distinct glyph replaces the first slot (glyph 5).
    write_bytes(dir / "HANJA24.FNT", font);
    EXPECT_EQ(core::fetch_hanja24_glyph(300), g5);
    EXPECT_EQ(g5[0], static_cast<uint8_t>(300 & 0xFF));
    for (int bad : {-1, 4888}) EXPECT_EQ(core::fetch_hanja24_glyph(bad), nullptr);
    // A font too short for the glyph gives none rather than a glyph of stray bytes.
    font.resize(1000 * core::GLYPH24_SIZE + 10);
    write_bytes(dir / "HANJA24.FNT", font);
    EXPECT_EQ(core::fetch_hanja24_glyph(1000), nullptr);
    EXPECT_NE(core::fetch_hanja24_glyph(999), nullptr);
}

TEST_F(StoreTest, RadicalGlyphsOutsideTheFontAreBlank) {
    std::vector<uint8_t> font(100 * core::RADICAL_GLYPH_SIZE);
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(1 + i / core::RADICAL_GLYPH_SIZE);
    write_bytes(dir / "hbusu.fnt", font);
    EXPECT_EQ(core::load_radical_glyphs(core::make_data_path("missing.fnt")), core::RadicalFontLoad::missing);
    ASSERT_EQ(core::load_radical_glyphs(core::make_data_path("hbusu.fnt")), core::RadicalFontLoad::loaded);
    EXPECT_EQ(core::radical_glyphs().size(), font.size());
    EXPECT_EQ(core::radical_glyph(0)[0], 1);
    EXPECT_EQ(core::radical_glyph(99)[31], 100);
    for (int outside : {100, 235, 236, -1}) {
        const uint8_t* g = core::radical_glyph(outside);
        EXPECT_EQ(std::vector<uint8_t>(g, g + 32), std::vector<uint8_t>(32, 0)) << outside;
    }
}

// Edits that cannot reach the disk: each failed write brings up message 4 with the file and the
// reason under it, and the cache keeps what the file holds. The screen runs headless with a
// trace, so each message shown is one trace line.
class UnwritableStoreTest : public StoreTest {
protected:
    std::string trace_file;

    void start_screen_with_keys(const char* script) {
        trace_file = (dir / "trace.txt").string();
        screen_test::start_text_screen(platform::Adapter::vga, trace_file);
        platform::install_key_script(platform::parse_key_script(script).events);
    }
    int messages_shown(const std::string& detail = " 화일을 열 수 없습니다. ") {
        platform::trace_flush();
        std::ifstream in(trace_file);
        int count = 0;
        for (std::string line; std::getline(in, line);) count += line.find(detail) != std::string::npos;
        return count;
    }
    // The text screen started after the store, so it ends first.
    void TearDown() override {
        screen_test::stop_text_screen();
        StoreTest::TearDown();
    }
};

TEST_F(UnwritableStoreTest, FailedWritesNameTheFileAndKeepWhatTheFileHolds) {
    // Writes to /dev/full are taken and fail when flushed, like a full disk.
    start_screen_with_keys("key Esc\nkey Esc\n");
    ASSERT_TRUE(core::open_meaning_file("/dev/full"));
    EXPECT_FALSE(core::meaning_file_read_only());
    const dict::MeaningRecord before = *core::fetch_meaning_record(10);
    dict::MeaningRecord changed{};
    dict::set_record_field(changed, dict::RECORD_RADICAL, 5);
    EXPECT_FALSE(core::store_meaning_record(dict::hanja_code_of(10).data(), changed));
    EXPECT_FALSE(core::store_meaning_record(dict::hanja_code_of(11).data(), changed));
    EXPECT_EQ(messages_shown(), 2);
    EXPECT_EQ(messages_shown(" /dev/full: No space left on device "), 2);
    EXPECT_EQ(std::memcmp(core::fetch_meaning_record(10)->bytes, before.bytes, sizeof before.bytes), 0)
        << "the cache shows an edit the file does not hold";
}

TEST_F(UnwritableStoreTest, MeaningFileThatMayNotBeWrittenIsOpenedForReading) {
    EXPECT_FALSE(core::open_meaning_file(core::make_data_path("hmean.dat"))) << "a missing file stays missing";
    write_bytes(dir / "hmean.dat", numbered_meaning_file());
    fs::permissions(dir / "hmean.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::ofstream(dir / "trace.txt").close();
    fs::permissions(dir / "trace.txt", fs::perms::all);
    // A folder the checks may write, for the user's data folder.
    const fs::path user_data = dir / "user" / "data";
    fs::create_directories(dir / "user");
    fs::permissions(dir / "user", fs::perms::all);
    // Root writes any file whatever its mode: the checks then run in a child that gives up root.
    auto checks = [this, &user_data]() -> int {
        start_screen_with_keys("key Esc\n");
        if (!core::open_meaning_file(core::make_data_path("hmean.dat"))) return 10;
        if (!core::meaning_file_read_only()) return 11;
        if (dict::record_radical(*core::fetch_meaning_record(1000)) != 1000) return 12;
        dict::MeaningRecord changed{};
        dict::set_record_field(changed, dict::RECORD_RADICAL, 5);
        // No user folder can be made: the write fails, naming the copy it could not make.
        setenv("XDG_DATA_HOME", "/proc/no-such-folder", 1);
        if (core::store_meaning_record(dict::hanja_code_of(1000).data(), changed)) return 13;
        if (messages_shown() != 1 || messages_shown("/proc/no-such-folder") != 1) return 14;
        if (dict::record_radical(*core::fetch_meaning_record(1000)) != 1000) return 15;
        // With a user folder the write goes to a whole copy there, and the file stays open on it.
        setenv("XDG_DATA_HOME", user_data.c_str(), 1);
        if (!core::store_meaning_record(dict::hanja_code_of(1000).data(), changed)) return 16;
        if (core::meaning_file_read_only()) return 17;
        if (!core::store_meaning_record(dict::hanja_code_of(1001).data(), changed)) return 18;
        return 0;
    };
    int result = 0;
    if (geteuid() != 0) {
        result = checks();
    } else {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(test_support::become_user(65534, 65534) ? checks() : 20);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }
    // 10 open failed, 11 not marked read-only, 12 wrong record read, 13 store claimed success,
    // 14 message without the file, 15 the cache took the unsaved edit, 16 to 18 the user's copy
    // was not written, 20 could not give up root.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_bytes(dir / "hmean.dat"), numbered_meaning_file());
    std::vector<uint8_t> copy = numbered_meaning_file();
    for (const int index : {1000, 1001}) {
        dict::MeaningRecord changed{};
        dict::set_record_field(changed, dict::RECORD_RADICAL, 5);
        std::memcpy(copy.data() + static_cast<size_t>(index) * dict::MEANING_RECORD_SIZE, changed.bytes,
                    dict::MEANING_RECORD_SIZE);
    }
    EXPECT_EQ(read_bytes(user_data / "hanjadic" / "hmean.dat"), copy);
    // Nothing but the copy is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(user_data / "hanjadic"), fs::directory_iterator{}), 1);
}


// Another hanjadic on the same folder holds the meaning file: it is only read here, no record
// goes over that program's edits (the notice comes once), and once it has ended the next
// record is written and this program holds the lock.
TEST_F(UnwritableStoreTest, AMeaningFileAnotherHanjadicHoldsIsOnlyRead) {
    write_bytes(dir / "hmean.dat", numbered_meaning_file());
    const int held = ::open((dir / "hmean.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    start_screen_with_keys("key Esc\nkey Esc\n");
    ASSERT_TRUE(core::open_meaning_file(core::make_data_path("hmean.dat")));
    EXPECT_TRUE(core::meaning_file_in_use());
    dict::MeaningRecord changed{};
    dict::set_record_field(changed, dict::RECORD_RADICAL, 5);
    EXPECT_FALSE(core::store_meaning_record(dict::hanja_code_of(10).data(), changed));
    EXPECT_FALSE(core::store_meaning_record(dict::hanja_code_of(11).data(), changed));
    EXPECT_EQ(read_bytes(dir / "hmean.dat"), numbered_meaning_file());
    platform::trace_flush();
    std::ifstream in(trace_file);
    int notices = 0;
    for (std::string line; std::getline(in, line);) notices += line.find(" 다른 한자사전이 쓰고 있어 읽기만 합니다. ") != std::string::npos;
    EXPECT_EQ(notices, 1);
    ::close(held);
    EXPECT_TRUE(core::store_meaning_record(dict::hanja_code_of(12).data(), changed));
    EXPECT_FALSE(core::meaning_file_in_use());
    EXPECT_EQ(read_bytes(dir / "hmean.dat")[12 * dict::MEANING_RECORD_SIZE], 5);
    const int other = ::open((dir / "hmean.dat").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

// Another file put in place of the open meaning file: the record goes to the file now there.
TEST_F(StoreTest, AMeaningFileReplacedUnderTheProgramIsOpenedAgainBeforeWriting) {
    open_numbered();
    write_bytes(dir / "new.dat", std::vector<uint8_t>(static_cast<size_t>(dict::MEANING_FILE_SIZE), 0));
    fs::rename(dir / "new.dat", dir / "hmean.dat");
    dict::MeaningRecord changed{};
    dict::set_record_field(changed, dict::RECORD_RADICAL, 42);
    ASSERT_TRUE(core::store_meaning_record(dict::hanja_code_of(7).data(), changed));
    const std::vector<uint8_t> disk = read_bytes(dir / "hmean.dat");
    EXPECT_EQ(disk[7 * dict::MEANING_RECORD_SIZE], 42);
    EXPECT_EQ(disk[8 * dict::MEANING_RECORD_SIZE], 0);
    // The records cached from the old file are not shown for the new one.
    EXPECT_EQ(dict::record_radical(*core::fetch_meaning_record(8)), 0);
}

}  // namespace
