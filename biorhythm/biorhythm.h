// The biorhythm pastime: the command of the main screen, the data entry box (name, birth date,
// target date) and the state that lives while the pastime runs.
#pragma once

#include <array>

#include "biorhythm/calendar.h"

namespace biorhythm {

// The command: the entry box, then the chart of the dates typed, until Esc.
void biorhythm();

constexpr int NAME_BYTES = 25;

struct BiorhythmState {
    std::array<char, NAME_BYTES + 1> name{};
    Date birth{}, target{};

    void reset() { *this = BiorhythmState{}; }
};

// The entry box; false on Esc. The name is kept as it was typed; both dates start empty every
// time. A month outside 1..12 or a day outside its month is asked for again.
bool enter_biorhythm_data(char* name, Date& birth, Date& target);
// The three fields of one date after "    년   월   일" at (column, y). False on Esc.
bool enter_date(int column, int y, Date& date);

}  // namespace biorhythm
