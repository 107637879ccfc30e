// The index build: insertion of each Hanja at the end of its radical group and of its stroke
// group, which keeps every group's indices ascending, and the little-endian file form.
#include "dict/index_build.h"

namespace dict {

void reset_index_build(IndexBuild& build) {
    build.tables = {};
    build.n_radical = 0;
    build.n_stroke = 0;
    build.empty = true;
}

void insert_at(std::span<int16_t> list, int p, int v, int last) {
    if (p > last || p < 0 || last >= static_cast<int>(list.size())) return;
    for (int k = last; k > p; --k) list[k] = list[k - 1];
    list[p] = static_cast<int16_t>(v);
}

void insert_into_group(std::span<int16_t> list, std::span<Group> groups, int i, int g, int last) {
    if (g < 0 || g >= static_cast<int>(groups.size())) {
        // No group: the index stays in the list, at its end.
        insert_at(list, last, i, last);
        return;
    }
    Group& group = groups[g];
    if (group.count == 0) {
        // A new group starts behind every grouped entry, ahead of any that have no group, so
        // those always stay at the end of the list. Without them this is `last`.
        int grouped = 0;
        for (const Group& other : groups) grouped += other.count;
        group.first = static_cast<int16_t>(grouped);
    }
    insert_at(list, group.first + group.count, i, last);
    ++group.count;
    for (Group& other : groups)
        if (other.first > group.first) ++other.first;
}

void add_to_index(IndexBuild& build, int i, const MeaningRecord& record) {
    if (i < 0 || i >= HANJA_COUNT) return;
    const int r = record_radical(record);
    const int t = record_total_strokes(record);
    IndexTables& tb = build.tables;
    if (build.empty) {
        tb.radical_groups = {};
        tb.stroke_groups = {};
        tb.radical_order[0] = static_cast<int16_t>(i);
        tb.stroke_order[0] = static_cast<int16_t>(i);
        if (r >= 0 && r < RADICAL_COUNT) tb.radical_groups[r] = {0, 1};
        if (t >= 0 && t < STROKE_GROUP_COUNT) tb.stroke_groups[t] = {0, 1};
        build.n_radical = 0;
        build.n_stroke = 0;
        build.empty = false;
    } else if (build.n_radical + 1 < HANJA_COUNT) {
        ++build.n_radical;
        insert_into_group(tb.radical_order, tb.radical_groups, i, r, build.n_radical);
        ++build.n_stroke;
        insert_into_group(tb.stroke_order, tb.stroke_groups, i, t, build.n_stroke);
    }
    tb.remaining_strokes[i] = static_cast<int16_t>(record_strokes(record));
}

IndexTables build_index_tables(std::span<const MeaningRecord, HANJA_COUNT> records) {
    IndexBuild build;
    reset_index_build(build);
    for (int i = 0; i < HANJA_COUNT; ++i) add_to_index(build, i, records[i]);
    return build.tables;
}

std::array<uint8_t, INDEX_FILE_SIZE> serialize_index_tables(const IndexTables& tables) {
    std::array<uint8_t, INDEX_FILE_SIZE> out{};
    size_t pos = 0;
    auto put = [&](int16_t v) {
        const auto u = static_cast<uint16_t>(v);
        out[pos++] = static_cast<uint8_t>(u & 0xFF);
        out[pos++] = static_cast<uint8_t>(u >> 8);
    };
    for (const Group& g : tables.radical_groups) put(g.first), put(g.count);
    for (const Group& g : tables.stroke_groups) put(g.first), put(g.count);
    for (int16_t v : tables.radical_order) put(v);
    for (int16_t v : tables.stroke_order) put(v);
    for (int16_t v : tables.remaining_strokes) put(v);
    return out;
}

}  // namespace dict
