// Front-end placeholder until the window and the headless runner land: shows nothing.
#include "platform/frontend.h"

namespace platform {

void frontend_start() {}
void frontend_service(unsigned) {}
bool frontend_write_shot(const std::string&) { return false; }
void set_text_mode_font(const uint8_t*) {}
void frontend_stop() {}

}  // namespace platform
