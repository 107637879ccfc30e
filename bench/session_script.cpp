// Writes the key script of the benchmark session: a walk through every command of the program
// (editor paging, grid scrolling, help paging, menus, Hangul typing, quiz answers, ...) repeated
// until the session holds exactly the number of key presses asked for (10,000 by default), the
// last two of them leaving the program. The presses are counted by the program's own script
// parser, so the count is exact whatever the walk holds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/key_script.h"

namespace {

// The first part runs once: the About box goes, the quiz kinds are marked (the marks are kept
// for the rest of the run) and the index is rebuilt once from the editor (the key that starts
// the build is reported on its own).
constexpr std::string_view prologue = R"(key Space
key Alt-P
key Space Down Space Down Space Down Space
key Enter
key 1
wait 600
key 2
wait 600
key Esc
key Alt-E
key Esc
key y
)";

// One round of the walk; it starts and ends on the main screen. The menus keep their last list
// and item, so the walk only moves through them: an Enter there would run whichever command
// the round before left the cursor on.
constexpr std::string_view walk = R"(key Alt-E
key PgDn PgDn PgDn Down Down Down Up PgUp PgUp Ctrl-PgDn Up Up Up PgUp Ctrl-PgUp Down
key Enter
key Esc
key Esc
key n
key Alt-H
hangul 기
key Enter
key Right Right Down Down End Home Down Left
key Enter
key Esc
key Esc
key Alt-B
hangul 나무
key Enter
key Enter
key Enter
key End Home Right Down
key F3
key Esc
key Esc
key Alt-T
type 7
key Enter
key Right Down Down End
key Enter
key Esc
key Esc
key Alt-C
key Enter
hangul 한
key Enter
type 7
key Enter
key Right
key Esc
key Alt-M
hangul 하늘 천
key Enter
key Enter
key Esc
key Esc
key F1
key PgDn PgDn PgDn Down Down Up PgUp PgDn PgDn
key Esc
key F10
key Right Right Right Left Down Down Up
key Esc
key F10
key Left Down Down Right Up
key Esc
key Alt-I
hangul 가*
key Enter
key Enter
key Enter
key Esc
key Alt-D
key PgDn PgDn Down Down Up Ctrl-PgDn Ctrl-PgUp
key Esc
key Alt-P
key Enter
key 1
wait 600
key 3
wait 600
key 2
wait 600
key 4
wait 600
key Esc
key Alt-V
hangul 홍길동
key Enter
type 1990
key Enter
type 5
key Enter
type 17
key Enter
type 2026
key Enter
type 12
key Enter
type 22
key Enter
key Right Left PgDn PgUp
key Esc
key Alt-J
hangul 한
key Esc
)";

constexpr std::string_view epilogue = "key Alt-X\nkey y\n";

int presses(std::string_view script) {
    const platform::KeyScript s = platform::parse_key_script(script);
    if (s.error_line != 0) {
        std::fprintf(stderr, "hj_bench_session: line %d: %s\n", s.error_line, s.error.c_str());
        std::exit(1);
    }
    int n = 0;
    for (const platform::ScriptEvent& e : s.events)
        if (e.kind == platform::ScriptEventKind::press || e.kind == platform::ScriptEventKind::burst)
            n += static_cast<int>(e.keys.size());
    return n;
}

}  // namespace

// hj_bench_session [KEYS]: the script on standard output; "rounds N" on standard error.
int main(int argc, char** argv) {
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int fixed = presses(prologue) + presses(epilogue);
    const int per_walk = presses(walk);
    std::string script(prologue);
    int n = fixed, rounds = 0;
    while (n + per_walk <= wanted) {
        script += walk;
        n += per_walk;
        ++rounds;
    }
    // The rest of the count as presses the main screen ignores, then the way out.
    while (n < wanted) {
        script += "key Space\n";
        ++n;
    }
    script += epilogue;
    std::fputs(script.c_str(), stdout);
    std::fprintf(stderr, "rounds %d keys %d\n", rounds, presses(script));
    return 0;
}
