// The Hanja glyph sources: the hook the glyph provider calls, the file-backed source with its
// first-in first-out cache, and the expanded-memory source.
#include "screen/hanja_source.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "johab/hanja_code.h"
#include "screen/ems.h"
#include "screen/glyphs.h"

namespace screen {
namespace {

// Supplies Hanja bitmaps to glyph_buffer through a replaceable fetch function. The file source
// looks in a ring of recent glyphs, then reads the font file and stores what it read; the
// expanded-memory source maps the page holding the glyph and copies from the frame.
// open_hanja_font sets the hook and the installed flag together, while the memory source needs its
// handle, page frame, hook and flag set from outside. Both sources blank the buffer when a code
// has no index.
struct HanjaFileCache {
    std::FILE* font_file = nullptr;
    int capacity = 0;
    std::unique_ptr<uint8_t[]> glyph_store;
    std::unique_ptr<uint16_t[]> code_list;
    int next_slot = 0;
    int count = 0;
    int reads = 0;
};

struct HanjaState {
    HanjaFetch fetch = nullptr;
    bool installed = false;
    HanjaFileCache cache;
    HanjaEmsSource ems;
};

HanjaState& state() {
    static HanjaState s;
    return s;
}

void close_font_file(HanjaFileCache& c) {
    if (c.font_file) std::fclose(c.font_file);
    // Clearing the pointer makes a second close harmless.
    c.font_file = nullptr;
}

}  // namespace

void set_hanja_source(HanjaFetch fetch) { state().fetch = fetch; }
HanjaFetch hanja_fetch() { return state().fetch; }
bool hanja_source_installed() { return state().installed; }
void set_hanja_source_installed(bool installed) { state().installed = installed; }

int open_hanja_font(const std::string& path, int capacity) {
    HanjaState& s = state();
    // The flag drops before the open is tried, so a failed open leaves no installed source.
    s.installed = false;
    HanjaFileCache& c = s.cache;
    close_font_file(c);
    // Dropping the arrays makes the next hanja_cache_add allocate them at the new capacity.
    c.glyph_store.reset();
    c.code_list.reset();
    c.count = 0;
    c.next_slot = 0;
    c.reads = 0;
    c.font_file = std::fopen(path.c_str(), "rbe");
    if (!c.font_file) return 0;
    set_hanja_source(fetch_hanja_from_file);
    // A ring needs at least one slot.
    c.capacity = capacity < 1 ? 1 : capacity;
    s.installed = true;
    return 1;
}

const uint8_t* hanja_cache_find(uint16_t code) {
    const HanjaFileCache& c = state().cache;
    if (!c.code_list) return nullptr;
    // Slots from count upwards have never been written, so the search must stop there.
    for (int i = 0; i < c.count; ++i)
        if (c.code_list[static_cast<size_t>(i)] == code) return &c.glyph_store[static_cast<size_t>(i) * GLYPH16_BYTES];
    return nullptr;
}

void hanja_cache_add(uint16_t code, const uint8_t* glyph) {
    HanjaFileCache& c = state().cache;
    // Capacity is 0 until a font has been opened, and the modulo below would then divide by zero.
    if (c.capacity < 1) return;
    if (!c.glyph_store) {
        const auto slots = static_cast<size_t>(c.capacity);
        c.glyph_store.reset(new (std::nothrow) uint8_t[slots * GLYPH16_BYTES]);
        c.code_list.reset(new (std::nothrow) uint16_t[slots]);
        // Without room for the cache every glyph is simply read again.
        if (!c.glyph_store || !c.code_list) {
            c.glyph_store.reset();
            c.code_list.reset();
            return;
        }
    }
    const auto slot = static_cast<size_t>(c.next_slot);
    std::memcpy(&c.glyph_store[slot * GLYPH16_BYTES], glyph, GLYPH16_BYTES);
    c.code_list[slot] = code;
    // With capacity 3 the slots fill as 0, 1, 2 and then 0 again, which replaces the oldest glyph.
    c.next_slot = (c.next_slot + 1) % c.capacity;
    if (c.count < c.capacity) ++c.count;
}

int hanja_file_reads() { return state().cache.reads; }

void fetch_hanja_from_file(uint8_t lead, uint8_t trail) {
    HanjaFileCache& c = state().cache;
    GlyphBuffer& g = glyph_buffer();
    const auto code = static_cast<uint16_t>(lead * 256 + trail);
    if (const uint8_t* hit = hanja_cache_find(code)) {
        std::memcpy(g.data(), hit, GLYPH16_BYTES);
        return;
    }
    g.fill(0);
    const int index = johab::hanja_index(static_cast<uint16_t>(lead << 8 | trail));
    if (index < 0 || !c.font_file) return;
    // Counts attempts, so a record that fails to read is included and a cache hit is not.
    ++c.reads;
    // A record that cannot be read is shown blank and not cached, so a later try reads again.
    if (std::fseek(c.font_file, static_cast<long>(index) * GLYPH16_BYTES, SEEK_SET) != 0 ||
        std::fread(g.data(), 1, GLYPH16_BYTES, c.font_file) != GLYPH16_BYTES) {
        g.fill(0);
        return;
    }
    hanja_cache_add(code, g.data());
}

HanjaEmsSource& hanja_ems_source() { return state().ems; }

void fetch_hanja_from_ems(uint8_t lead, uint8_t trail) {
    HanjaEmsSource& e = state().ems;
    GlyphBuffer& g = glyph_buffer();
    const int index = johab::hanja_index(static_cast<uint16_t>(lead << 8 | trail));
    if (index < 0 || !e.page_frame) {
        g.fill(0);
        return;
    }
    const long offset = static_cast<long>(index) * GLYPH16_BYTES;
    // Index 2500 gives offset 80000, logical page 4 and physical page 0; 80000 % 65536 = 14464
    // then lies inside that first 16 KB window.
    const int page = static_cast<int>(offset / 16384);
    // Neighbouring glyphs often share a page, so mapping is skipped while the page stays the same.
    // This relies on nothing else remapping the frame in between.
    if (page != e.last_mapped_page) ems_map(e.ems_handle, page, page & 3);
    e.last_mapped_page = page;
    std::memcpy(g.data(), e.page_frame + offset % 65536, GLYPH16_BYTES);
}

void hanja_source_reset() {
    HanjaState& s = state();
    // The file must be closed before the state is overwritten, or its only pointer is lost.
    close_font_file(s.cache);
    s = HanjaState{};
}

}  // namespace screen
