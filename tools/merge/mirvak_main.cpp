// mirvak: merges one idiom dictionary file into another.
// Usage: mirvak <source> <dest>. Every message is one line on standard output; the exit status
// is 1 when the merge could not be written (the destination in use, a failed write), else 0.
#include <cstdio>

#include "tools/merge/idiom_merge.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::puts("Usage:mirvak <source> <dest>");
        return 0;
    }
    return merge::merge_idiom_files(argv[1], argv[2]) == merge::MERGE_NOT_WRITTEN ? 1 : 0;
}
