// Converting an idiom text into an idiom dictionary file.
#include "tools/convert/idiom_convert.h"

#include <cstdio>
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
constexpr size_t DEST_BUFFER = 1 << 18;
constexpr size_t BATCH_RECORDS = 512;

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

// The records made so far go out in one write; the batch is emptied.
bool write_records(std::vector<idiom::IdiomRecord>& batch, std::FILE* f) {
    const bool ok = std::fwrite(batch.data(), sizeof(idiom::IdiomRecord), batch.size(), f) == batch.size();
    batch.clear();
    return ok;
}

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
    platform::Replacement dest;
    if (!platform::begin_replacement(dest_name, dest)) {
        say(MSG_FILE_OPEN);
        return CONVERT_REFUSED;
    }
    // The dictionary is twice the size of its text: written in large blocks, it costs the
    // system a call per 256 KB instead of one per 4 KB.
    std::setvbuf(dest.file, nullptr, _IOFBF, DEST_BUFFER);
    idiom::IdiomHeader header = idiom::make_idiom_header(0);
    bool ok = std::fwrite(header.data(), 1, header.size(), dest.file) == header.size();
    SourceText text(source.get());
    std::vector<idiom::IdiomRecord> batch;
    batch.reserve(BATCH_RECORDS);
    int count = 0;
    while (ok) {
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
        batch.push_back(make_idiom_record(*fields));
        if (batch.size() == BATCH_RECORDS) ok = write_records(batch, dest.file);
        ++count;
    }
    ok = ok && write_records(batch, dest.file);
    if (ok && count < CONVERT_RECORD_LIMIT && text.too_long()) {
        platform::abandon_replacement(dest);
        say(MSG_TOO_LONG);
        return CONVERT_NOT_WRITTEN;
    }
    idiom::set_idiom_header_count(header.data(), static_cast<int16_t>(count));
    ok = ok && std::fseek(dest.file, 0, SEEK_SET) == 0 &&
         std::fwrite(header.data(), 1, header.size(), dest.file) == header.size();
    if (!ok) platform::abandon_replacement(dest);
    // The header was written last, at the start: the content ends after the records.
    if (!ok || !platform::commit_replacement(dest, nullptr, static_cast<uint64_t>(idiom::idiom_record_offset(count)))) {
        say(MSG_WRITE);
        return CONVERT_NOT_WRITTEN;
    }
    if (count > idiom::IDIOM_MAX_RECORDS)
        std::printf("Warning: %d idioms written; the dictionary and mirvak use the first %d\n", count,
                    idiom::IDIOM_MAX_RECORDS);
    return CONVERT_WRITTEN;
}

}  // namespace convert
