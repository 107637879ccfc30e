// Fuzz target: the key-script parser of --keys. Any text gives either events or the line and
// reason of the first bad line; the events must be well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::KeyScript script = platform::parse_key_script(text);
    if ((script.error_line == 0) != script.error.empty()) std::abort();
    for (const platform::ScriptEvent& e : script.events) {
        if (e.line < 1) std::abort();
        if (e.kind == platform::ScriptEventKind::press && e.keys.size() != 1) std::abort();
        if (e.kind == platform::ScriptEventKind::burst &&
            (e.keys.empty() || e.keys.size() > static_cast<size_t>(platform::BURST_MAX)))
            std::abort();
    }
    return 0;
}
