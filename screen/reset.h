// The one reset of screen/: video state, character drawing, colours, primitives, windows, the
// Hanja glyph source and the expanded-memory layer back to their state at program start (tests
// start the folders they use with it).
#pragma once

namespace screen {

void reset_screen();

}  // namespace screen
