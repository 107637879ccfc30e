// The one reset of idiom/: the idiom file closed, the editor on the first record and every quiz
// kind marked off, as at program start (tests start the folders they use with it).
#pragma once

namespace idiom {

void reset_idiom();

}  // namespace idiom
