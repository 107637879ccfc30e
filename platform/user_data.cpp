// Per-user copies of the editable data files: where to read, where to write, and the copy.
#include "platform/user_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether this user may change the file: write it when it is there, create it in its folder
// when it is missing.
bool writable_here(const std::string& directory, const std::string& path) {
    if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
    return ::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) == 0;
}

std::string failure(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Makes every missing folder of the path (0700 for the new ones: a user's own data).
bool make_folders(const std::string& directory_with_slash, std::string& error) {
    for (size_t slash = directory_with_slash.find('/', 1); slash != std::string::npos;
         slash = directory_with_slash.find('/', slash + 1)) {
        const std::string folder = directory_with_slash.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = failure(folder, errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(directory_with_slash.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = failure(directory_with_slash, ENOTDIR);
        return false;
    }
    return true;
}

bool write_all(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies source to target through a temporary file in the target's folder, flushed to the disk
// and renamed over the target: the target is either missing or whole.
bool copy_whole(const std::string& source, const std::string& folder, const std::string& target, std::string& error) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = failure(source, errno);
        return false;
    }
    std::string temp_name = target + ".XXXXXX";
    std::vector<char> temp(temp_name.begin(), temp_name.end());
    temp.push_back('\0');
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        error = failure(target, errno);
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> chunk(65536);
    for (;;) {
        const ssize_t got = ::read(in, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = failure(source, errno);
            ok = false;
            break;
        }
        if (got == 0) break;
        if (!write_all(out, chunk.data(), static_cast<size_t>(got))) {
            error = failure(target, errno);
            ok = false;
            break;
        }
    }
    ::close(in);
    // The copy is readable and writable by its owner only, like the folder it lies in.
    if (ok && (::fchmod(out, 0600) != 0 || ::fsync(out) != 0)) {
        error = failure(target, errno);
        ok = false;
    }
    if (::close(out) != 0 && ok) {
        error = failure(target, errno);
        ok = false;
    }
    if (ok && ::rename(temp.data(), target.c_str()) != 0) {
        error = failure(target, errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.data());
        return false;
    }
    // The new name reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

std::string user_data_directory() {
    std::string base = variable("XDG_DATA_HOME");
    // A relative value is invalid by the base-directory rules and is ignored.
    if (base.empty() || base[0] != '/') {
        const std::string home = variable("HOME");
        if (home.empty()) return {};
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/hanjadic/";
}

std::string editable_read_path(const std::string& directory_with_slash, std::string_view name) {
    const std::string here = directory_with_slash + std::string(name);
    if (writable_here(directory_with_slash, here)) return here;
    const std::string user = user_data_directory();
    if (!user.empty() && is_file(user + std::string(name))) return user + std::string(name);
    return here;
}

WritableFile prepare_writable_copy(const std::string& directory_with_slash, std::string_view name) {
    WritableFile result;
    const std::string here = directory_with_slash + std::string(name);
    if (writable_here(directory_with_slash, here)) {
        result.path = here;
        return result;
    }
    const std::string user = user_data_directory();
    if (user.empty()) {
        result.error = failure(here, ::access(here.c_str(), F_OK) == 0 ? EACCES : ENOENT) +
                       " (and neither XDG_DATA_HOME nor HOME names a folder for a copy)";
        return result;
    }
    const std::string copy = user + std::string(name);
    if (is_file(copy)) {
        result.path = copy;
        return result;
    }
    if (!make_folders(user, result.error)) return result;
    if (is_file(here) && !copy_whole(here, user, copy, result.error)) return result;
    result.path = copy;
    return result;
}

}  // namespace platform
