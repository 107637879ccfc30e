// Every module of the emulated PC back to its state at power-on.
#include "platform/reset.h"

#include "platform/clock.h"
#include "platform/ems.h"
#include "platform/keyboard.h"
#include "platform/textmode.h"
#include "platform/trace.h"
#include "platform/video_memory.h"

namespace platform {

void reset_platform() {
    clock_reset();
    keyboard_reset();
    ems_reset();
    text_screen_reset();
    trace_reset();
    video_reset();
}

}  // namespace platform
