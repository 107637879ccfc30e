// The Johab prompts and titles of the Hanja searches.
#include "search/search_texts.h"

#include "johab/johab_unicode.h"

namespace search {

const SearchTexts& search_texts() {
    // The initialisers fill SearchTexts by position, and every field is a string, so a swapped
    // pair would still compile and show the wrong text. Keep this order equal to the struct's. The
    // static object keeps returned references valid between calls.
    static const SearchTexts texts{
        johab::from_utf8(" 한자음을 입력하세요. "),
        johab::from_utf8(" 총획을 입력하세요. "),
        johab::from_utf8(" 총획수를 입력하세요 "),
        johab::from_utf8("  나머지 획수는?  "),
        johab::from_utf8(" 한자새김을 입력하세요."),
        johab::from_utf8("   복합키 검색"),
        johab::from_utf8(" 한자음-총획 찾기 "),
        johab::from_utf8(" 한자음-부수 찾기 "),
        johab::from_utf8("한자음-총획 찾기"),
        johab::from_utf8("한자음-부수 찾기"),
        johab::from_utf8("부수찾기"),
        johab::from_utf8("총획찾기"),
        johab::from_utf8("한자 새김 찾기"),
    };
    return texts;
}

}  // namespace search
