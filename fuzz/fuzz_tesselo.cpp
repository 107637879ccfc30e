// Fuzz target: the converter's text input. The line reader, the field splitter and the record
// maker on the bytes, then the whole conversion of the bytes as a text file; the idiom file it
// writes must have a sound header, its count of records and a NUL in every field.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "idiom/idiom_file_format.h"
#include "tools/convert/idiom_convert.h"
#include "tools/convert/idiom_text.h"

namespace {

std::vector<uint8_t> read_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    return bytes;
}

template <size_t N>
bool has_nul(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    long lines = 0;
    while (const std::optional<std::string_view> line = convert::next_text_line(text, pos)) {
        if (line->size() > convert::TEXT_LINE_LIMIT || pos > text.size()) std::abort();
        ++lines;
        if (const std::optional<convert::IdiomFields> fields = convert::split_idiom_line(*line)) {
            const idiom::IdiomRecord r = convert::make_idiom_record(*fields);
            if (!has_nul(r.reading) || !has_nul(r.hanja) || !has_nul(r.meaning1) || !has_nul(r.meaning2)) std::abort();
            if (convert::meaning_bytes_kept(fields->meaning) > fields->meaning.size()) std::abort();
        }
    }
    if (lines > static_cast<long>(size)) std::abort();

    const std::string source = fuzz::write_scratch("idioms.txt", data, size);
    const std::string dest = fuzz::scratch_path("out.dat");
    std::remove(dest.c_str());
    if (convert::convert_text_to_idioms(source.c_str(), dest.c_str()) != 0) return 0;
    const std::vector<uint8_t> out = read_file(dest);
    if (out.size() < static_cast<size_t>(idiom::IDIOM_HEADER_SIZE) || !idiom::idiom_header_valid(out.data())) std::abort();
    const int count = idiom::idiom_header_count(out.data());
    if (count < 0 || out.size() != static_cast<size_t>(idiom::idiom_record_offset(count))) std::abort();
    for (int k = 0; k < count; ++k) {
        idiom::IdiomRecord r;
        std::memcpy(&r, out.data() + idiom::idiom_record_offset(k), sizeof r);
        if (!has_nul(r.reading) || !has_nul(r.hanja) || !has_nul(r.meaning1) || !has_nul(r.meaning2)) std::abort();
    }
    return 0;
}
