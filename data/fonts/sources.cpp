// Readers of the font sources. Every read is bounds-checked: a damaged source ends the build
// with a message, never a crash.
#include "data/fonts/sources.h"

#include <zlib.h>

#include <cstring>

namespace fonts {

// Loads font files, gzipped or plain, into memory and decodes three formats: PCF, PSF and the
// textual hex format. Each parser takes the complete byte vector, resets its output font first,
// and returns false with a message when the source is unusable, in which case the font may be
// partly filled. PCF reading goes through a cursor that remembers failure, so whole runs of fields
// are read before one test. The find methods then look up glyphs by code in the tables the parsers
// built.
bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    // gzread passes uncompressed files through unchanged.
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    for (;;) {
        const int n = gzread(f, buf, sizeof buf);
        if (n < 0) {
            gzclose(f);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    gzclose(f);
    return true;
}

namespace {

// Cursor over a PCF table with the table's byte order.
struct Reader {
    // Held by reference, so the vector must outlive the reader.
    const std::vector<uint8_t>& data;
    size_t pos;
    bool big_endian = false;
    // Sticky: a read past the end clears it, returns 0 and leaves pos alone. Nothing sets it
    // again, so one test after a run of reads covers them all.
    bool ok = true;

    uint32_t u32() {
        if (pos + 4 > data.size()) {
            ok = false;
            return 0;
        }
        const uint8_t* p = data.data() + pos;
        pos += 4;
        if (big_endian) return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
        return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
    uint16_t u16() {
        if (pos + 2 > data.size()) {
            ok = false;
            return 0;
        }
        const uint8_t* p = data.data() + pos;
        pos += 2;
        return static_cast<uint16_t>(big_endian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
    }
    // The cast through int16_t restores the sign: 0xFFFE becomes -2, not 65534.
    int s16() { return static_cast<int16_t>(u16()); }
    int s32() { return static_cast<int32_t>(u32()); }
    uint8_t u8() {
        if (pos >= data.size()) {
            ok = false;
            return 0;
        }
        return data[pos++];
    }
    // Reads the format word of a table and takes its byte order.
    uint32_t format() {
        // The format word itself is stored least significant byte first whatever the table uses,
        // so the flag is cleared before reading it. Call this first on each table, or the fields
        // after it are read in the wrong order.
        big_endian = false;
        const uint32_t f = u32();
        big_endian = (f & 4u) != 0;
        return f;
    }
};

constexpr uint32_t PCF_PROPERTIES = 1, PCF_ACCELERATORS = 2, PCF_METRICS = 4, PCF_BITMAPS = 8,
                   PCF_BDF_ENCODINGS = 32, PCF_BDF_ACCELERATORS = 256;
constexpr uint32_t PCF_COMPRESSED_METRICS = 0x100;

struct TableEntry {
    uint32_t type, format, size, offset;
};

}  // namespace

// The code table is row-major, one row per byte1. With byte1 fixed at 0 and byte2 from 32 to 126,
// span2 is 95 and code 65 lands in slot 33. Null covers codes out of range, codes without a glyph,
// and glyphs whose bitmap was not decoded.
const PcfGlyph* PcfFont::find(int byte1, int byte2) const {
    if (byte1 < min_byte1 || byte1 > max_byte1 || byte2 < min_byte2 || byte2 > max_byte2) return nullptr;
    const int span2 = max_byte2 - min_byte2 + 1;
    const int g = glyph_of_code[static_cast<size_t>((byte1 - min_byte1) * span2 + (byte2 - min_byte2))];
    if (g < 0 || !glyphs[static_cast<size_t>(g)].present) return nullptr;
    return &glyphs[static_cast<size_t>(g)];
}

// Metrics are decoded before bitmaps and encodings because they fix the glyph count and the box
// sizes that the other two rely on. Properties and accelerators are optional; the remaining three
// tables are required.
bool parse_pcf(const std::vector<uint8_t>& data, PcfFont& font, std::string& error) {
    font = PcfFont{};
    if (data.size() < 8 || std::memcmp(data.data(), "\1fcp", 4) != 0) {
        error = "not a PCF font";
        return false;
    }
    // The table directory follows the four magic bytes and is least significant byte first, which
    // is the reader's default.
    Reader head{data, 4};
    const uint32_t count = head.u32();
    std::vector<TableEntry> tables;
    for (uint32_t i = 0; i < count && head.ok && i < 64; ++i) {
        // Braces guarantee left-to-right evaluation, so the four reads match the field order;
        // function arguments would not give that.
        TableEntry t{head.u32(), head.u32(), head.u32(), head.u32()};
        // Some fonts end their last table short of its stated size; every read below is checked.
        if (t.offset > data.size()) {
            error = "PCF table outside the file";
            return false;
        }
        tables.push_back(t);
    }
    // Returns the first entry of the type as a pointer into tables, so tables must not grow once
    // this is in use.
    auto table = [&](uint32_t type) -> const TableEntry* {
        for (const auto& t : tables)
            if (t.type == type) return &t;
        return nullptr;
    };

    // Properties: the charset registry and encoding.
    if (const TableEntry* t = table(PCF_PROPERTIES)) {
        Reader r{data, t->offset};
        r.format();
        const uint32_t n = r.u32();
        struct Prop {
            uint32_t name;
            bool is_string;
            uint32_t value;
        };
        std::vector<Prop> props;
        for (uint32_t i = 0; i < n && r.ok && i < 4096; ++i) {
            Prop p{};
            p.name = r.u32();
            p.is_string = r.u8() != 0;
            p.value = r.u32();
            props.push_back(p);
        }
        // Each property takes 9 bytes, so n of them end n mod 4 bytes past a 4-byte boundary. For
        // n = 5 that is 45 bytes, and 3 are skipped to reach 48.
        if ((n & 3) != 0) r.pos += 4 - (n & 3);
        const uint32_t string_size = r.u32();
        const size_t strings = r.pos;
        // Offsets count from the start of the string block. A bad offset gives an empty string,
        // and strnlen stops at the end of the file when the terminating zero is missing.
        auto str = [&](uint32_t off) -> std::string {
            if (!r.ok || off >= string_size || strings + off >= data.size()) return {};
            const char* s = reinterpret_cast<const char*>(data.data() + strings + off);
            return std::string(s, strnlen(s, data.size() - strings - off));
        };
        std::string registry, encoding;
        for (const auto& p : props) {
            const std::string name = str(p.name);
            if (name == "CHARSET_REGISTRY" && p.is_string) registry = str(p.value);
            if (name == "CHARSET_ENCODING" && p.is_string) encoding = str(p.value);
        }
        // Registry "ISO10646" and encoding "1" give "ISO10646-1". If the table has neither
        // property, the result is a lone "-".
        font.encoding = registry + "-" + encoding;
    }

    // The BDF accelerators take precedence when a font carries both tables.
    const TableEntry* acc = table(PCF_BDF_ACCELERATORS);
    if (!acc) acc = table(PCF_ACCELERATORS);
    if (acc) {
        Reader r{data, acc->offset};
        r.format();
        r.pos += 8;  // seven flag bytes and a pad byte
        font.font_ascent = r.s32();
        font.font_descent = r.s32();
    }

    const TableEntry* mt = table(PCF_METRICS);
    const TableEntry* bt = table(PCF_BITMAPS);
    const TableEntry* et = table(PCF_BDF_ENCODINGS);
    if (!mt || !bt || !et) {
        error = "PCF font lacks metrics, bitmaps or encodings";
        return false;
    }
    {
        Reader r{data, mt->offset};
        const uint32_t f = r.format();
        const bool compressed = (f & PCF_COMPRESSED_METRICS) != 0;
        const uint32_t n = compressed ? r.u16() : r.u32();
        // Checked before the resize, so a damaged count cannot ask for a huge allocation.
        if (n > 200000) {
            error = "PCF glyph count out of range";
            return false;
        }
        font.glyphs.resize(n);
        for (auto& g : font.glyphs) {
            // Compressed metrics are unsigned bytes biased by 0x80: 0x7E means -2 and 0x88 means
            // 8.
            if (compressed) {
                g.left_bearing = r.u8() - 0x80;
                g.right_bearing = r.u8() - 0x80;
                g.width = r.u8() - 0x80;
                g.ascent = r.u8() - 0x80;
                g.descent = r.u8() - 0x80;
            } else {
                g.left_bearing = r.s16();
                g.right_bearing = r.s16();
                g.width = r.s16();
                g.ascent = r.s16();
                g.descent = r.s16();
                // The attributes word is not kept, but it must be consumed to reach the next
                // glyph's metrics.
                r.u16();
            }
        }
        if (!r.ok) {
            error = "PCF metrics cut short";
            return false;
        }
    }
    {
        Reader r{data, bt->offset};
        const uint32_t f = r.format();
        const uint32_t n = r.u32();
        // Bitmap i belongs to metrics i, so the counts must agree before offsets and glyphs share
        // an index.
        if (n != font.glyphs.size()) {
            error = "PCF bitmap count differs from the metrics";
            return false;
        }
        std::vector<uint32_t> offsets(n);
        for (auto& o : offsets) o = r.u32();
        // The total bitmap size is given four times, once for each row padding of 1, 2, 4 or 8
        // bytes. The low two format bits choose both the padding and the size that applies.
        uint32_t sizes[4];
        for (auto& s : sizes) s = r.u32();
        const size_t base = r.pos;
        const uint32_t pad = 1u << (f & 3);
        const uint32_t unit = 1u << ((f >> 4) & 3);
        const bool msb_bits = (f & 8u) != 0;
        const bool msb_bytes = (f & 4u) != 0;
        const uint32_t total = sizes[f & 3];
        if (!r.ok || base + total > data.size()) {
            error = "PCF bitmaps cut short";
            return false;
        }
        for (uint32_t i = 0; i < n; ++i) {
            PcfGlyph& g = font.glyphs[i];
            // The bitmap covers the ink box between the bearings, not the advance width.
            const int w = g.right_bearing - g.left_bearing;
            const int h = g.ascent + g.descent;
            // A row is kept in 32 bits, so wider glyphs cannot be held. Such a glyph is skipped
            // without being marked present, and the rest of the font still loads.
            if (w < 0 || h < 0 || w > 32 || h > 64) continue;
            // Rounds up to whole bytes, then to the padding: w = 9 needs 2 bytes, which become 4
            // when pad is 4.
            const uint32_t row_bytes = ((static_cast<uint32_t>(w) + 7) / 8 + pad - 1) / pad * pad;
            // The sum is made in 64 bits because a damaged 32-bit offset could otherwise wrap
            // round and pass the test.
            if (static_cast<uint64_t>(offsets[i]) + static_cast<uint64_t>(row_bytes) * static_cast<uint32_t>(h) > total) continue;
            g.rows.assign(static_cast<size_t>(h), 0);
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = data.data() + base + offsets[i] + static_cast<uint32_t>(y) * row_bytes;
                for (int x = 0; x < w; ++x) {
                    uint32_t byte_index = static_cast<uint32_t>(x) / 8;
                    // Bytes are stored in scan units; swap within a unit when the byte order is LSB first.
                    if (!msb_bytes && unit > 1) byte_index = (byte_index / unit) * unit + (unit - 1 - byte_index % unit);
                    const uint8_t byte = row[byte_index];
                    const int bit = msb_bits ? 7 - x % 8 : x % 8;
                    // Rows are left-aligned: pixel 0 goes to bit 31 and pixel 31 to bit 0.
                    if ((byte >> bit) & 1) g.rows[static_cast<size_t>(y)] |= 1u << (31 - x);
                }
            }
            g.present = true;
        }
    }
    {
        Reader r{data, et->offset};
        r.format();
        // The file gives the byte2 range before the byte1 range, and the reads must keep that
        // order.
        font.min_byte2 = r.s16();
        font.max_byte2 = r.s16();
        font.min_byte1 = r.s16();
        font.max_byte1 = r.s16();
        r.s16();  // default char
        if (font.max_byte2 < font.min_byte2 || font.max_byte1 < font.min_byte1 || font.max_byte2 > 255 || font.max_byte1 > 255) {
            error = "PCF encoding ranges out of order";
            return false;
        }
        // One slot per code, laid out in the same row-major order that PcfFont::find computes.
        const size_t n = static_cast<size_t>((font.max_byte2 - font.min_byte2 + 1) * (font.max_byte1 - font.min_byte1 + 1));
        font.glyph_of_code.resize(n);
        for (auto& g : font.glyph_of_code) {
            const uint16_t v = r.u16();
            // 0xFFFF marks a code without a glyph. Indexes beyond the glyph list become -1 as
            // well, so find can index glyphs without a further range check.
            g = (v == 0xFFFF || v >= font.glyphs.size()) ? -1 : v;
        }
        if (!r.ok) {
            error = "PCF encodings cut short";
            return false;
        }
    }
    return true;
}

// Accepts both PSF header layouts and reduces them to the same few values, after which glyphs are
// read the same way. glyphs and unicode stay parallel: entry i of each describes glyph i.
bool parse_psf(const std::vector<uint8_t>& data, PsfFont& font, std::string& error) {
    font = PsfFont{};
    size_t glyph_start = 0, count = 0, bytes_per_glyph = 0;
    bool has_table = false, utf8_table = false;
    // In the short header, byte 2 holds the mode bits and byte 3 the height. The width is not
    // stored, so font.width keeps its default.
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
        count = (data[2] & 1) ? 512 : 256;
        has_table = (data[2] & 6) != 0;
        font.height = data[3];
        bytes_per_glyph = data[3];
        glyph_start = 4;
    } else if (data.size() >= 32 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86) {
        // Reads little-endian fields. The highest offset used is 28, which the 32-byte minimum
        // above covers.
        auto u32 = [&](size_t at) {
            return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24;
        };
        glyph_start = u32(8);
        has_table = (u32(12) & 1) != 0;
        utf8_table = true;
        count = u32(16);
        bytes_per_glyph = u32(20);
        font.height = static_cast<int>(u32(24));
        font.width = static_cast<int>(u32(28));
    } else {
        error = "not a PSF font";
        return false;
    }
    // Eight pixels make one byte per row, so the glyph size must equal the height. The limits on
    // count and height also keep the size product small.
    if (font.width != 8 || font.height > 32 || count > 4096 || bytes_per_glyph != static_cast<size_t>(font.height) ||
        glyph_start + count * bytes_per_glyph > data.size()) {
        error = "PSF font is not an 8-pixel-wide font or is cut short";
        return false;
    }
    for (size_t i = 0; i < count; ++i) font.glyphs.push_back(from_bytes(data.data() + glyph_start + i * bytes_per_glyph, 8, font.height));
    // Sized even when the font has no table, so unicode can be indexed by any glyph number.
    font.unicode.resize(count);
    if (!has_table) return true;
    size_t pos = glyph_start + count * bytes_per_glyph;
    // Entries carry no glyph number; the n-th terminated list belongs to the n-th glyph. Each list
    // must therefore be read through to its terminator, even the parts that are dropped.
    for (size_t g = 0; g < count && pos < data.size(); ++g) {
        bool in_sequence = false;
        if (!utf8_table) {
            while (pos + 1 < data.size()) {
                const char32_t v = static_cast<char32_t>(data[pos] | data[pos + 1] << 8);
                pos += 2;
                if (v == 0xFFFF) break;
                // Stays set until the glyph's terminator, since sequences come after the single
                // characters in a list.
                if (v == 0xFFFE) in_sequence = true;
                // Only single scalars name a glyph; combining sequences are left out.
                if (!in_sequence) font.unicode[g].push_back(v);
            }
        } else {
            while (pos < data.size()) {
                const uint8_t b = data[pos];
                // 0xFF and 0xFE do not occur in UTF-8, so they can serve as terminator and
                // sequence mark; both must be tested before decoding.
                if (b == 0xFF) {
                    ++pos;
                    break;
                }
                if (b == 0xFE) {
                    in_sequence = true;
                    ++pos;
                    continue;
                }
                int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                // The mask strips the length bits of the lead byte. For C3 A9, len is 2, C3 & 1F
                // gives 3, and 3 << 6 | 29 gives E9.
                char32_t v = len == 1 ? b : (b & (0x3F >> (len - 1)));
                for (int k = 1; k < len && pos + static_cast<size_t>(k) < data.size(); ++k) v = v << 6 | (data[pos + static_cast<size_t>(k)] & 0x3F);
                pos += static_cast<size_t>(len);
                if (!in_sequence) font.unicode[g].push_back(v);
            }
        }
    }
    return true;
}

const Cell* HexFont::find(char32_t ch) const {
    if (ch >= 0x10000 || !present[ch]) return nullptr;
    return &glyphs[ch];
}

// Reads lines of the form "0041:" followed by hex digits into tables indexed directly by code
// point. Lines that do not fit are skipped rather than reported, a repeated code point replaces
// the earlier glyph, and only a file without a usable line fails.
bool parse_hex(const std::vector<uint8_t>& data, HexFont& font, std::string& error) {
    font.glyphs.assign(0x10000, Cell{});
    font.present.assign(0x10000, 0);
    auto hexval = [](uint8_t c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    size_t pos = 0;
    const size_t n = data.size();
    int lines = 0;
    while (pos < n) {
        size_t end = pos;
        while (end < n && data[end] != '\n') ++end;
        size_t colon = pos;
        while (colon < end && data[colon] != ':') ++colon;
        // Only four-digit code points (the Basic Multilingual Plane) are kept.
        if (colon - pos == 4 && colon < end) {
            uint32_t cp = 0;
            bool ok = true;
            for (size_t i = pos; i < colon; ++i) {
                const int v = hexval(data[i]);
                ok = ok && v >= 0;
                cp = cp << 4 | static_cast<uint32_t>(v < 0 ? 0 : v);
            }
            size_t digits = end - colon - 1;
            // Files with CRLF endings leave a carriage return that must not count as a digit.
            if (digits > 0 && data[end - 1] == '\r') --digits;
            // Sixteen rows of 2 digits make an 8-pixel glyph, sixteen rows of 4 digits a 16-pixel
            // one.
            if (ok && (digits == 32 || digits == 64)) {
                const int width = digits == 32 ? 8 : 16;
                Cell c;
                c.width = width;
                c.height = 16;
                const size_t per_row = static_cast<size_t>(width / 4);
                for (int y = 0; y < 16 && ok; ++y) {
                    uint32_t row = 0;
                    for (size_t k = 0; k < per_row; ++k) {
                        const int v = hexval(data[colon + 1 + static_cast<size_t>(y) * per_row + k]);
                        ok = ok && v >= 0;
                        row = row << 4 | static_cast<uint32_t>(v < 0 ? 0 : v);
                    }
                    // Moves the row up to bit 31 whatever the width: 0x18 in an 8-pixel glyph
                    // becomes 0x18000000.
                    c.rows[static_cast<size_t>(y)] = row << (32 - width);
                }
                if (ok) {
                    font.glyphs[cp] = c;
                    // Holds the width, 8 or 16, and being nonzero also serves as the flag
                    // HexFont::find tests.
                    font.present[cp] = static_cast<uint8_t>(width);
                    ++lines;
                }
            }
        }
        // Steps over the newline. If the last line has none, pos becomes n + 1 and the loop ends.
        pos = end + 1;
    }
    if (lines == 0) {
        error = "no glyphs in the hex file";
        return false;
    }
    return true;
}

}  // namespace fonts
