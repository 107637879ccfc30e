// Reading the index file hanja.tbl: the 30404 bytes parsed into the in-memory index tables and
// checked, so that no lookup through a group or an order list can leave the tables. Pure: bytes
// in, tables or a reason out.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dict/meaning_record.h"

namespace dict {

struct IndexFileResult {
    bool ok = false;
    IndexTables tables{};
    std::string error;  // why the file is unusable, when !ok
};

// Parses the little-endian layout (radical groups, stroke groups, radical order list, stroke
// order list, remaining-stroke table). Refused: any size but 30404 bytes, a group with a
// negative count or whose members lie outside the list, an order list entry outside 0..4887.
IndexFileResult parse_index_file(std::span<const uint8_t> bytes);

// The same checks on tables already in memory; empty when they are sound.
std::string check_index_tables(const IndexTables& tables);

}  // namespace dict
