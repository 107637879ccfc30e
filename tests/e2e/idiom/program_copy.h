// The idiom and quiz end-to-end tests run hanjadic in a copy of the program directory, so that
// registering and editing never touch the build's own data files: the program and the files it
// may write are copied (the program by a hard link when possible), the fonts and texts linked.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "idiom/idiom_file_format.h"
#include "tests/e2e/e2e_support.h"

namespace idiom_e2e {

namespace fs = std::filesystem;

// The program directory copy of one test, with its working directory for shots and traces.
struct ProgramCopy {
    fs::path root;
    fs::path program_dir() const { return root / "prog"; }
    fs::path idiom_file() const { return program_dir() / idiom::IDIOM_FILE_NAME; }
};

inline ProgramCopy make_program_copy(const std::string& name) {
    ProgramCopy c{fs::path(HJ_TEST_TMP) / "e2e_idiom" / name};
    fs::remove_all(c.root);
    fs::create_directories(c.program_dir());
    const fs::path source(HJ_PROGRAM_DIR);
    for (const fs::directory_entry& e : fs::directory_iterator(source)) {
        const std::string file = e.path().filename().string();
        const fs::path target = c.program_dir() / file;
        std::error_code ec;
        if (file == "hanjadic") {
            // The program finds its data beside its own path, so it is never a symbolic link.
            fs::create_hard_link(e.path(), target, ec);
            if (ec) fs::copy_file(e.path(), target);
        } else if (file == idiom::IDIOM_FILE_NAME || file == "hmean.dat" || file == "hanja.tbl") {
            fs::copy_file(e.path(), target);
        } else {
            fs::create_symlink(e.path(), target);
        }
    }
    return c;
}

// Runs the copy's program on a key script of tests/e2e/ in a fresh run directory.
inline e2e::RunResult run_in_copy(const ProgramCopy& c, const std::string& script, const std::string& run_name,
                                  const char* video = "vga") {
    e2e::Run run;
    run.program = c.program_dir() / "hanjadic";
    run.dir = c.root / run_name;
    run.video = video;
    fs::remove_all(run.dir);
    return e2e::run_headless(run, e2e::script_path(script));
}

// The records of an idiom file and its header count.
struct IdiomFileContents {
    int header_count = -1;
    std::vector<idiom::IdiomRecord> records;
};

inline IdiomFileContents read_idiom_file(const fs::path& p) {
    IdiomFileContents f;
    const std::string bytes = e2e::read_file(p);
    if (bytes.size() < static_cast<size_t>(idiom::IDIOM_HEADER_SIZE)) return f;
    f.header_count = idiom::idiom_header_count(reinterpret_cast<const uint8_t*>(bytes.data()));
    for (size_t at = idiom::IDIOM_HEADER_SIZE; at + idiom::IDIOM_RECORD_SIZE <= bytes.size();
         at += idiom::IDIOM_RECORD_SIZE) {
        idiom::IdiomRecord r{};
        std::memcpy(&r, bytes.data() + at, sizeof r);
        f.records.push_back(r);
    }
    return f;
}

// Writes an idiom file of n records whose readings are ASCII "r<k>", with the header count.
inline void write_idiom_file(const fs::path& p, int n, int header_count) {
    const idiom::IdiomHeader h = idiom::make_idiom_header(static_cast<int16_t>(header_count));
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
    for (int k = 0; k < n; ++k) {
        idiom::IdiomRecord r{};
        const std::string reading = "r" + std::to_string(k);
        std::memcpy(r.reading, reading.data(), reading.size());
        std::memcpy(r.hanja, "H", 1);
        out.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
}

inline std::string text_of(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace idiom_e2e
