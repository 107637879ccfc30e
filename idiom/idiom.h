// The idiom and study commands of the main screen: find an idiom, register one, the idiom
// dictionary editor and the Hanja quiz.
#pragma once

namespace idiom {

void idiom_find();
// Adds an idiom to the file of that name in the program directory, making it when missing.
void idiom_register(const char* file_name);
void idiom_dictionary_editor();
void hanja_quiz();

}  // namespace idiom
