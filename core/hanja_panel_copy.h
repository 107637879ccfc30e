// What Ctrl-C copies from the Hanja information panel: one line a person would paste into
// notes, the Hanja with its meanings and reading, its radical and strokes:
//   天 하늘 천 — 부수 大(3획), 총 4획
// A second meaning follows the first after a comma.
#pragma once

#include <string>

#include "dict/meaning_record.h"

namespace core {

// The line for the Hanja with two-byte code code (UTF-8).
std::string panel_copy_text(const char* code, const dict::MeaningRecord& record);

// The open panel offers its line to Ctrl-C from open to close (and takes a click outside it
// as Esc); update follows an edit.
void open_panel_copy(const char* code, const dict::MeaningRecord& record);
void update_panel_copy(const dict::MeaningRecord& record);
void close_panel_copy();

}  // namespace core
