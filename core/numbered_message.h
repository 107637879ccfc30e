// The message box with one of the nine fixed messages, the way commands report their problems.
#pragma once

#include <string>

namespace core {

// Shows message code (0..8, see core/messages.h) in the message box and returns once it is
// closed; any other code shows nothing.
void show_numbered_message(int code);
// The same with a second line: what failed and why (UTF-8, such as "FILE: REASON").
void show_numbered_message(int code, const std::string& detail);

// Shows the notice that another hanjadic writes the dictionary, so this one only reads it.
void show_in_use_message();

}  // namespace core
