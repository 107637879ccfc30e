// Composition of a two-byte code from the built-in Hangul piece font: the field tables, the
// set-selection tables, the layout of the 360 pieces and the ink extent each set keeps to.
// Pure functions over a font given by address, shared by the glyph provider and the font builder.
#pragma once

#include <array>
#include <cstdint>

namespace johab {

constexpr int PIECE_BYTES = 32;
constexpr int INITIAL_SETS = 8;
constexpr int INITIAL_GLYPHS = 20;
constexpr int MEDIAL_SETS = 4;
constexpr int MEDIAL_GLYPHS = 22;
constexpr int FINAL_SETS = 4;
constexpr int FINAL_GLYPHS = 28;
constexpr int INITIAL_BLOCK = 0;
constexpr int MEDIAL_BLOCK = INITIAL_BLOCK + INITIAL_SETS * INITIAL_GLYPHS * PIECE_BYTES;  // 5120
constexpr int FINAL_BLOCK = MEDIAL_BLOCK + MEDIAL_SETS * MEDIAL_GLYPHS * PIECE_BYTES;      // 7936
constexpr int HANGUL_FONT_SIZE = FINAL_BLOCK + FINAL_SETS * FINAL_GLYPHS * PIECE_BYTES;    // 11520

// Field value (5 bits) -> glyph index; 0 means no jamo of that kind.
constexpr std::array<uint8_t, 32> initial_index{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 32> medial_index{0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11,
                                               0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0, 0};
constexpr std::array<uint8_t, 32> final_index{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                              15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0};

// Set of each piece by the other jamo of the syllable: vi is the medial index 0-21, ci the
// initial index 0-19.
constexpr std::array<uint8_t, 22> initial_set_no_final{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3,
                                                       3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
constexpr std::array<uint8_t, 22> initial_set_with_final{0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7,
                                                         7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
constexpr std::array<uint8_t, 20> medial_set_no_final{1, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                                      1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
constexpr std::array<uint8_t, 20> medial_set_with_final{3, 2, 3, 3, 3, 3, 3, 3, 3, 3,
                                                        3, 3, 3, 3, 3, 3, 2, 3, 3, 3};
constexpr std::array<uint8_t, 22> final_set_by_medial{0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0,
                                                      2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};

// The pieces one code is composed of: glyph indices (0 = none) and the set of each.
struct HangulPieces {
    int ci, vi, fi;
    int iset, mset, fset;
};
HangulPieces select_pieces(uint8_t lead, uint8_t trail);

// Byte offsets of a piece inside the font.
constexpr int initial_piece_offset(int set, int k) { return INITIAL_BLOCK + (set * INITIAL_GLYPHS + k) * PIECE_BYTES; }
constexpr int medial_piece_offset(int set, int k) { return MEDIAL_BLOCK + (set * MEDIAL_GLYPHS + k) * PIECE_BYTES; }
constexpr int final_piece_offset(int set, int k) { return FINAL_BLOCK + (set * FINAL_GLYPHS + k) * PIECE_BYTES; }

// Fills out[0..31] with the 16x16 glyph of a two-byte code composed from the pieces of a font
// of HANGUL_FONT_SIZE bytes: the initial piece copied (or a cleared cell), then the medial and
// final pieces ORed in.
void compose_hangul(const uint8_t* hangul_font, uint8_t lead, uint8_t trail, uint8_t* out);
inline void compose_hangul(const uint8_t* hangul_font, uint16_t code, uint8_t* out) {
    compose_hangul(hangul_font, static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF), out);
}

// The columns and rows (0-based, inclusive) of the 16x16 cell that every piece of a set keeps
// its ink inside, so that the three pieces of any syllable fit together.
struct PieceExtent {
    int left, right, top, bottom;
};
constexpr std::array<PieceExtent, INITIAL_SETS> initial_extents{{
    {0, 9, 2, 9}, {1, 13, 1, 8}, {1, 13, 1, 7}, {1, 10, 1, 7},
    {1, 10, 1, 7}, {0, 9, 1, 8}, {1, 13, 1, 6}, {1, 10, 1, 7},
}};
constexpr std::array<PieceExtent, MEDIAL_SETS> medial_extents{{
    {1, 15, 1, 14}, {1, 15, 1, 14}, {1, 15, 1, 10}, {1, 15, 1, 9},
}};
constexpr std::array<PieceExtent, FINAL_SETS> final_extents{{
    {3, 14, 10, 14}, {3, 15, 10, 14}, {3, 15, 10, 14}, {1, 15, 10, 14},
}};

}  // namespace johab
