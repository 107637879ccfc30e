// The idiom dictionary the build makes (hjidiom.dat), and its builder's refusals of faulty lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "dict/hanja_tables.h"
#include "idiom/idiom_file_format.h"
#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint16_t code_at(std::string_view text, size_t i) {
    return static_cast<uint16_t>(static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]));
}

// A Hanja listed with reading `listed` may be said as `said`: the same syllable, or the
// word-initial change of ㄹ to ㄴ (to ㅇ before i and y vowels) or of ㄴ to ㅇ before them.
bool said_as(uint16_t listed, uint16_t said) {
    if (listed == said) return true;
    const auto l = johab::hangul_fields(listed), s = johab::hangul_fields(said);
    if (l.medial != s.medial || l.final != s.final) return false;
    constexpr int NIEUN = 4, RIEUL = 7, IEUNG = 13;
    const std::set<int> iy = {5, 11, 12, 19, 26, 29};  // ㅑ ㅕ ㅖ ㅛ ㅠ ㅣ
    const bool before_iy = iy.count(l.medial) > 0;
    if (l.initial == RIEUL) return s.initial == (before_iy ? IEUNG : NIEUN);
    return l.initial == NIEUN && before_iy && s.initial == IEUNG;
}

TEST(IdiomDictionary, HeaderCountMatchesTheRecords) {
    const std::string file = read_file(fs::path(HJ_PROGRAM_DIR) / idiom::IDIOM_FILE_NAME);
    ASSERT_GE(file.size(), static_cast<size_t>(idiom::IDIOM_HEADER_SIZE));
    const auto* header = reinterpret_cast<const uint8_t*>(file.data());
    EXPECT_TRUE(idiom::idiom_header_valid(header));
    const int count = idiom::idiom_header_count(header);
    EXPECT_GE(count, 500);
    EXPECT_LE(count, 850);  // about 150 of the 999 left for the user's own
    EXPECT_EQ(file.size(), static_cast<size_t>(idiom::idiom_record_offset(count)));
}

TEST(IdiomDictionary, EveryHanjaAgreesWithItsReadingSyllable) {
    const std::string file = read_file(fs::path(HJ_PROGRAM_DIR) / idiom::IDIOM_FILE_NAME);
    ASSERT_GE(file.size(), static_cast<size_t>(idiom::IDIOM_HEADER_SIZE));
    const size_t count = (file.size() - idiom::IDIOM_HEADER_SIZE) / idiom::IDIOM_RECORD_SIZE;
    std::set<std::string> readings;
    for (size_t k = 0; k < count; ++k) {
        idiom::IdiomRecord r;
        std::memcpy(&r, file.data() + idiom::idiom_record_offset(static_cast<long>(k)), sizeof r);
        const std::string_view reading = idiom::idiom_field_text(r.reading), hanja = idiom::idiom_field_text(r.hanja);
        const std::string where = "record " + std::to_string(k) + " " + johab::to_utf8(reading);
        ASSERT_LT(reading.size(), sizeof r.reading) << where;
        ASSERT_LT(hanja.size(), sizeof r.hanja) << where;
        ASSERT_LT(idiom::idiom_field_text(r.meaning1).size(), sizeof r.meaning1) << where;
        ASSERT_LT(idiom::idiom_field_text(r.meaning2).size(), sizeof r.meaning2) << where;
        EXPECT_TRUE(readings.insert(std::string(reading)).second) << where << ": reading used twice";
        ASSERT_TRUE(reading.size() >= 4 && reading.size() % 2 == 0 && hanja.size() == reading.size()) << where;
        EXPECT_FALSE(idiom::idiom_field_text(r.meaning1).empty()) << where;
        for (const char* line : {r.meaning1, r.meaning2})
            EXPECT_EQ(johab::to_utf8(line).find("\xEF\xBF\xBD"), std::string::npos) << where;

        for (size_t i = 0; i < reading.size(); i += 2) {
            const uint16_t syllable = code_at(reading, i), code = code_at(hanja, i);
            const char32_t ch = johab::to_unicode(syllable);
            ASSERT_TRUE(ch >= 0xAC00 && ch <= 0xD7A3) << where;
            ASSERT_TRUE((code >> 8) >= 0xE0 && (code >> 8) <= 0xF9) << where;
            const int index = johab::hanja_index(code);
            ASSERT_TRUE(index >= 0 && index < dict::HANJA_COUNT && johab::hanja_code(index) == code) << where;
            const uint16_t listed = code_at(dict::reading_of(index).data(), 0);
            EXPECT_TRUE(said_as(listed, syllable))
                << where << ": " << johab::to_utf8(hanja.substr(i, 2)) << " reads " << johab::to_utf8(dict::reading_of(index).data());
        }
    }
}

// The builder on a small word list: one run with faulty lines, one with good ones.
class IdiomBuilder : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // One folder per test: ctest runs the tests of this program side by side.
        dir = fs::path(HJ_TEST_TMP) / "idiom_builder" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "words.txt") << "# word list\n"
                                            "불:不:아닐 불\n"
                                            "어불성설:語不成說:\n"
                                            "노심초사:勞心焦思:\n"
                                            "일목요연:一目瞭然:\n"
                                            "요산요수:樂山樂水:\n"
                                            "언즉시야:言則是也:\n"
                                            "격화소양:隔靴搔癢:\n";
    }
    int run(const std::string& text, std::string& messages) {
        std::ofstream(dir / "idioms.txt") << text;
        const fs::path builder = fs::path(HJ_PROGRAM_DIR) / ".." / "tools-bin" / "hj_idiom_builder";
        const std::string command = builder.string() + " " + (dir / "words.txt").string() +
                                    " " + (dir / "idioms.txt").string() + " " +
                                    (dir / "out.dat").string() + " 2>" + (dir / "messages.txt").string();
        const int status = std::system(command.c_str());
        messages = read_file(dir / "messages.txt");
        return status;
    }
};

TEST_F(IdiomBuilder, RefusesFaultyLinesNamingEach) {
    std::string long_meaning;
    for (int i = 0; i < 41; ++i) long_meaning += "뜻";
    std::string messages;
    const int status = run("어불성설,語不成說,말이 사리에 맞지 않음\n"  // good
                           "어불성설,語不成設,같은 독음에 틀린 한자\n"   // 2: not in the list (and reading used twice)
                           "언즉시야,言則是也,말인즉 옳음\n"             // 3: 則 has only the reading 칙
                           "격화소양,隔靴搔癢,애써도 성에 차지 않음\n"   // 4: 癢 is not in KS X 1001
                           "노심초사,勞心焦思," + long_meaning + "\n"     // 5: meaning too long
                           "요산요수,樂山樂水\n",                         // 6: no meaning
                           messages);
    EXPECT_NE(status, 0);
    EXPECT_FALSE(fs::exists(dir / "out.dat"));
    const std::string file = (dir / "idioms.txt").string();
    for (const std::string& expected : {file + ":2: ", file + ":3: Hanja 則 reads 칙", file + ":4: Hanja 癢 is not in KS X 1001",
                                       file + ":5: the meaning does not break at a space", file + ":6: expected reading,idiom,meaning"})
        EXPECT_NE(messages.find(expected), std::string::npos) << expected << "\n" << messages;
    EXPECT_EQ(messages.find(file + ":1:"), std::string::npos) << messages;
}

TEST_F(IdiomBuilder, GivesEachHanjaTheCodePointOfItsReading) {
    std::string messages;
    ASSERT_EQ(run("어불성설,語不成說,말이 조금도 사리에 맞지 않아서 이치에 닿지 아니함\r\n"
                  "일목요연,一目瞭然,한 번 보고도 알 수 있을 만큼 분명함\n"
                  "요산요수,樂山樂水,산과 물을 좋아함\n",
                  messages),
              0)
        << messages;
    const std::string file = read_file(dir / "out.dat");
    ASSERT_EQ(file.size(), static_cast<size_t>(idiom::idiom_record_offset(3)));
    EXPECT_EQ(idiom::idiom_header_count(reinterpret_cast<const uint8_t*>(file.data())), 3);
    struct Expected {
        const char* reading;
        const char* said;  // the reading each Hanja's code point has
        const char* line1;
        const char* line2;
    };
    const Expected expected[] = {
        // The first line ends at the last space that fits its 40 bytes, not inside a word.
        {"어불성설", "어불성설", "말이 조금도 사리에 맞지 않아서 이치에", "닿지 아니함"},
        {"일목요연", "일목료연", "한 번 보고도 알 수 있을 만큼 분명함", ""},  // 瞭 has only the code point of 료
        {"요산요수", "요산요수", "산과 물을 좋아함", ""},            // 樂 has one for each of 락 악 요
    };
    for (size_t k = 0; k < 3; ++k) {
        idiom::IdiomRecord r;
        std::memcpy(&r, file.data() + idiom::idiom_record_offset(static_cast<long>(k)), sizeof r);
        EXPECT_EQ(johab::to_utf8(r.reading), expected[k].reading);
        std::string said;
        const std::string_view hanja = idiom::idiom_field_text(r.hanja);
        for (size_t i = 0; i + 1 < hanja.size(); i += 2) said += dict::reading_of(johab::hanja_index(code_at(hanja, i))).data();
        EXPECT_EQ(johab::to_utf8(said), expected[k].said);
        EXPECT_EQ(johab::to_utf8(r.meaning1), expected[k].line1);
        EXPECT_EQ(johab::to_utf8(r.meaning2), expected[k].line2);
    }
}

}  // namespace
