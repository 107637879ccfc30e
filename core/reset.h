// The one reset of core/: the dictionary store, the menus, and the memory of the editor, the
// help viewer and the radical picker back to their state at program start (tests start the
// folders they use with it).
#pragma once

namespace core {

void reset_core();

}  // namespace core
