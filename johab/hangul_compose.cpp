// Composition of a two-byte code from the Hangul piece font.
#include "johab/hangul_compose.h"

#include <cstring>

namespace johab {

// Maps the three 5-bit fields to glyph indices and picks each piece's set from the other jamo;
// compose_hangul then overlays the chosen pieces.
HangulPieces select_pieces(uint8_t lead, uint8_t trail) {
    HangulPieces p{};
    p.ci = initial_index[(lead & 0x7C) >> 2];
    // The medial field straddles both bytes: 0x88 0x61 gives 0 << 3 | 3 = 3, glyph index 1.
    p.vi = medial_index[((lead & 0x03) << 3) | (trail >> 5)];
    p.fi = final_index[trail & 0x1F];
    const auto vi = static_cast<size_t>(p.vi);
    const auto ci = static_cast<size_t>(p.ci);
    p.fset = final_set_by_medial[vi];
    // Tests the glyph index, not the field: field values 1 and 18 both map to 0.
    if (p.fi != 0) {
        p.mset = medial_set_with_final[ci];
        p.iset = initial_set_with_final[vi];
    } else {
        p.mset = medial_set_no_final[ci];
        p.iset = initial_set_no_final[vi];
    }
    return p;
}

void compose_hangul(const uint8_t* hangul_font, uint8_t lead, uint8_t trail, uint8_t* out) {
    const HangulPieces p = select_pieces(lead, trail);
    // Either branch writes all 32 bytes, so the ORs below don't mix with out's earlier contents.
    if (p.ci != 0)
        std::memcpy(out, hangul_font + initial_piece_offset(p.iset, p.ci), PIECE_BYTES);
    else
        std::memset(out, 0, PIECE_BYTES);
    auto or_piece = [out](const uint8_t* piece) {
        for (int i = 0; i < PIECE_BYTES; ++i) out[i] = static_cast<uint8_t>(out[i] | piece[i]);
    };
    if (p.vi != 0) or_piece(hangul_font + medial_piece_offset(p.mset, p.vi));
    if (p.fi != 0) or_piece(hangul_font + final_piece_offset(p.fset, p.fi));
}

}  // namespace johab
