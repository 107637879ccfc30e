// A stand-in libSDL2-2.0.so.0 for the loading tests: it has none of the SDL functions, and
// the moment the dynamic loader maps it, it leaves a mark file (named by HJ_SDL_STAND_IN_MARK),
// so a test sees whether a run opened the library at all.
#include <cstdio>
#include <cstdlib>

namespace {

struct Mark {
    Mark() {
        if (const char* path = std::getenv("HJ_SDL_STAND_IN_MARK")) {
            if (std::FILE* f = std::fopen(path, "w")) {
                std::fputs("loaded\n", f);
                std::fclose(f);
            }
        }
    }
};

const Mark mark;

}  // namespace
