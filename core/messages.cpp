// The message table, written readable and converted to Johab at first use. The blanks at both
// ends pad the text inside the message box.
#include "core/messages.h"

#include <array>
#include <string>

#include "johab/johab_unicode.h"

namespace core {
namespace {

constexpr std::array<const char*, MESSAGE_COUNT> kMessages = {
    " 찾는 한자가 없습니다. ",
    " 메모리가 부족합니다. ",
    " 도움말 화일을 열 수 없습니다. ",
    " 출력 화일을 열 수 없습니다. ",
    " 화일을 열 수 없습니다. ",
    " 화일 형식이 틀립니다. ",
    " 숙어사전을 열 수 없습니다. ",
    " 찾는 숙어가 없습니다. ",
    " 더이상 추가할 수 없습니다. ",
};

}  // namespace

const char* message_text(int code) {
    static const std::array<std::string, MESSAGE_COUNT> johab_texts = [] {
        std::array<std::string, MESSAGE_COUNT> t;
        for (size_t i = 0; i < t.size(); ++i) t[i] = johab::from_utf8(kMessages[i]);
        return t;
    }();
    if (code < 0 || code >= MESSAGE_COUNT) return "";
    return johab_texts[static_cast<size_t>(code)].c_str();
}

const char* in_use_text() {
    static const std::string text = johab::from_utf8(" 다른 한자사전이 쓰고 있어 읽기만 합니다. ");
    return text.c_str();
}

}  // namespace core
