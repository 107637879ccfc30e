// Fuzz target: hmean.dat records. The bytes are the meaning file (a few records, the rest of
// the file missing); each record read is shown in the information panel and taken through
// every field of the entry editor, so the store's accessors, the panel's field readers and the
// line editor all meet radicals, stroke counts and meaning texts as a damaged file has them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dict/hanja_tables.h"
#include "dict/meaning_record.h"
#include "core/hanja_panel.h"
#include "core/resources.h"
#include "core/store.h"
#include "fuzz/fuzz_support.h"
#include "platform/keycodes.h"
#include "textui/hangul_automaton.h"
#include "textui/input_state.h"
#include "textui/key_reader.h"
#include "textui/line_input.h"

namespace {

void check_text(std::string_view text) {
    if (text.size() > static_cast<size_t>(dict::MEANING_TEXT_MAX)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Ten records are enough to meet every field; more only slows each run.
    if (size > 10 * static_cast<size_t>(dict::MEANING_RECORD_SIZE)) return -1;
    // Odd sizes on the Hercules screen, even ones on VGA.
    fuzz::start_screen((size & 1) ? platform::Adapter::hercules : platform::Adapter::vga);
    core::store_reset();
    core::set_data_directory(fuzz::scratch_dir() + "/");
    const std::string path = fuzz::write_scratch("hmean.dat", data, size);
    if (!core::open_meaning_file(path)) std::abort();
    core::fill_record_cache();

    const int records = static_cast<int>(size / dict::MEANING_RECORD_SIZE);
    // The first and the last whole record, the partly present one after them, the last Hanja
    // (never present in so short a file).
    for (int index : {0, records - 1, records, dict::HANJA_COUNT - 1}) {
        if (index < 0) continue;
        dict::MeaningRecord* record = core::fetch_meaning_record(index);
        if (record == nullptr) std::abort();
        check_text(dict::record_meaning1_text(*record));
        check_text(dict::record_meaning2_text(*record));
        if (core::panel_radical_name(dict::record_radical(*record)) == nullptr) std::abort();
        // Down through the radical, stroke, total and both meaning lines, then Esc; the spare
        // Esc keys end any field that took a key for its own.
        fuzz::feed_keys({{platform::KEY_DOWN, 0}, {platform::KEY_DOWN, 0}, {platform::KEY_DOWN, 0},
                         {platform::KEY_DOWN, 0}, {platform::KEY_DOWN, 0}, {platform::KEY_ESC, 0},
                         {platform::KEY_ESC, 0}, {platform::KEY_ESC, 0}, {platform::KEY_ESC, 0}});
        core::view_and_edit_entry(dict::hanja_code_of(index).data(), *record);
        platform::keyboard_reset();
    }
    core::store_reset();
    return 0;
}
