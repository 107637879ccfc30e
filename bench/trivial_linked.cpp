// A second start-up baseline: a program that only starts and exits but is linked with the
// same shared libraries as hanjadic (libpng; SDL2 is loaded only when a window opens), so the
// table can tell the dynamic loader's share of the start-up from the program's own.
#include <png.h>

int main(int argc, char**) {
    // Never true: the call only keeps the library needed at link time.
    if (argc > 1000) return png_access_version_number() != 0;
    return 0;
}
