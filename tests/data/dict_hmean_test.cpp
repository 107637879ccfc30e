// The built dictionary data: every record of hmean.dat well-formed, a table of common Hanja
// against what Korean Hanja dictionaries list for them, hanja.tbl derived from hmean.dat, and
// the builder's output repeatable byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "dict/hanja_tables.h"
#include "dict/index_build.h"
#include "dict/meaning_record.h"
#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace {

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<dict::MeaningRecord> load_records(const std::string& path) {
    const std::vector<uint8_t> bytes = read_bytes(path);
    std::vector<dict::MeaningRecord> records(bytes.size() / dict::MEANING_RECORD_SIZE);
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * dict::MEANING_RECORD_SIZE);
    return records;
}


std::string field_text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The meanings of a record (Johab), as the meaning search splits them.
std::vector<std::string> meanings_of(const dict::MeaningRecord& r) {
    std::vector<std::string> out;
    for (const std::string& text : {field_text(dict::record_meaning1(r), dict::MEANING1_FIELD),
                                    field_text(dict::record_meaning2(r), dict::MEANING2_FIELD)}) {
        size_t start = 0;
        while (start <= text.size() && !text.empty()) {
            const size_t comma = text.find(',', start);
            out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return out;
}

TEST(DictData, EveryRecordIsWellFormed) {
    const auto records = load_records(std::string(HJ_PROGRAM_DIR) + "/hmean.dat");
    ASSERT_EQ(read_bytes(std::string(HJ_PROGRAM_DIR) + "/hmean.dat").size(), 229736u);
    ASSERT_EQ(records.size(), static_cast<size_t>(dict::HANJA_COUNT));
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        const dict::MeaningRecord& r = records[i];
        const int radical = dict::record_radical(r);
        SCOPED_TRACE("index " + std::to_string(i));
        ASSERT_GE(radical, 0);
        ASSERT_LT(radical, dict::RADICAL_COUNT);
        ASSERT_GE(dict::record_strokes(r), 0);
        ASSERT_EQ(dict::record_total_strokes(r), dict::radical_stroke_count(radical) + dict::record_strokes(r));
        ASSERT_LE(dict::record_total_strokes(r), 32);
        // Both fields end within their 19 bytes of text; the last byte of meaning2 stays 0.
        ASSERT_EQ(r.bytes[dict::RECORD_MEANING1 + 19], 0);
        ASSERT_EQ(r.bytes[dict::RECORD_MEANING2 + 19], 0);
        ASSERT_EQ(r.bytes[dict::RECORD_MEANING2 + 20], 0);
        const std::string m1 = field_text(dict::record_meaning1(r), dict::MEANING1_FIELD);
        const std::string m2 = field_text(dict::record_meaning2(r), dict::MEANING2_FIELD);
        ASSERT_FALSE(m1.empty());
        // Every meaning is a token the meaning search can reach: no periods, no empty ones,
        // no leading blank, and the text is whole Johab characters.
        for (const std::string& text : {m1, m2}) {
            EXPECT_EQ(text.find('.'), std::string::npos) << johab::to_utf8(text);
            EXPECT_EQ(johab::from_utf8(johab::to_utf8(text)), text);
        }
        for (const std::string& m : meanings_of(r)) {
            EXPECT_FALSE(m.empty()) << johab::to_utf8(m1) << " / " << johab::to_utf8(m2);
            if (!m.empty()) {
                EXPECT_NE(m[0], ' ');
            }
        }
    }
}

int index_of(const char* hanja_utf8, const char* reading_utf8) {
    size_t pos = 0;
    const char32_t hanja = johab::next_utf8(hanja_utf8, pos);
    const std::string reading = johab::from_utf8(reading_utf8);
    for (int i = 0; i < dict::HANJA_COUNT; ++i)
        if (johab::to_unicode(johab::hanja_code(i)) == hanja && reading == dict::reading_of(i).data()) return i;
    return -1;
}

bool has_meaning(const dict::MeaningRecord& r, const char* meaning_utf8) {
    const std::string wanted = johab::from_utf8(meaning_utf8);
    for (const std::string& m : meanings_of(r))
        if (m == wanted) return true;
    return false;
}

// How the word-list texts are cleaned, on Hanja whose source line shows each step. 龜 under
// 균 and 亮 under 양 are duplicate codes, named by their compatibility code points.
TEST(DictData, SourceMeaningsAreCleanedForTheMeaningSearch) {
    const auto records = load_records(std::string(HJ_PROGRAM_DIR) + "/hmean.dat");
    ASSERT_EQ(records.size(), static_cast<size_t>(dict::HANJA_COUNT));
    const struct {
        const char* hanja;
        const char* reading;
        const char* meaning;
        const char* why;
    } cases[] = {
        {"\uF908", "균", "틀", "leading remark \"(피부가)\" dropped"},
        {"昆", "곤", "맏", "\"맏.형 곤\": a period separates meanings"},
        {"昆", "곤", "형", "\"맏.형 곤\": a period separates meanings"},
        {"鑑", "감", "거울", "\"鑑과 同字\" note dropped"},
        {"券", "권", "엄쪽", "remark dropped when the meaning is too long for a field"},
        {"俑", "용", "허수아비 인형", "a sole overlong meaning keeps its last words"},
        {"\uF977", "양", "임금의 상중", "trailing 량 removed from the line read 양"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hanja) + c.reading + ": " + c.why);
        const int i = index_of(c.hanja, c.reading);
        ASSERT_GE(i, 0);
        EXPECT_TRUE(has_meaning(records[i], c.meaning))
            << johab::to_utf8(dict::record_meaning1(records[i])) << " / " << johab::to_utf8(dict::record_meaning2(records[i]));
    }
}

// Proofread meanings and the meaning of a second code's own reading: the corrected text
// replaces the word list's (typos, verb forms, a bracketed remark, a meaning of the other
// reading), so the meaning search finds the right word. Second codes are named by their
// compatibility code points.
TEST(DictData, CorrectedMeaningsReplaceTheWordList) {
    const auto records = load_records(std::string(HJ_PROGRAM_DIR) + "/hmean.dat");
    ASSERT_EQ(records.size(), static_cast<size_t>(dict::HANJA_COUNT));
    const struct {
        const char* hanja;
        const char* reading;
        const char* first;    // the first meaning now
        const char* dropped;  // a word-list meaning that is gone, or nullptr
    } cases[] = {
        {"刮", "괄", "깎을", "깍을"},       {"嘔", "구", "토할", "게워내는"}, {"頁", "혈", "머리", "페이지(page)"},
        {"紫", "자", "자줏빛", "자주빛"},   {"塵", "진", "티끌", "띠끌"},     {"壬", "임", "아홉째 천간", "아홉째천간"},
        {"\uF973", "십", "열", "주울"},     {"\uF9FA", "장", "문서", "모양 형상"}, {"\uF905", "관", "꿸", "곶"},
        {"\uFA05", "통", "꿰뚫을", "구렁"}, {"拾", "습", "주울", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hanja) + c.reading);
        const int i = index_of(c.hanja, c.reading);
        ASSERT_GE(i, 0);
        const auto meanings = meanings_of(records[i]);
        ASSERT_FALSE(meanings.empty());
        EXPECT_EQ(johab::to_utf8(meanings[0]), c.first);
        if (c.dropped) {
            EXPECT_FALSE(has_meaning(records[i], c.dropped));
        }
    }
    EXPECT_TRUE(has_meaning(records[index_of("嘔", "구")], "게워낼"));
}

// Common Hanja as Korean Hanja dictionaries list them: the radical entry (the form the
// character is written with), the strokes beyond it, the total, and the meaning taught first.
struct Known {
    const char* hanja;
    const char* reading;
    int radical;
    int strokes;
    int total;
    const char* meaning;
};
constexpr Known kKnown[] = {
    {"天", "천", 37, 1, 4, "하늘"},        {"地", "지", 33, 3, 6, "땅"},
    {"人", "인", 8, 0, 2, "사람"},         {"今", "금", 8, 2, 4, "이제"},
    {"休", "휴", 9, 4, 6, "쉴"},           {"作", "작", 9, 5, 7, "지을"},
    {"刀", "도", 18, 0, 2, "칼"},          {"分", "분", 18, 2, 4, "나눌"},
    {"利", "리", 19, 5, 7, "이할"},        {"別", "별", 19, 5, 7, "다를"},
    {"花", "화", 107, 4, 8, "꽃"},         {"草", "초", 107, 6, 10, "풀"},
    {"英", "영", 107, 5, 9, "꽃부리"},     {"萬", "만", 107, 9, 13, "일만"},
    {"道", "도", 108, 9, 13, "길"},        {"遠", "원", 108, 10, 14, "멀"},
    {"院", "원", 65, 7, 10, "집"},         {"陽", "양", 65, 9, 12, "볕"},
    {"都", "도", 66, 9, 12, "도읍"},       {"部", "부", 66, 8, 11, "떼"},
    {"江", "강", 63, 3, 6, "강"},          {"海", "해", 63, 7, 10, "바다"},
    {"流", "류", 63, 7, 10, "흐를"},       {"水", "수", 94, 0, 4, "물"},
    {"泰", "태", 134, 5, 10, "클"},        {"求", "구", 134, 2, 7, "구할"},
    {"心", "심", 68, 0, 4, "마음"},        {"情", "정", 61, 8, 11, "뜻"},
    {"恭", "공", 68, 6, 10, "공손할"},     {"打", "타", 62, 2, 5, "칠"},
    {"拜", "배", 71, 5, 9, "절"},          {"狗", "구", 64, 5, 8, "개"},
    {"獨", "독", 64, 13, 16, "홀로"},      {"犬", "견", 104, 0, 4, "개"},
    {"福", "복", 129, 9, 14, "복"},        {"神", "신", 129, 5, 10, "귀신"},
    {"禮", "례", 129, 13, 18, "예도"},     {"示", "시", 129, 0, 5, "보일"},
    {"王", "왕", 106, 0, 4, "임금"},       {"珠", "주", 106, 6, 10, "구슬"},
    {"理", "리", 106, 7, 11, "다스릴"},    {"玉", "옥", 111, 0, 5, "구슬"},
    {"肝", "간", 83, 3, 7, "간"},          {"育", "육", 83, 4, 8, "기를"},
    {"肉", "육", 149, 0, 6, "고기"},       {"有", "유", 82, 2, 6, "있을"},
    {"考", "고", 105, 2, 6, "생각할"},     {"者", "자", 105, 5, 9, "놈"},
    {"老", "로", 144, 0, 6, "늙을"},       {"罪", "죄", 136, 8, 13, "허물"},
    {"複", "복", 135, 9, 14, "겹칠"},      {"衣", "의", 164, 0, 6, "옷"},
    {"西", "서", 165, 0, 6, "서녘"},       {"要", "요", 166, 3, 9, "요긴할"},
    {"熱", "열", 96, 11, 15, "더울"},      {"火", "화", 95, 0, 4, "불"},
    {"飯", "반", 205, 4, 13, "밥"},        {"飮", "음", 205, 4, 13, "마실"},
    {"食", "식", 204, 0, 9, "밥"},         {"養", "양", 204, 6, 15, "기를"},
    {"改", "개", 74, 3, 7, "고칠"},        {"政", "정", 74, 5, 9, "정사"},
    {"樂", "악", 84, 11, 15, "풍류"},      {"學", "학", 39, 13, 16, "배울"},
    {"國", "국", 32, 8, 11, "나라"},       {"韓", "한", 198, 8, 17, "나라"},
    {"興", "흥", 153, 10, 16, "일"},        {"露", "로", 193, 13, 21, "이슬"},
    // Components Korean dictionaries count as drawn where the Kangxi residual is short or long:
    // 此 6, 武 8, 路 13, 共 6, 巢 11; 耂 on top is the 4-stroke entry.
    {"雌", "자", 192, 6, 14, "암컷"},      {"斌", "빈", 75, 8, 12, "빛날"},
    {"鷺", "로", 217, 13, 24, "해오라기"}, {"\uF93A", "노", 217, 13, 24, "해오라기"},
    {"異", "이", 118, 6, 11, "다를"},      {"剿", "초", 19, 11, 13, "죽일"},
    {"耉", "구", 105, 5, 9, nullptr},
};

TEST(DictData, CommonHanjaMatchKoreanDictionaries) {
    const auto records = load_records(std::string(HJ_PROGRAM_DIR) + "/hmean.dat");
    ASSERT_EQ(records.size(), static_cast<size_t>(dict::HANJA_COUNT));
    for (const Known& k : kKnown) {
        SCOPED_TRACE(std::string(k.hanja) + " " + k.reading);
        const int index = index_of(k.hanja, k.reading);
        ASSERT_GE(index, 0) << "not in the character set with that reading";
        const dict::MeaningRecord& r = records[index];
        EXPECT_EQ(dict::record_radical(r), k.radical);
        EXPECT_EQ(dict::record_strokes(r), k.strokes);
        EXPECT_EQ(dict::record_total_strokes(r), k.total);
        const auto meanings = meanings_of(r);
        ASSERT_FALSE(meanings.empty());
        if (k.meaning) {
            EXPECT_EQ(johab::to_utf8(meanings[0]), k.meaning);
        }
    }
}

TEST(DictData, DuplicateCodesTakeTheMeaningOfTheirOwnReading) {
    const auto records = load_records(std::string(HJ_PROGRAM_DIR) + "/hmean.dat");
    ASSERT_EQ(records.size(), static_cast<size_t>(dict::HANJA_COUNT));
    // 樂 is coded under 낙, 락, 악 and 요; 金 under 금 and 김.
    const struct {
        const char* reading;
        const char* meaning;
    } cases[] = {{"락", "즐길"}, {"악", "풍류"}, {"요", "좋아할"}, {"금", "쇠"}, {"김", "사람의 성"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        bool found = false;
        for (int i = 0; i < dict::HANJA_COUNT; ++i) {
            const char32_t u = johab::to_unicode(johab::hanja_code(i));
            const bool is_le = u == U'樂' || u == U'\uF914' || u == U'\uF95C' || u == U'\uF9BF';
            const bool is_geum = u == U'金' || u == U'\uF90A';
            if ((!is_le && !is_geum) || johab::from_utf8(c.reading) != dict::reading_of(i).data()) continue;
            found = true;
            EXPECT_EQ(johab::to_utf8(meanings_of(records[i])[0]), c.meaning);
        }
        EXPECT_TRUE(found);
    }
}

TEST(DictData, IndexFileIsTheIndexOfTheMeaningFile) {
    const auto records = load_records(std::string(HJ_PROGRAM_DIR) + "/hmean.dat");
    ASSERT_EQ(records.size(), static_cast<size_t>(dict::HANJA_COUNT));
    const auto tables =
        dict::build_index_tables(std::span<const dict::MeaningRecord, dict::HANJA_COUNT>(records.data(), records.size()));
    const auto expected = dict::serialize_index_tables(tables);
    const std::vector<uint8_t> file = read_bytes(std::string(HJ_PROGRAM_DIR) + "/hanja.tbl");
    ASSERT_EQ(file.size(), 30404u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), expected.begin()));
    // Every record has a group: no radical or total outside the tables.
    int in_groups = 0;
    for (const dict::Group& g : tables.radical_groups) in_groups += g.count;
    EXPECT_EQ(in_groups, dict::HANJA_COUNT);
    in_groups = 0;
    for (const dict::Group& g : tables.stroke_groups) in_groups += g.count;
    EXPECT_EQ(in_groups, dict::HANJA_COUNT);
}

TEST(DictData, BuilderOutputIsRepeatable) {
    const std::string builder = std::string(HJ_PROGRAM_DIR) + "/../tools-bin/hj_dict_builder";
    if (!std::filesystem::exists(builder)) GTEST_SKIP() << "no builder at " << builder;
    // A directory of this process's own, so parallel test runs do not share it.
    const std::string out = std::string(HJ_TEST_TMP) + "/dict_rebuild_" + std::to_string(getpid());
    std::filesystem::create_directories(out);
    const std::string source = std::string(HJ_SOURCE_DIR) + "/data/dict";
    const std::string command = builder + " --unicode-dir /usr/share/unicode" +
                                " --hanja-list /usr/share/libhangul/hanja/hanja.txt" +
                                " --radical-overrides " + source + "/radical_overrides.txt" +
                                " --stroke-decisions " + source + "/stroke_decisions.txt" +
                                " --meaning-overrides " + source + "/meaning_overrides.txt" +
                                " --meaning-corrections " + source + "/meaning_corrections.txt" +
                                " --out-dir " + out + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_bytes(out + "/hmean.dat"), read_bytes(std::string(HJ_PROGRAM_DIR) + "/hmean.dat"));
    EXPECT_EQ(read_bytes(out + "/hanja.tbl"), read_bytes(std::string(HJ_PROGRAM_DIR) + "/hanja.tbl"));
    std::filesystem::remove_all(out);
}

// The reviewed tables stop the build when they no longer match the sources: a total the two
// counts disagree on and the decision table leaves open, a decision where both counts agree,
// a correction of a meaning the word list does not have, and a line for a character the
// dictionary does not have. Each is named, and no data file
// is written.
TEST(DictData, BuilderStopsOnTablesThatNoLongerMatchTheSources) {
    const std::string builder = std::string(HJ_PROGRAM_DIR) + "/../tools-bin/hj_dict_builder";
    if (!std::filesystem::exists(builder)) GTEST_SKIP() << "no builder at " << builder;
    const std::string source = std::string(HJ_SOURCE_DIR) + "/data/dict";
    const struct {
        const char* table;
        const char* drop_prefix;  // lines starting with this are left out, or nullptr
        const char* add;          // a line added at the end, or nullptr
        const char* message;
    } cases[] = {
        {"stroke_decisions.txt", "雌 ", nullptr, "1 total stroke counts disagree"},
        {"stroke_decisions.txt", "雌 ", nullptr, "雌 13/14"},
        {"stroke_decisions.txt", nullptr, "天 4 # agreed already", "stroke decision for 天 settles no disagreement"},
        {"meaning_corrections.txt", nullptr, "天 천 하눌 > 하늘", "meaning correction 天 천 하눌: no such meaning"},
        // Lines for a character the dictionary does not have.
        {"meaning_corrections.txt", nullptr, "丂 고 하눌 > 하늘", "meaning correction 丂 고 names no Hanja of that reading"},
        {"meaning_overrides.txt", nullptr, "丂 고 공교할", "meaning override 丂 고 names no Hanja of that reading"},
        {"radical_overrides.txt", nullptr, "丂 0 1", "radical override 丂 names no Hanja"},
        {"stroke_decisions.txt", nullptr, "丂 2", "stroke decision 丂 names no Hanja"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.message);
        const std::string out = std::string(HJ_TEST_TMP) + "/dict_stale_" + std::to_string(getpid()) + "_" +
                                std::to_string(run++);
        std::filesystem::create_directories(out);
        {
            std::ifstream in(source + "/" + c.table);
            std::ofstream edited(out + "/" + c.table);
            for (std::string line; std::getline(in, line);)
                if (!c.drop_prefix || line.rfind(c.drop_prefix, 0) != 0) edited << line << "\n";
            if (c.add) edited << c.add << "\n";
        }
        const auto table = [&](const std::string& name) { return (name == c.table ? out : source) + "/" + name; };
        const std::string command = builder + " --unicode-dir /usr/share/unicode" +
                                    " --hanja-list /usr/share/libhangul/hanja/hanja.txt" +
                                    " --radical-overrides " + table("radical_overrides.txt") +
                                    " --stroke-decisions " + table("stroke_decisions.txt") +
                                    " --meaning-overrides " + table("meaning_overrides.txt") +
                                    " --meaning-corrections " + table("meaning_corrections.txt") + " --out-dir " +
                                    out + " > /dev/null 2> " + out + "/stderr.txt";
        EXPECT_NE(std::system(command.c_str()), 0);
        std::ifstream err(out + "/stderr.txt");
        const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_FALSE(std::filesystem::exists(out + "/hmean.dat"));
        std::filesystem::remove_all(out);
    }
}

}  // namespace
