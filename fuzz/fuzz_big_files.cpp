// Fuzz target: files far larger than an input of the other targets, grown from a small one.
// The first byte chooses the reader: the idiom file as the dictionary opens, reads, rewrites
// and appends to it (up to 1500 records, so past the 1000-record table); the help file read
// and shown (up to 60000 lines, past the line limit); the converter on a text of up to 4 MB;
// the merge tool on a source and a destination of up to 1500 records each. Each file repeats
// a pattern from the input, with the record or line number mixed in so that records differ.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/help_viewer.h"
#include "core/resources.h"
#include "fuzz/fuzz_support.h"
#include "idiom/idiom_file.h"
#include "idiom/idiom_file_format.h"
#include "platform/keycodes.h"
#include "tools/convert/idiom_convert.h"
#include "tools/merge/idiom_merge.h"

namespace {

void ignore_message(int) {}

// The pattern of n bytes at the reader's position (at least one byte).
std::vector<uint8_t> take_pattern(fuzz::ByteReader& in) {
    const size_t n = std::min<size_t>(in.u8() + 1u, std::max<size_t>(in.rest_size(), 1));
    std::vector<uint8_t> p(in.rest(), in.rest() + std::min(n, in.rest_size()));
    if (p.empty()) p.push_back(0);
    in.pos += p.size();
    return p;
}

// count records of the pattern, record k with k's digits written over its first bytes.
std::vector<uint8_t> idiom_file(uint16_t header_count, int count, const std::vector<uint8_t>& pattern, bool sound_header) {
    const idiom::IdiomHeader h = idiom::make_idiom_header(static_cast<int16_t>(header_count));
    std::vector<uint8_t> bytes(h.begin(), h.end());
    if (!sound_header) bytes[3] ^= 1;
    for (int k = 0; k < count; ++k) {
        uint8_t record[idiom::IDIOM_RECORD_SIZE];
        for (size_t i = 0; i < sizeof record; ++i) record[i] = pattern[(static_cast<size_t>(k) * 7 + i) % pattern.size()];
        const std::string digits = std::to_string(k);
        std::memcpy(record, digits.data(), std::min(digits.size(), sizeof record));
        bytes.insert(bytes.end(), record, record + sizeof record);
    }
    return bytes;
}

void idiom_dictionary(fuzz::ByteReader& in) {
    const uint16_t header_count = in.u16();
    const int records = in.u16() % 1500;
    const std::vector<uint8_t> pattern = take_pattern(in);
    const std::vector<uint8_t> file = idiom_file(header_count, records, pattern, true);
    idiom::idiom_file_reset();
    idiom::set_idiom_message_sink(ignore_message);
    core::set_data_directory(fuzz::scratch_dir() + "/");
    fuzz::write_scratch(idiom::IDIOM_FILE_NAME, file.data(), file.size());
    if (idiom::idiom_open(idiom::IDIOM_FILE_NAME)) {
        const int count = idiom::idiom_count();
        if (count < 0 || count > idiom::IDIOM_MAX_RECORDS || count > records) std::abort();
        for (int k : {0, count / 2, count - 1, count}) {
            const idiom::IdiomRecord* r = idiom::idiom_record(k);
            if ((k < 0 || k >= count) != (r == nullptr)) std::abort();
        }
        if (count > 0) {
            const idiom::IdiomRecord copy = *idiom::idiom_record(count - 1);
            (void)idiom::idiom_write_record(count - 1, copy);
            (void)idiom::idiom_append(idiom::IDIOM_FILE_NAME, copy);
        }
    }
    idiom::idiom_file_reset();
}

void help_file(fuzz::ByteReader& in) {
    const int lines = static_cast<int>(in.u24() % 60000);
    const size_t header_size = std::min<size_t>(in.u8() % 24, in.rest_size());
    std::string text(reinterpret_cast<const char*>(in.rest()), header_size);
    in.pos += header_size;
    text += '\n';
    const std::vector<uint8_t> pattern = take_pattern(in);
    for (int k = 0; k < lines; ++k) {
        text += std::to_string(k);
        text.append(reinterpret_cast<const char*>(pattern.data()), pattern.size());
        text += '\n';
    }
    fuzz::start_screen((lines & 1) ? platform::Adapter::hercules : platform::Adapter::vga);
    core::help_viewer_reset();
    core::set_data_directory(fuzz::scratch_dir() + "/");
    fuzz::write_scratch("HANJA.HLP", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    fuzz::feed_keys({{platform::KEY_PGDN, 0}, {platform::KEY_PGDN, 0}, {platform::KEY_DOWN, 0},
                     {platform::KEY_PGUP, 0}, {platform::KEY_ESC, 0}});
    core::show_help("HANJA.HLP");
    if (core::help_viewer_state().text.count > core::HELP_MAX_LINES) std::abort();
    platform::keyboard_reset();
}

void converter_text(fuzz::ByteReader& in) {
    const size_t length = in.u24() % (4u << 20);
    const std::vector<uint8_t> pattern = take_pattern(in);
    std::vector<uint8_t> text(length);
    for (size_t i = 0; i < length; ++i) text[i] = pattern[i % pattern.size()];
    const std::string source = fuzz::write_scratch("idioms.txt", text.data(), text.size());
    const std::string dest = fuzz::scratch_path("out.dat");
    std::remove(dest.c_str());
    (void)convert::convert_text_to_idioms(source.c_str(), dest.c_str());
}

void merge_files(fuzz::ByteReader& in) {
    const int source_records = in.u16() % 1500;
    const int dest_records = in.u16() % 1500;
    const std::vector<uint8_t> pattern = take_pattern(in);
    const std::vector<uint8_t> source = idiom_file(static_cast<uint16_t>(source_records), source_records, pattern, true);
    const std::vector<uint8_t> dest = idiom_file(static_cast<uint16_t>(dest_records), dest_records, pattern, true);
    const std::string source_path = fuzz::write_scratch("source.dat", source.data(), source.size());
    const std::string dest_path = fuzz::write_scratch("dest.dat", dest.data(), dest.size());
    const int status = merge::merge_idiom_files(source_path.c_str(), dest_path.c_str());
    if (status == merge::MERGE_WRITTEN && dest_records > idiom::IDIOM_MAX_RECORDS) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return -1;
    fuzz::ByteReader in{data, size};
    switch (in.u8() % 4) {
        case 0: idiom_dictionary(in); break;
        case 1: help_file(in); break;
        case 2: converter_text(in); break;
        default: merge_files(in); break;
    }
    return 0;
}
