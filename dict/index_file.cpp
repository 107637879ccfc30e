// Parsing and checking of the index file layout.
#include "dict/index_file.h"

namespace dict {
namespace {

// Does no bounds check, so the caller must make sure that offset + 1 is inside bytes. The cast
// restores the sign: FF FF reads as -1, which the checks below can then refuse.
int16_t read16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

template <size_t N>
size_t read_groups(std::span<const uint8_t> bytes, size_t offset, std::array<Group, N>& groups) {
    for (Group& g : groups) {
        g.first = read16(bytes, offset);
        g.count = read16(bytes, offset + 2);
        offset += 4;
    }
    return offset;
}

size_t read_list(std::span<const uint8_t> bytes, size_t offset, std::array<int16_t, HANJA_COUNT>& list) {
    for (int16_t& v : list) {
        v = read16(bytes, offset);
        offset += 2;
    }
    return offset;
}

template <size_t N>
std::string check_groups(const std::array<Group, N>& groups, const char* kind) {
    for (size_t g = 0; g < N; ++g) {
        const Group& group = groups[g];
        if (group.count < 0) return std::string(kind) + " group " + std::to_string(g) + " has a negative count";
        // An empty group is absent whatever its first says; readers never look at it.
        if (group.count == 0) continue;
        // Both int16_t values are promoted to int, so the sum cannot wrap. With 4888 Hanja, first
        // 4880 and count 8 end exactly at 4888 and pass, while count 9 is refused.
        if (group.first < 0 || group.first + group.count > HANJA_COUNT)
            return std::string(kind) + " group " + std::to_string(g) + " lies outside the order list";
    }
    return {};
}

// Checks the range of each entry only; an index listed twice passes.
std::string check_list(const std::array<int16_t, HANJA_COUNT>& list, const char* kind) {
    for (size_t p = 0; p < list.size(); ++p)
        if (list[p] < 0 || list[p] >= HANJA_COUNT)
            return std::string(kind) + " order list entry " + std::to_string(p) + " is not a Hanja index";
    return {};
}

}  // namespace

// Stops at the first failure, so the message names one fault. The remaining-stroke values are not
// checked.
std::string check_index_tables(const IndexTables& t) {
    std::string error = check_groups(t.radical_groups, "radical");
    if (error.empty()) error = check_groups(t.stroke_groups, "stroke");
    if (error.empty()) error = check_list(t.radical_order, "radical");
    if (error.empty()) error = check_list(t.stroke_order, "stroke");
    return error;
}

IndexFileResult parse_index_file(std::span<const uint8_t> bytes) {
    IndexFileResult result;
    // The readers below rely on this exact size, since none of them tests the offset against the
    // end.
    if (bytes.size() != static_cast<size_t>(INDEX_FILE_SIZE)) {
        result.error = "size " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(INDEX_FILE_SIZE);
        return result;
    }
    IndexTables& t = result.tables;
    // Each reader returns the offset where the next table starts, so the calls must keep the
    // file's order: 0, 944, 1076, 10852, 20628, ending at 30404.
    size_t offset = read_groups(bytes, 0, t.radical_groups);
    offset = read_groups(bytes, offset, t.stroke_groups);
    offset = read_list(bytes, offset, t.radical_order);
    offset = read_list(bytes, offset, t.stroke_order);
    read_list(bytes, offset, t.remaining_strokes);
    // A failed check leaves the parsed tables in the result, so callers must test ok before using
    // them.
    result.error = check_index_tables(t);
    result.ok = result.error.empty();
    return result;
}

}  // namespace dict
