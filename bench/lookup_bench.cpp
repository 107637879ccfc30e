// Reading lookups against a peer: the same 10,000 single-syllable readings looked up, each
// with the list of its Hanja, by hanjadic's store and by libhangul's Hanja table, both
// including their load; then the same lists with each Hanja's meaning read as well (hanjadic:
// its meaning record; libhangul: the entry's comment). Prints "NAME SECONDS ENTRIES CHECK"
// lines; ENTRIES counts the Hanja listed (the two tables hold different numbers of Hanja per
// reading, so the fair comparison is the time per listed entry).
#include <hangul.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "dict/hanja_tables.h"
#include "dict/hanja_tables_data.h"
#include "dict/index_file.h"
#include "core/resources.h"
#include "core/store.h"
#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"
#include "textui/hanja_conversion.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The readings of the built-in table, in UTF-8 and in Johab, without building the table
// itself (that is part of the store's load).
struct Queries {
    std::vector<std::string> utf8, johab;
};

Queries make_queries(int n) {
    Queries q;
    uint32_t seed = 7;
    for (int k = 0; k < n; ++k) {
        seed = seed * 1103515245u + 12345u;
        const auto& r = dict::kReadingCounts[(seed >> 8) % dict::kReadingCounts.size()];
        q.utf8.emplace_back(r.reading);
        q.johab.push_back(johab::from_utf8(r.reading));
    }
    return q;
}

}  // namespace

// lookup_bench PROGRAM_DIR [QUERIES] [HANJA_TXT]
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: hj_bench_lookup PROGRAM_DIR [QUERIES] [HANJA_TXT]\n", stderr);
        return 64;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const int n = argc > 2 ? std::atoi(argv[2]) : 10000;
    const char* hanja_txt = argc > 3 ? argv[3] : nullptr;
    const Queries q = make_queries(n);

    // hanjadic: the store's load (index file, meaning file with its record cache, the reading
    // table), then for each reading its entry and the codes of all its Hanja.
    auto t0 = Clock::now();
    core::set_data_directory(dir);
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(core::make_data_path("hanja.tbl").c_str(), "rb")) {
        bytes.resize(30404);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    const dict::IndexFileResult index = dict::parse_index_file(bytes);
    if (!index.ok || !core::open_meaning_file(core::make_data_path("hmean.dat"))) {
        std::fputs("hj_bench_lookup: the program directory has no usable hanja.tbl and hmean.dat\n", stderr);
        return 1;
    }
    core::index_tables() = index.tables;
    core::fill_record_cache();
    const double ours_load = seconds_since(t0);
    long ours_listed = 0;
    unsigned ours_sum = 0;
    for (const std::string& s : q.johab) {
        const int e = textui::find_reading(s.c_str());
        if (e < 0) continue;
        const dict::ReadingEntry& entry = dict::reading_table()[static_cast<size_t>(e)];
        for (int i = entry.first; i < entry.first + entry.count; ++i) {
            ours_sum += johab::hanja_code(i);
            ++ours_listed;
        }
    }
    const double ours = seconds_since(t0);

    // The same lists with each Hanja's meaning record read as well (through the 50-slot record
    // cache), the load included as above.
    t0 = Clock::now();
    long with_meanings = 0, meaning_check = 0;
    for (const std::string& s : q.johab) {
        const int e = textui::find_reading(s.c_str());
        if (e < 0) continue;
        const dict::ReadingEntry& entry = dict::reading_table()[static_cast<size_t>(e)];
        for (int i = entry.first; i < entry.first + entry.count; ++i) {
            ours_sum += johab::hanja_code(i);
            meaning_check += core::fetch_meaning_record(i)->bytes[6] != 0;
            ++with_meanings;
        }
    }
    const double ours_meanings = ours_load + seconds_since(t0);

    // libhangul: load its Hanja table, then an exact match per reading and the whole list; with
    // meanings, each entry's comment is read too.
    auto peer_run = [&](bool meanings, long& listed, unsigned& sum) {
        const auto start = Clock::now();
        HanjaTable* table = hanja_table_load(hanja_txt);
        if (!table) return -1.0;
        for (const std::string& s : q.utf8) {
            HanjaList* list = hanja_table_match_exact(table, s.c_str());
            if (!list) continue;
            const int size = hanja_list_get_size(list);
            for (int k = 0; k < size; ++k) {
                sum += static_cast<unsigned char>(hanja_list_get_nth_value(list, static_cast<unsigned>(k))[0]);
                if (meanings) sum += static_cast<unsigned char>(hanja_list_get_nth_comment(list, static_cast<unsigned>(k))[0]);
                ++listed;
            }
            hanja_list_delete(list);
        }
        const double took = seconds_since(start);
        hanja_table_delete(table);
        return took;
    };
    long peer_listed = 0, peer_listed_meanings = 0;
    unsigned peer_sum = 0;
    const double peer = peer_run(false, peer_listed, peer_sum);
    const double peer_meanings = peer_run(true, peer_listed_meanings, peer_sum);
    if (peer < 0 || peer_meanings < 0) {
        std::fputs("hj_bench_lookup: libhangul's Hanja table does not load\n", stderr);
        return 1;
    }

    std::printf("hanjadic %.6f %ld %u\n", ours, ours_listed, ours_sum);
    std::printf("hanjadic_meanings %.6f %ld %ld\n", ours_meanings, with_meanings, meaning_check);
    std::printf("libhangul %.6f %ld %u\n", peer, peer_listed, peer_sum);
    std::printf("libhangul_meanings %.6f %ld %u\n", peer_meanings, peer_listed_meanings, peer_sum);
    return 0;
}
