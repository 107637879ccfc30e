// The two compound-key searches that compound_key_search offers in its menu.
#pragma once

namespace search {

// A reading and a total stroke count: the reading's Hanja with that many strokes.
void search_by_reading_and_strokes();
// A reading and a radical from the picker: the reading's Hanja of that radical.
void search_by_reading_and_radical();

}  // namespace search
