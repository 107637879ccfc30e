// The end of every Hanja search: the selection grid of the results, the information panel of
// the Hanja chosen (F2 edits its entry), and back to the grid on the same entry.
#pragma once

#include <cstdint>

namespace search {

// Shows the count codes of list under title; each Hanja chosen is shown in its information
// panel until Esc or Enter, then the grid comes back on it. Returns on Esc in the grid.
void browse_results(const uint16_t* list, int count, const char* title);
// Waits on the open panel of a Hanja index: F2 edits its entry and keeps waiting; the key that
// closed it (Esc or Enter) is returned, every other key is ignored.
uint16_t show_hanja_until_key(int index);
// Opens the information panel of a Hanja code, waits as show_hanja_until_key and closes it.
void view_hanja(uint16_t code);

}  // namespace search
