// Every module of idiom/ with state of its own back to its state at program start.
#include "idiom/reset.h"

#include "idiom/idiom_editor.h"
#include "idiom/idiom_file.h"
#include "idiom/quiz.h"

namespace idiom {

void reset_idiom() {
    idiom_file_reset();
    idiom_editor_reset();
    quiz_marks_reset();
}

}  // namespace idiom
