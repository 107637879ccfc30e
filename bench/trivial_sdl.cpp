// A second start-up baseline: a program that only starts and exits but is linked with the
// same shared libraries as hanjadic (SDL2 with its dependencies, libpng), so the table can
// tell the dynamic loader's share of the start-up from the program's own.
#include <SDL2/SDL.h>
#include <png.h>

int main(int argc, char**) {
    // Never true: the calls only keep both libraries needed at link time.
    if (argc > 1000) {
        SDL_Init(0);
        return png_access_version_number() != 0;
    }
    return 0;
}
