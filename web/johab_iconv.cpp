// iconv for the page. The C library of the Emscripten build converts no Johab, and the program
// builds its table of Johab symbols and Hanja through iconv ("UTF-32LE" from "JOHAB"). This file
// takes the place of the library's iconv in the page (the linker then leaves the library's out):
// a Johab code of the symbol or Hanja area is moved to its KS X 1001 row and cell, which the
// browser's own EUC-KR decoder turns into Unicode.
#include <emscripten.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// The one conversion there is; any other handle value is refused.
iconv_t const JOHAB_TO_UTF32LE = reinterpret_cast<iconv_t>(1);

EM_JS(int, ks_x_1001_to_unicode, (int lead, int trail), {
    if (!Module.hjKsDecoder) Module.hjKsDecoder = new TextDecoder('euc-kr', {fatal : true});
    try {
        const text = Module.hjKsDecoder.decode(new Uint8Array([ lead, trail ]));
        return text.length === 1 ? text.charCodeAt(0) : 0;
    } catch (e) {
        return 0;
    }
});

// The EUC-KR bytes of a Johab symbol or Hanja code; false outside those areas. Each Johab lead
// byte holds two rows of KS X 1001: the first in trail bytes 0x31..0x7E and 0x91..0xA0, the
// second in 0xA1..0xFE.
bool ks_x_1001_of_johab(int lead, int trail, int& row, int& cell) {
    int first_row;
    if (lead >= 0xD9 && lead <= 0xDE)
        first_row = 0xA1 + (lead - 0xD9) * 2;
    else if (lead >= 0xE0 && lead <= 0xF9)
        first_row = 0xCA + (lead - 0xE0) * 2;
    else
        return false;
    // The compatibility jamo of row 4 are Hangul codes in Johab, not symbols.
    if (lead == 0xDA && trail >= 0xA1 && trail <= 0xD3) return false;
    if (trail >= 0x31 && trail <= 0x7E) {
        row = first_row;
        cell = trail - 0x31 + 0xA1;
    } else if (trail >= 0x91 && trail <= 0xA0) {
        row = first_row;
        cell = trail - 0x91 + 0xA1 + (0x7E - 0x31 + 1);
    } else if (trail >= 0xA1 && trail <= 0xFE) {
        row = first_row + 1;
        cell = trail;
    } else {
        return false;
    }
    return true;
}

void put_utf32le(char*& out, uint32_t ch) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<char>(ch >> (8 * i));
}

}  // namespace

extern "C" {

iconv_t iconv_open(const char* to, const char* from) {
    if (std::strcmp(to, "UTF-32LE") == 0 && std::strcmp(from, "JOHAB") == 0) return JOHAB_TO_UTF32LE;
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

int iconv_close(iconv_t) { return 0; }

size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left) {
    if (cd != JOHAB_TO_UTF32LE) {
        errno = EBADF;
        return static_cast<size_t>(-1);
    }
    if (!in || !*in) return 0;  // a reset: the conversion keeps no state
    while (*in_left > 0) {
        const auto lead = static_cast<unsigned char>((*in)[0]);
        uint32_t ch = 0;
        size_t length = 1;
        if (lead < 0x80) {
            ch = lead;
        } else {
            if (*in_left < 2) {
                errno = EINVAL;
                return static_cast<size_t>(-1);
            }
            length = 2;
            int row = 0, cell = 0;
            const auto trail = static_cast<unsigned char>((*in)[1]);
            if (ks_x_1001_of_johab(lead, trail, row, cell)) ch = static_cast<uint32_t>(ks_x_1001_to_unicode(row, cell));
            if (ch == 0) {
                errno = EILSEQ;
                return static_cast<size_t>(-1);
            }
        }
        if (*out_left < 4) {
            errno = E2BIG;
            return static_cast<size_t>(-1);
        }
        put_utf32le(*out, ch);
        *out_left -= 4;
        *in += length;
        *in_left -= length;
    }
    return 0;
}

}  // extern "C"
