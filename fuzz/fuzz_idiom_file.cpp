// Fuzz target: hjidiom.dat as the dictionary program opens it. The first byte, when its top
// bit is set, lets the heap grant only its low six bits' worth of allocations (the paths out of
// memory must free what they took); the other bytes are the file. Every
// loaded record is fetched through the record cache, its fields read with the format helpers,
// and one record is rewritten and one appended, so a header count that disagrees with the
// file's length or a field without its NUL shows as an out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/resources.h"
#include "fuzz/fuzz_support.h"
#include "idiom/idiom_file.h"
#include "idiom/idiom_file_format.h"

namespace {

void ignore_message(int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return -1;
    idiom::idiom_file_reset();
    idiom::set_idiom_message_sink(ignore_message);
    if (size == 0) return -1;
    idiom::set_idiom_allocation_limit((data[0] & 0x80) ? data[0] & 0x3F : -1);
    ++data;
    --size;
    core::set_data_directory(fuzz::scratch_dir() + "/");
    fuzz::write_scratch(idiom::IDIOM_FILE_NAME, data, size);

    if (size >= static_cast<size_t>(idiom::IDIOM_HEADER_SIZE)) {
        (void)idiom::idiom_header_valid(data);
        (void)idiom::idiom_header_count(data);
    }
    if (!idiom::idiom_open(idiom::IDIOM_FILE_NAME)) {
        idiom::idiom_file_reset();
        return 0;
    }
    const int count = idiom::idiom_count();
    if (count < 0 || count > idiom::IDIOM_MAX_RECORDS) std::abort();
    for (int k = -1; k <= count; ++k) {
        // A damaged reading without its NUL gives a key of the whole field.
        const char* key = idiom::idiom_key(k);
        if (key == nullptr || std::strlen(key) > sizeof(idiom::IdiomRecord::reading)) std::abort();
        idiom::IdiomRecord* r = idiom::idiom_record(k);
        // Outside the records there is none; inside, only a refused allocation gives none.
        if ((k < 0 || k >= count) && r != nullptr) std::abort();
        if (r == nullptr) continue;
        if (idiom::idiom_field_text(r->reading).size() > sizeof r->reading ||
            idiom::idiom_field_text(r->meaning2).size() > sizeof r->meaning2)
            std::abort();
    }
    if (count > 0) {
        if (const idiom::IdiomRecord* last = idiom::idiom_record(count - 1)) {
            const idiom::IdiomRecord copy = *last;
            (void)idiom::idiom_write_record(count - 1, copy);
            (void)idiom::idiom_append(idiom::IDIOM_FILE_NAME, copy);
        }
    }
    idiom::idiom_file_reset();
    idiom::set_idiom_allocation_limit(-1);
    return 0;
}
