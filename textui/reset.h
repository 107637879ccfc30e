// The one reset of the text layer: every module of textui/ back to its state at program start
// (tests start the folders they use with it).
#pragma once

namespace textui {

void reset_textui();

}  // namespace textui
