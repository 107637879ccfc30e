// Fuzz target: the start-up reading of hbusu.fnt, hanja.tbl and hmean.dat, as the start
// sequence does it (without ending the run on a failure). The first byte says which files are
// there and which are links to an endless device, and whether a missing meaning file is to be
// made; then each file is a three-byte length (up to 16 MB, far past every limit) and a pattern
// it repeats. A sound start must leave index tables no lookup can leave, and every record
// fetchable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/index_file.h"
#include "dict/meaning_record.h"
#include "core/resources.h"
#include "core/store.h"
#include "fuzz/fuzz_support.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"

namespace {

constexpr const char* FILES[] = {"hbusu.fnt", "hanja.tbl", "hmean.dat"};

void write_file(const char* name, fuzz::ByteReader& in, uint8_t flags, int which) {
    const std::string path = fuzz::scratch_path(name);
    std::remove(path.c_str());
    const uint32_t length = in.u24();
    const size_t pattern_size = std::min<size_t>(in.u8() + 1u, in.rest_size());
    const uint8_t* pattern = in.rest();
    in.pos += pattern_size;
    if (flags & (1u << which)) return;  // missing
    if (flags & (8u << which)) {
        if (::symlink("/dev/zero", path.c_str()) != 0) std::abort();
        return;
    }
    std::vector<uint8_t> bytes(length, 0);
    if (pattern_size > 0)
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = pattern[i % pattern_size];
    fuzz::write_scratch(name, bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in{data, size};
    const uint8_t flags = in.u8();
    core::store_reset();
    platform::keyboard_reset();
    core::set_data_directory(fuzz::scratch_dir() + "/");
    for (int i = 0; i < 3; ++i) write_file(FILES[i], in, flags, i);
    platform::install_key_script(platform::parse_key_script((flags & 0x40) ? "key y\n" : "key n\n").events);

    const core::StartupLoad load = core::load_dictionary_files();
    if (load.ok) {
        if (!dict::check_index_tables(core::index_tables()).empty()) std::abort();
        for (int i : {0, 49, 50, 4000, dict::HANJA_COUNT - 1}) (void)core::fetch_meaning_record(i);
        for (int r : {-1, 0, 235, 236}) (void)core::radical_glyph(r);
        if (core::radical_glyphs().size() > core::RADICAL_FONT_LIMIT) std::abort();
    }
    platform::install_key_script({});
    platform::keyboard_reset();
    core::store_reset();
    return 0;
}
