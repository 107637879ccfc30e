// What Ctrl-C copies from an idiom: the idiom in Hanja, its reading and its meaning, as one
// line for notes:
//   刻舟求劍 각주구검 — 융통성 없이 현실에 맞지 않는 낡은 생각을 고집하는 어리석음
// The second meaning line follows the first after a blank.
#pragma once

#include <string>

#include "idiom/idiom_file_format.h"

namespace idiom {

std::string idiom_clipboard_text(const IdiomRecord& record);

// Where the idiom panel's window lies (pixels), for clicks outside it.
void set_idiom_panel_box(int x, int y, int width, int height);

// The open idiom panel offers its idiom to Ctrl-C from open to close (pairs nest), and takes a
// click outside its window as Esc.
void open_idiom_clipboard(const IdiomRecord& record);
void close_idiom_clipboard();
// No panel open (tests).
void idiom_clipboard_reset();

}  // namespace idiom
