// The Hanja search commands of the main screen: by reading, by compound key (reading with
// strokes or radical), by radical, by total strokes and by meaning. Each asks for its key,
// lists the Hanja found and shows the one chosen.
#pragma once

namespace search {

void search_by_reading();
void compound_key_search();
void search_by_radical();
void search_by_total_strokes();
void search_by_meaning();

}  // namespace search
