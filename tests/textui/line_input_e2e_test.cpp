// The line editor in the real program, through the fields that use it: a key that does not fit
// a full field, overwrite mode in a full field, and the idiom form's first meaning line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "johab/johab_unicode.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/idiom/program_copy.h"

namespace {

using platform::Adapter;

// A refused key leaves the field as it was, Backspace then deletes and a new syllable goes in:
// each of the three boxes opens the list of 한.
TEST(LineInputE2E, AFullReadingBoxRefusesAKeyAndStillTakesBackspaceAndANewSyllable) {
    const e2e::RunResult r = e2e::run_program("line_input/reading_box.keys", Adapter::vga, "line_input_reading_box");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("한자사전"), 3);
}

// Overwrite mode makes nothing longer: 하 takes the place of "ab" in the full box.
TEST(LineInputE2E, OverwriteInAFullFieldReplacesWhatIsUnderTheCursor) {
    const e2e::RunResult r = e2e::run_program("line_input/overwrite_full.keys", Adapter::vga, "line_input_overwrite");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(r.find("하cdefghijklmnopqrst"), 0);
}

// A letter that does not fit the full first meaning line is carried to the second, as a
// syllable is.
TEST(LineInputE2E, ALetterThatDoesNotFitTheFirstMeaningLineGoesOnInTheSecond) {
    const idiom_e2e::ProgramCopy copy = idiom_e2e::make_program_copy("line_input_form_full_line");
    const e2e::RunResult r = idiom_e2e::run_in_copy(copy, "line_input/form_full_line.keys", "run");
    ASSERT_EQ(r.status, 0) << r.err;
    const idiom_e2e::IdiomFileContents file = idiom_e2e::read_idiom_file(copy.idiom_file());
    ASSERT_FALSE(file.records.empty());
    const idiom::IdiomRecord& added = file.records.back();
    EXPECT_EQ(idiom_e2e::text_of(added.meaning1, sizeof added.meaning1), std::string(40, 'x'));
    EXPECT_EQ(idiom_e2e::text_of(added.meaning2, sizeof added.meaning2), "QR");
}

}  // namespace
