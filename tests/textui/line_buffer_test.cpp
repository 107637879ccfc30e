// The line editor's buffer: edits in place as rows of (operation, text before, index, piece,
// text after), the length a store predicts, and where a field scrolls to for a cursor.
#include "textui/line_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "johab/johab_unicode.h"

namespace {

using namespace textui;

TEST(LineBuffer, EditTheBufferInPlace) {
    struct Case {
        const char* op;
        const char* before;
        int index;
        const char* piece;
        const char* after;
    };
    const std::vector<Case> cases{
        {"insert", "가b", 2, "x", "가xb"},
        {"insert", "ab", 2, "나", "ab나"},
        {"delete", "가b", 0, "", "b"},
        {"delete", "a가", 1, "", "a"},
        {"delete", "ab", 2, "", "ab"},
        {"overwrite", "ab", 2, "나", "ab나"},
        {"overwrite", "ab", 1, "나", "a나"},
        {"overwrite", "ab", 0, "나", "나"},
        {"overwrite", "a가", 0, "나", "나가"},
        {"overwrite", "가나", 0, "다", "다나"},
        {"overwrite", "가나", 2, "x", "가x "},
        {"overwrite", "ab", 0, "x", "xb"},
        {"chars", "abcd", 1, "2", "ad"},
        {"chars", "abcd", 3, "2", "abcd"},
        {"remove", "a\rb\r", 0, "\r", "ab\r"},
        {"remove", "ab", 0, "\r", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.before);
        std::string text = johab::from_utf8(c.before);
        text.resize(16, '\0');
        const std::string piece = johab::from_utf8(c.piece);
        const std::string_view op(c.op);
        if (op == "insert") insert_text_at(c.index, piece.c_str(), text.data());
        if (op == "delete") delete_char_at(c.index, text.data());
        if (op == "overwrite") overwrite_text_at(c.index, piece.c_str(), text.data());
        if (op == "chars") delete_chars(text.data(), c.index, piece[0] - '0');
        if (op == "remove") remove_first_char(text.data(), piece[0]);
        EXPECT_EQ(johab::to_utf8(text.c_str()), c.after);
    }
}

// What each store grows the text by, against what the store then really does.
TEST(LineBuffer, LengthAfterStoreMatchesTheStore) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"", "가"}, {"a", "가"}, {"ab", "가"}, {"a가", "가"}, {"가", "가"}, {"가a", "x"}, {"ab", "x"}, {"", "x"},
    };
    for (bool insert : {true, false}) {
        for (const auto& [before, piece] : cases) {
            std::string text = johab::from_utf8(before);
            const std::string p = johab::from_utf8(piece);
            for (int index = 0; index <= static_cast<int>(text.size()); index = index + 1) {
                std::string t = text;
                t.resize(16, '\0');
                const int predicted = length_after_store(index, p.c_str(), t.c_str(), insert);
                store_text_at(index, p.c_str(), t.data(), insert);
                EXPECT_EQ(predicted, static_cast<int>(std::strlen(t.c_str()))) << before << " " << piece << " at " << index << (insert ? " insert" : " overwrite");
            }
        }
    }
}

TEST(LineBuffer, AFieldScrollsJustEnoughToShowTheCursor) {
    struct Row {
        const char* text;
        int cursor, first, width, shown_from;
    };
    const std::vector<Row> rows{
        {"abcdef", 2, 0, 4, 0},  // inside the field: no scroll
        {"abcdef", 5, 0, 4, 3},  // past the right end: the cursor lands on the last column
        {"abcdef", 1, 3, 4, 1},  // left of the field: it starts at the cursor
        {"abc가", 3, 0, 4, 1},   // a two-byte character on the last column moves one on
        {"abc가", 3, 0, 1, 3},   // a field one column wide never starts past the cursor
    };
    for (const Row& r : rows) {
        const std::string text = johab::from_utf8(r.text);
        EXPECT_EQ(shown_from_for_cursor(text.c_str(), r.cursor, r.first, r.width), r.shown_from)
            << r.text << " cursor " << r.cursor << " first " << r.first << " width " << r.width;
    }
}

}  // namespace
