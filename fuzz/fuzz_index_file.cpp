// Fuzz target: hanja.tbl bytes through the index file parser. A file the parser accepts is
// walked through every radical and stroke group as the searches do, so a check that lets a
// group leave its order list shows as an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/dict/index_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only the exact file size gets past the first check: a short input is padded to it as
    // well, so the fuzzer reaches the table checks without having to find the size.
    std::vector<uint8_t> bytes(data, data + size);
    if (size > 0 && (data[0] & 1) && size < static_cast<size_t>(dict::INDEX_FILE_SIZE))
        bytes.resize(dict::INDEX_FILE_SIZE, 0);
    const dict::IndexFileResult r = dict::parse_index_file(std::span<const uint8_t>(bytes));
    if (!r.ok) {
        if (r.error.empty()) std::abort();
        return 0;
    }
    if (!dict::check_index_tables(r.tables).empty()) std::abort();
    const std::vector<int16_t> radical(r.tables.radical_order.begin(), r.tables.radical_order.end());
    const std::vector<int16_t> stroke(r.tables.stroke_order.begin(), r.tables.stroke_order.end());
    long sum = 0;
    auto walk = [&sum](const auto& groups, const std::vector<int16_t>& order) {
        for (const dict::Group& g : groups)
            for (int i = 0; i < g.count; ++i) {
                const int16_t index = order.at(static_cast<size_t>(g.first + i));
                if (index < 0 || index >= dict::HANJA_COUNT) std::abort();
                sum += index;
            }
    };
    walk(r.tables.radical_groups, radical);
    walk(r.tables.stroke_groups, stroke);
    return sum < 0 ? 1 : 0;
}
