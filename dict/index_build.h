// Building the search index (radical and stroke groups, their order lists and the
// remaining-stroke table) from the meaning records, and its 30404-byte file form.
// Pure: no file access, so the index-build command and the data builder share it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "dict/meaning_record.h"

namespace dict {

// Working state of one build. Start every build with reset_index_build.
struct IndexBuild {
    IndexTables tables;
    int n_radical;  // last used position of the radical order list
    int n_stroke;   // last used position of the stroke order list
    bool empty;     // no record entered yet
};
void reset_index_build(IndexBuild& build);

// Enters Hanja i with its record into both order lists and the remaining-stroke table.
// A radical outside 0..235 or a total outside 0..32 still puts i in the order list but in
// no group, behind every group, so the lists stay a permutation and no group table is written
// out of bounds.
void add_to_index(IndexBuild& build, int i, const MeaningRecord& record);

// Inserts i at the end of group g of a list whose last used position becomes `last`.
void insert_into_group(std::span<int16_t> list, std::span<Group> groups, int i, int g, int last);

// Shifts list[p .. last-1] up by one and stores v at p; nothing when p > last.
void insert_at(std::span<int16_t> list, int p, int v, int last);

// The whole index of HANJA_COUNT records, entered in index order.
IndexTables build_index_tables(std::span<const MeaningRecord, HANJA_COUNT> records);

// The file form: radical groups, stroke groups, radical order, stroke order, remaining
// strokes, every value 16-bit little-endian.
std::array<uint8_t, INDEX_FILE_SIZE> serialize_index_tables(const IndexTables& tables);

}  // namespace dict
