// Safe handling of the dictionary files that more than one program may write: an advisory lock
// on a file kept open for writing, the test whether the file at a path is still the one held,
// the replacement of a whole file through a new file beside it, and the bounded read of a file
// that must be small. Used by hanjadic, mirvak
// and tesselo alike, so this library needs nothing but the C and C++ libraries.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class LockResult {
    locked,  // this process holds the lock now
    in_use,  // another process holds it
    failed,  // the file could not be locked (it cannot be opened, or locks are not supported)
};

// Takes the exclusive advisory lock (flock) of the open file, without waiting. The lock lasts
// while the descriptor stays open; every process that writes one of these files takes it.
LockResult lock_descriptor(int fd);

// True when the path no longer names the file open on fd (it was replaced by a rename, or
// removed): a writer must then open the path afresh instead of writing into a file nobody
// sees any more.
bool path_replaced(const std::string& path, int fd);

// Opens the path with the fopen mode (close-on-exec is added) and tries its lock; a path
// replaced between the open and the lock is opened again, so the lock held is that of the file
// the path names. nullptr when it does not open; else the file, and result says whether this
// process holds the lock (in_use: the file is open all the same).
std::FILE* open_locked(const std::string& path, const char* mode, LockResult& result);

// Reads a whole file of at most limit bytes into bytes; false when it cannot be opened or read
// (a folder). A longer (or endless) file is read only to limit + 1 bytes, which tells the
// caller it is too long.
bool read_small_file(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);

// The file a path names once every symbolic link on the way is followed (the path itself when
// a link leads nowhere or loops); replacing that file keeps the links as they are.
std::string resolve_links(const std::string& path);

// A new content on its way to replacing a file. begin_replacement makes it beside the target
// (an unnamed O_TMPFILE file where the file system has them, else one of a random name made
// with mkostemps), with the target's permissions and, where allowed, its owner; the caller
// writes through file; commit_replacement puts it in the target's place only when it is whole
// on the disk, abandon_replacement removes it. A target whose folder may not be written but
// which may be written itself is written in place instead, its whole length reserved first so
// that a full disk is found before the old content is touched.
struct Replacement {
    std::string target;       // the file replaced (symbolic links followed)
    std::string temp_name;    // the new file's name while it has one
    std::FILE* file = nullptr;
    bool in_place = false;
    bool unnamed = false;     // an O_TMPFILE file, linked in at the commit
};

// False, with the reason in error, when the target exists but is no plain file or may not be
// written, or when no new file can be made. reserve is the size the content will have, when
// known (0: unknown), so that an in-place write can check the room first.
bool begin_replacement(const std::string& path, Replacement& r, std::string* error = nullptr, uint64_t reserve = 0);
// Flushes, syncs and puts the new file in place; false (the target as it was, except after an
// in-place write) when any write failed. size is the length of the new content, where an
// in-place write cuts the old file off (by default where the file position stands).
constexpr uint64_t AT_FILE_POSITION = UINT64_MAX;
bool commit_replacement(Replacement& r, std::string* error = nullptr, uint64_t size = AT_FILE_POSITION);
void abandon_replacement(Replacement& r);

// begin, one write of the bytes, commit.
bool replace_file_contents(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);

// Removes the new files that runs killed between naming and renaming them left beside the
// target. Only a writer that holds the target's lock may call it: nobody else writes them then.
void remove_stale_replacements(const std::string& target);

// The pattern of those names, ".NAME.new-XXXXXX" in the target's folder (tests).
std::string replacement_name_prefix(const std::string& target);

}  // namespace platform
