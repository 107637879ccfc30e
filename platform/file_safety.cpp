// Advisory locks, the replaced-file test and whole-file replacement beside the target.
#include "platform/file_safety.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// Gives false back so that callers can return its result directly. The code arrives as a parameter
// and errno is set last, because building the message may change errno. A null error drops the
// text only.
bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    errno = err;
    return false;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened
// as a folder.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Staying in the target's folder keeps both names on one file system, which rename and linkat
// require.
std::string name_beside(const std::string& target, const std::string& name) {
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? name : target.substr(0, slash + 1) + name;
}

// Matches the six X of the mkostemp template; remove_stale_replacements relies on both kinds of
// name having this length.
constexpr int RANDOM_CHARS = 6;

// Six random letters and digits, as mkstemp would choose them.
std::string random_suffix() {
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[RANDOM_CHARS] = {};
    if (getentropy(bytes, sizeof bytes) != 0) {
        const auto seed = static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(reinterpret_cast<uintptr_t>(bytes));
        for (int i = 0; i < RANDOM_CHARS; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string s;
    // The alphabet has 62 characters, so byte 200 picks index 14, "o". The slight bias does no
    // harm, since the commit retries a name already taken.
    for (unsigned char b : bytes) s += alphabet[b % alphabet.size()];
    return s;
}

mode_t default_mode() {
    // The mask can only be read by setting it, so it is zero for the whole process until the next
    // line puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A mask of 022 gives 0644. New targets need this because both kinds of temporary file start
    // out as 0600.
    return 0666 & ~mask;
}

bool folder_refused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// Makes the rename itself durable. Failures are ignored, as the new content is already in place by
// then.
void sync_folder(const std::string& target) {
    const int dir = ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

LockResult lock_descriptor(int fd) {
    if (fd < 0) return LockResult::failed;
    // flock belongs to the open file, not the process: a second open of the same file conflicts
    // even within one process.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? LockResult::in_use : LockResult::failed;
    }
    return LockResult::locked;
}

bool path_replaced(const std::string& path, int fd) {
    struct stat at_path {}, open_file {};
    if (::fstat(fd, &open_file) != 0) return false;
    // Any failure to stat the path counts as replaced, not only a missing file, while a descriptor
    // that cannot be examined counts as not replaced.
    if (::stat(path.c_str(), &at_path) != 0) return true;
    // Inode numbers are unique only within one file system, so the device is compared too.
    return at_path.st_dev != open_file.st_dev || at_path.st_ino != open_file.st_ino;
}

std::FILE* open_locked(const std::string& path, const char* mode, LockResult& result) {
    const std::string m = std::string(mode) + "e";
    result = LockResult::failed;
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::FILE* f = std::fopen(path.c_str(), m.c_str());
        if (!f) return nullptr;
        result = lock_descriptor(::fileno(f));
        // A file whose lock was not obtained is returned without the replacement test; only a held
        // lock on an outdated file causes another round.
        if (result != LockResult::locked || !path_replaced(path, ::fileno(f))) return f;
        std::fclose(f);
    }
    // Replaced again and again: open what is there now, without the lock.
    result = LockResult::failed;
    return std::fopen(path.c_str(), m.c_str());
}

bool read_small_file(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t got = 0;
    // With a limit of 10, at most 11 bytes are requested in all; the eleventh makes the size
    // exceed the limit and ends the loop.
    while (bytes.size() <= limit &&
           (got = std::fread(chunk, 1, std::min(sizeof chunk, limit + 1 - bytes.size()), f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool read_ok = !std::ferror(f);
    std::fclose(f);
    return read_ok;
}

std::string resolve_links(const std::string& path) {
    std::string p = path;
    // As many links as the system follows itself before it gives up (ELOOP).
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        // The extra byte reveals truncation: a 5-byte link read into 6 bytes returns 5, while a
        // result that fills the buffer may be cut and is read again at twice the size. A reported
        // size of 0 starts from 255.
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = 0;
        while ((n = ::readlink(p.c_str(), link.data(), link.size())) >= static_cast<ssize_t>(link.size()))
            link.resize(link.size() * 2);
        if (n <= 0) return p;
        link.resize(static_cast<size_t>(n));
        // A relative link counts from the folder holding the link: "/a/b" pointing to "c" becomes
        // "/a/c".
        p = link[0] == '/' ? link : name_beside(p, link);
    }
    return path;
}

std::string replacement_name_prefix(const std::string& target) { return "." + base_of(target) + ".new-"; }

// Tries an unnamed file, then a named one, then the target itself; unnamed, temp_name and in_place
// record which route commit_replacement must finish.
bool begin_replacement(const std::string& path, Replacement& r, std::string* error, uint64_t reserve) {
    r = Replacement{};
    r.target = resolve_links(path);
    struct stat st {};
    const bool exists = ::stat(r.target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) return fail(error, r.target + " is not a plain file", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // The new file would take the place even of a file that may not be written: it has to
        // be writable, as it would be for writing it in place.
        const int probe = ::open(r.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return fail(error, "cannot write " + r.target, errno);
        ::close(probe);
    }
    const std::string folder = folder_of(r.target);
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    int err = errno;
    if (fd >= 0) {
        r.unnamed = true;
    } else if (!folder_refused(err)) {
        // No unnamed files on this file system: a named one, which commit renames.
        std::string name = name_beside(r.target, replacement_name_prefix(r.target) + "XXXXXX");
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        err = errno;
        if (fd >= 0) r.temp_name = name;
    }
    if (fd < 0) {
        // Writing in place needs an existing target and a refusal by the folder; other errors,
        // such as a full disk, end here.
        if (!exists || !folder_refused(err)) return fail(error, "cannot create a file in " + folder, err);
        // The folder may not be written but the file may: the old content is overwritten.
        fd = ::open(r.target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return fail(error, "cannot write " + r.target, errno);
        if (reserve > 0) {
            const int room = ::posix_fallocate(fd, 0, static_cast<off_t>(reserve));
            // Only lack of room or an excessive size stops the write; a file system that cannot
            // reserve space may still take the content.
            if (room == ENOSPC || room == EFBIG) {
                ::close(fd);
                return fail(error, "no room for " + r.target, room);
            }
        }
        r.in_place = true;
    } else if (exists) {
        // The old file's owner where that is allowed (else the writer's), then its permissions,
        // which a change of owner may have cut.
        [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        ::fchmod(fd, default_mode());
    }
    r.file = ::fdopen(fd, "wb");
    if (!r.file) {
        err = errno;
        ::close(fd);
        // fdopen takes over the descriptor only on success, so this path closes it and removes the
        // named file before r forgets the name.
        if (!r.temp_name.empty()) ::unlink(r.temp_name.c_str());
        r = Replacement{};
        return fail(error, "cannot write", err);
    }
    return true;
}

// The order matters: flush, cut, sync, link, close, rename, then sync the folder. The first
// failure is the one reported, and later steps that depend on success are skipped.
bool commit_replacement(Replacement& r, std::string* error, uint64_t size) {
    if (!r.file) return fail(error, "nothing to write", EBADF);
    std::FILE* f = r.file;
    // Cleared at once, so that a later abandon_replacement cannot close the stream twice.
    r.file = nullptr;
    const int fd = ::fileno(f);
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    int err = ok ? 0 : errno;
    if (ok && r.in_place) {
        // Writing 60 bytes over an old 100 leaves 40 stale ones, which the truncation removes. The
        // position is meaningful only after the flush above.
        const off_t end = size == AT_FILE_POSITION ? ::lseek(fd, 0, SEEK_CUR) : static_cast<off_t>(size);
        ok = end >= 0 && ::ftruncate(fd, end) == 0;
        if (!ok) err = errno;
    }
    // Syncing before the rename keeps the target's name from pointing at content that has not
    // reached the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (ok && r.unnamed) {
        // The unnamed file gets a random name beside the target, which the rename replaces at
        // once; a run killed before this point leaves nothing behind.
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = name_beside(r.target, replacement_name_prefix(r.target) + random_suffix());
            // The /proc entry is a symbolic link, hence AT_SYMLINK_FOLLOW. This must precede
            // fclose, as the descriptor is all that keeps an unnamed file alive. linkat never
            // overwrites, so a taken name fails with EEXIST and another is tried.
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                r.temp_name = name;
                break;
            }
            if (errno != EEXIST) break;
        }
        if (r.temp_name.empty()) {
            ok = false;
            err = errno;
        }
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // rename swaps the name in one step: other programs see the old file or the new one, never a
    // partial one.
    if (ok && !r.in_place && std::rename(r.temp_name.c_str(), r.target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        if (!r.temp_name.empty()) ::unlink(r.temp_name.c_str());
        r.temp_name.clear();
        return fail(error, "cannot write " + r.target, err);
    }
    r.temp_name.clear();
    if (!r.in_place) sync_folder(r.target);
    return true;
}

// An unnamed file vanishes when closed, and an in-place target has no temp_name, so it is not
// deleted; bytes already written to it stay.
void abandon_replacement(Replacement& r) {
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    if (!r.temp_name.empty()) ::unlink(r.temp_name.c_str());
    r.temp_name.clear();
}

bool replace_file_contents(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    Replacement r;
    if (!begin_replacement(path, r, error, bytes.size())) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), r.file) != bytes.size()) {
        // Saved first, because closing and unlinking may change errno.
        const int err = errno;
        abandon_replacement(r);
        return fail(error, "cannot write " + r.target, err);
    }
    return commit_replacement(r, error, bytes.size());
}

void remove_stale_replacements(const std::string& target) {
    const std::string real = resolve_links(target);
    // Built from the resolved name, since begin_replacement puts its files beside the real file
    // and not beside the link.
    const std::string prefix = replacement_name_prefix(real);
    DIR* dir = ::opendir(folder_of(real).c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        // For "words" the prefix ".words.new-" has 11 characters, so only names of exactly 17
        // match; longer names with the same start are kept.
        if (name.size() == prefix.size() + RANDOM_CHARS && name.starts_with(prefix))
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace platform
