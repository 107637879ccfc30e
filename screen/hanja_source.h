// The two Hanja glyph sources behind one hook: the font file read through a FIFO glyph cache,
// or the whole font in expanded memory.
#pragma once

#include <cstdint>
#include <string>

namespace screen {

// Fills glyph_buffer with the glyph of a Hanja code.
using HanjaFetch = void (*)(uint8_t lead, uint8_t trail);

void set_hanja_source(HanjaFetch fetch);
HanjaFetch hanja_fetch();
bool hanja_source_installed();
void set_hanja_source_installed(bool installed);

// The file-backed source: non-zero on success, 0 when the file does not open (no source
// installed then).
int open_hanja_font(const std::string& path, int capacity);
void fetch_hanja_from_file(uint8_t lead, uint8_t trail);
// The cached glyph of a code (lead * 256 + trail), or nullptr.
const uint8_t* hanja_cache_find(uint16_t code);
void hanja_cache_add(uint16_t code, const uint8_t* glyph);
// How many glyph records were read from the font file since it was opened.
int hanja_file_reads();

// The expanded-memory source: the font in 10 logical pages of one handle.
struct HanjaEmsSource {
    int ems_handle = -1;
    uint8_t* page_frame = nullptr;  // physical page 0 of the page frame
    int last_mapped_page = 100;     // no real page has this number
};
HanjaEmsSource& hanja_ems_source();
void fetch_hanja_from_ems(uint8_t lead, uint8_t trail);

// No source, file closed, cache empty, no handle (tests and start).
void hanja_source_reset();

}  // namespace screen
