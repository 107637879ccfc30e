// Fuzz target: hanja.tbl bytes through the index file parser. A file the parser accepts is
// walked through every radical and stroke group with the searches' list builders, so a check
// that lets a group leave its order list shows as an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "dict/index_file.h"
#include "search/result_lists.h"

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
    // Every group through the searches' own list builders, with and without a stroke filter.
    const int want = size > 1 ? data[1] % 40 - 1 : -1;
    std::vector<uint16_t> out(dict::HANJA_COUNT);
    long found = 0;
    auto walk = [&](std::span<const dict::Group> groups, std::span<const int16_t> order) {
        for (int g = -1; g <= static_cast<int>(groups.size()); ++g) {
            const std::span<const int16_t> members = search::group_members(groups, g, order);
            if (!members.empty() && (members.data() < order.data() || members.data() + members.size() > order.data() + order.size()))
                std::abort();
            found += search::group_codes(members, r.tables.remaining_strokes, want, std::span<uint16_t>(out.data(), members.size()));
            found += search::reading_in_group(0, 64, members, std::span<uint16_t>(out.data(), 65));
        }
    };
    walk(r.tables.radical_groups, r.tables.radical_order);
    walk(r.tables.stroke_groups, r.tables.stroke_order);
    return found < 0 ? 1 : 0;
}
