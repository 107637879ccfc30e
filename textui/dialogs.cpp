// Framed label, message box, input box and yes/no box.
#include "textui/dialogs.h"

namespace textui {

DialogState dialog_state;

void framed_label(int, int, const char*, screen::FrameColors) {}
void message_box(const char*) {}
int input_box(int, int, const char*, char*, int) { return 0; }
int yes_no_box(const char*, const char*) { return YES_NO_ESC; }

}  // namespace textui
