// Parsing of the platform options.
#include "platform/options.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// Turns argv into an Options value, a list of arguments left for the program and an error text.
// The parser works on its own CommandLine and never touches this object, which changes only when
// set_options copies a result in. Number and date values pass through small strict helpers that
// refuse anything but a complete match. Since options() hands out a reference to this one object,
// a reference kept by a caller also sees a later set_options.
Options g_options;

// The whole text must be one number: from_chars stops at the first character it can't use, so the
// end pointer is compared too and "64k" is refused. A leading minus is accepted, which leaves
// range checks to the callers. On failure out keeps its value.
bool parse_int(std::string_view text, int& out) {
    if (text.empty()) return false;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Needed besides parse_int because that accepts a minus sign: "-001-01-01" has its dashes in the
// right places and would otherwise give year -1, which no later check catches.
bool all_digits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// m must be 1..12, as it indexes the table. Century years are leap only when divisible by 400:
// February has 29 days in 2000 but 28 in 1900.
int days_in_month(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// A real calendar date: 2023-02-29 or 2024-04-31 are refused rather than rolled over.
bool parse_date(std::string_view text, Options& o) {
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const std::string_view ys = text.substr(0, 4), ms = text.substr(5, 2), ds = text.substr(8, 2);
    if (!all_digits(ys) || !all_digits(ms) || !all_digits(ds)) return false;
    if (!parse_int(ys, y) || !parse_int(ms, m) || !parse_int(ds, d)) return false;
    // The month is tested before days_in_month is called, so the table is never read out of range.
    if (m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return false;
    // Stored only after every check, so a refused date leaves the previous one whole.
    o.start_year = y;
    o.start_month = m;
    o.start_day = d;
    return true;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine cl;
    Options& o = cl.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h") {
            o.help = true;
            continue;
        }
        // Anything without two leading dashes, such as "-x" or a file name, goes to the program in
        // its original order. A bare "--" is not passed on: it matches no option below and ends as
        // an error.
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            cl.program_args.emplace_back(arg);
            continue;
        }
        // Only the first '=' separates, so a file name may itself contain one: "--keys=a=b" gives
        // the value "a=b".
        const size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : arg.substr(eq + 1);
        // Kept apart from an empty value, so that "--headless=" is refused although its value is
        // as empty as that of "--headless".
        const bool has_value = eq != std::string_view::npos;
        bool ok = true;
        if (name == "--video" && has_value) {
            if (value == "vga") o.video = Adapter::vga;
            else if (value == "hercules") o.video = Adapter::hercules;
            else if (value == "none") o.video = Adapter::none;
            else ok = false;
        } else if (name == "--ems" && has_value) {
            if (value == "on") o.ems = true;
            else if (value == "off") o.ems = false;
            else ok = false;
        } else if (name == "--ems-pages" && has_value) {
            // The number is stored before its range is tested, so after an error the options may
            // hold a refused value such as -1.
            ok = parse_int(value, o.ems_pages) && o.ems_pages >= 0;
        } else if (name == "--headless" && !has_value) {
            o.headless = true;
        } else if (name == "--keys" && has_value && !value.empty()) {
            o.keys_file = value;
        } else if (name == "--trace" && has_value && !value.empty()) {
            o.trace_file = value;
        } else if (name == "--date" && has_value) {
            ok = parse_date(value, o);
        } else if (name == "--scale" && has_value) {
            ok = parse_int(value, o.scale) && o.scale >= 1 && o.scale <= 16;
        } else if (name == "--help" && !has_value) {
            o.help = true;
        } else if (name == "--version" && !has_value) {
            o.version = true;
        } else {
            ok = false;
        }
        if (!ok) {
            // The first bad option ends the parsing; later arguments, even --help, are not looked
            // at.
            cl.error = std::string(arg);
            return cl;
        }
    }
    return cl;
}

const char* options_help_text() {
    return "Platform options (removed before the program reads its own arguments):\n"
           "  --video=vga|hercules|none  adapter of the emulated PC (default vga)\n"
           "  --ems=on|off               expanded-memory manager present (default on)\n"
           "  --ems-pages=N              pages the manager has in all (default 64)\n"
           "  --headless                 no window, no terminal input: keys only from --keys\n"
           "  --keys=FILE                key script; in a window its keys come before live keys\n"
           "  --trace=FILE               write every drawn string as 'X Y TEXT'\n"
           "  --date=YYYY-MM-DD          headless only: date the virtual clock starts at\n"
           "  --scale=N                  window scale (default 2)\n"
           "  --help, -h                 print this text and exit\n"
           "  --version                  print the version and exit\n";
}

const Options& options() { return g_options; }
void set_options(const Options& o) { g_options = o; }

}  // namespace platform
