// The help viewer: HANJA.HLP in a scrolling window with a scroll bar; the first line of the
// file gives the window's width, its page height and the number of lines to read. The page
// arithmetic is exposed for tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace core {

// Longest piece of a file line that is one screen line; longer lines are read in pieces.
constexpr int HELP_LINE_BYTES = 77;
// The most lines read, whatever the header announces: 1600 pages of 20 lines, far more than any
// help text, and a bound on the time and memory an opening costs (at most about 2.5 MB of the
// file is read, however long or endless it is).
constexpr int HELP_MAX_LINES = 32767;

// The lines of the help text, each in its own block without its line end.
struct HelpText {
    std::unique_ptr<std::unique_ptr<char[]>[]> lines;
    int count = 0;
};

// Only top (the first line shown) survives between openings; the rest describes the open
// viewer: its window column and row, text width and page height, and the text read.
struct HelpViewerState {
    int top = 0;
    int column = 0, y = 0, width = 0, rows = 0;
    HelpText text;

    void reset() { *this = HelpViewerState{}; }
};
// The viewer of the run, read-only; top is where it opens next (0 at program start).
const HelpViewerState& help_viewer_state();
void set_help_top(int top);
void help_viewer_reset();

struct HelpHeader {
    int width = 0;   // text columns
    int rows = 0;    // lines per page
    int lines = 0;   // lines announced
};
// The three decimal numbers of the header line; a missing number counts as 0.
HelpHeader parse_help_header(const char* line);
enum class HelpRead { ok, no_memory };
// Reads the text lines of an open help file after its header: at most max_lines pieces of at
// most HELP_LINE_BYTES bytes (and never more than HELP_MAX_LINES), until the file ends. On
// no_memory nothing is kept.
HelpRead read_help_lines(std::FILE* file, int max_lines, HelpText& text);

// The first line shown after key on a page of rows lines out of count (unchanged for keys
// that do not move).
int help_top_after_key(uint16_t key, int top, int rows, int count);

// Offset of the thumb from the track's inner top and its length, in pixels.
struct HelpThumb {
    int offset = 0;
    int length = 0;
};
HelpThumb help_thumb(int rows, int count, int top);

// The viewer on a file of the program directory; returns on Esc or when the file cannot be shown.
void show_help(const char* file_name);
// Draws the page from the remembered top and the scroll bar of the open viewer.
void draw_help_page(const HelpViewerState& v);
void draw_help_scrollbar(const HelpViewerState& v);

}  // namespace core
