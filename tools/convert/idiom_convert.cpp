// Converting an idiom text into an idiom dictionary file.
#include "tools/convert/idiom_convert.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "idiom/idiom_file_format.h"
#include "platform/file_safety.h"
#include "tools/convert/idiom_text.h"
#include "tools/tool_file.h"

namespace convert {
namespace {

constexpr const char* MSG_FILE_OPEN = "File Open Error!";
constexpr const char* MSG_WRITE = "File Write Error!";
constexpr const char* MSG_IN_USE = "Destination Is In Use!";
constexpr const char* MSG_TOO_LONG = "Source Text Too Long!";

void say(const char* line) { std::puts(line); }

using tools::File;
using tools::is_folder;

// The source text read a block at a time: a line is cut after TEXT_LINE_LIMIT bytes anyway,
// so the lines split from a window that holds more than that after the current position (or
// the rest of the file) are the lines of the whole text, and a text longer than the record
// limit is never read past the idioms that fit.
class SourceText {
public:
    explicit SourceText(std::FILE* f) : file_(f) {}

    std::optional<std::string_view> next_line() {
        if (!at_end_ && text_.size() - pos_ < LOOKAHEAD) fill();
        return next_text_line(text_, pos_);
    }
    // The text went on past CONVERT_SOURCE_LIMIT bytes; what lies beyond was not read.
    bool too_long() const { return total_ > CONVERT_SOURCE_LIMIT; }

private:
    static constexpr size_t LOOKAHEAD = 4 * TEXT_LINE_LIMIT;
    static constexpr size_t BLOCK = 1 << 16;

    void fill() {
        text_.erase(0, pos_);
        pos_ = 0;
        while (!at_end_ && text_.size() < LOOKAHEAD) {
            const size_t had = text_.size();
            text_.resize(had + BLOCK);
            const size_t got = std::fread(text_.data() + had, 1, BLOCK, file_);
            text_.resize(had + got);
            total_ += got;
            if (got == 0 || too_long()) at_end_ = true;
        }
    }

    std::FILE* file_;
    std::string text_;
    size_t pos_ = 0;
    size_t total_ = 0;
    bool at_end_ = false;
};

}  // namespace

int convert_text_to_idioms(const char* source_name, const char* dest_name) {
    File source(std::fopen(source_name, "re"));
    // A folder opens for reading but yields no text; taken as a text, it would replace the
    // destination with an empty dictionary.
    if (!source || is_folder(source.get())) {
        say(MSG_FILE_OPEN);
        return CONVERT_REFUSED;
    }
    // The text itself as the destination would be replaced before it is read.
    std::error_code ec;
    if (std::filesystem::equivalent(source_name, dest_name, ec)) {
        say(MSG_FILE_OPEN);
        return CONVERT_REFUSED;
    }
    // An existing destination stays locked until its replacement is in place, so no other
    // writer (the dictionary program, another tool) changes it meanwhile.
    platform::LockResult lock = platform::LockResult::failed;
    const File old_dest(platform::open_locked(dest_name, "rb", lock));
    if (lock == platform::LockResult::in_use) {
        say(MSG_IN_USE);
        return CONVERT_NOT_WRITTEN;
    }
    if (lock == platform::LockResult::locked) platform::remove_stale_replacements(dest_name);
    // The whole dictionary is made in memory first (at most CONVERT_RECORD_LIMIT records, about
    // 4 MB) and written in one go: where the destination is written in place, nothing of it is
    // touched before the text is known to fit, and its room is reserved before the write.
    std::vector<uint8_t> bytes(idiom::IDIOM_HEADER_SIZE);
    // Room for the most records a file can hold; pages not written are never touched.
    bytes.reserve(static_cast<size_t>(idiom::idiom_record_offset(CONVERT_RECORD_LIMIT)));
    SourceText text(source.get());
    int count = 0;
    for (;;) {
        const auto read = text.next_line();
        if (!read) break;
        // The line is a C string to the converter: it ends at its first NUL.
        const std::string_view line = read->substr(0, read->find('\0'));
        const auto fields = split_idiom_line(line);
        if (!fields) continue;
        if (count == CONVERT_RECORD_LIMIT) {
            std::printf("Stopped at %d idioms: a file cannot count more\n", CONVERT_RECORD_LIMIT);
            break;
        }
        const idiom::IdiomRecord record = make_idiom_record(*fields);
        const size_t at = bytes.size();
        bytes.resize(at + sizeof record);
        std::memcpy(bytes.data() + at, &record, sizeof record);
        ++count;
    }
    if (count < CONVERT_RECORD_LIMIT && text.too_long()) {
        say(MSG_TOO_LONG);
        return CONVERT_NOT_WRITTEN;
    }
    const idiom::IdiomHeader header = idiom::make_idiom_header(static_cast<int16_t>(count));
    std::copy(header.begin(), header.end(), bytes.begin());
    platform::Replacement dest;
    if (!platform::begin_replacement(dest_name, dest, nullptr, bytes.size())) {
        say(MSG_FILE_OPEN);
        return CONVERT_REFUSED;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), dest.file) == bytes.size();
    if (!written) platform::abandon_replacement(dest);
    if (!written || !platform::commit_replacement(dest)) {
        say(MSG_WRITE);
        return CONVERT_NOT_WRITTEN;
    }
    if (count > idiom::IDIOM_MAX_RECORDS)
        std::printf("Warning: %d idioms written; the dictionary and mirvak use the first %d\n", count,
                    idiom::IDIOM_MAX_RECORDS);
    return CONVERT_WRITTEN;
}

}  // namespace convert
