// The start sequence of hanjadic: program directory, dictionary files, Hanja glyph source and
// graphics (the menus and the main loop are app/'s); every failure before graphics prints one plain line and
// ends the run with status 1.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dict/index_file.h"
#include "core/index_build_command.h"
#include "core/resources.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/window_icon.h"
#include "platform/file_safety.h"
#include "platform/options.h"
#include "platform/process.h"
#include "platform/textmode.h"
#include "textui/desktop.h"

namespace core {
namespace {

// Locates the data files, loads the dictionary and brings up the display. open_program stores the
// glyph cache choice and then loads through load_dictionary_files, which hands a failure back as a
// line; open_dictionary_files turns that line into the end of the run. The directory and the font
// choice live in one object behind state(), and each data path is built from data_directory(), so
// another directory has to be set before loading begins.
struct StartupState {
    std::string data_directory;
    bool data_directory_set = false;
    FontSourceChoice font_choice;
};

// Built at the first call, so it is ready whichever function of this namespace asks first.
StartupState& state() {
    static StartupState s;
    return s;
}

// Prints the line exactly as given: a caller that wants a line break puts it in the text, and an
// empty line ends the run silently.
[[noreturn]] void fail(const std::string& line) {
    platform::text_print(line);
    platform::exit_program(1);
}

// Strict decimal: digits only (an optional sign), saturating far beyond the largest capacity.
bool parse_count(const std::string& text, long& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Empty text or a lone sign is not a number.
    if (i == text.size()) return false;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // Stops growing at seven digits, so v never exceeds 9999999 and fits a 32-bit long. Later
        // digits are still checked: a letter after them rejects the whole text.
        if (v < 1000000) v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace

const std::string& data_directory() {
    StartupState& s = state();
    // A flag, not an emptiness test, marks the directory as set, so even an empty one given to
    // set_data_directory is kept.
    if (!s.data_directory_set) {
        s.data_directory = platform::program_directory();
        s.data_directory_set = true;
    }
    return s.data_directory;
}

void set_data_directory(std::string directory_with_slash) {
    state().data_directory = std::move(directory_with_slash);
    state().data_directory_set = true;
}

std::string make_data_path(std::string_view name) {
    std::string path = data_directory();
    // No separator is added, so the directory must end with its slash: "data/" and "hanja.tbl"
    // give "data/hanja.tbl".
    path += name;
    return path;
}

std::string editable_data_path(std::string_view name) { return platform::editable_read_path(data_directory(), name); }

platform::WritableFile writable_data_path(std::string_view name) {
    return platform::prepare_writable_copy(data_directory(), name);
}

FontSourceChoice choose_font_source(const std::vector<std::string>& args) {
    FontSourceChoice choice;
    if (args.empty() || args[0] != "/c") return choice;
    choice.kind = FontSourceKind::file_cache;
    long value = 0;
    // The size test comes first and guards args[1]. "/c 5000" gives 2000 and "/c 300" gives 300;
    // "/c 0", "/c abc" and "/c 300 x" keep the default 250.
    if (args.size() == 2 && parse_count(args[1], value) && value >= 1)
        choice.capacity = value >= MAX_GLYPH_CACHE ? MAX_GLYPH_CACHE : static_cast<int>(value);
    return choice;
}

const FontSourceChoice& font_source_choice() { return state().font_choice; }
void set_font_source_choice(const FontSourceChoice& choice) { state().font_choice = choice; }

StartupLoad load_dictionary_files() {
    platform::text_print("\nReading Font File......");
    switch (load_radical_glyphs(make_data_path("hbusu.fnt"))) {
        case RadicalFontLoad::loaded: break;
        case RadicalFontLoad::missing: return {false, "ERROR:\"hbusu.fnt\"file does not exist!!!\n"};
        case RadicalFontLoad::too_long:
            return {false, "ERROR:\"hbusu.fnt\"file is damaged (longer than " + std::to_string(RADICAL_FONT_LIMIT) +
                               " bytes)!!!\n"};
    }

    std::vector<uint8_t> index_bytes;
    const bool have_index = platform::read_small_file(editable_data_path("hanja.tbl"), dict::INDEX_FILE_SIZE, index_bytes);
    // Opened before the index result is checked, yet a missing index returns first, so the user is
    // not asked to create a meaning file for a run that cannot continue.
    const bool have_meanings = open_meaning_file(editable_data_path("hmean.dat"));
    if (!have_index) return {false, "ERROR:Hanja Table File does not exist"};
    dict::IndexFileResult index = dict::parse_index_file(index_bytes);
    // Replaces only the reason shown in the message; index.ok from the parser still decides
    // whether the tables are used.
    if (index_bytes.size() > static_cast<size_t>(dict::INDEX_FILE_SIZE))
        index.error = "longer than " + std::to_string(dict::INDEX_FILE_SIZE) + " bytes";
    if (meaning_file_in_use()) platform::text_print("\nhmean.dat is in use by another hanjadic: it is only read here......");

    if (!have_meanings) {
        platform::text_print("\"hmean.dat\" file does not exist, Creat new file(y/n)?");
        const uint16_t key = platform::text_read_key();
        // The low byte of the key is its character; anything but y or Y ends the start with an
        // empty line.
        const char answer = static_cast<char>(key & 0xFF);
        if (answer != 'y' && answer != 'Y') return {false, ""};
        std::string reason;
        if (!create_meaning_file(&reason)) return {false, "\nERROR:cannot create \"hmean.dat\": " + reason + "\n"};
    }

    platform::text_print("\nReading Data file......");
    // Runs only once the meaning file has been opened or newly created.
    fill_record_cache();
    if (index.ok) {
        index_tables() = index.tables;
        return {};
    }
    // An unusable index is derived anew from the meaning file, as the index build does.
    platform::text_print("\nHanja Table File is damaged (" + index.error + "), rebuilding it from hmean.dat......");
    std::string reason;
    // A failed rebuild is reported but does not stop the start: the result is still ok.
    if (!rebuild_index_quietly(&reason))
        platform::text_print("\nERROR:Hanja Table File cannot be written (" + reason + ")\n");
    return {};
}

// Any failure prints its line and ends the run with status 1.
void open_dictionary_files() {
    const StartupLoad load = load_dictionary_files();
    if (!load.ok) fail(load.line);
}

void open_program(const std::vector<std::string>& args) {
    // Stored before loading, so the choice is already in place when the Hanja font is installed.
    set_font_source_choice(choose_font_source(args));
    open_dictionary_files();
}

void start_display() {
    install_hanja_font(make_data_path("hanja.fnt"), DEFAULT_GLYPH_CACHE);
    start_graphics();
    // Copy, paste, the input method and the mouse reach the screens from here on.
    textui::install_desktop_input();
    if (!platform::options().headless) install_window_icon();
}

void fail_start(const std::string& line) { fail(line); }

}  // namespace core
