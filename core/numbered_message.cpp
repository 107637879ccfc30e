// Numbered messages through the message box.
#include "core/numbered_message.h"

#include "core/messages.h"
#include "johab/johab_unicode.h"
#include "textui/dialogs.h"

namespace core {

// Passes fixed Johab texts to the message box; a code outside the table returns early, because
// message_text has no text to show for it.
void show_numbered_message(int code) {
    if (code < 0 || code >= MESSAGE_COUNT) return;
    textui::message_box(message_text(code));
}

void show_in_use_message() { textui::message_box(in_use_text()); }
void show_numbered_message(int code, const std::string& detail) {
    if (code < 0 || code >= MESSAGE_COUNT) return;
    // The converted detail is a temporary that lives until message_box returns.
    textui::message_box(message_text(code), johab::from_utf8(detail).c_str());
}

}  // namespace core
