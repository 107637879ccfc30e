// Hangul pieces from Unifont. Unifont draws each of its 11172 syllables as the OR of one
// positional variant of each jamo, so the pixels shared by every syllable of one context are
// that context's piece. Our contexts are the 8/4/4 sets of the built-in font; where Unifont
// distinguishes finer contexts inside one of our sets, the majority of the set's syllables
// decides each pixel.
#include "data/fonts/hangul_pieces.h"

#include <bit>
#include <sstream>

#include "johab/hangul_compose.h"
#include "johab/johab_unicode.h"

namespace fonts {
namespace {

constexpr int L_COUNT = 19, V_COUNT = 21, T_COUNT = 28;
constexpr int LOWER_SET_7 = 8;

using InitialSets = std::array<std::array<Glyph16, 20>, 9>;

struct Syllable {
    Glyph16 g;
    int ci, vi, fi, iset, mset, fset;
};

Glyph16 band(const Glyph16& a, const Glyph16& b) {
    Glyph16 r;
    for (size_t y = 0; y < 16; ++y) r[y] = static_cast<uint16_t>(a[y] & b[y]);
    return r;
}
Glyph16 bor(const Glyph16& a, const Glyph16& b) {
    Glyph16 r;
    for (size_t y = 0; y < 16; ++y) r[y] = static_cast<uint16_t>(a[y] | b[y]);
    return r;
}
Glyph16 bandnot(const Glyph16& a, const Glyph16& b) {
    Glyph16 r;
    for (size_t y = 0; y < 16; ++y) r[y] = static_cast<uint16_t>(a[y] & ~b[y]);
    return r;
}
// The pixels within `margin` of an extent. A stroke that all syllables of a set share is given
// to the initial or final only when it lies near where that piece belongs.
Glyph16 near_extent(const johab::PieceExtent& e, int margin) {
    Glyph16 r{};
    for (int y = e.top - margin; y <= e.bottom + margin; ++y) {
        if (y < 0 || y > 15) continue;
        for (int x = e.left - margin; x <= e.right + margin; ++x)
            if (x >= 0 && x <= 15) r[static_cast<size_t>(y)] = static_cast<uint16_t>(r[static_cast<size_t>(y)] | 1u << (15 - x));
    }
    return r;
}

// Removes groups of at most `size` touching pixels: no vowel is drawn with a dot, so such a
// speck is what a few initials of the set left unexplained, not part of the vowel.
Glyph16 without_specks(const Glyph16& g, int size) {
    Glyph16 out = g;
    std::array<std::array<bool, 16>, 16> seen{};
    for (int y0 = 0; y0 < 16; ++y0)
        for (int x0 = 0; x0 < 16; ++x0) {
            if (seen[static_cast<size_t>(y0)][static_cast<size_t>(x0)] || !((g[static_cast<size_t>(y0)] >> (15 - x0)) & 1)) continue;
            std::vector<std::pair<int, int>> group{{x0, y0}};
            seen[static_cast<size_t>(y0)][static_cast<size_t>(x0)] = true;
            for (size_t i = 0; i < group.size(); ++i)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = group[i].first + dx, y = group[i].second + dy;
                        if (x < 0 || y < 0 || x > 15 || y > 15 || seen[static_cast<size_t>(y)][static_cast<size_t>(x)]) continue;
                        if (!((g[static_cast<size_t>(y)] >> (15 - x)) & 1)) continue;
                        seen[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
                        group.emplace_back(x, y);
                    }
            if (static_cast<int>(group.size()) <= size)
                for (auto [x, y] : group) out[static_cast<size_t>(y)] = static_cast<uint16_t>(out[static_cast<size_t>(y)] & ~(1u << (15 - x)));
        }
    return out;
}

Glyph16 full() {
    Glyph16 r;
    r.fill(0xFFFF);
    return r;
}

// Pixel-wise majority of a list of bitmaps: a pixel is kept when more than half have it.
struct Vote {
    std::array<std::array<int, 16>, 16> count{};
    int n = 0;
    void add(const Glyph16& g) {
        ++n;
        for (size_t y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((g[y] >> (15 - x)) & 1) ++count[y][static_cast<size_t>(x)];
    }
    // The pixels more than num/den of the bitmaps have.
    Glyph16 result(int num = 1, int den = 2) const {
        Glyph16 r{};
        for (size_t y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (den * count[y][static_cast<size_t>(x)] > num * n) r[y] = static_cast<uint16_t>(r[y] | (1u << (15 - x)));
        return r;
    }
};

std::vector<Syllable> load_syllables(const HexFont& unifont, std::string& error) {
    std::vector<Syllable> out;
    for (int l = 0; l < L_COUNT; ++l)
        for (int v = 0; v < V_COUNT; ++v)
            for (int t = 0; t < T_COUNT; ++t) {
                const char32_t ch = static_cast<char32_t>(0xAC00 + (l * V_COUNT + v) * T_COUNT + t);
                const Cell* c = unifont.find(ch);
                if (!c || c->width != 16) {
                    error = "Unifont lacks the 16x16 syllable U+" + std::to_string(static_cast<unsigned>(ch));
                    return {};
                }
                Syllable s{};
                s.g = glyph16_of(*c);
                s.ci = l + 1;
                s.vi = v + 1;
                s.fi = t;
                const auto vi = static_cast<size_t>(s.vi), ci = static_cast<size_t>(s.ci);
                s.fset = johab::final_set_by_medial[vi];
                s.mset = t ? johab::medial_set_with_final[ci] : johab::medial_set_no_final[ci];
                s.iset = t ? johab::initial_set_with_final[vi] : johab::initial_set_no_final[vi];
                // Set 7 serves two of Unifont's contexts: above ㅝ ㅞ ㅟ the initial sits a row
                // or two higher than above ㅘ ㅙ ㅚ ㅢ. The lower form is recovered as a ninth
                // set, which only serves to explain those syllables' vowels and finals.
                if (s.iset == 7 && (s.vi < 15 || s.vi > 17)) s.iset = LOWER_SET_7;
                out.push_back(s);
            }
    return out;
}

Glyph16& initial_of(InitialSets& initial, const Syllable& s) {
    return initial[static_cast<size_t>(s.iset)][static_cast<size_t>(s.ci)];
}
Glyph16& medial_of(HangulPieceFont& p, const Syllable& s) {
    return p.medial[static_cast<size_t>(s.mset)][static_cast<size_t>(s.vi)];
}
Glyph16 final_of(HangulPieceFont& p, const Syllable& s) {
    if (s.fi == 0) return Glyph16{};
    return p.final_[static_cast<size_t>(s.fset)][static_cast<size_t>(s.fi)];
}

}  // namespace

Glyph16 glyph16_of(const Cell& cell) {
    Glyph16 g{};
    for (size_t y = 0; y < 16; ++y) g[y] = static_cast<uint16_t>(cell.rows[y] >> 16);
    return g;
}

Cell cell_of(const Glyph16& g) {
    Cell c;
    for (size_t y = 0; y < 16; ++y) c.rows[y] = uint32_t{g[y]} << 16;
    return c;
}

bool extract_hangul_pieces(const HexFont& unifont, HangulPieceFont& pieces, std::string& error) {
    const std::vector<Syllable> syl = load_syllables(unifont, error);
    if (syl.empty()) return false;
    pieces = HangulPieceFont{};
    InitialSets initial{};

    // First guesses: the vowels after most initials (sets 1 and 3) and the finals, as the pixels
    // every syllable of their set shares. The vowel sets after ㄱ and ㅋ start as copies, since
    // the shared pixels of only those two initials would include the ㄱ stroke itself.
    for (auto& set : pieces.medial) set.fill(full());
    for (auto& set : pieces.final_) set.fill(full());
    for (const Syllable& s : syl) {
        if (s.mset == 1 || s.mset == 3) medial_of(pieces, s) = band(medial_of(pieces, s), s.g);
        if (s.fi) {
            Glyph16& f = pieces.final_[static_cast<size_t>(s.fset)][static_cast<size_t>(s.fi)];
            f = band(f, s.g);
        }
    }
    pieces.medial[0] = pieces.medial[1];
    pieces.medial[2] = pieces.medial[3];
    // What nine in ten syllables of a vowel's set have is the vowel's, even where the few vowels
    // an initial set serves all share it (the ㅜ of ㅝ ㅞ ㅟ); after ㄱ and ㅋ the other
    // initials' syllables tell.
    std::array<std::array<Glyph16, 22>, 4> vowel_shared{};
    {
        std::array<std::array<Vote, 22>, 4> votes{};
        for (const Syllable& s : syl)
            if (s.mset == 1 || s.mset == 3) votes[static_cast<size_t>(s.mset)][static_cast<size_t>(s.vi)].add(s.g);
        for (size_t set : {1u, 3u})
            for (size_t k = 1; k < 22; ++k) vowel_shared[set][k] = votes[set][k].result(9, 10);
        vowel_shared[0] = vowel_shared[1];
        vowel_shared[2] = vowel_shared[3];
    }
    // A vowel stroke that every syllable of a final's set shares (the long stroke of ㅏ ㅑ ㅘ)
    // belongs to the vowel, not to the final.
    {
        std::array<std::array<Glyph16, 28>, 4> shared{};
        for (auto& set : shared) set.fill(full());
        for (const Syllable& s : syl)
            if (s.fi) {
                Glyph16& c = shared[static_cast<size_t>(s.fset)][static_cast<size_t>(s.fi)];
                c = band(c, medial_of(pieces, s));
            }
        for (size_t set = 0; set < 4; ++set)
            for (size_t k = 1; k < 28; ++k) pieces.final_[set][k] = bandnot(pieces.final_[set][k], shared[set][k]);
    }

    // Then each kind of piece in turn takes what the other two pieces of a syllable leave
    // unexplained, decided by the majority of its set's syllables.
    for (int round = 0; round < 4; ++round) {
        std::array<std::array<Vote, 20>, 9> iv{};
        for (const Syllable& s : syl)
            iv[static_cast<size_t>(s.iset)][static_cast<size_t>(s.ci)].add(
                bandnot(s.g, bor(bor(medial_of(pieces, s), final_of(pieces, s)),
                                 vowel_shared[static_cast<size_t>(s.mset)][static_cast<size_t>(s.vi)])));
        for (size_t set = 0; set < 9; ++set)
            for (size_t k = 1; k < 20; ++k)
                if (iv[set][k].n) {
                    // The sets without a final serve two to nine vowels: a pixel three in four
                    // of them leave unexplained is the initial's (a stroke only ㅘ ㅙ ㅚ share
                    // is the vowels'). With a final, the syllables of each vowel are many and
                    // the plain majority decides.
                    const Glyph16 g = set < 5 ? iv[set][k].result(3, 4) : iv[set][k].result();
                    initial[set][k] = band(g, near_extent(johab::initial_extents[set < 8 ? set : 7], 3));
                }

        std::array<std::array<Vote, 22>, 4> mv{};
        for (const Syllable& s : syl)
            mv[static_cast<size_t>(s.mset)][static_cast<size_t>(s.vi)].add(bandnot(s.g, bor(initial_of(initial, s), final_of(pieces, s))));
        for (size_t set = 0; set < 4; ++set)
            for (size_t k = 1; k < 22; ++k)
                if (mv[set][k].n) pieces.medial[set][k] = without_specks(mv[set][k].result(), 2);

        std::array<std::array<Vote, 28>, 4> fv{};
        for (const Syllable& s : syl)
            if (s.fi)
                fv[static_cast<size_t>(s.fset)][static_cast<size_t>(s.fi)].add(bandnot(s.g, bor(initial_of(initial, s), medial_of(pieces, s))));
        for (size_t set = 0; set < 4; ++set)
            for (size_t k = 1; k < 28; ++k)
                if (fv[set][k].n) pieces.final_[set][k] = without_specks(band(fv[set][k].result(), near_extent(johab::final_extents[set], 3)), 1);
    }
    // The higher form serves set 7 in the font.
    for (size_t set = 0; set < 8; ++set) pieces.initial[set] = initial[set];
    // Glyph 0 of every set stays blank.
    for (auto& set : pieces.initial) set[0] = Glyph16{};
    for (auto& set : pieces.medial) set[0] = Glyph16{};
    for (auto& set : pieces.final_) set[0] = Glyph16{};
    return true;
}

namespace {

Box box_of(const Glyph16& g) { return ink_box(cell_of(g)); }

Glyph16 shifted(const Glyph16& g, int dx, int dy) {
    Glyph16 r{};
    for (int y = 0; y < 16; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy > 15) continue;
        const uint16_t row = g[static_cast<size_t>(sy)];
        r[static_cast<size_t>(y)] = static_cast<uint16_t>(dx >= 0 ? row >> dx : row << -dx);
    }
    return r;
}

// Removes row y, pulling the rows below it up by one.
void drop_row(Glyph16& g, int y) {
    for (int r = y; r < 15; ++r) g[static_cast<size_t>(r)] = g[static_cast<size_t>(r + 1)];
    g[15] = 0;
}

// Shortens a piece by one row where that loses least: a row repeating its neighbour (a stroke
// drawn two pixels thick, or one of two blank rows between strokes). False when no row repeats.
bool drop_doubled_row(Glyph16& g, const Box& b) {
    for (int pass = 0; pass < 2; ++pass)
        for (int y = b.top + 1; y <= b.bottom; ++y) {
            const auto cur = g[static_cast<size_t>(y)], prev = g[static_cast<size_t>(y - 1)];
            if (cur != prev) continue;
            if (pass == 0 && cur == 0) continue;  // inked doubles first
            drop_row(g, y);
            return true;
        }
    return false;
}

void fit_one(Glyph16& g, const johab::PieceExtent& e, HangulReport& report) {
    Box b = box_of(g);
    if (b.empty()) return;
    const int ext_h = e.bottom - e.top + 1;
    while (b.bottom - b.top + 1 > ext_h && drop_doubled_row(g, b)) {
        ++report.rows_dropped;
        b = box_of(g);
    }
    int dx = 0, dy = 0;
    if (b.left < e.left) dx = e.left - b.left;
    else if (b.right > e.right) dx = e.right - b.right;
    if (b.top < e.top) dy = e.top - b.top;
    else if (b.bottom > e.bottom) dy = e.bottom - b.bottom;
    // Shifting moves a piece inward, away from the piece beside it; more than two pixels would
    // no longer meet the neighbouring pieces, so the rest is clipped.
    dx = dx > 2 ? 2 : dx < -2 ? -2 : dx;
    dy = dy > 2 ? 2 : dy < -2 ? -2 : dy;
    if (dx || dy) {
        g = shifted(g, dx, dy);
        ++report.pieces_shifted;
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint16_t bit = static_cast<uint16_t>(1u << (15 - x));
            if ((g[static_cast<size_t>(y)] & bit) && (x < e.left || x > e.right || y < e.top || y > e.bottom)) {
                g[static_cast<size_t>(y)] = static_cast<uint16_t>(g[static_cast<size_t>(y)] & ~bit);
                ++report.pixels_clipped;
            }
        }
}

}  // namespace

void fit_pieces_to_extents(HangulPieceFont& pieces, HangulReport& report) {
    for (size_t s = 0; s < 8; ++s)
        for (auto& g : pieces.initial[s]) fit_one(g, johab::initial_extents[s], report);
    for (size_t s = 0; s < 4; ++s)
        for (auto& g : pieces.medial[s]) fit_one(g, johab::medial_extents[s], report);
    for (size_t s = 0; s < 4; ++s)
        for (auto& g : pieces.final_[s]) fit_one(g, johab::final_extents[s], report);
}

std::vector<uint8_t> serialize(const HangulPieceFont& pieces) {
    std::vector<uint8_t> out;
    out.reserve(johab::HANGUL_FONT_SIZE);
    auto put = [&out](const Glyph16& g) {
        for (uint16_t row : g) {
            out.push_back(static_cast<uint8_t>(row >> 8));
            out.push_back(static_cast<uint8_t>(row & 0xFF));
        }
    };
    for (const auto& set : pieces.initial)
        for (const auto& g : set) put(g);
    for (const auto& set : pieces.medial)
        for (const auto& g : set) put(g);
    for (const auto& set : pieces.final_)
        for (const auto& g : set) put(g);
    return out;
}

void measure_against(const HexFont& unifont, const HangulPieceFont& pieces, HangulReport& report) {
    const std::vector<uint8_t> font = serialize(pieces);
    report.syllables_exact = 0;
    report.pixels_differing = 0;
    for (char32_t ch = 0xAC00; ch <= 0xD7A3; ++ch) {
        const Cell* c = unifont.find(ch);
        if (!c) continue;
        const uint16_t code = johab::from_unicode(ch);
        uint8_t out[32];
        johab::compose_hangul(font.data(), code, out);
        const Glyph16 want = glyph16_of(*c);
        int diff = 0;
        for (size_t y = 0; y < 16; ++y)
            diff += std::popcount(static_cast<uint16_t>(want[y] ^ (out[2 * y] << 8 | out[2 * y + 1])));
        if (diff == 0) ++report.syllables_exact;
        report.pixels_differing += diff;
    }
}

bool apply_piece_overrides(const std::string& text, HangulPieceFont& pieces, std::string& error, int& applied) {
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    applied = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (line.empty() || line[0] == ';') continue;
        std::istringstream head(line);
        std::string kind;
        int set = -1, index = -1;
        head >> kind >> set >> index;
        Glyph16* target = nullptr;
        if (kind == "initial" && set >= 0 && set < 8 && index > 0 && index < 20)
            target = &pieces.initial[static_cast<size_t>(set)][static_cast<size_t>(index)];
        else if (kind == "medial" && set >= 0 && set < 4 && index > 0 && index < 22)
            target = &pieces.medial[static_cast<size_t>(set)][static_cast<size_t>(index)];
        else if (kind == "final" && set >= 0 && set < 4 && index > 0 && index < 28)
            target = &pieces.final_[static_cast<size_t>(set)][static_cast<size_t>(index)];
        if (!target) {
            error = "line " + std::to_string(line_no) + ": expected \"initial|medial|final SET INDEX\"";
            return false;
        }
        Glyph16 g{};
        for (int y = 0; y < 16; ++y) {
            ++line_no;
            if (!std::getline(in, line) || line.size() < 16) {
                error = "line " + std::to_string(line_no) + ": expected 16 pixels";
                return false;
            }
            for (int x = 0; x < 16; ++x) {
                if (line[static_cast<size_t>(x)] == '#') g[static_cast<size_t>(y)] = static_cast<uint16_t>(g[static_cast<size_t>(y)] | 1u << (15 - x));
                else if (line[static_cast<size_t>(x)] != '.') {
                    error = "line " + std::to_string(line_no) + ": pixels are '#' or '.'";
                    return false;
                }
            }
        }
        *target = g;
        ++applied;
    }
    return true;
}

}  // namespace fonts
