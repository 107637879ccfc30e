// The expanded-memory layer: results, error values and the status byte.
#include <gtest/gtest.h>

#include "platform/ems.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "screen/ems.h"
#include "screen/reset.h"

namespace {

using namespace screen;

// The options are set before the resets, so a test starts with a manager of the size it asked for,
// or with none.
void start_ems(bool present, int pages = 64) {
    platform::Options o;
    o.ems = present;
    o.ems_pages = pages;
    platform::set_options(o);
    platform::reset_platform();
    reset_screen();
}

TEST(Ems, AManagerAnswersEveryCall) {
    start_ems(true, 20);
    EXPECT_EQ(ems_present(), 1);
    EXPECT_EQ(ems_version(), 40);
    EXPECT_EQ(ems_page_frame(), 0xE000);
    EXPECT_EQ(ems_total_pages(), 20);
    const int handle = ems_allocate(10);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(ems_status(), 0);
    EXPECT_EQ(ems_free_pages(), 10);
    EXPECT_EQ(ems_handle_pages(handle), 10);
    EXPECT_EQ(ems_handle_count(), 2);  // the operating system's handle 0 and ours
    // Both numbers are the last that fit: logical page 9 of the 10 allocated and physical page 3
    // of the four in the frame.
    EXPECT_EQ(ems_map(handle, 9, 3), 1);
    EXPECT_EQ(ems_save_map(handle), 1);
    EXPECT_EQ(ems_restore_map(handle), 1);
    EXPECT_EQ(ems_frame_pointer(3), platform::emm_frame() + 3 * 16384);
    EXPECT_EQ(ems_free(handle), 1);
}

TEST(Ems, ErrorsGiveTheErrorValueAndKeepTheStatus) {
    start_ems(true, 8);
    EXPECT_EQ(ems_allocate(10), -1);
    EXPECT_EQ(ems_status(), platform::EMS_NOT_ENOUGH_PAGES);
    const int handle = ems_allocate(2);
    ASSERT_GE(handle, 0);
    // A call that succeeds sets the status back to 0.
    EXPECT_EQ(ems_status(), 0);
    // A handle with two pages has logical pages 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(ems_map(handle, 2, 0), -1);
    EXPECT_EQ(ems_status(), platform::EMS_LOGICAL_PAGE_OUT_OF_RANGE);
    EXPECT_EQ(ems_map(handle, 0, 4), -1);
    EXPECT_EQ(ems_status(), platform::EMS_PHYSICAL_PAGE_OUT_OF_RANGE);
    EXPECT_EQ(ems_free(handle + 7), -1);
    EXPECT_EQ(ems_status(), platform::EMS_INVALID_HANDLE);
    EXPECT_EQ(ems_frame_pointer(4), nullptr);
}

// Another driver under the vector is no manager, whichever of the seven bytes differs; the
// eighth is not compared. The version comes from its BCD byte.
TEST(Ems, ThePresenceTestComparesSevenBytesOfTheName) {
    start_ems(true);
    // These names differ in the first byte, in the seventh, by ending early and by case.
    for (const char* name : {"XMMXXXX0", "EMMXXXY0", "EMMXX", "emmxxxx0"}) {
        platform::emm_set_vector_segment_name(name);
        EXPECT_EQ(ems_present(), 0) << name;
    }
    platform::emm_set_vector_segment_name("EMMXXXX9");
    EXPECT_EQ(ems_present(), 1);
    platform::emm_set_version(0x32);
    // The BCD digits are read as a decimal number: 0x32 gives 3 * 10 + 2 = 32.
    EXPECT_EQ(ems_version(), 32);
}

TEST(Ems, WithoutAManagerNothingIsPresent) {
    start_ems(false);
    EXPECT_EQ(ems_present(), 0);
    EXPECT_EQ(ems_frame_pointer(0), nullptr);
    // The failure value differs by call: 0xFFFF here, -1 from ems_allocate().
    EXPECT_EQ(ems_total_pages(), 0xFFFF);
    EXPECT_EQ(ems_allocate(10), -1);
    EXPECT_NE(ems_status(), 0);
}

}  // namespace
