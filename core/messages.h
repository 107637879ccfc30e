// The nine numbered messages that commands show in the message box.
#pragma once

namespace core {

constexpr int MESSAGE_COUNT = 9;

constexpr int MSG_HANJA_NOT_FOUND = 0;
constexpr int MSG_OUT_OF_MEMORY = 1;
constexpr int MSG_HELP_FILE = 2;
constexpr int MSG_OUTPUT_FILE = 3;
constexpr int MSG_FILE_OPEN = 4;
constexpr int MSG_FILE_FORMAT = 5;
constexpr int MSG_IDIOM_FILE = 6;
constexpr int MSG_IDIOM_NOT_FOUND = 7;
constexpr int MSG_NO_MORE_ROOM = 8;

// The Johab text of a message code 0..8; "" for any other code.
const char* message_text(int code);

// Beside the nine: the notice that another hanjadic has the dictionary open for writing, so
// this one only reads it.
const char* in_use_text();

}  // namespace core
