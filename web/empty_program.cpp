// The empty program of the start-up benchmark: in the same page, it shows one black screen and
// waits for a key at once, so the page's own start-up cost is measured without the dictionary.
#include <emscripten.h>

#include <vector>

int main() {
    std::vector<unsigned char> rgba(640 * 480 * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0xFF;
    EM_ASM({
        Module.hjPresent($0, 640, 480, 0, 479);
        Module.hjKeyWait();
    }, rgba.data());
}
