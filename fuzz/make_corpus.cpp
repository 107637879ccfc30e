// Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/: a few small inputs
// each, sound ones and typically damaged ones, made from texts written here (converted to
// Johab) and the formats' own helpers. Run by scripts/fuzz --seeds; the files are kept in the
// repository, beside any input a target once crashed on.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dict/index_build.h"
#include "dict/meaning_record.h"
#include "idiom/idiom_file_format.h"
#include "platform/key_script.h"
#include "johab/johab_unicode.h"
#include "tools/convert/idiom_text.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// main sets this before the first seed function runs, and put builds every path below it.
fs::path corpus_root;

// Creates the target's directory if needed and replaces a file of the same name; other files there
// stay. The write is skipped for empty bytes, so an empty seed is an empty file and not an error.
// A failed open or write ends the whole run with status 1, leaving the files written before it.
void put(const char* target, const char* name, const Bytes& bytes) {
    const fs::path dir = corpus_root / target;
    fs::create_directories(dir);
    std::FILE* f = std::fopen((dir / name).string().c_str(), "wb");
    if (f == nullptr || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        std::exit(1);
    }
    std::fclose(f);
}

Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }
// Low byte first, as ByteReader::u16 reads it back: 1100 is 0x044C and becomes 4C 04. Bits above
// the sixteenth are dropped.
void append16(Bytes& to, int value) {
    to.push_back(static_cast<uint8_t>(value & 0xFF));
    to.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// --- hanja.tbl
void index_seeds() {
    std::array<dict::MeaningRecord, dict::HANJA_COUNT> records{};
    // The radical runs from 1 to RADICAL_COUNT - 1 and never takes 0, the strokes from 0 to 19 and
    // the total from 1 to 32, so the built tables spread the Hanja over many groups.
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        dict::set_record_field(records[static_cast<size_t>(i)], dict::RECORD_RADICAL, 1 + i % (dict::RADICAL_COUNT - 1));
        dict::set_record_field(records[static_cast<size_t>(i)], dict::RECORD_STROKES, i % 20);
        dict::set_record_field(records[static_cast<size_t>(i)], dict::RECORD_TOTAL_STROKES, 1 + i % 32);
    }
    const auto file = dict::serialize_index_tables(dict::build_index_tables(records));
    const Bytes sound(file.begin(), file.end());
    put("index_file", "sound.tbl", sound);
    put("index_file", "short.tbl", Bytes(sound.begin(), sound.begin() + 101));
    // Radical group 1 reaches one past the end of the order list.
    Bytes past = sound;
    // A group is four bytes, its first position and then its count, each low byte first, so group
    // 1 begins at byte 4. 0x1300 is 4864, and 4864 + 25 = 4889, where a count of 24 would still
    // end exactly at the end of the list. The rest of the file stays as in the sound one, so only
    // the group check can refuse it.
    past[4] = 0x00;
    past[5] = 0x13;  // first 4864
    past[6] = 25;    // count 25
    past[7] = 0;
    put("index_file", "group_past_end.tbl", past);
}

// --- hmean.dat
dict::MeaningRecord meaning(int radical, int strokes, int total, std::string_view m1, std::string_view m2) {
    // Starts as all zeros, so a text shorter than its field is followed by NULs, while one that
    // fills the field has none after it.
    dict::MeaningRecord r{};
    dict::set_record_field(r, dict::RECORD_RADICAL, radical);
    dict::set_record_field(r, dict::RECORD_STROKES, strokes);
    dict::set_record_field(r, dict::RECORD_TOTAL_STROKES, total);
    const std::string j1 = johab::from_utf8(m1), j2 = johab::from_utf8(m2);
    // The copy is cut at the field's size; a longer text would otherwise run on into the bytes
    // after the field.
    std::memcpy(r.bytes + dict::RECORD_MEANING1, j1.data(), std::min<size_t>(j1.size(), dict::MEANING1_FIELD));
    std::memcpy(r.bytes + dict::RECORD_MEANING2, j2.data(), std::min<size_t>(j2.size(), dict::MEANING2_FIELD));
    return r;
}
Bytes record_bytes(const dict::MeaningRecord& r) { return Bytes(r.bytes, r.bytes + sizeof r.bytes); }

void meaning_seeds() {
    Bytes sound;
    append(sound, record_bytes(meaning(85, 0, 4, "물 수", "물")));
    append(sound, record_bytes(meaning(72, 4, 8, "밝을 명", "밝다, 환하다")));
    append(sound, record_bytes(meaning(9, 5, 7, "지을 작", "")));
    put("meaning_record", "sound.dat", sound);
    // Radical and strokes outside every table, meaning fields filled to their ends.
    Bytes damaged;
    append(damaged, record_bytes(meaning(-3, 32767, -1, "가나다라마바사아자차카", "가나다라마바사아자차카타")));
    append(damaged, record_bytes(meaning(300, -200, 99, "", "")));
    put("meaning_record", "damaged.dat", damaged);
    // One whole record and the beginning of the second, which the target then fetches as the
    // partly present one. The length's parity also picks the screen there: 70 is even, so this
    // seed runs on VGA.
    put("meaning_record", "one_and_a_half.dat", Bytes(sound.begin(), sound.begin() + 70));
}

// --- hjidiom.dat
idiom::IdiomRecord idiom_record(std::string_view line) {
    // Converted before it is split, so the splitter sees Johab bytes as it does in a real text
    // file.
    const std::string text = johab::from_utf8(line);
    const auto fields = convert::split_idiom_line(text);
    // A line above that does not split is a mistake in this program, so it stops here before a
    // wrong seed is written.
    if (!fields) std::abort();
    return convert::make_idiom_record(*fields);
}
// The count goes into the header as given and is not compared with the number of lines; the
// damaged seeds rely on that to make the two disagree. Records are written in the order of the
// lines, with no sorting.
Bytes idiom_file(int count, const std::vector<std::string_view>& lines) {
    const idiom::IdiomHeader h = idiom::make_idiom_header(static_cast<int16_t>(count));
    Bytes out(h.begin(), h.end());
    for (std::string_view line : lines) {
        const idiom::IdiomRecord r = idiom_record(line);
        // The record goes out as its bytes in memory, the same layout the targets copy back into
        // an IdiomRecord.
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        out.insert(out.end(), p, p + sizeof r);
    }
    return out;
}

// The readings stand in Hangul order, so the order of the indexes a seed picks decides whether its
// file is sorted.
constexpr std::array<std::string_view, 4> IDIOMS = {
    "가가호호,家家戶戶,집집마다",
    "가담항설,街談巷說,길거리에 떠도는 뜬소문",
    "각골난망,刻骨難忘,남에게 입은 은혜가 뼈에 새길 만큼 커서 잊히지 아니함을 이르는 말",
    "감언이설,甘言利說,귀가 솔깃하도록 남의 비위를 맞추거나 이로운 조건을 내세워 꾀는 말",
};

// The idiom file target's inputs start with the allocation byte: 0 no limit, 0x80 | n n allocations.
Bytes with_allocations(int limit, const Bytes& file) {
    // The limit has to be below 64, since the target keeps six bits: 2 gives 0x82 and is read back
    // as 2, but 64 would give 0xC0 and be read back as 0.
    Bytes out{static_cast<uint8_t>(limit < 0 ? 0 : 0x80 | limit)};
    append(out, file);
    return out;
}

void idiom_seeds() {
    put("idiom_file", "sound.dat", with_allocations(-1, idiom_file(3, {IDIOMS[0], IDIOMS[1], IDIOMS[2]})));
    put("idiom_file", "empty.dat", with_allocations(-1, idiom_file(0, {})));
    put("idiom_file", "count_past_end.dat", with_allocations(-1, idiom_file(2000, {IDIOMS[3], IDIOMS[0]})));
    put("idiom_file", "count_negative.dat", with_allocations(-1, idiom_file(-1, {IDIOMS[1]})));
    Bytes unterminated = idiom_file(1, {IDIOMS[2]});
    // Overwrites the whole of the only record, past the header, so no field holds a NUL and a
    // search for one runs on to the record's end. The header still counts one record.
    std::memset(unterminated.data() + idiom::IDIOM_HEADER_SIZE, 0xB0, idiom::IDIOM_RECORD_SIZE);
    put("idiom_file", "fields_without_nul.dat", with_allocations(-1, unterminated));
    Bytes bad_magic = idiom_file(1, {IDIOMS[0]});
    bad_magic[0] = 'X';
    put("idiom_file", "bad_magic.dat", with_allocations(-1, bad_magic));
    // The same file as sound.dat, so the allocation limit is the only difference between the two
    // runs.
    put("idiom_file", "two_allocations.dat", with_allocations(2, idiom_file(3, {IDIOMS[0], IDIOMS[1], IDIOMS[2]})));
}

// --- HANJA.HLP
void help_seeds() {
    std::string small = "60 20 6\n";
    small += johab::from_utf8("                   漢 字 辭 典   도 움 말\n\n");
    small += johab::from_utf8("  이 창은 위/아래 화살표로 한 줄씩, PgUp/PgDn으로 한 쪽씩\n");
    // The last line ends without a newline.
    small += std::string(77, 'x') + "\n" + std::string(90, 'y') + "\nlast";
    put("help", "small.hlp", text_bytes(small));
    // 2147483647 is the largest 32-bit int, so adding even 1 to it overflows.
    put("help", "huge_header.hlp", text_bytes("99999 -5 2147483647\nline one\nline two\n"));
    std::string crlf = "10 3 40\r\n";
    for (int i = 0; i < 8; ++i) crlf += johab::from_utf8("한 줄 ") + std::to_string(i) + "\r\n";
    crlf += std::string(77, '-') + "\r\n\r\n";
    put("help", "crlf.hlp", text_bytes(crlf));
    put("help", "no_header.hlp", text_bytes("\n\n\n"));
}

// --- font files: reader byte, three length bytes, the pattern the file repeats
Bytes font_seed(int reader, uint32_t length, const Bytes& pattern) {
    // Only the length and a short pattern are stored, so a seed of 76 bytes can stand for a font
    // of several hundred kilobytes. The length has three bytes and must stay below 16 MB.
    Bytes out{static_cast<uint8_t>(reader), static_cast<uint8_t>(length & 0xFF),
              static_cast<uint8_t>((length >> 8) & 0xFF), static_cast<uint8_t>((length >> 16) & 0xFF)};
    append(out, pattern);
    return out;
}

void font_seeds() {
    Bytes pattern;
    // 37 is odd, so the 72 values all differ modulo 256: 11, 48, 85 and so on, with i = 7 giving
    // 270, stored as 14. A glyph read from a wrong offset therefore gets different bytes.
    for (int i = 0; i < 72; ++i) pattern.push_back(static_cast<uint8_t>(i * 37 + 11));
    const uint32_t radical = dict::RADICAL_COUNT * 32, hanja16 = dict::HANJA_COUNT * 32, hanja24 = dict::HANJA_COUNT * 72;
    put("fonts", "radical_whole", font_seed(0, radical, Bytes(pattern.begin(), pattern.begin() + 32)));
    put("fonts", "radical_short", font_seed(0, radical / 2 + 5, pattern));
    put("fonts", "hanja_file_whole", font_seed(1, hanja16, Bytes(pattern.begin(), pattern.begin() + 32)));
    // 16391 bytes are 512 glyphs of 32 bytes and 7 bytes of the next, so the file stops inside a
    // glyph.
    put("fonts", "hanja_file_short", font_seed(1, 16384 + 7, pattern));
    put("fonts", "hanja_ems_whole", font_seed(2, hanja16, Bytes(pattern.begin(), pattern.begin() + 32)));
    // An EMS page is 16384 bytes, so this file fills three pages and puts 5 bytes in a fourth.
    put("fonts", "hanja_ems_short", font_seed(2, 3 * 16384 + 5, pattern));
    put("fonts", "hanja24_whole", font_seed(3, hanja24, pattern));
    put("fonts", "hanja24_short", font_seed(3, 72 * 2000 + 10, pattern));
}

// --- key scripts
void key_script_seeds() {
    put("key_script", "commands.keys",
        text_bytes("# every command\nkey Enter\nkey Alt-H Down Down\ntype gks wk\nhangul 한자 사전\n"
                   "burst PgDn PgDn PgDn\ncaps on\ntype Abc\ncaps off\nwait 250\nshot a.png\nkey Ctrl-Y Esc\n"));
    // The bad key is on the second of three lines, so the parser has a good line both before and
    // after the one it must report.
    put("key_script", "bad_line.keys", text_bytes("key Enter\nkey NoSuchKey\nkey Esc\n"));
    // Mixes a line of only a tab, doubled blanks, a burst without keys, which must never come out
    // as a burst event, and a wait too large for 32 bits.
    put("key_script", "crlf_blanks.keys", text_bytes("  key F1\r\n\t\r\ntype  two  blanks\r\nburst\r\nwait 99999999999\r\n"));
}

// --- line editor: input class, capacity, start length, start text, then key words with flags
// The setup byte: input class in bits 0-1, F9 converting (4), a field of width columns (8).
Bytes editor_seed(int setup, int capacity, std::string_view start_text, std::string_view script, int width = 1) {
    // Capacity and width are stored less 1 because the target adds it back: 20 is written as 19
    // and read as 1 + 19 % 40 = 20. So capacity must be 1 to 40, width at most capacity, and the
    // start text no longer than capacity, or its tail would be read as key words.
    Bytes out{static_cast<uint8_t>(setup), static_cast<uint8_t>(capacity - 1), static_cast<uint8_t>(width - 1),
              static_cast<uint8_t>(start_text.size())};
    append(out, text_bytes(start_text));
    const platform::KeyScript keys = platform::parse_key_script(script);
    if (keys.error_line != 0) std::abort();
    // Only the keys are kept, three bytes each, and the target makes every one a press of its own;
    // the grouping into events is lost.
    for (const platform::ScriptEvent& e : keys.events)
        for (const platform::ScriptKey& k : e.keys) {
            append16(out, k.key);
            out.push_back(k.shift_flags);
        }
    return out;
}

void line_editor_seeds() {
    put("line_editor", "hangul_typing",
        editor_seed(1, 20, "", "hangul 한자 사전\nkey Backspace\ntype rk\nkey Left Left Insert\nhangul 값\nkey Enter\n"));
    // Three Johab syllables of two bytes fill the capacity of 6 exactly, so the next syllables are
    // typed into a field with no room.
    put("line_editor", "full_buffer",
        editor_seed(1, 6, johab::from_utf8("가나다"), "key End\nhangul 라마\nkey Home Delete\nhangul 쀍\nkey Enter\n"));
    put("line_editor", "three_set", editor_seed(2, 12, "ab", "key Shift-Space\ntype kfnjd\nkey Shift-Space\ntype xy\nkey Esc\n"));
    put("line_editor", "numbers", editor_seed(3, 4, "12", "type 3456.-+\nkey Backspace Backspace\nkey Enter\n"));
    put("line_editor", "convert_f9", editor_seed(1 | 4, 20, "", "hangul 한\nkey F9\nkey Right Enter\nkey Left F9\nkey Enter\n"));
    // The start text is 14 bytes in a field 5 columns wide, so moving between End and Home has to
    // scroll.
    put("line_editor", "narrow_field",
        editor_seed(1 | 8, 30, johab::from_utf8("가나다라마바사"), "key End\nhangul 아자차\nkey Home\ntype abc\nkey Enter\n", 5));
}

// --- tesselo text
void tesselo_seeds() {
    std::string sound;
    for (std::string_view line : IDIOMS) sound += johab::from_utf8(line) + "\n";
    put("tesselo", "sound.txt", text_bytes(sound));
    // Runs of commas before and between the fields, and a meaning that contains commas itself.
    std::string odd = johab::from_utf8(",,,가,,,家,뜻, 쉼표, 그대로\r\n");
    odd += "no comma\n,only,\n\n";
    // Eight bytes of reading, Hanja and commas and 250 of meaning make a line of 258 bytes.
    odd += johab::from_utf8("긴줄,長,") + std::string(250, 'm') + "\n";
    odd += johab::from_utf8("끝,末,줄바꿈 없음");
    put("tesselo", "odd_lines.txt", text_bytes(odd));
}

// --- mirvak: two bytes of source length, the source, the destination
void mirvak_seeds() {
    auto pair = [](const Bytes& source, const Bytes& dest) {
        Bytes out;
        // The length has 16 bits, so a source must be under 65536 bytes or the target would split
        // the pair in the wrong place.
        append16(out, static_cast<int>(source.size()));
        append(out, source);
        append(out, dest);
        return out;
    };
    // Both files hold IDIOMS[1], and the source is out of reading order, so the merge meets a
    // duplicate and has to sort.
    put("mirvak", "overlap", pair(idiom_file(3, {IDIOMS[3], IDIOMS[0], IDIOMS[1]}), idiom_file(2, {IDIOMS[1], IDIOMS[2]})));
    put("mirvak", "empty_dest", pair(idiom_file(2, {IDIOMS[2], IDIOMS[0]}), idiom_file(0, {})));
    Bytes truncated = idiom_file(2, {IDIOMS[0], IDIOMS[1]});
    // The header still counts two records. pair stores the shortened size, so the destination
    // still starts right after the cut.
    truncated.resize(truncated.size() - 50);
    put("mirvak", "truncated_source", pair(truncated, idiom_file(1, {IDIOMS[3]})));
    put("mirvak", "bad_dest", pair(idiom_file(1, {IDIOMS[0]}), text_bytes("not an idiom file")));
}

}  // namespace

// --- start-up: flags, then per file a three-byte length, a pattern length - 1 and the pattern
Bytes startup_file(uint32_t length, const Bytes& pattern) {
    // The pattern must have 1 to 256 bytes: two bytes are stored as 1, and the target adds the 1
    // back. An empty one would be stored as 255 and swallow the bytes that follow.
    Bytes b{static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>((length >> 8) & 0xFF),
            static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(pattern.size() - 1)};
    append(b, pattern);
    return b;
}
void startup_seeds() {
    auto seed = [](uint8_t flags, uint32_t hbusu, uint32_t tbl, uint32_t hmean) {
        Bytes b{flags};
        // The order has to match FILES in the target, and all three entries are needed even for a
        // missing file, since its length and pattern are read before the flags are looked at.
        append(b, startup_file(hbusu, {0x18, 0x3C}));
        append(b, startup_file(tbl, {0, 0, 1, 0}));
        append(b, startup_file(hmean, {0}));
        return b;
    };
    put("startup", "sound_sizes", seed(0, 7552, 30404, static_cast<uint32_t>(dict::MEANING_FILE_SIZE)));
    put("startup", "huge_font", seed(0, 1 << 20, 30404, static_cast<uint32_t>(dict::MEANING_FILE_SIZE)));
    // 0x10 is 8 << 1, which makes the second file, hanja.tbl, the endless link; its length of 0 is
    // read but not used.
    put("startup", "endless_index", seed(0x10, 7552, 0, 100));
    // 0x44 is 1 << 2, the third file hmean.dat missing, plus 0x40, which has the key script press
    // y and not n.
    put("startup", "no_meanings_yes", seed(0x44, 7552, 30404, 0));
}

// --- the command line: words cut at NUL
void command_line_seeds() {
    auto words = [](std::initializer_list<std::string_view> list) {
        Bytes b;
        for (std::string_view w : list) {
            // The NUL goes in front of each word once something has been written, so an empty
            // first word would leave no trace.
            if (!b.empty()) b.push_back(0);
            append(b, text_bytes(w));
        }
        return b;
    };
    put("command_line", "cache", words({"--headless", "/c", "3000"}));
    put("command_line", "options", words({"--video=hercules", "--ems-pages=3", "--keys=k", "/c", "-5", "x"}));
    put("command_line", "bad_option", words({"--video=cga", "/C"}));
}

// --- big files: the reader, then its numbers and a pattern
void big_file_seeds() {
    // The numbers are low byte first: B0 04 is 1200, given twice. The 3 is the pattern's length
    // less 1, for the four bytes after it.
    put("big_files", "idioms_1200", Bytes{0, 0xB0, 0x04, 0xB0, 0x04, 3, 'r', 0, 'h', 0});
    // FF FF is -1 as a signed 16-bit number, and 20 03 is 800.
    put("big_files", "idioms_negative", Bytes{0, 0xFF, 0xFF, 0x20, 0x03, 1, 'a', 0});
    // 40 9C 00 is 40000. The 11 is the full length of the text "60 20 99999", while the 4 before
    // the pattern is again its length less 1, for five bytes.
    put("big_files", "help_40000", Bytes{1, 0x40, 0x9C, 0, 11, '6', '0', ' ', '2', '0', ' ', '9', '9', '9', '9', '9', 4, ' ', 'a', 'b', 'c', 'd'});
    put("big_files", "text_1mb", Bytes{2, 0, 0, 0x10, 9, 'a', ',', 'b', ',', 'm', 'e', 'a', 'n', '\n', 'x'});
    // 4C 04 is 1100 and E8 03 is 1000.
    put("big_files", "merge_1100", Bytes{3, 0x4C, 0x04, 0xE8, 0x03, 2, 'k', 0, 'z'});
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    corpus_root = argv[1];
    index_seeds();
    meaning_seeds();
    idiom_seeds();
    help_seeds();
    font_seeds();
    key_script_seeds();
    line_editor_seeds();
    tesselo_seeds();
    mirvak_seeds();
    startup_seeds();
    command_line_seeds();
    big_file_seeds();
    return 0;
}
