// The numbered message table in Johab.
#include "core/messages.h"

#include <gtest/gtest.h>

#include "johab/johab_unicode.h"

namespace {

TEST(Messages, NineTextsInJohabWithTheirPadding) {
    EXPECT_EQ(johab::to_utf8(core::message_text(core::MSG_HANJA_NOT_FOUND)), " 찾는 한자가 없습니다. ");
    EXPECT_EQ(johab::to_utf8(core::message_text(core::MSG_NO_MORE_ROOM)), " 더이상 추가할 수 없습니다. ");
    for (int code = 0; code < core::MESSAGE_COUNT; ++code) {
        const std::string text = core::message_text(code);
        // Two-byte Johab for every Hangul syllable: no UTF-8 lead bytes, nothing unconvertible.
        EXPECT_EQ(text.find('?'), std::string::npos) << code;
        EXPECT_EQ(static_cast<uint8_t>(text[1]) & 0x80, 0x80) << code;
        EXPECT_EQ(text.front(), ' ');
        EXPECT_EQ(text.back(), ' ');
    }
    for (int outside : {-1, 9}) EXPECT_STREQ(core::message_text(outside), "");
}

}  // namespace
