// The About box, shown once over the freshly drawn main screen and again from the first menu.
#pragma once

namespace core {

// Declared with the other commands in core/commands.h; repeated here for callers that need
// only the About box.
void show_about();

}  // namespace core
