// The font builder: reads the Baekmuk bitmap fonts, Unifont and a console VGA font from their
// Debian packages and writes hanja.fnt, HANJA24.FNT and hbusu.fnt into the program directory,
// the C++ source of the built-in Hangul and ASCII fonts, and PNG sheets for looking at them.
//
// usage: hj_font_builder --program-dir DIR --generated-dir DIR --sheet-dir DIR
//                        [--baekmuk-dir DIR] [--unifont FILE] [--vga-fonts FILE:FILE...] [--overrides FILE]
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/fonts/cp437.h"
#include "data/fonts/hangul_pieces.h"
#include "data/fonts/sheet.h"
#include "data/fonts/sources.h"
#include "dict/radical_forms.h"
#include "johab/hangul_compose.h"
#include "johab/johab_unicode.h"

namespace fonts {
namespace {

constexpr int HANJA_COUNT = 4888;

struct Options {
    std::string program_dir, generated_dir, sheet_dir;
    std::string baekmuk_dir = "/usr/share/fonts/X11/75dpi";
    std::string unifont = "/usr/share/unifont/unifont.hex";
    // The first has the graphics characters of the control range, the second the accented letters.
    std::string vga_fonts = "/usr/share/consolefonts/FullGreek-VGA16.psf.gz:/usr/share/consolefonts/Uni2-VGA16.psf.gz";
    std::string overrides;
};

bool fail(const std::string& what) {
    std::fprintf(stderr, "hj_font_builder: %s\n", what.c_str());
    return false;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good() || fail("cannot write " + path);
}

bool load_pcf(const std::string& path, PcfFont& font) {
    std::vector<uint8_t> data;
    std::string error;
    if (!read_file(path, data)) return fail("cannot read " + path);
    if (!parse_pcf(data, font, error)) return fail(path + ": " + error);
    // The Hanja rows are addressed in the KS X 1001 (GL) form below.
    std::string encoding = font.encoding;
    for (char& ch : encoding) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (encoding != "ksc5601.1987-0") return fail(path + ": encoding " + font.encoding + ", expected ksc5601.1987-0");
    return true;
}

// Places every Hanja of a PCF font into a square cell with one horizontal offset and one
// baseline for all, chosen so that the fewest ink pixels fall outside the cell.
bool build_hanja_font(const PcfFont& font, int size, std::vector<Cell>& cells, std::string& log) {
    // Ink by column relative to the glyph origin and by row relative to the baseline.
    std::map<int, long> by_column, by_row;
    std::vector<const PcfGlyph*> glyphs;
    for (int i = 0; i < HANJA_COUNT; ++i) {
        const PcfGlyph* g = font.find(0x4A + i / 94, 0x21 + i % 94);
        if (!g) return fail("the Hanja font lacks Hanja " + std::to_string(i));
        glyphs.push_back(g);
        for (int y = 0; y < static_cast<int>(g->rows.size()); ++y)
            for (int x = 0; x < 32; ++x)
                if ((g->rows[static_cast<size_t>(y)] >> (31 - x)) & 1) {
                    ++by_column[g->left_bearing + x];
                    ++by_row[y - g->ascent];
                }
    }
    auto best_offset = [size](const std::map<int, long>& hist, long& clipped) {
        int best = 0;
        long best_out = -1;
        const int lo = hist.begin()->first, hi = hist.rbegin()->first;
        // Offsets from putting the lowest ink at the cell's first pixel to putting the highest at its last.
        for (int off = -lo; off >= size - 1 - hi - 1 && off >= -lo - size; --off) {
            long out = 0;
            for (const auto& [pos, n] : hist)
                if (pos + off < 0 || pos + off >= size) out += n;
            // Ties go to the offset that centres the ink best.
            if (best_out < 0 || out < best_out ||
                (out == best_out && std::abs((lo + off) - (size - 1 - (hi + off))) < std::abs((lo + best) - (size - 1 - (hi + best))))) {
                best_out = out;
                best = off;
            }
        }
        clipped = best_out;
        return best;
    };
    long clipped_x = 0, clipped_y = 0;
    const int x0 = best_offset(by_column, clipped_x);
    const int baseline = best_offset(by_row, clipped_y);
    cells.assign(HANJA_COUNT, Cell{});
    long clipped = 0;
    int empty = 0;
    for (int i = 0; i < HANJA_COUNT; ++i) {
        Cell& c = cells[static_cast<size_t>(i)];
        c.width = c.height = size;
        const PcfGlyph* g = glyphs[static_cast<size_t>(i)];
        for (int y = 0; y < static_cast<int>(g->rows.size()); ++y)
            for (int x = 0; x < 32; ++x)
                if ((g->rows[static_cast<size_t>(y)] >> (31 - x)) & 1) {
                    const int cx = x0 + g->left_bearing + x, cy = baseline + y - g->ascent;
                    if (cx < 0 || cy < 0 || cx >= size || cy >= size) ++clipped;
                    else c.set(cx, cy);
                }
        if (c.empty()) ++empty;
    }
    if (empty) return fail(std::to_string(empty) + " Hanja glyphs came out empty");
    log += "  " + std::to_string(size) + "x" + std::to_string(size) + ": origin at column " + std::to_string(x0) + ", baseline at row " +
           std::to_string(baseline) + ", " + std::to_string(clipped) + " ink pixels clipped\n";
    return true;
}

// The 256 glyphs of code page 437: from the console fonts through their Unicode tables (the
// first font that has a scalar wins), from Unifont's 8x16 glyphs where none has it.
bool build_ascii_font(const std::vector<PsfFont>& vga, const HexFont& unifont, std::vector<uint8_t>& out, std::string& log) {
    // The console fonts draw the VGA's pointer triangles under the names of the black triangles.
    auto alias = [](char32_t u) -> char32_t { return u == 0x25BA ? 0x25B6 : u == 0x25C4 ? 0x25C0 : 0; };
    auto from_console = [&](char32_t u, Cell& cell) {
        for (const PsfFont& f : vga) {
            if (f.height != 16) continue;
            for (size_t g = 0; g < f.unicode.size(); ++g)
                for (char32_t v : f.unicode[g])
                    if (v == u) {
                        cell = f.glyphs[g];
                        return true;
                    }
        }
        return false;
    };
    out.assign(4096, 0);
    std::string fallbacks;
    for (int c = 1; c < 256; ++c) {
        const char32_t u = cp437[static_cast<size_t>(c)];
        Cell cell;
        if (from_console(u, cell) || (alias(u) && from_console(alias(u), cell))) {
        } else if (const Cell* h = unifont.find(u); h && h->width == 8) {
            cell = *h;
            char buf[16];
            std::snprintf(buf, sizeof buf, " 0x%02X", c);
            fallbacks += buf;
        } else {
            return fail("no 8x16 glyph for code page 437 byte " + std::to_string(c));
        }
        cell.width = 8;
        cell.height = 16;
        const std::vector<uint8_t> bytes = to_bytes(cell);
        std::memcpy(out.data() + c * 16, bytes.data(), 16);
    }
    log += "  ascii_font: console fonts, Unifont for" + (fallbacks.empty() ? std::string(" none") : fallbacks) + "\n";
    return true;
}

bool build_radical_font(const HexFont& unifont, std::vector<uint8_t>& out, std::vector<Cell>& cells) {
    out.clear();
    cells.clear();
    for (int r = 0; r < dict::RADICAL_COUNT; ++r) {
        const char32_t ch = dict::radical_form(r).glyph;
        const Cell* c = unifont.find(ch);
        if (!c) return fail("Unifont has no glyph for the form of radical entry " + std::to_string(r));
        Cell cell = *c;
        // A half-width glyph sits in the middle of the cell.
        if (cell.width == 8)
            for (auto& row : cell.rows) row >>= 4;
        cell.width = 16;
        if (cell.empty()) return fail("the glyph of radical entry " + std::to_string(r) + " is empty");
        cells.push_back(cell);
        const std::vector<uint8_t> bytes = to_bytes(cell);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return true;
}

std::string byte_table(const std::vector<uint8_t>& bytes) {
    std::string s;
    char buf[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "0x%02X,", bytes[i]);
        s += (i % 16 == 0) ? "\n    " : " ";
        s += buf;
    }
    return s;
}

bool write_builtin_source(const std::string& path, const std::vector<uint8_t>& hangul, const std::vector<uint8_t>& ascii) {
    std::string s;
    s += "// The built-in Hangul piece font and ASCII font. Generated by hj_font_builder from Unifont\n";
    s += "// and a console VGA font (see data/fonts/SOURCES.md); do not edit.\n";
    s += "#include \"screen/builtin_fonts.h\"\n\nnamespace screen {\n\n";
    s += "const std::array<uint8_t, 11520> hangul_font{{" + byte_table(hangul) + "\n}};\n\n";
    s += "const std::array<uint8_t, 4096> ascii_font{{" + byte_table(ascii) + "\n}};\n\n";
    s += "}  // namespace screen\n";
    return write_bytes(path, std::vector<uint8_t>(s.begin(), s.end()));
}

// The 2350 Hangul syllables of KS X 1001, in its order.
std::vector<char32_t> ksx1001_syllables() {
    std::vector<char32_t> out;
    iconv_t cd = iconv_open("UTF-32LE", "EUC-KR");
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    for (int row = 0xB0; row <= 0xC8; ++row)
        for (int col = 0xA1; col <= 0xFE; ++col) {
            char in[2] = {static_cast<char>(row), static_cast<char>(col)};
            unsigned char res[4] = {};
            char* inp = in;
            char* outp = reinterpret_cast<char*>(res);
            size_t inleft = 2, outleft = 4;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1) || outleft != 0) continue;
            out.push_back(static_cast<char32_t>(res[0] | res[1] << 8 | res[2] << 16 | res[3] << 24));
        }
    iconv_close(cd);
    return out;
}

// Every KS X 1001 syllable as composed from the built-in pieces, each beside Unifont's own.
bool write_hangul_sheet(const std::string& path, const std::vector<uint8_t>& hangul, const HexFont& unifont, const std::vector<uint8_t>& ascii) {
    const std::vector<char32_t> syllables = ksx1001_syllables();
    if (syllables.size() != 2350) return fail("iconv gives " + std::to_string(syllables.size()) + " KS X 1001 syllables, expected 2350");
    // Then the 51 lone jamo of KS X 1001 (composed as one piece each; Unifont draws them full size).
    std::vector<char32_t> shown = syllables;
    const size_t syllable_rows = (2350 + 24) / 25;
    shown.resize(syllable_rows * 25, 0);
    for (char32_t ch = 0x3131; ch <= 0x3163; ++ch) shown.push_back(ch);
    constexpr int per_row = 25, scale = 2, pair_w = (16 * 2 + 4) * scale + 8, row_h = 16 * scale + 6;
    const int rows = static_cast<int>((shown.size() + per_row - 1) / per_row);
    Sheet sheet(per_row * pair_w + 8, rows * row_h + 28);
    sheet.text(4, 4, "KS X 1001 syllables and lone jamo: composed from hangul_font (left), Unifont (right)", ascii);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        const int x = 4 + static_cast<int>(i % per_row) * pair_w, y = 24 + static_cast<int>(i / per_row) * row_h;
        uint8_t out[32];
        johab::compose_hangul(hangul.data(), johab::from_unicode(shown[i]), out);
        sheet.draw(x, y, from_bytes(out, 16, 16), scale);
        if (const Cell* c = unifont.find(shown[i])) sheet.draw(x + (16 + 2) * scale, y, *c, scale);
    }
    return write_png(path, sheet) || fail("cannot write " + path);
}

// Every piece of every set, with its set's extent outlined.
bool write_pieces_sheet(const std::string& path, const std::vector<uint8_t>& hangul, const std::vector<uint8_t>& ascii) {
    constexpr int scale = 3, cell = 16 * scale + 4;
    Sheet sheet(60 + 28 * cell, 16 * cell + 24);
    int row = 0;
    auto block = [&](const char* name, int sets, int glyphs, auto offset, const auto& extents) {
        for (int s = 0; s < sets; ++s, ++row) {
            const int y = 20 + row * cell;
            sheet.text(2, y + 16, std::string(name) + std::to_string(s), ascii);
            const auto& e = extents[static_cast<size_t>(s)];
            for (int k = 0; k < glyphs; ++k) {
                const int x = 60 + k * cell;
                for (int py = e.top * scale; py < (e.bottom + 1) * scale; ++py)
                    for (int px = e.left * scale; px < (e.right + 1) * scale; ++px) sheet.put(x + px, y + py, 200);
                sheet.draw(x, y, from_bytes(hangul.data() + offset(s, k), 16, 16), scale, false);
            }
        }
    };
    sheet.text(2, 2, "hangul_font pieces (grey: the set's extent)", ascii);
    block("I", 8, 20, johab::initial_piece_offset, johab::initial_extents);
    block("M", 4, 22, johab::medial_piece_offset, johab::medial_extents);
    block("F", 4, 28, johab::final_piece_offset, johab::final_extents);
    return write_png(path, sheet) || fail("cannot write " + path);
}

bool write_ascii_sheet(const std::string& path, const std::vector<uint8_t>& ascii) {
    constexpr int scale = 3;
    Sheet sheet(16 * (8 * scale + 6) + 40, 16 * (16 * scale + 6) + 30);
    sheet.text(4, 4, "ascii_font, code page 437", ascii);
    for (int c = 0; c < 256; ++c)
        sheet.draw(40 + (c % 16) * (8 * scale + 6), 26 + (c / 16) * (16 * scale + 6), from_bytes(ascii.data() + c * 16, 8, 16), scale);
    for (int r = 0; r < 16; ++r) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%X_", r);
        sheet.text(4, 26 + r * (16 * scale + 6) + 16, buf, ascii);
    }
    return write_png(path, sheet) || fail("cannot write " + path);
}

bool write_cells_sheet(const std::string& path, const std::string& title, const std::vector<Cell>& cells, int first, int count, int per_row,
                       int scale, const std::vector<uint8_t>& ascii) {
    if (cells.empty()) return false;
    const int cw = cells[0].width * scale + 4, ch = cells[0].height * scale + 4;
    const int rows = (count + per_row - 1) / per_row;
    Sheet sheet(per_row * cw + 8, rows * ch + 28);
    sheet.text(4, 4, title, ascii);
    for (int i = 0; i < count && first + i < static_cast<int>(cells.size()); ++i)
        sheet.draw(4 + (i % per_row) * cw, 24 + (i / per_row) * ch, cells[static_cast<size_t>(first + i)], scale);
    return write_png(path, sheet) || fail("cannot write " + path);
}

bool run(const Options& opt) {
    std::string log, error;

    // Unifont: the Hangul pieces, the radical forms and the ASCII fall-backs.
    std::vector<uint8_t> data;
    if (!read_file(opt.unifont, data)) return fail("cannot read " + opt.unifont);
    HexFont unifont;
    if (!parse_hex(data, unifont, error)) return fail(opt.unifont + ": " + error);

    HangulPieceFont pieces;
    if (!extract_hangul_pieces(unifont, pieces, error)) return fail(error);
    HangulReport extracted;
    measure_against(unifont, pieces, extracted);
    HangulReport fitted;
    fit_pieces_to_extents(pieces, fitted);
    int overrides = 0;
    if (!opt.overrides.empty()) {
        std::vector<uint8_t> text;
        if (!read_file(opt.overrides, text)) return fail("cannot read " + opt.overrides);
        if (!apply_piece_overrides(std::string(text.begin(), text.end()), pieces, error, overrides)) return fail(opt.overrides + ": " + error);
        // Hand-drawn pieces keep to the extents as well.
        HangulReport after_edits;
        fit_pieces_to_extents(pieces, after_edits);
        if (after_edits.pixels_clipped) return fail(opt.overrides + ": a hand-drawn piece leaves its set's extent");
    }
    measure_against(unifont, pieces, fitted);
    const std::vector<uint8_t> hangul = serialize(pieces);
    log += "  hangul_font: as extracted " + std::to_string(extracted.syllables_exact) + " of 11172 syllables exact (" +
           std::to_string(extracted.pixels_differing) + " pixels differ); fitted: " + std::to_string(fitted.pieces_shifted) + " pieces shifted, " +
           std::to_string(fitted.rows_dropped) + " rows dropped, " + std::to_string(fitted.pixels_clipped) + " pixels clipped, " +
           std::to_string(overrides) + " hand edits; " + std::to_string(fitted.syllables_exact) + " syllables exact (" +
           std::to_string(fitted.pixels_differing) + " pixels differ)\n";

    std::vector<PsfFont> vga;
    for (size_t start = 0; start <= opt.vga_fonts.size();) {
        size_t end = opt.vga_fonts.find(':', start);
        if (end == std::string::npos) end = opt.vga_fonts.size();
        const std::string path = opt.vga_fonts.substr(start, end - start);
        start = end + 1;
        if (path.empty()) continue;
        if (!read_file(path, data)) return fail("cannot read " + path);
        vga.emplace_back();
        if (!parse_psf(data, vga.back(), error)) return fail(path + ": " + error);
    }
    std::vector<uint8_t> ascii;
    if (!build_ascii_font(vga, unifont, ascii, log)) return false;

    PcfFont batang16, batang24;
    if (!load_pcf(opt.baekmuk_dir + "/batang16.pcf.gz", batang16) || !load_pcf(opt.baekmuk_dir + "/batang24.pcf.gz", batang24)) return false;
    std::vector<Cell> hanja16, hanja24;
    if (!build_hanja_font(batang16, 16, hanja16, log) || !build_hanja_font(batang24, 24, hanja24, log)) return false;
    std::vector<uint8_t> fnt16, fnt24;
    for (const Cell& c : hanja16) {
        const auto b = to_bytes(c);
        fnt16.insert(fnt16.end(), b.begin(), b.end());
    }
    for (const Cell& c : hanja24) {
        const auto b = to_bytes(c);
        fnt24.insert(fnt24.end(), b.begin(), b.end());
    }

    std::vector<uint8_t> busu;
    std::vector<Cell> radical_cells;
    if (!build_radical_font(unifont, busu, radical_cells)) return false;

    const std::string& pd = opt.program_dir;
    const std::string& gd = opt.generated_dir;
    const std::string& sd = opt.sheet_dir;
    if (!write_bytes(pd + "/hanja.fnt", fnt16) || !write_bytes(pd + "/HANJA24.FNT", fnt24) || !write_bytes(pd + "/hbusu.fnt", busu) ||
        !write_bytes(gd + "/hangul_font.bin", hangul) || !write_bytes(gd + "/ascii_font.bin", ascii) ||
        !write_builtin_source(gd + "/builtin_fonts_data.cpp", hangul, ascii))
        return false;
    if (!write_hangul_sheet(sd + "/hangul_syllables.png", hangul, unifont, ascii) || !write_pieces_sheet(sd + "/hangul_pieces.png", hangul, ascii) ||
        !write_ascii_sheet(sd + "/ascii_font.png", ascii) ||
        !write_cells_sheet(sd + "/hanja16.png", "hanja.fnt, Hanja 0-799", hanja16, 0, 800, 40, 2, ascii) ||
        !write_cells_sheet(sd + "/hanja24.png", "HANJA24.FNT, Hanja 0-399", hanja24, 0, 400, 25, 2, ascii) ||
        !write_cells_sheet(sd + "/hbusu.png", "hbusu.fnt, radical entries 0-235", radical_cells, 0, 236, 20, 3, ascii))
        return false;
    std::fputs(log.c_str(), stdout);
    return true;
}

}  // namespace
}  // namespace fonts

int main(int argc, char** argv) {
    fonts::Options opt;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--program-dir") opt.program_dir = value;
        else if (key == "--generated-dir") opt.generated_dir = value;
        else if (key == "--sheet-dir") opt.sheet_dir = value;
        else if (key == "--baekmuk-dir") opt.baekmuk_dir = value;
        else if (key == "--unifont") opt.unifont = value;
        else if (key == "--vga-fonts") opt.vga_fonts = value;
        else if (key == "--overrides") opt.overrides = value;
        else {
            std::fprintf(stderr, "hj_font_builder: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (argc % 2 == 0 || opt.program_dir.empty() || opt.generated_dir.empty() || opt.sheet_dir.empty()) {
        std::fprintf(stderr, "usage: hj_font_builder --program-dir DIR --generated-dir DIR --sheet-dir DIR [--baekmuk-dir DIR] [--unifont FILE] "
                             "[--vga-fonts FILE:FILE...] [--overrides FILE]\n");
        return 2;
    }
    return fonts::run(opt) ? 0 : 1;
}
