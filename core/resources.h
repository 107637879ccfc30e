// Where the data files are found, and the start-up option that chooses the Hanja glyph source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/user_data.h"

namespace core {

// The program directory followed by the file name. Any length.
std::string make_data_path(std::string_view name);

// The editable data files (hmean.dat, hanja.tbl, hjidiom.dat): the path to read one from (the
// user's copy when the data directory may not be written and there is one), and the path a
// change goes to (the user's copy, made whole first, when the data directory may not be
// written). See platform/user_data.h.
std::string editable_data_path(std::string_view name);
platform::WritableFile writable_data_path(std::string_view name);

// Loads the radical font, the index file and the record cache and leaves the meaning file open
// (asking to create it when it is missing); any failure prints one line and ends the run with
// status 1.
void open_dictionary_files();

// The same loading without ending the run: ok, or the line a failure prints before the run ends
// with status 1 (empty when the question to create the meaning file was answered no).
struct StartupLoad {
    bool ok = true;
    std::string line;
};
StartupLoad load_dictionary_files();

// The directory make_data_path uses: the program directory unless a test points it elsewhere.
const std::string& data_directory();
void set_data_directory(std::string directory_with_slash);

constexpr int DEFAULT_GLYPH_CACHE = 250;
constexpr int MAX_GLYPH_CACHE = 2000;

enum class FontSourceKind {
    ems_preferred,  // the whole font in expanded memory when usable, else the file cache
    file_cache,     // "/c": always the file cache
};
struct FontSourceChoice {
    FontSourceKind kind = FontSourceKind::ems_preferred;
    int capacity = DEFAULT_GLYPH_CACHE;  // glyphs of the file cache
};

// The choice the program's own arguments make: "/c" (exactly, lower case) as the first
// argument forces the file cache; a second argument, honoured only with exactly two, gives its
// capacity (2000 at most; 250 for 0, a value below 1 or text that is not a number).
FontSourceChoice choose_font_source(const std::vector<std::string>& args);

// This run's choice, set by the start sequence before the Hanja font is installed.
const FontSourceChoice& font_source_choice();
void set_font_source_choice(const FontSourceChoice& choice);

}  // namespace core
