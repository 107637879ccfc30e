// tesselo: converts a text of "reading,idiom,meaning" lines (Johab) into an idiom dictionary
// file. Usage: tesselo <source> <dest>. Every message is one line on standard output; the
// exit status is 0 in every case.
#include <cstdio>

#include "tools/convert/idiom_convert.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::puts("Usage : tesselo <source> <dest>");
        return 0;
    }
    convert::convert_text_to_idioms(argv[1], argv[2]);
    return 0;
}
