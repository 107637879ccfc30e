// Commands not built yet: each shows that it is not available and returns. A command that
// lands removes its line here and is defined in its own folder.
#include "core/commands.h"

namespace core {


}  // namespace core
