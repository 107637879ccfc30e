// The biorhythm command: the static frame, then data entry and the chart, moved a day or a
// fortnight at a time until the user leaves.
#include "biorhythm/biorhythm.h"

#include <array>

#include "biorhythm/chart.h"
#include "platform/keycodes.h"
#include "screen/colors.h"
#include "textui/key_reader.h"

namespace biorhythm {
namespace {

// The names and dates of the pastime while it runs.
constinit BiorhythmState biorhythm_state{};

struct Move {
    uint16_t key;
    int days;
    KeyLabel label;
};
constexpr std::array<Move, 4> MOVES{{
    {platform::KEY_PGUP, -14, KeyLabel::page_up},
    {platform::KEY_PGDN, 14, KeyLabel::page_down},
    {platform::KEY_LEFT, -1, KeyLabel::left},
    {platform::KEY_RIGHT, 1, KeyLabel::right},
}};

const Move* move_of(uint16_t key) {
    for (const Move& m : MOVES)
        if (m.key == key) return &m;
    return nullptr;
}

enum class ChartExit { leave, enter_again };

// Keys on the drawn chart until Esc or Alt-R.
ChartExit browse_chart(BiorhythmState& s) {
    for (;;) {
        const uint16_t key = textui::read_key();
        if (key == platform::KEY_ESC) return ChartExit::leave;
        if (key == platform::KEY_ALT_R) return ChartExit::enter_again;
        const Move* move = move_of(key);
        if (move == nullptr) continue;
        draw_key_label(move->label, screen::COLOR_YELLOW);
        clear_chart();
        s.target = shift_date(s.target, move->days);
        draw_biorhythm_chart(days_between(s.birth, s.target), s.target);
        draw_key_label(move->label, screen::COLOR_WHITE);
    }
}

}  // namespace

void biorhythm() {
    BiorhythmState& s = biorhythm_state;
    s.reset();
    const screen::ColorAttr saved = screen::color_attr();
    screen::set_colors(screen::COLOR_WHITE, screen::COLOR_BLUE);
    draw_static_frame();
    for (;;) {
        if (!enter_biorhythm_data(s.name.data(), s.birth, s.target)) break;
        draw_biorhythm_chart(days_between(s.birth, s.target), s.target);
        if (browse_chart(s) == ChartExit::leave) break;
    }
    clear_work_area();
    screen::replace_color_attr(saved);
}

}  // namespace biorhythm
