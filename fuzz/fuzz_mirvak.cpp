// Fuzz target: the merge tool's two idiom files. The first two bytes say where the source
// ends and the destination begins; the merge must leave the destination either as it was or
// as a sound file of at most 1000 records sorted by reading.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "idiom/idiom_file_format.h"
#include "tools/merge/idiom_merge.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return -1;
    fuzz::ByteReader in{data, size};
    const size_t split = std::min<size_t>(in.u16(), in.rest_size());
    const uint8_t* rest = in.rest();
    const std::string source = fuzz::write_scratch("source.dat", rest, split);
    const std::vector<uint8_t> before(rest + split, rest + in.rest_size());
    const std::string dest = fuzz::write_scratch("dest.dat", before.data(), before.size());

    const int status = merge::merge_idiom_files(source.c_str(), dest.c_str());
    const std::vector<uint8_t> after = read_file(dest);
    if (status != 0) {
        if (after != before) std::abort();
        return 0;
    }
    if (after.size() < static_cast<size_t>(idiom::IDIOM_HEADER_SIZE) || !idiom::idiom_header_valid(after.data()))
        std::abort();
    const int count = idiom::idiom_header_count(after.data());
    if (count < 0 || count > idiom::IDIOM_MAX_RECORDS ||
        after.size() != static_cast<size_t>(idiom::idiom_record_offset(count)))
        std::abort();
    auto record = [&after](int k) {
        idiom::IdiomRecord r;
        std::memcpy(&r, after.data() + idiom::idiom_record_offset(k), sizeof r);
        return r;
    };
    for (int k = 1; k < count; ++k)
        if (merge::compare_readings(record(k - 1), record(k)) > 0) std::abort();
    return 0;
}
