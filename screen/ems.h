// The expanded-memory layer: one call per manager function, each keeping the manager's status
// byte in ems_status.
#pragma once

#include <cstdint>

namespace screen {

uint16_t ems_status();
// 1 when a manager is loaded; calls no manager function.
int ems_present();
// Page-frame segment, 0 on error.
uint16_t ems_page_frame();
// Pages in all / unallocated; 0xFFFF on error.
uint16_t ems_total_pages();
uint16_t ems_free_pages();
// A handle, or -1.
int ems_allocate(int pages);
// 1, or -1 on error.
int ems_map(int handle, int logical_page, int physical_page);
int ems_free(int handle);
// Version as a decimal number (40 for 4.0), or -1.
int ems_version();
int ems_save_map(int handle);
int ems_restore_map(int handle);
int ems_handle_count();
int ems_handle_pages(int handle);
// Physical page p (0-3) of the page frame; nullptr when the frame query fails.
uint8_t* ems_frame_pointer(int physical_page);

// Status back to 0 (tests).
void ems_layer_reset();

}  // namespace screen
