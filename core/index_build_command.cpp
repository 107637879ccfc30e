// The index build command and the quiet rebuild the start sequence uses: records read in
// order from the meaning file, entered by the shared index algorithm of dict/, the tables in
// memory replaced once the build is complete, and hanja.tbl replaced through a new file beside it.
#include "core/index_build_command.h"

#include <string>

#include "core/commands.h"
#include "dict/index_build.h"
#include "core/main_screen.h"
#include "core/messages.h"
#include "core/numbered_message.h"
#include "core/resources.h"
#include "core/store.h"
#include "johab/johab_unicode.h"
#include "platform/file_safety.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "textui/text_output.h"

namespace core {
namespace {

constexpr int WINDOW_COLUMNS = 20;
constexpr int WINDOW_HEIGHT = 60;
// Yellow on VGA, a pattern on Hercules.
constexpr uint16_t BAR_FILL = 0x010E;
constexpr screen::FrameColors BAR_FRAME = 0x000F;
// The bar grows by one pixel every 34 records: 143 pixels at the last one.
constexpr int RECORDS_PER_PIXEL = 34;

// Where the progress window stands while a build runs.
struct ProgressWindow {
    int x = 0;
    int y = 0;
};

ProgressWindow& progress_window() {
    static ProgressWindow w;
    return w;
}

const std::string& window_title() {
    static const std::string t = johab::from_utf8("한자 인덱스");
    return t;
}

const std::string& counter_text() {
    static const std::string t = johab::from_utf8("현재:   0자 끝남");
    return t;
}

void open_progress_window() {
    ProgressWindow& w = progress_window();
    w.x = screen::center_column(WINDOW_COLUMNS);
    w.y = screen::center_row(WINDOW_HEIGHT);
    open_titled_window(w.x, w.y, WINDOW_COLUMNS, WINDOW_HEIGHT, window_title().c_str());
    textui::put_text_at(w.x, w.y + 25, counter_text().c_str());
    screen::fill_byte_box(w.x + 1, w.y + 50, 18, 5, 0);
    screen::draw_frame(8 * w.x + 5, w.y + 48, 8 * w.x + 153, w.y + 56, BAR_FRAME);
}

void show_progress(int index) {
    const ProgressWindow& w = progress_window();
    textui::print_at(w.x + 5, w.y + 25, "%4d", index + 1);
    screen::fill_box(8 * w.x + 8, w.y + 50, 8 * w.x + 7 + (index + 2) / RECORDS_PER_PIXEL, w.y + 54, BAR_FILL);
}

}  // namespace

dict::IndexTables build_index_from_file(std::FILE* meanings, IndexProgress progress) {
    // The working tables are large; they live beside the program's own rather than on the stack.
    static dict::IndexBuild build;
    dict::reset_index_build(build);
    if (meanings) std::fseek(meanings, 0, SEEK_SET);
    for (int i = 0; i < dict::HANJA_COUNT; ++i) {
        dict::MeaningRecord record{};
        if (meanings && std::fread(record.bytes, 1, sizeof record.bytes, meanings) < sizeof record.bytes) {
            // A short file: what was read stands, the rest of the record is empty.
            std::clearerr(meanings);
        }
        dict::add_to_index(build, i, record);
        if (progress) progress(i);
    }
    return build.tables;
}

bool write_index_file(const dict::IndexTables& tables, const std::string& path, std::string* error) {
    const auto bytes = dict::serialize_index_tables(tables);
    // Written whole and on the disk before it takes the old file's place: a crash or a full
    // disk midway leaves the old index usable.
    return platform::replace_file_contents(path, bytes, error);
}

namespace {

// Writes the index to hanja.tbl where this user's changes go (the user's copy when the
// program directory may not be written).
bool write_index_data_file(const dict::IndexTables& tables, std::string* error) {
    const platform::WritableFile target = writable_data_path("hanja.tbl");
    if (target.path.empty()) {
        if (error) *error = target.error;
        return false;
    }
    return write_index_file(tables, target.path, error);
}

}  // namespace

bool rebuild_index_quietly(std::string* error) {
    index_tables() = build_index_from_file(meaning_file());
    return write_index_data_file(index_tables(), error);
}

void build_index() {
    open_progress_window();
    const dict::IndexTables tables = build_index_from_file(meaning_file(), show_progress);
    // Searches see the new index at once, even when the file cannot be written below.
    index_tables() = tables;
    if (std::string error; !write_index_data_file(tables, &error)) show_numbered_message(MSG_OUTPUT_FILE, error);
    const ProgressWindow& w = progress_window();
    close_titled_window(w.x, w.y);
}

}  // namespace core
