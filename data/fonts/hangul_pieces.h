// Recovery of the Hangul piece font from Unifont's composed syllables and its fitting into the
// set extents of the built-in font.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/fonts/sources.h"

namespace fonts {

using Glyph16 = std::array<uint16_t, 16>;  // rows, bit 15 the leftmost pixel

Glyph16 glyph16_of(const Cell& cell);
Cell cell_of(const Glyph16& g);

struct HangulPieceFont {
    std::array<std::array<Glyph16, 20>, 8> initial{};
    std::array<std::array<Glyph16, 22>, 4> medial{};
    std::array<std::array<Glyph16, 28>, 4> final_{};
};

// What the extraction and the fitting did, for the builder's log.
struct HangulReport {
    int syllables_exact = 0;    // composed syllables identical to Unifont's
    long pixels_differing = 0;  // summed over all 11172 syllables
    int pieces_shifted = 0;
    int rows_dropped = 0;
    int pixels_clipped = 0;
};

// Recovers each piece from the 11172 syllables of Unifont (U+AC00..U+D7A3, which must all be
// present): a pixel goes to the piece that alone explains it in most syllables of the piece's set.
bool extract_hangul_pieces(const HexFont& unifont, HangulPieceFont& pieces, std::string& error);

// Moves, shortens or, as the last resort, clips every piece so that its ink stays inside its
// set's extent.
void fit_pieces_to_extents(HangulPieceFont& pieces, HangulReport& report);

// Compares every syllable composed from the pieces with Unifont's.
void measure_against(const HexFont& unifont, const HangulPieceFont& pieces, HangulReport& report);

// The 11520 bytes of the built-in font.
std::vector<uint8_t> serialize(const HangulPieceFont& pieces);

// Applies hand edits: blocks of "initial|medial|final SET INDEX" followed by 16 lines of 16
// '#' (ink) or '.' characters, each block replacing one piece. Lines starting with ';'
// and blank lines between blocks are comments.
bool apply_piece_overrides(const std::string& text, HangulPieceFont& pieces, std::string& error, int& applied);

}  // namespace fonts
