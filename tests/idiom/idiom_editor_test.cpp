// The idiom dictionary editor's paging rules: where each key leaves the current and the top
// record, whether the list is redrawn, and which key may interrupt that redraw.
#include "idiom/idiom_editor.h"

#include <gtest/gtest.h>

namespace {

using idiom::IdiomEditorMove;
using idiom::IdiomEditorState;

// Drives the editor's two position functions with plain numbers, so no screen or dictionary file
// is needed. Both change an IdiomEditorState in place; the move function also returns the redraw
// decision. One test runs a table of single key presses, the other hands the clamp positions that
// do not fit the list.
constexpr uint8_t UP = 0x48, DOWN = 0x50, PGUP = 0x49, PGDN = 0x51, CTRL_PGUP = 0x84, CTRL_PGDN = 0x76;
constexpr int ROWS = 25;

struct MoveCase {
    const char* what;
    int count;
    // Positions are written {current, top}, both counted from 0, so 100 records end at 99.
    IdiomEditorState before;
    uint8_t scan;
    IdiomEditorState after;
    // Can be true with top unchanged: Ctrl-PgDn from {90, 90} moves only current, yet redraws.
    bool redraw;
    // The pressed key itself while the list goes on in that direction; 0 when the move reaches the
    // first or last record, or nothing is redrawn.
    uint8_t interrupt;
};

TEST(IdiomEditor, PagingRules) {
    const MoveCase cases[] = {
        {"Up inside the page", 100, {5, 3}, UP, {4, 3}, false, 0},
        {"Up off the page scrolls", 100, {30, 30}, UP, {29, 29}, true, UP},
        {"Up onto the first record", 100, {1, 1}, UP, {0, 0}, true, 0},
        {"Up at the first record", 100, {0, 0}, UP, {0, 0}, false, 0},
        {"Down inside the page", 100, {3, 0}, DOWN, {4, 0}, false, 0},
        {"Down off the page scrolls by one", 100, {24, 0}, DOWN, {25, 1}, true, DOWN},
        {"Down onto the last record", 100, {98, 74}, DOWN, {99, 75}, true, 0},
        {"Down at the last record", 100, {99, 75}, DOWN, {99, 75}, false, 0},
        {"PgUp a page", 100, {60, 50}, PGUP, {35, 25}, true, PGUP},
        {"PgUp to the top", 100, {12, 10}, PGUP, {0, 0}, true, 0},
        {"PgUp at the top", 100, {5, 0}, PGUP, {5, 0}, false, 0},
        {"PgDn a page", 100, {3, 0}, PGDN, {28, 25}, true, PGDN},
        {"PgDn near the end leaves the last record on top", 100, {80, 75}, PGDN, {99, 99}, true, 0},
        {"PgDn with the last record on top", 100, {99, 99}, PGDN, {99, 99}, false, 0},
        {"Ctrl-PgUp", 100, {40, 30}, CTRL_PGUP, {0, 0}, true, 0},
        {"Ctrl-PgUp at the first record", 100, {0, 0}, CTRL_PGUP, {0, 0}, false, 0},
        {"Ctrl-PgDn shows the last page", 100, {3, 0}, CTRL_PGDN, {99, 75}, true, 0},
        {"Ctrl-PgDn keeps a later top", 100, {90, 90}, CTRL_PGDN, {99, 90}, true, 0},
        {"Ctrl-PgDn on a short list", 10, {2, 0}, CTRL_PGDN, {9, 0}, true, 0},
        {"Ctrl-PgDn at the last record", 100, {99, 80}, CTRL_PGDN, {99, 80}, false, 0},
        {"Down on an empty list", 0, {0, 0}, DOWN, {0, 0}, false, 0},
        {"PgDn on an empty list", 0, {0, 0}, PGDN, {0, 0}, false, 0},
        {"Ctrl-PgDn on an empty list", 0, {0, 0}, CTRL_PGDN, {0, 0}, false, 0},
    };
    for (const MoveCase& c : cases) {
        // The move overwrites its argument, so it works on a copy and the table row stays as the
        // expectation.
        IdiomEditorState s = c.before;
        const IdiomEditorMove m = idiom::move_idiom_editor(s, c.scan, ROWS, c.count);
        EXPECT_EQ(s.current, c.after.current) << c.what;
        EXPECT_EQ(s.top, c.after.top) << c.what;
        EXPECT_EQ(m.redraw, c.redraw) << c.what;
        EXPECT_EQ(m.interrupt_scan, c.interrupt) << c.what;
    }
}

// A position kept from an earlier use is brought onto a page of the list as it is now.
TEST(IdiomEditor, KeptPositionIsClampedToTheList) {
    IdiomEditorState s{500, 490};
    idiom::clamp_idiom_editor(s, ROWS, 100);
    EXPECT_EQ(s.current, 99);
    // Top may not lie below current, so 490 comes down to the clamped 99.
    EXPECT_EQ(s.top, 99);
    s = {10, 40};
    idiom::clamp_idiom_editor(s, ROWS, 100);
    EXPECT_EQ(s.top, 10);
    s = {60, 0};
    idiom::clamp_idiom_editor(s, ROWS, 100);
    // Current has to fit on the page's last row: 60 - 25 + 1 = 36.
    EXPECT_EQ(s.top, 36);
    s = {7, 3};
    idiom::clamp_idiom_editor(s, ROWS, 0);
    // With no records there is no last index to clamp to, so both fall to 0.
    EXPECT_EQ(s.current, 0);
    EXPECT_EQ(s.top, 0);
}

}  // namespace
