// The DXF export's group buffer and its number formatting.  Fixed-point
// numbers are rounded from the exact binary value, ties to even, as the C
// library's printf does; the tests compare both on many values.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/fio_writer.h"
#include "files/exchange/dxf_writer.h"
#include "core/file_safe.h"

namespace {

const uint64_t POW10[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// "00" to "99": two digits a step, since a drawing's export formats tens of
// millions of numbers.
const char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                           "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

// Digits of v, most significant first; returns their number.
int put_uint(char* out, uint64_t v)
{
    char tmp[24];
    char* t = tmp + sizeof tmp;
    while (v >= 100) {
        const char* d = DIGIT_PAIRS + 2 * (v % 100);
        v /= 100;
        *--t = d[1];
        *--t = d[0];
    }
    if (v >= 10) {
        const char* d = DIGIT_PAIRS + 2 * v;
        *--t = d[1];
        *--t = d[0];
    } else {
        *--t = (char)('0' + v);
    }
    int n = (int)(tmp + sizeof tmp - t);
    std::memcpy(out, t, (size_t)n);
    return n;
}

// The dec digits of f (below 10^dec), leading zeros kept.
template <int DEC> void put_fraction(char* out, uint32_t f)
{
    int i = DEC;
    for (; i >= 2; i -= 2) {
        std::memcpy(out + i - 2, DIGIT_PAIRS + 2 * (f % 100), 2);
        f /= 100;
    }
    if (i == 1) out[0] = (char)('0' + f);
}

// The whole and fraction digits of q / 10^DEC: a constant divisor, which
// the compiler turns into a multiplication.
template <int DEC> char* put_scaled(char* o, uint64_t q)
{
    o += put_uint(o, q / POW10[DEC]);
    if constexpr (DEC > 0) {
        *o++ = '.';
        put_fraction<DEC>(o, (uint32_t)(q % POW10[DEC]));
        o += DEC;
    }
    return o;
}

}  // namespace

int dxf_format_fixed(char* out, double v, int dec)
{
    // Below 10^12 with up to 6 decimals the value times 10^dec stays below
    // 10^18, inside 64 bits; the rest (and NaN) takes the C library's path.
    if (dec < 0 || dec > 6 || !(std::fabs(v) < 1e12)) return snprintf(out, 400, "%.*f", dec, v);
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int negative = (int)(bits >> 63);
    int exp = (int)((bits >> 52) & 0x7ff);
    uint64_t mant = bits & ((1ull << 52) - 1);
    uint64_t scale = POW10[dec];
    uint64_t q = 0;   // v * 10^dec rounded
    if (exp != 0 || mant != 0) {
        uint64_t m = exp ? (mant | (1ull << 52)) : mant;
        int e = (exp ? exp : 1) - 1075;   // |v| = m * 2^e
        if (e >= 0) {
            q = (m << e) * scale;
        } else {
            int k = -e;
            unsigned __int128 prod = (unsigned __int128)m * scale;   // below 2^73
            if (k < 100) {
                unsigned __int128 whole = prod >> k;
                unsigned __int128 rest = prod - (whole << k);
                unsigned __int128 half = (unsigned __int128)1 << (k - 1);
                q = (uint64_t)whole;
                if (rest > half || (rest == half && (q & 1))) q++;
            }
            // k of 100 and more: below 2^-47, which rounds to 0 with up to 6 decimals.
        }
    }
    char* o = out;
    if (negative) *o++ = '-';
    switch (dec) {
    case 0: o = put_scaled<0>(o, q); break;
    case 1: o = put_scaled<1>(o, q); break;
    case 2: o = put_scaled<2>(o, q); break;
    case 3: o = put_scaled<3>(o, q); break;
    case 4: o = put_scaled<4>(o, q); break;
    case 5: o = put_scaled<5>(o, q); break;
    default: o = put_scaled<6>(o, q); break;
    }
    *o = 0;
    return (int)(o - out);
}

int dxf_format_int6(char* out, int v)
{
    char digits[16];
    int n = 0;
    uint32_t u = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
    if (v < 0) digits[n++] = '-';
    n += put_uint(digits + n, u);
    int pad = n < 6 ? 6 - n : 0;
    std::memset(out, ' ', (size_t)pad);
    std::memcpy(out + pad, digits, (size_t)n);
    out[pad + n] = 0;
    return pad + n;
}

// ------------------------------------------------------------ the group buffer

void DxfOut::flush()
{
    if (len == 0) return;
    buf[len] = 0;
    fio_text_puts(fio_out_fd, buf);
    len = 0;
    if (file) file_safe_write_behind(file);
}

void DxfOut::put_long(const char* s, int n)
{
    // fio_text_puts takes a NUL-ended text: the value is passed in pieces of
    // the buffer's size, in order.
    while (n > 0) {
        int k = n < DXF_OUT_FLUSH ? n : DXF_OUT_FLUSH;
        std::memcpy(buf, s, (size_t)k);
        len = k;
        flush();
        s += k;
        n -= k;
    }
}

void DxfOut::fixed(const char* code, double v, int dec)
{
    group_code(code);
    room(404);
    len += dxf_format_fixed(buf + len, v, dec);
    buf[len++] = '\r';
    buf[len++] = '\n';
}

void DxfOut::int6(const char* code, int v)
{
    group_code(code);
    room(18);
    len += dxf_format_int6(buf + len, v);
    buf[len++] = '\r';
    buf[len++] = '\n';
}
