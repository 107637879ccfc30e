// Per-user copies of the editable data files. A program directory that the user may not write
// (a system install) keeps its files as they are; the first change to an editable file makes a
// whole copy of it in the user's data folder, and from then on that copy is read and written.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The user's data folder with a trailing '/': $XDG_DATA_HOME/hanjadic/, or
// $HOME/.local/share/hanjadic/ when XDG_DATA_HOME is unset or empty (or not absolute). Empty
// when neither variable gives a folder.
std::string user_data_directory();

// The file an editable data file is read from: the file in the directory when this user may
// write it there (or create it, when it is missing), else the user's copy when there is one,
// else the file in the directory (read only).
std::string editable_read_path(const std::string& directory_with_slash, std::string_view name);

struct WritableFile {
    std::string path;   // where to write; empty when there is no such place
    std::string error;  // when path is empty: the file that could not be made and why
};

// The file a change to an editable data file is written to. The file in the directory when
// this user may write it; else the user's copy, made first when there is none yet: the folder
// is created, the whole file copied to a temporary name beside the copy, flushed to the disk
// and renamed, so that a half copy never exists. A missing original gives no copy: the caller
// creates the file at the returned path.
WritableFile prepare_writable_copy(const std::string& directory_with_slash, std::string_view name);

}  // namespace platform
