// The dictionary program's idiom file: opening and header checks, the key table, the 50-slot
// record cache, rewriting in place, appending, creating, and files of more than 1000 records.
#include "idiom/idiom_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/resources.h"
#include "idiom/reset.h"
#include "johab/johab_unicode.h"

namespace {

namespace fs = std::filesystem;

std::vector<int> messages;
void record_message(int code) { messages.push_back(code); }

idiom::IdiomRecord make_record(const std::string& reading, const std::string& hanja = "H",
                               const std::string& meaning1 = "M") {
    idiom::IdiomRecord r{};
    std::memcpy(r.reading, reading.data(), std::min(reading.size(), sizeof r.reading - 1));
    std::memcpy(r.hanja, hanja.data(), std::min(hanja.size(), sizeof r.hanja - 1));
    std::memcpy(r.meaning1, meaning1.data(), std::min(meaning1.size(), sizeof r.meaning1 - 1));
    return r;
}

std::string reading_of(int k) { return "r" + std::to_string(k); }

// A file of `records` records whose record k has the reading "r<k>", with the header count
// `count` (the number of records when negative).
std::string idiom_file_bytes(int records, int count = -1) {
    const idiom::IdiomHeader h = idiom::make_idiom_header(static_cast<int16_t>(count < 0 ? records : count));
    std::string bytes(h.begin(), h.end());
    for (int k = 0; k < records; ++k) {
        const idiom::IdiomRecord r = make_record(reading_of(k), "H" + std::to_string(k));
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return bytes;
}

class IdiomFile : public ::testing::Test {
protected:
    fs::path dir;
    fs::path file;

    void SetUp() override {
        idiom::reset_idiom();
        idiom::set_idiom_message_sink(record_message);
        messages.clear();
        dir = fs::path(HJ_TEST_TMP) / "idiom_file" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        core::set_data_directory(dir.string() + "/");
        file = dir / idiom::IDIOM_FILE_NAME;
    }
    void TearDown() override { idiom::reset_idiom(); }

    void write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::string contents() {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Changes a record's reading on disk behind the cache's back, to tell a hit from a read.
    void poke_reading(int k, const std::string& reading) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(idiom::idiom_record_offset(k));
        f.write(reading.c_str(), static_cast<std::streamsize>(reading.size() + 1));
    }
};

TEST_F(IdiomFile, HeaderChecks) {
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
        std::vector<int> messages;
    };
    std::string odd_bytes = idiom_file_bytes(2);
    odd_bytes.replace(17, 3, "xyz");
    std::string no_eof_mark = idiom_file_bytes(2);
    no_eof_mark[15] = '\0';
    std::string long_magic = idiom_file_bytes(2);
    long_magic[16] = 'X';
    const Case cases[] = {
        {"header only, count 0", idiom_file_bytes(0), true, {}},
        {"bytes 17..19 ignored", odd_bytes, true, {}},
        {"no 0x1A", no_eof_mark, false, {core::MSG_FILE_FORMAT}},
        {"magic not ended at 16", long_magic, false, {core::MSG_FILE_FORMAT}},
        {"shorter than a header", idiom_file_bytes(0).substr(0, 17), false, {core::MSG_FILE_FORMAT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        write(c.bytes);
        EXPECT_EQ(idiom::idiom_open(idiom::IDIOM_FILE_NAME), c.opens);
        EXPECT_EQ(idiom::idiom_file_is_open(), c.opens);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(idiom::idiom_count(), c.opens ? idiom::idiom_header_count(reinterpret_cast<const uint8_t*>(c.bytes.data())) : 0);
    }
    messages.clear();
    fs::remove(file);
    EXPECT_FALSE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    EXPECT_FALSE(idiom::idiom_file_is_open());
    EXPECT_EQ(messages, std::vector<int>{core::MSG_IDIOM_FILE});
    // A record asks for the file itself and gets nothing when it cannot be opened.
    messages.clear();
    EXPECT_EQ(idiom::idiom_record(0), nullptr);
    EXPECT_EQ(messages, std::vector<int>{core::MSG_IDIOM_FILE});
}

TEST_F(IdiomFile, KeysAndRecordsInFileOrder) {
    write(idiom_file_bytes(3));
    // The first record fetched opens hjidiom.dat itself.
    const idiom::IdiomRecord* r = idiom::idiom_record(2);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(idiom::idiom_file_is_open());
    EXPECT_STREQ(r->reading, "r2");
    EXPECT_STREQ(r->hanja, "H2");
    ASSERT_EQ(idiom::idiom_count(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(idiom::idiom_key(k), reading_of(k));
    for (int k : {-1, 3}) {
        EXPECT_EQ(idiom::idiom_record(k), nullptr) << k;
        EXPECT_STREQ(idiom::idiom_key(k), "") << k;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(IdiomFile, DamagedRecordFieldsEndInsideTheirField) {
    std::string bytes = idiom_file_bytes(1);
    bytes.replace(idiom::IDIOM_HEADER_SIZE, idiom::IDIOM_RECORD_SIZE, std::string(idiom::IDIOM_RECORD_SIZE, 'x'));
    write(bytes);
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    EXPECT_EQ(std::strlen(idiom::idiom_key(0)), 21u);  // the key never runs past its field
    const idiom::IdiomRecord* r = idiom::idiom_record(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::strlen(r->reading), 20u);
    EXPECT_EQ(std::strlen(r->meaning2), 40u);
}

TEST_F(IdiomFile, CacheHoldsFiftyRecordsInRotation) {
    write(idiom_file_bytes(60));
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    idiom::IdiomRecord* first = idiom::idiom_record(0);
    ASSERT_NE(first, nullptr);
    poke_reading(0, "changed");
    for (int k = 1; k < 50; ++k) ASSERT_NE(idiom::idiom_record(k), nullptr);
    // 49 more records fit beside it: record 0 is still the cached copy, in the same place.
    EXPECT_EQ(idiom::idiom_record(0), first);
    EXPECT_STREQ(first->reading, "r0");
    // The 51st distinct record takes slot 0; record 0 is then read from the file again.
    idiom::IdiomRecord* fifty = idiom::idiom_record(50);
    EXPECT_EQ(fifty, first);
    EXPECT_STREQ(fifty->reading, "r50");
    idiom::IdiomRecord* again = idiom::idiom_record(0);
    EXPECT_STREQ(again->reading, "changed");
    EXPECT_EQ(again, first + 1);  // into slot 1, so record 1 is read again next
    EXPECT_STREQ(idiom::idiom_record(1)->reading, "r1");
}

TEST_F(IdiomFile, WriteRecordRewritesInPlaceAndRefreshesTheKey) {
    write(idiom_file_bytes(3));
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    const std::string before = contents();
    // The editor edits the cached record and hands it back.
    idiom::IdiomRecord* r = idiom::idiom_record(1);
    ASSERT_NE(r, nullptr);
    const std::string reading = johab::from_utf8("가나다");
    std::memset(r->reading, 0, sizeof r->reading);
    std::memcpy(r->reading, reading.data(), reading.size());
    std::strcpy(r->meaning2, "second line");
    ASSERT_TRUE(idiom::idiom_write_record(1, *r));
    EXPECT_EQ(idiom::idiom_key(1), reading);
    const std::string after = contents();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, idiom::idiom_record_offset(1)), before.substr(0, idiom::idiom_record_offset(1)));
    EXPECT_EQ(after.substr(idiom::idiom_record_offset(1), idiom::IDIOM_RECORD_SIZE),
              std::string(reinterpret_cast<const char*>(r), idiom::IDIOM_RECORD_SIZE));
    EXPECT_EQ(after.substr(idiom::idiom_record_offset(2)), before.substr(idiom::idiom_record_offset(2)));
    // A record from elsewhere replaces the cached copy too.
    ASSERT_TRUE(idiom::idiom_write_record(1, make_record("other")));
    EXPECT_STREQ(idiom::idiom_record(1)->reading, "other");
    EXPECT_STREQ(idiom::idiom_key(1), "other");
    // Only loaded records are rewritten; nothing lands past the counted records.
    const std::string written = contents();
    EXPECT_FALSE(idiom::idiom_write_record(3, make_record("x")));
    EXPECT_FALSE(idiom::idiom_write_record(-1, make_record("x")));
    EXPECT_EQ(contents(), written);
    EXPECT_TRUE(messages.empty());
}

TEST_F(IdiomFile, AppendCountsTheRecordOnDiskAndForTheNextRun) {
    write(idiom_file_bytes(2));
    const std::string reading = johab::from_utf8("새숙어");
    // Appending opens the file itself when the dictionary is not open yet.
    ASSERT_TRUE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record(reading, "NEW")));
    EXPECT_EQ(idiom::idiom_count(), 3);
    EXPECT_EQ(idiom::idiom_key(2), reading);
    EXPECT_TRUE(idiom::idiom_file_is_open());
    const std::string bytes = contents();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(idiom::idiom_record_offset(3)));
    EXPECT_EQ(idiom::idiom_header_count(reinterpret_cast<const uint8_t*>(bytes.data())), 3);
    EXPECT_STREQ(idiom::idiom_record(2)->hanja, "NEW");
    // A second run loads it.
    idiom::reset_idiom();
    idiom::set_idiom_message_sink(record_message);
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    EXPECT_EQ(idiom::idiom_count(), 3);
    EXPECT_EQ(idiom::idiom_key(2), reading);
    EXPECT_TRUE(messages.empty());
}

TEST_F(IdiomFile, AppendKeepsTheIgnoredHeaderBytes) {
    std::string bytes = idiom_file_bytes(1);
    bytes.replace(17, 3, "xyz");
    write(bytes);
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    ASSERT_TRUE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("b")));
    EXPECT_EQ(contents().substr(0, 20), bytes.substr(0, 20));
}

TEST_F(IdiomFile, CreateEmptiesTheFileAndAppendFillsIt) {
    write(idiom_file_bytes(5));
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    ASSERT_TRUE(idiom::idiom_create(idiom::IDIOM_FILE_NAME));
    EXPECT_TRUE(idiom::idiom_file_is_open());
    EXPECT_EQ(idiom::idiom_count(), 0);
    EXPECT_EQ(idiom::idiom_record(0), nullptr);
    const idiom::IdiomHeader empty = idiom::make_idiom_header(0);
    EXPECT_EQ(contents(), std::string(empty.begin(), empty.end()));
    ASSERT_TRUE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("a")));
    ASSERT_TRUE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("b")));
    EXPECT_EQ(contents().size(), static_cast<size_t>(idiom::idiom_record_offset(2)));
    EXPECT_STREQ(idiom::idiom_record(1)->reading, "b");
    // A file that cannot be made.
    EXPECT_FALSE(idiom::idiom_create("missing/hjidiom.dat"));
    EXPECT_FALSE(idiom::idiom_file_is_open());
    EXPECT_EQ(messages, std::vector<int>{core::MSG_FILE_OPEN});
}

TEST_F(IdiomFile, AppendWhenTheFileCannotBeReopened) {
    write(idiom_file_bytes(1));
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    // The file was replaced by a folder behind the program's back.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_FALSE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("b")));
    EXPECT_FALSE(idiom::idiom_file_is_open());
    EXPECT_EQ(messages, std::vector<int>{core::MSG_FILE_OPEN});
}

TEST_F(IdiomFile, OutOfMemory) {
    write(idiom_file_bytes(4));
    // The key table and two of four copies: the copies so far and the table are released.
    idiom::set_idiom_allocation_limit(3);
    EXPECT_FALSE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    EXPECT_FALSE(idiom::idiom_file_is_open());
    EXPECT_EQ(idiom::idiom_count(), 0);
    EXPECT_EQ(messages, std::vector<int>{core::MSG_OUT_OF_MEMORY});
    messages.clear();
    idiom::set_idiom_allocation_limit(-1);
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    // No room for the new key: nothing is written and the file is open again.
    const std::string before = contents();
    idiom::set_idiom_allocation_limit(0);
    EXPECT_FALSE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("new")));
    EXPECT_EQ(messages, std::vector<int>{core::MSG_OUT_OF_MEMORY});
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(idiom::idiom_file_is_open());
    EXPECT_EQ(idiom::idiom_count(), 4);
    // Nor for the cache of a fresh run.
    idiom::reset_idiom();
    idiom::set_idiom_message_sink(record_message);
    messages.clear();
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    idiom::set_idiom_allocation_limit(0);
    EXPECT_EQ(idiom::idiom_record(0), nullptr);
    EXPECT_EQ(messages, std::vector<int>{core::MSG_OUT_OF_MEMORY});
}

// Files made by the converter may hold more records than the key table has slots.
TEST_F(IdiomFile, MoreThanAThousandRecords) {
    write(idiom_file_bytes(1003));
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    EXPECT_EQ(idiom::idiom_count(), idiom::IDIOM_MAX_RECORDS);
    EXPECT_EQ(idiom::idiom_header_count(idiom::idiom_header().data()), 1003);
    EXPECT_EQ(idiom::idiom_key(999), reading_of(999));
    EXPECT_EQ(idiom::idiom_record(1000), nullptr);
    ASSERT_TRUE(idiom::idiom_write_record(999, make_record("last")));
    std::string expected = idiom_file_bytes(1003);
    const idiom::IdiomRecord last = make_record("last");
    expected.replace(idiom::idiom_record_offset(999), sizeof last, reinterpret_cast<const char*>(&last), sizeof last);
    EXPECT_EQ(contents(), expected);
    // Appending would count the file short and lose the records beyond the table.
    EXPECT_FALSE(idiom::idiom_write_record(1000, make_record("x")));
    EXPECT_FALSE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("x")));
    EXPECT_EQ(messages, std::vector<int>{core::MSG_NO_MORE_ROOM});
    EXPECT_EQ(contents(), expected);
    EXPECT_TRUE(idiom::idiom_file_is_open());
}

// A count below 0 or above the whole records present is damage: the records present are the
// dictionary, said once, and a new idiom goes after them instead of over record 0.
TEST_F(IdiomFile, ADamagedCountCountsTheWholeRecordsPresent) {
    struct Case {
        int count;
        int loaded;
        bool damaged;
    };
    for (const Case c : {Case{-1, 3, true}, Case{-2, 3, true}, Case{700, 3, true}, Case{1000, 3, true}, Case{3, 3, false},
                         Case{1, 1, false}}) {
        SCOPED_TRACE(c.count);
        idiom::reset_idiom();
        idiom::set_idiom_message_sink(record_message);
        messages.clear();
        // Three records and the start of a fourth.
        const std::string bytes = idiom_file_bytes(3, c.count & 0xFFFF) + std::string(50, 'z');
        write(bytes);
        ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
        EXPECT_EQ(idiom::idiom_count(), c.loaded);
        EXPECT_EQ(messages, c.damaged ? std::vector<int>{core::MSG_FILE_FORMAT} : std::vector<int>{});
        ASSERT_TRUE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("new")));
        const std::string after = contents();
        EXPECT_EQ(after.substr(static_cast<size_t>(idiom::IDIOM_HEADER_SIZE), static_cast<size_t>(idiom::idiom_record_offset(c.loaded)) - idiom::IDIOM_HEADER_SIZE),
                  bytes.substr(static_cast<size_t>(idiom::IDIOM_HEADER_SIZE), static_cast<size_t>(idiom::idiom_record_offset(c.loaded)) - idiom::IDIOM_HEADER_SIZE));
        EXPECT_EQ(idiom::idiom_header_count(reinterpret_cast<const uint8_t*>(after.data())), c.loaded + 1);
        EXPECT_STREQ(idiom::idiom_record(c.loaded)->reading, "new");
    }
}

// This program holds the file's lock while it has it open, so the tools leave it alone; a file
// another program holds is only read until that program lets it go.
TEST_F(IdiomFile, AFileAnotherProgramHoldsIsOnlyReadUntilItIsFree) {
    write(idiom_file_bytes(3));
    const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    EXPECT_EQ(idiom::idiom_count(), 3);
    EXPECT_EQ(idiom::idiom_prepare_write(), idiom::IdiomWriteCheck::refused);
    EXPECT_FALSE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("x")));
    EXPECT_FALSE(idiom::idiom_write_record(0, make_record("x")));
    EXPECT_EQ(messages, (std::vector<int>{idiom::IDIOM_IN_USE, idiom::IDIOM_IN_USE, idiom::IDIOM_IN_USE}));
    EXPECT_EQ(contents(), idiom_file_bytes(3));
    ::close(held);
    messages.clear();
    ASSERT_TRUE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("x")));
    EXPECT_EQ(idiom::idiom_count(), 4);
    EXPECT_TRUE(messages.empty());
    const int other = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the open dictionary is locked";
    ::close(other);
}

// Another file put in place of the open one (a merge that renames its result over it): the
// program opens it again before writing, so nothing goes to the file nobody sees any more.
TEST_F(IdiomFile, AFileReplacedUnderTheProgramIsLoadedAgainBeforeWriting) {
    write(idiom_file_bytes(3));
    ASSERT_TRUE(idiom::idiom_open(idiom::IDIOM_FILE_NAME));
    auto replace_with = [this](const std::string& bytes) {
        std::ofstream(dir / "merged", std::ios::binary) << bytes;
        fs::rename(dir / "merged", file);
    };
    replace_with(idiom_file_bytes(5));
    ASSERT_TRUE(idiom::idiom_append(idiom::IDIOM_FILE_NAME, make_record("new")));
    EXPECT_EQ(idiom::idiom_count(), 6);
    std::string expected = idiom_file_bytes(5);
    const idiom::IdiomRecord added = make_record("new");
    expected.append(reinterpret_cast<const char*>(&added), sizeof added);
    expected.replace(0, idiom::IDIOM_HEADER_SIZE, idiom_file_bytes(6).substr(0, idiom::IDIOM_HEADER_SIZE));
    EXPECT_EQ(contents(), expected);
    // An edit of record 1 ("r1") after the records were reordered goes where "r1" is now.
    std::string reordered = idiom_file_bytes(0, 3);
    for (int k : {2, 0, 1}) {
        const idiom::IdiomRecord r = make_record(reading_of(k), "H" + std::to_string(k));
        reordered.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    replace_with(reordered);
    ASSERT_TRUE(idiom::idiom_write_record(1, make_record(reading_of(1), "EDITED")));
    EXPECT_STREQ(idiom::idiom_record(2)->hanja, "EDITED");
    EXPECT_STREQ(idiom::idiom_record(0)->hanja, "H2");
    EXPECT_TRUE(messages.empty());
}

}  // namespace
