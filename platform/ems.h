// The expanded-memory manager: logical pages of 16 KB held in ordinary memory, mapped into a
// 64 KB page frame of four physical pages. Present or absent by --ems, sized by --ems-pages.
#pragma once

#include <cstdint>

namespace platform {

constexpr int EMS_PAGE_SIZE = 16384;
constexpr int EMS_PHYSICAL_PAGES = 4;
constexpr int EMS_FRAME_SIZE = EMS_PAGE_SIZE * EMS_PHYSICAL_PAGES;
constexpr uint16_t EMS_PAGE_FRAME_SEGMENT = 0xE000;
constexpr uint8_t EMS_VERSION = 0x40;  // BCD 4.0
// Handles 1..EMS_MAX_HANDLES - 1 are given out; handle 0 belongs to the operating system.
constexpr int EMS_MAX_HANDLES = 255;
// The most pages a manager can hold (32 MB); a larger --ems-pages is cut to this.
constexpr int EMS_MAX_PAGES = 2048;
// Logical page number that unmaps a physical page.
constexpr uint16_t EMS_UNMAP_PAGE = 0xFFFF;

// Manager status codes (the byte the manager returns in AH).
constexpr uint8_t EMS_OK = 0x00;
constexpr uint8_t EMS_SOFTWARE_MALFUNCTION = 0x80;  // also the answer when no manager is there
constexpr uint8_t EMS_INVALID_HANDLE = 0x83;
constexpr uint8_t EMS_NO_HANDLES = 0x85;
constexpr uint8_t EMS_MAP_CONTEXT_SAVED = 0x86;     // release refused: a saved map is pending
constexpr uint8_t EMS_NOT_ENOUGH_PAGES = 0x87;
constexpr uint8_t EMS_NOT_ENOUGH_FREE_PAGES = 0x88;
constexpr uint8_t EMS_ZERO_PAGES = 0x89;
constexpr uint8_t EMS_LOGICAL_PAGE_OUT_OF_RANGE = 0x8A;
constexpr uint8_t EMS_PHYSICAL_PAGE_OUT_OF_RANGE = 0x8B;
constexpr uint8_t EMS_SAVE_AREA_FULL = 0x8C;
constexpr uint8_t EMS_ALREADY_SAVED = 0x8D;
constexpr uint8_t EMS_NOT_SAVED = 0x8E;

// Each call below is one manager function: it returns the manager's status byte and fills
// the outputs only on success. Without a manager every call answers EMS_SOFTWARE_MALFUNCTION.
// The eight bytes at offset 10 of the segment the INT 67h vector points into: the name field
// of the manager's device header ("EMMXXXX0") when a manager is loaded, zeros when not.
const uint8_t* emm_vector_segment_name();
uint8_t emm_page_frame_segment(uint16_t& segment);
uint8_t emm_page_counts(uint16_t& total, uint16_t& free_pages);
uint8_t emm_allocate(uint16_t pages, uint16_t& handle);
// Maps a logical page of the handle into physical page 0..3; EMS_UNMAP_PAGE unmaps it.
uint8_t emm_map(uint16_t handle, uint16_t logical_page, uint8_t physical_page);
uint8_t emm_release(uint16_t handle);
uint8_t emm_version(uint8_t& bcd_version);
uint8_t emm_save_map(uint16_t handle);
uint8_t emm_restore_map(uint16_t handle);
uint8_t emm_handle_count(uint16_t& count);
uint8_t emm_handle_pages(uint16_t handle, uint16_t& pages);

// The 64 KB page frame: physical page p at byte p * 16384. What a read there sees is the
// logical page currently mapped into that physical page (nothing of a page not mapped: those
// bytes read 0xFF, as an empty bus does). Writes there reach the mapped logical page.
uint8_t* emm_frame();

// Rebuilds the manager from the current options (tests).
void ems_reset();
// For tests of the presence test and the version answer: another driver's name under the
// vector (up to eight bytes, the rest zero), another BCD version.
void emm_set_vector_segment_name(const char* name);
void emm_set_version(uint8_t bcd_version);

}  // namespace platform
