// The expanded-memory layer over the platform's manager calls.
#include "screen/ems.h"

#include <string_view>

#include "platform/ems.h"

namespace screen {
namespace {

// Wraps the expanded-memory manager calls and turns their status bytes into plain return values.
// Each manager call that reports a status goes through ok, which stores the byte for ems_status
// and decides between the result and the error value. The stored status therefore describes the
// latest such call only, so read it before making another one.
struct EmsLayerState {
    uint16_t status = 0;
};

EmsLayerState& state() {
    static EmsLayerState s;
    return s;
}

bool ok(uint8_t status) {
    state().status = status;
    return status == platform::EMS_OK;
}

// A handle of -1 from a failed ems_allocate goes to the manager as 0xFFFF.
uint16_t handle_arg(int handle) { return static_cast<uint16_t>(handle); }

}  // namespace

uint16_t ems_status() { return state().status; }

// The presence test calls no manager function, so it is safe without one: it compares the
// name field under the INT 67h vector with the manager's device name, seven bytes.
int ems_present() {
    constexpr std::string_view manager_name = "EMMXXXX";
    const uint8_t* name = platform::emm_vector_segment_name();
    for (size_t i = 0; i < manager_name.size(); ++i)
        if (name[i] != static_cast<uint8_t>(manager_name[i])) return 0;
    return 1;
}

uint16_t ems_page_frame() {
    uint16_t segment = 0;
    return ok(platform::emm_page_frame_segment(segment)) ? segment : 0;
}

uint16_t ems_total_pages() {
    uint16_t total = 0, free_pages = 0;
    // Zero pages is a valid answer, so the error value has to be 0xFFFF here.
    return ok(platform::emm_page_counts(total, free_pages)) ? total : 0xFFFF;
}

uint16_t ems_free_pages() {
    uint16_t total = 0, free_pages = 0;
    return ok(platform::emm_page_counts(total, free_pages)) ? free_pages : 0xFFFF;
}

int ems_allocate(int pages) {
    uint16_t handle = 0;
    // Clamping keeps the cast below from wrapping: 65537 would otherwise ask for a single page.
    if (pages < 0 || pages > 0xFFFF) pages = 0xFFFF;
    return ok(platform::emm_allocate(static_cast<uint16_t>(pages), handle)) ? handle : -1;
}

int ems_map(int handle, int logical_page, int physical_page) {
    // Without this, physical page 256 would be cut to 0 and map over a real page.
    if (physical_page < 0 || physical_page > 0xFF) physical_page = 0xFF;
    return ok(platform::emm_map(handle_arg(handle), static_cast<uint16_t>(logical_page),
                                static_cast<uint8_t>(physical_page)))
               ? 1
               : -1;
}

int ems_free(int handle) { return ok(platform::emm_release(handle_arg(handle))) ? 1 : -1; }

int ems_version() {
    uint8_t bcd = 0;
    if (!ok(platform::emm_version(bcd))) return -1;
    // The version is packed as two decimal digits: 0x32 gives 3 * 10 + 2 = 32.
    return (bcd >> 4) * 10 + (bcd & 0x0F);
}

int ems_save_map(int handle) { return ok(platform::emm_save_map(handle_arg(handle))) ? 1 : -1; }
int ems_restore_map(int handle) { return ok(platform::emm_restore_map(handle_arg(handle))) ? 1 : -1; }

int ems_handle_count() {
    uint16_t count = 0;
    return ok(platform::emm_handle_count(count)) ? count : -1;
}

int ems_handle_pages(int handle) {
    uint16_t pages = 0;
    return ok(platform::emm_handle_pages(handle_arg(handle), pages)) ? pages : -1;
}

uint8_t* ems_frame_pointer(int physical_page) {
    // A page out of range returns before the manager is asked, so ems_status keeps its earlier
    // value.
    if (physical_page < 0 || physical_page >= platform::EMS_PHYSICAL_PAGES) return nullptr;
    if (ems_page_frame() == 0) return nullptr;
    return platform::emm_frame() + physical_page * platform::EMS_PAGE_SIZE;
}

void ems_layer_reset() { state() = EmsLayerState{}; }

}  // namespace screen
