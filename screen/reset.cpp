// Every module of the screen layer back to its state at program start.
#include "screen/reset.h"

#include "screen/char_draw.h"
#include "screen/colors.h"
#include "screen/ems.h"
#include "screen/hanja_source.h"
#include "screen/primitives.h"
#include "screen/screen_info.h"
#include "screen/windows.h"

namespace screen {

void reset_screen() {
    screen_reset();
    char_draw_reset();
    colors_reset();
    primitives_reset();
    windows_reset();
    hanja_source_reset();
    ems_layer_reset();
}

}  // namespace screen
