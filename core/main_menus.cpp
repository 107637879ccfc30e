// Placeholder until the menus land: there is nothing to define yet.
#include "core/startup.h"

namespace core {

bool define_main_menus() { return true; }

}  // namespace core
