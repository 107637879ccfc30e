// What the idiom tools share about the files they open: a stdio file closed on every way out,
// and the folder test (a folder opens for reading here, but it is no file to read or rewrite).
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace tools {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

inline bool is_folder(std::FILE* f) {
    struct stat st {};
    return ::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace tools
