// tesselo: converts a text of "reading,idiom,meaning" lines (Johab) into an idiom dictionary
// file. Usage: tesselo <source> <dest>. Every message is one line on standard output; the
// exit status is 1 when the destination could not be written (in use, a source text too long,
// a failed write), else 0.
#include <cstdio>

#include "tools/convert/idiom_convert.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::puts("Usage : tesselo <source> <dest>");
        return 0;
    }
    return convert::convert_text_to_idioms(argv[1], argv[2]) == convert::CONVERT_NOT_WRITTEN ? 1 : 0;
}
