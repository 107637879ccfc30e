// Help file builder: turns the UTF-8 help text into HANJA.HLP, the Johab text the help viewer
// reads. The first line is the header "width height lines"; every further line is one screen
// line. A line that is wider than the header allows, a character the program cannot draw, or a
// header whose line count does not match the text stops the build with the offending line named.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "johab/hanja_code.h"
#include "johab/johab_unicode.h"

namespace help {
namespace {

// The viewer reads at most 77 bytes of a line, line end included; a window of width + 2 columns
// has to fit the 80-column screen, and 16 * height + 20 pixels (plus the 12-pixel frame) the
// 400 rows of a Hercules screen.
constexpr int MAX_WIDTH = 76;
constexpr int MAX_HEIGHT = 23;

struct Header {
    int width;
    int height;
    int lines;
};

struct Problem {
    size_t source_line;  // 1-based line of the text file
    std::string message;
};

// Three decimal numbers separated by single blanks, nothing else.
std::optional<Header> parse_header(std::string_view line) {
    int values[3] = {};
    size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (pos >= line.size() || line[pos] != ' ') return std::nullopt;
            ++pos;
        }
        const size_t start = pos;
        long value = 0;
        while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && pos - start < 6)
            value = value * 10 + (line[pos++] - '0');
        if (pos == start) return std::nullopt;
        values[k] = static_cast<int>(value);
    }
    if (pos != line.size()) return std::nullopt;
    return Header{values[0], values[1], values[2]};
}

std::string hex_scalar(char32_t ch) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
    return buf;
}

// Converts one text line to Johab; on failure returns the reason. Hangul and Hanja are drawn
// from the program's fonts; the symbol rows of Johab have no glyphs and would show as jamo
// fragments, so they are refused like characters Johab lacks.
std::optional<std::string> line_to_johab(std::string_view utf8, std::string& johab_out) {
    johab_out.clear();
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t start = pos;
        const char32_t ch = johab::next_utf8(utf8, pos);
        const std::string shown(utf8.substr(start, pos - start));
        if (ch == 0xFFFD) return "not valid UTF-8 (or U+FFFD) at byte " + std::to_string(start + 1);
        if (ch < 0x80) {
            if (ch < 0x20 || ch == 0x7F)
                return "control character " + hex_scalar(ch) + " (tabs are not allowed; use spaces)";
            johab_out += static_cast<char>(ch);
            continue;
        }
        const uint16_t code = johab::from_unicode(ch);
        if (code == 0) return "'" + shown + "' (" + hex_scalar(ch) + ") cannot be written in Johab";
        const int lead = code >> 8;
        const bool hangul = lead >= 0x84 && lead <= 0xD3;
        const bool hanja = johab::is_hanja_code(code);
        if (!hangul && !hanja)
            return "'" + shown + "' (" + hex_scalar(ch) + ") is a Johab symbol the program has no glyph for";
        johab_out += static_cast<char>(lead);
        johab_out += static_cast<char>(code & 0xFF);
    }
    return std::nullopt;
}

// Splits the file into lines at "\n"; a "\r" before it (a file saved with DOS line ends) and a
// leading byte-order mark are dropped. A final line end does not start another line.
std::vector<std::string> split_lines(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Checks the whole text and builds the file image; every problem found is collected.
std::string build(const std::vector<std::string>& lines, std::vector<Problem>& problems) {
    if (lines.empty()) {
        problems.push_back({1, "the file is empty; the first line must be the header \"width height lines\""});
        return {};
    }
    const std::optional<Header> header = parse_header(lines[0]);
    const int text_lines = static_cast<int>(lines.size() - 1);
    if (!header) {
        problems.push_back({1, "the header must be three numbers separated by single blanks: width height lines"});
        return {};
    }
    if (header->width < 1 || header->width > MAX_WIDTH)
        problems.push_back({1, "width " + std::to_string(header->width) + " must be 1.." + std::to_string(MAX_WIDTH)});
    if (header->height < 1 || header->height > MAX_HEIGHT)
        problems.push_back({1, "height " + std::to_string(header->height) + " must be 1.." + std::to_string(MAX_HEIGHT)});
    if (header->lines != text_lines)
        problems.push_back({1, "the header announces " + std::to_string(header->lines) + " lines but the text has " +
                                   std::to_string(text_lines) + "; write " + std::to_string(text_lines)});

    std::string image = lines[0] + "\n";
    std::string johab;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (const auto error = line_to_johab(lines[i], johab)) {
            problems.push_back({i + 1, *error});
            continue;
        }
        if (static_cast<int>(johab.size()) > header->width)
            problems.push_back({i + 1, "line is " + std::to_string(johab.size()) + " columns wide, the header allows " +
                                           std::to_string(header->width) + ": " + lines[i]});
        image += johab;
        image += '\n';
    }
    return image;
}

}  // namespace
}  // namespace help

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <help text in UTF-8> <HANJA.HLP to write>\n";
        return 2;
    }
    const std::string source = argv[1];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source << ": cannot open\n";
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<help::Problem> problems;
    const std::string image = help::build(help::split_lines(std::move(text)), problems);
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << source << ":" << p.source_line << ": error: " << p.message << "\n";
        std::cerr << source << ": " << problems.size() << " problem(s); " << argv[2] << " not written\n";
        return 1;
    }

    // Written to a temporary name first, so a failed write never leaves a half file behind.
    const std::string dest = argv[2];
    const std::string temp = dest + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        if (!out.flush()) {
            std::cerr << temp << ": cannot write\n";
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), dest.c_str()) != 0) {
        std::cerr << dest << ": cannot replace\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
