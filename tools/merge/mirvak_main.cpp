// mirvak: merges one idiom dictionary file into another.
// Usage: mirvak <source> <dest>. Every message is one line on standard output; the exit status
// is 0 in every case.
#include <cstdio>

#include "tools/merge/idiom_merge.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::puts("Usage:mirvak <source> <dest>");
        return 0;
    }
    merge::merge_idiom_files(argv[1], argv[2]);
    return 0;
}
