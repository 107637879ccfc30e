// The expanded-memory manager over ordinary memory. On Linux a handle's pages are a memory
// file and mapping a page maps that part of the file into the 64 KB page frame, as the card's
// registers do: a page switch moves no bytes, and what is written through the frame is in its
// page at once (in every physical page that shows it). Elsewhere the frame is a buffer of its
// own: a map copies the logical page in and a remap or release copies it back out first. A
// physical page with nothing mapped shows no page's data.
#include "platform/ems.h"

#if defined(__linux__)
#define HJ_EMS_MAPPED 1
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/options.h"

namespace platform {
namespace {

constexpr uint8_t EMPTY_BUS = 0xFF;

struct Mapping {
    int handle = -1;  // -1: nothing mapped
    uint16_t logical = 0;
};
using FrameMap = std::array<Mapping, EMS_PHYSICAL_PAGES>;

struct Handle {
    bool open = false;
    uint16_t pages = 0;
#ifdef HJ_EMS_MAPPED
    int file = -1;  // memory file of pages * EMS_PAGE_SIZE bytes
#else
    std::vector<uint8_t> bytes;  // pages * EMS_PAGE_SIZE bytes
#endif
    bool map_saved = false;
    FrameMap saved_map{};

    uint16_t page_count() const { return pages; }
};

struct EmsState {
    bool present = false;
    uint16_t total_pages = 0;
    uint16_t free_pages = 0;
    std::array<Handle, EMS_MAX_HANDLES> handles{};
    FrameMap map{};
    uint8_t* frame = nullptr;
    std::array<uint8_t, 8> vector_segment_name{};
    uint8_t version = EMS_VERSION;
};

void set_name(EmsState& s, const char* name) {
    s.vector_segment_name.fill(0);
    for (size_t i = 0; i < s.vector_segment_name.size() && name[i] != '\0'; ++i)
        s.vector_segment_name[i] = static_cast<uint8_t>(name[i]);
}

uint8_t* frame_page(EmsState& s, int physical) { return s.frame + physical * EMS_PAGE_SIZE; }

#ifdef HJ_EMS_MAPPED

// The frame's address range, taken once for the whole run.
uint8_t* make_frame() {
    void* at = mmap(nullptr, EMS_FRAME_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return at == MAP_FAILED ? nullptr : static_cast<uint8_t*>(at);
}

bool give_pages(Handle& h, uint16_t pages) {
    h.file = memfd_create("hanjadic-ems", MFD_CLOEXEC);
    if (h.file < 0) return false;
    if (ftruncate(h.file, static_cast<off_t>(pages) * EMS_PAGE_SIZE) != 0) {
        close(h.file);
        h.file = -1;
        return false;
    }
    h.pages = pages;
    return true;
}

void take_pages(Handle& h) {
    if (h.file >= 0) close(h.file);
    h.file = -1;
    h.pages = 0;
}

// A physical page with nothing mapped: memory of its own that reads as an empty bus.
void show_nothing(EmsState& s, int physical) {
    mmap(frame_page(s, physical), EMS_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    std::memset(frame_page(s, physical), EMPTY_BUS, EMS_PAGE_SIZE);
}

void unmap(EmsState& s, int physical) {
    s.map[physical] = Mapping{};
    show_nothing(s, physical);
}

bool same_mapping(const Mapping& a, const Mapping& b) { return a.handle == b.handle && a.logical == b.logical; }

void map_page(EmsState& s, int physical, Mapping m) {
    if (same_mapping(s.map[physical], m)) return;
    const Handle& h = s.handles[m.handle];
    void* at = mmap(frame_page(s, physical), EMS_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, h.file,
                    static_cast<off_t>(m.logical) * EMS_PAGE_SIZE);
    if (at == MAP_FAILED) {
        unmap(s, physical);
        return;
    }
    s.map[physical] = m;
}

#else

uint8_t* make_frame() { return new uint8_t[EMS_FRAME_SIZE]; }

bool give_pages(Handle& h, uint16_t pages) {
    h.bytes.assign(static_cast<size_t>(pages) * EMS_PAGE_SIZE, 0);
    h.pages = pages;
    return true;
}

void take_pages(Handle& h) {
    h.bytes.clear();
    h.pages = 0;
}

void show_nothing(EmsState& s, int physical) { std::memset(frame_page(s, physical), EMPTY_BUS, EMS_PAGE_SIZE); }

uint8_t* logical_page(EmsState& s, const Mapping& m) {
    return s.handles[m.handle].bytes.data() + static_cast<size_t>(m.logical) * EMS_PAGE_SIZE;
}

// Copies what was written through a physical page back into its logical page.
void write_back(EmsState& s, int physical) {
    const Mapping& m = s.map[physical];
    if (m.handle >= 0) std::memcpy(logical_page(s, m), frame_page(s, physical), EMS_PAGE_SIZE);
}

void unmap(EmsState& s, int physical) {
    write_back(s, physical);
    s.map[physical] = Mapping{};
    show_nothing(s, physical);
}

bool same_mapping(const Mapping& a, const Mapping& b) { return a.handle == b.handle && a.logical == b.logical; }

void map_page(EmsState& s, int physical, Mapping m) {
    // Mapping again the page a physical page already shows changes nothing, unless the page
    // is also seen through another physical page, whose writes the copy below brings in.
    bool aliased = false;
    for (int q = 0; q < EMS_PHYSICAL_PAGES; ++q)
        if (q != physical && same_mapping(s.map[q], m)) aliased = true;
    if (same_mapping(s.map[physical], m) && !aliased) return;
    write_back(s, physical);
    // The same logical page may also sit in another physical page: bring its writes home
    // before the copy, so both views start alike.
    for (int q = 0; q < EMS_PHYSICAL_PAGES; ++q)
        if (q != physical && same_mapping(s.map[q], m)) write_back(s, q);
    s.map[physical] = m;
    std::memcpy(frame_page(s, physical), logical_page(s, m), EMS_PAGE_SIZE);
}

#endif

void rebuild(EmsState& s) {
    for (Handle& h : s.handles) take_pages(h);
    uint8_t* frame = s.frame ? s.frame : make_frame();
    s = EmsState{};
    s.frame = frame;
    s.present = options().ems;
    s.total_pages = static_cast<uint16_t>(std::clamp(options().ems_pages, 0, EMS_MAX_PAGES));
    s.free_pages = s.total_pages;
    s.handles[0].open = true;  // the operating system's handle, always open, no pages
    // Without memory for a frame there is no manager.
    if (!s.frame) s.present = false;
    if (s.frame)
        for (int p = 0; p < EMS_PHYSICAL_PAGES; ++p) show_nothing(s, p);
    if (s.present) set_name(s, "EMMXXXX0");
}

EmsState& state() {
    static EmsState s;
    static const bool built = (rebuild(s), true);
    (void)built;
    return s;
}

bool valid_handle(const EmsState& s, uint16_t handle) { return handle < EMS_MAX_HANDLES && s.handles[handle].open; }

}  // namespace

const uint8_t* emm_vector_segment_name() { return state().vector_segment_name.data(); }

uint8_t emm_page_frame_segment(uint16_t& segment) {
    if (!state().present) return EMS_SOFTWARE_MALFUNCTION;
    segment = EMS_PAGE_FRAME_SEGMENT;
    return EMS_OK;
}

uint8_t emm_page_counts(uint16_t& total, uint16_t& free_pages) {
    const EmsState& s = state();
    if (!s.present) return EMS_SOFTWARE_MALFUNCTION;
    total = s.total_pages;
    free_pages = s.free_pages;
    return EMS_OK;
}

uint8_t emm_allocate(uint16_t pages, uint16_t& handle) {
    EmsState& s = state();
    if (!s.present) return EMS_SOFTWARE_MALFUNCTION;
    if (pages == 0) return EMS_ZERO_PAGES;
    if (pages > s.total_pages) return EMS_NOT_ENOUGH_PAGES;
    if (pages > s.free_pages) return EMS_NOT_ENOUGH_FREE_PAGES;
    for (int h = 1; h < EMS_MAX_HANDLES; ++h) {
        Handle& slot = s.handles[h];
        if (slot.open) continue;
        slot = Handle{};
        if (!give_pages(slot, pages)) return EMS_SOFTWARE_MALFUNCTION;
        slot.open = true;
        s.free_pages = static_cast<uint16_t>(s.free_pages - pages);
        handle = static_cast<uint16_t>(h);
        return EMS_OK;
    }
    return EMS_NO_HANDLES;
}

uint8_t emm_map(uint16_t handle, uint16_t logical, uint8_t physical) {
    EmsState& s = state();
    if (!s.present) return EMS_SOFTWARE_MALFUNCTION;
    if (!valid_handle(s, handle)) return EMS_INVALID_HANDLE;
    if (physical >= EMS_PHYSICAL_PAGES) return EMS_PHYSICAL_PAGE_OUT_OF_RANGE;
    if (logical == EMS_UNMAP_PAGE) {
        unmap(s, physical);
        return EMS_OK;
    }
    if (logical >= s.handles[handle].page_count()) return EMS_LOGICAL_PAGE_OUT_OF_RANGE;
    map_page(s, physical, Mapping{handle, logical});
    return EMS_OK;
}

uint8_t emm_release(uint16_t handle) {
    EmsState& s = state();
    if (!s.present) return EMS_SOFTWARE_MALFUNCTION;
    if (!valid_handle(s, handle)) return EMS_INVALID_HANDLE;
    Handle& h = s.handles[handle];
    if (h.map_saved) return EMS_MAP_CONTEXT_SAVED;
    for (int p = 0; p < EMS_PHYSICAL_PAGES; ++p)
        if (s.map[p].handle == handle) unmap(s, p);
    s.free_pages = static_cast<uint16_t>(s.free_pages + h.page_count());
    take_pages(h);
    // The operating system's handle loses its pages but stays open.
    if (handle != 0) h.open = false;
    return EMS_OK;
}

uint8_t emm_version(uint8_t& bcd_version) {
    if (!state().present) return EMS_SOFTWARE_MALFUNCTION;
    bcd_version = state().version;
    return EMS_OK;
}

uint8_t emm_save_map(uint16_t handle) {
    EmsState& s = state();
    if (!s.present) return EMS_SOFTWARE_MALFUNCTION;
    if (!valid_handle(s, handle)) return EMS_INVALID_HANDLE;
    Handle& h = s.handles[handle];
    if (h.map_saved) return EMS_ALREADY_SAVED;
    h.map_saved = true;
    h.saved_map = s.map;
    return EMS_OK;
}

uint8_t emm_restore_map(uint16_t handle) {
    EmsState& s = state();
    if (!s.present) return EMS_SOFTWARE_MALFUNCTION;
    if (!valid_handle(s, handle)) return EMS_INVALID_HANDLE;
    Handle& h = s.handles[handle];
    if (!h.map_saved) return EMS_NOT_SAVED;
    h.map_saved = false;
    for (int p = 0; p < EMS_PHYSICAL_PAGES; ++p) {
        const Mapping m = h.saved_map[p];
        // A page of a handle released since the save is gone: that physical page stays empty.
        const bool still_there = m.handle >= 0 && s.handles[m.handle].open && m.logical < s.handles[m.handle].page_count();
        if (still_there) map_page(s, p, m);
        else unmap(s, p);
    }
    return EMS_OK;
}

uint8_t emm_handle_count(uint16_t& count) {
    const EmsState& s = state();
    if (!s.present) return EMS_SOFTWARE_MALFUNCTION;
    count = static_cast<uint16_t>(std::count_if(s.handles.begin(), s.handles.end(), [](const Handle& h) { return h.open; }));
    return EMS_OK;
}

uint8_t emm_handle_pages(uint16_t handle, uint16_t& pages) {
    const EmsState& s = state();
    if (!s.present) return EMS_SOFTWARE_MALFUNCTION;
    if (!valid_handle(s, handle)) return EMS_INVALID_HANDLE;
    pages = s.handles[handle].page_count();
    return EMS_OK;
}

uint8_t* emm_frame() { return state().frame; }

void ems_reset() { rebuild(state()); }

void emm_set_vector_segment_name(const char* name) { set_name(state(), name); }

void emm_set_version(uint8_t bcd_version) { state().version = bcd_version; }

}  // namespace platform
