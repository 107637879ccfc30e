// Writes a comma-separated idiom text for the converter benchmark: LINES lines of
// "reading,idiom,meaning" in Johab, each idiom four Hanja with their readings and a meaning of
// varying length (some with commas, some longer than one meaning line).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dict/hanja_tables.h"
#include "johab/johab_unicode.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: hj_bench_idiom_text LINES FILE\n", stderr);
        return 64;
    }
    const long lines = std::atol(argv[1]);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) return 1;
    const std::string meanings[] = {
        johab::from_utf8("뜻이 깊은 말"),
        johab::from_utf8("옛 사람의 가르침, 오늘의 교훈"),
        johab::from_utf8("한 번 한 약속은 끝까지 지켜야 한다는 뜻을 담은 오래된 말"),
    };
    uint32_t seed = 2026;
    std::string line;
    for (long n = 0; n < lines; ++n) {
        std::string reading, idiom;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            const int i = static_cast<int>((seed >> 8) % 4888);
            reading += dict::reading_of(i).data();
            idiom += dict::hanja_code_of(i).data();
        }
        line = reading + "," + idiom + "," + meanings[n % 3] + " " + std::to_string(n) + "\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
