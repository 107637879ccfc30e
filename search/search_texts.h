// The prompts and titles of the Hanja searches, in Johab, converted once on first use.
#pragma once

#include <string>

namespace search {

struct SearchTexts {
    std::string reading_prompt;     // " 한자음을 입력하세요. "
    std::string strokes_prompt;     // " 총획을 입력하세요. "
    std::string total_prompt;       // " 총획수를 입력하세요 "
    std::string remaining_prompt;   // "  나머지 획수는?  "
    std::string meaning_prompt;     // " 한자새김을 입력하세요."
    std::string compound_title;     // "   복합키 검색"
    std::string compound_strokes;   // " 한자음-총획 찾기 "
    std::string compound_radical;   // " 한자음-부수 찾기 "
    std::string strokes_title;      // "한자음-총획 찾기"
    std::string radical_title;      // "한자음-부수 찾기"
    std::string radical_search_title;  // "부수찾기"
    std::string total_search_title;    // "총획찾기"
    std::string meaning_title;      // "한자 새김 찾기"
};

const SearchTexts& search_texts();

}  // namespace search
