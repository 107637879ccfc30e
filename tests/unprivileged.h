// Giving up root in a test's child process, for the checks of unreadable and unwritable files
// that mean nothing to root, who may read and write anything.
#pragma once

#include <grp.h>
#include <unistd.h>

namespace test_support {

// Makes the calling process the user uid of group gid, without root's supplementary groups
// (group root among them would still open what the group may read); false when it could not.
inline bool become_user(uid_t uid, gid_t gid) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

}  // namespace test_support
