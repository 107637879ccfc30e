// The expanded-memory manager: presence by option, status codes, allocation limits and the
// page frame's real mapping.
#include "platform/ems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/options.h"
#include "platform/reset.h"

namespace platform {
namespace {

class Ems : public ::testing::Test {
protected:
    void start(bool present, int pages) {
        Options o;
        o.ems = present;
        o.ems_pages = pages;
        set_options(o);
        reset_platform();
    }
    void SetUp() override { start(true, 64); }
    void TearDown() override {
        set_options(Options{});
        reset_platform();
    }
    static uint8_t* page(int p) { return emm_frame() + p * EMS_PAGE_SIZE; }
    static bool page_is_empty(int p) {
        for (int i = 0; i < EMS_PAGE_SIZE; ++i)
            if (page(p)[i] != 0xFF) return false;
        return true;
    }
};

TEST_F(Ems, AbsentManagerAnswersNothing) {
    start(false, 64);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(emm_vector_segment_name()), 8), std::string(8, '\0'));
    uint16_t a = 7, b = 7;
    uint8_t v = 7;
    EXPECT_NE(emm_page_frame_segment(a), EMS_OK);
    EXPECT_NE(emm_page_counts(a, b), EMS_OK);
    EXPECT_NE(emm_allocate(1, a), EMS_OK);
    EXPECT_NE(emm_version(v), EMS_OK);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(v, 7);
}

TEST_F(Ems, PresentManagerReportsItself) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(emm_vector_segment_name()), 8), "EMMXXXX0");
    uint16_t segment = 0, total = 0, free_pages = 0, handles = 0;
    uint8_t version = 0;
    EXPECT_EQ(emm_page_frame_segment(segment), EMS_OK);
    EXPECT_EQ(segment, 0xE000);
    EXPECT_EQ(emm_version(version), EMS_OK);
    EXPECT_EQ(version, 0x40);
    EXPECT_EQ(emm_page_counts(total, free_pages), EMS_OK);
    EXPECT_EQ(total, 64);
    EXPECT_EQ(free_pages, 64);
    EXPECT_EQ(emm_handle_count(handles), EMS_OK);
    EXPECT_EQ(handles, 1) << "only the operating system's handle";
}

TEST_F(Ems, AllocationFailsWhenPagesRunShort) {
    start(true, 10);
    uint16_t h1 = 0, h2 = 0, unused = 0xBEEF;
    EXPECT_EQ(emm_allocate(11, unused), EMS_NOT_ENOUGH_PAGES);
    EXPECT_EQ(emm_allocate(0, unused), EMS_ZERO_PAGES);
    ASSERT_EQ(emm_allocate(6, h1), EMS_OK);
    EXPECT_EQ(emm_allocate(5, unused), EMS_NOT_ENOUGH_FREE_PAGES);
    EXPECT_EQ(unused, 0xBEEF);
    ASSERT_EQ(emm_allocate(4, h2), EMS_OK);
    EXPECT_NE(h1, h2);
    uint16_t total = 0, free_pages = 0, pages = 0;
    EXPECT_EQ(emm_page_counts(total, free_pages), EMS_OK);
    EXPECT_EQ(free_pages, 0);
    EXPECT_EQ(emm_handle_pages(h1, pages), EMS_OK);
    EXPECT_EQ(pages, 6);
    EXPECT_EQ(emm_release(h1), EMS_OK);
    EXPECT_EQ(emm_page_counts(total, free_pages), EMS_OK);
    EXPECT_EQ(free_pages, 6);

    // Too few pages for the whole Hanja font (10 pages) is the case start-up must survive.
    start(true, 3);
    EXPECT_EQ(emm_allocate(10, unused), EMS_NOT_ENOUGH_PAGES);
    start(true, 0);
    EXPECT_EQ(emm_allocate(1, unused), EMS_NOT_ENOUGH_PAGES);
}

TEST_F(Ems, BadHandlesAndPagesAreRefused) {
    uint16_t h = 0, pages = 0;
    ASSERT_EQ(emm_allocate(2, h), EMS_OK);
    EXPECT_EQ(emm_map(h, 2, 0), EMS_LOGICAL_PAGE_OUT_OF_RANGE);
    EXPECT_EQ(emm_map(h, 0, 4), EMS_PHYSICAL_PAGE_OUT_OF_RANGE);
    for (uint16_t bad : {uint16_t(h + 1), uint16_t(254), uint16_t(255), uint16_t(0xFFFF)}) {
        EXPECT_EQ(emm_map(bad, 0, 0), EMS_INVALID_HANDLE) << bad;
        EXPECT_EQ(emm_release(bad), EMS_INVALID_HANDLE) << bad;
        EXPECT_EQ(emm_handle_pages(bad, pages), EMS_INVALID_HANDLE) << bad;
    }
    ASSERT_EQ(emm_release(h), EMS_OK);
    EXPECT_EQ(emm_release(h), EMS_INVALID_HANDLE) << "a released handle is gone";
    EXPECT_EQ(emm_map(h, 0, 0), EMS_INVALID_HANDLE);
}

TEST_F(Ems, FrameShowsOnlyWhatIsMappedAndWritesPersist) {
    uint16_t h = 0;
    ASSERT_EQ(emm_allocate(10, h), EMS_OK);
    // Fill every logical page with its own number, the way a font is loaded page by page.
    for (uint16_t l = 0; l < 10; ++l) {
        ASSERT_EQ(emm_map(h, l, 0), EMS_OK);
        std::memset(page(0), 0x30 + l, EMS_PAGE_SIZE);
    }
    ASSERT_EQ(emm_map(h, EMS_UNMAP_PAGE, 0), EMS_OK);
    for (int p = 0; p < EMS_PHYSICAL_PAGES; ++p) EXPECT_TRUE(page_is_empty(p)) << "nothing mapped at " << p;

    ASSERT_EQ(emm_map(h, 3, 1), EMS_OK);
    EXPECT_EQ(page(1)[0], 0x33);
    EXPECT_EQ(page(1)[EMS_PAGE_SIZE - 1], 0x33);
    EXPECT_TRUE(page_is_empty(0));
    ASSERT_EQ(emm_map(h, 9, 1), EMS_OK);
    EXPECT_EQ(page(1)[100], 0x39) << "remapping shows the other page";

    // A write through the frame persists across a remap.
    page(1)[100] = 0xA5;
    ASSERT_EQ(emm_map(h, 0, 1), EMS_OK);
    EXPECT_EQ(page(1)[100], 0x30);
    ASSERT_EQ(emm_map(h, 9, 3), EMS_OK);
    EXPECT_EQ(page(3)[100], 0xA5);
    EXPECT_EQ(page(3)[101], 0x39);

    // The same logical page in two physical pages: a write in one is seen by a later map.
    ASSERT_EQ(emm_map(h, 5, 0), EMS_OK);
    page(0)[7] = 0x11;
    ASSERT_EQ(emm_map(h, 5, 2), EMS_OK);
    EXPECT_EQ(page(2)[7], 0x11);

    // Released pages leave the frame empty and cannot be seen by the next owner.
    ASSERT_EQ(emm_release(h), EMS_OK);
    for (int p = 0; p < EMS_PHYSICAL_PAGES; ++p) EXPECT_TRUE(page_is_empty(p)) << p;
    uint16_t h2 = 0;
    ASSERT_EQ(emm_allocate(1, h2), EMS_OK);
    ASSERT_EQ(emm_map(h2, 0, 0), EMS_OK);
    EXPECT_EQ(page(0)[100], 0);
}

// Mapping a page where it is already mapped changes nothing (the glyph source does it for every
// glyph of a page), unless the page is also mapped elsewhere and written there.
TEST_F(Ems, MappingAPageAgainKeepsWhatWasWrittenThroughEitherView) {
    uint16_t h = 0;
    ASSERT_EQ(emm_allocate(4, h), EMS_OK);
    ASSERT_EQ(emm_map(h, 2, 1), EMS_OK);
    page(1)[9] = 0x5A;
    ASSERT_EQ(emm_map(h, 2, 1), EMS_OK);
    EXPECT_EQ(page(1)[9], 0x5A);
    ASSERT_EQ(emm_map(h, 0, 1), EMS_OK);
    ASSERT_EQ(emm_map(h, 2, 1), EMS_OK);
    EXPECT_EQ(page(1)[9], 0x5A) << "the write reached its page";

    ASSERT_EQ(emm_map(h, 2, 3), EMS_OK);
    page(3)[10] = 0x6B;
    ASSERT_EQ(emm_map(h, 2, 1), EMS_OK);
    EXPECT_EQ(page(1)[10], 0x6B) << "the other view's write comes in";
    EXPECT_EQ(page(1)[9], 0x5A);
}

#if defined(__linux__)
// Here a map is a mapping of the page itself, as on the card: a page seen through two physical
// pages shows a write through one in the other at once, with no remap between.
TEST_F(Ems, APageSeenTwiceIsOnePage) {
    uint16_t h = 0;
    ASSERT_EQ(emm_allocate(3, h), EMS_OK);
    ASSERT_EQ(emm_map(h, 2, 0), EMS_OK);
    ASSERT_EQ(emm_map(h, 2, 3), EMS_OK);
    page(3)[500] = 0x42;
    EXPECT_EQ(page(0)[500], 0x42);
    page(0)[EMS_PAGE_SIZE - 1] = 0x24;
    EXPECT_EQ(page(3)[EMS_PAGE_SIZE - 1], 0x24);
    ASSERT_EQ(emm_map(h, 1, 0), EMS_OK);
    EXPECT_EQ(page(0)[500], 0) << "another page shows its own bytes";
    EXPECT_EQ(page(3)[500], 0x42);
}
#endif

TEST_F(Ems, SavedMapComesBack) {
    uint16_t h = 0;
    ASSERT_EQ(emm_allocate(2, h), EMS_OK);
    ASSERT_EQ(emm_map(h, 0, 0), EMS_OK);
    page(0)[0] = 0x77;
    EXPECT_EQ(emm_restore_map(h), EMS_NOT_SAVED);
    ASSERT_EQ(emm_save_map(h), EMS_OK);
    EXPECT_EQ(emm_save_map(h), EMS_ALREADY_SAVED);
    ASSERT_EQ(emm_map(h, 1, 0), EMS_OK);
    page(0)[0] = 0x88;
    EXPECT_EQ(emm_release(h), EMS_MAP_CONTEXT_SAVED);
    ASSERT_EQ(emm_restore_map(h), EMS_OK);
    EXPECT_EQ(page(0)[0], 0x77);
    ASSERT_EQ(emm_map(h, 1, 1), EMS_OK);
    EXPECT_EQ(page(1)[0], 0x88);
    EXPECT_EQ(emm_release(h), EMS_OK);
}

}  // namespace
}  // namespace platform
