// The message box with one of the nine fixed messages, the way commands report their problems.
#pragma once

namespace core {

// Shows message code (0..8, see core/messages.h) in the message box and returns once it is
// closed; any other code shows nothing.
void show_numbered_message(int code);

// Shows the notice that another hanjadic writes the dictionary, so this one only reads it.
void show_in_use_message();

}  // namespace core
