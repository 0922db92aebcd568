/*
 * Reads a text drawing from memory: dwa_text_load brings the file in whole, and the take functions
 * move the one position, at, forward through numbers, lines and counted bytes. They share the bad
 * flag, which a failed take sets and later ones test before they move. A number take stops right
 * behind its token, still on that line; the line and text takes first drop the rest of it.
 */
#include "files/formats/dwa_text.h"

#include <fcntl.h>
#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int dwa_text_load(DwaText* t, const char* name)
{
    *t = DwaText();
    int fd = _open(name, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return 0;
    int64_t length = _lseeki64(fd, 0, SEEK_END);
    _lseeki64(fd, 0, SEEK_SET);
    if (length < 0)
        length = 0;
    t->data.resize((size_t)length + 1);
    int64_t got = 0;
    while (got < length) {
        // A read asks for at most 1 GiB, since _read gives its count back as an int. A short or
        // failed read ends the loop, and the data is cut to what came.
        int part = _read(fd, t->data.data() + got, (unsigned)(length - got > (1 << 30) ? (1 << 30) : length - got));
        if (part <= 0)
            break;
        got += part;
    }
    _close(fd);
    t->data.resize((size_t)got);
    t->data.push_back(0);   // a sentinel behind the data
    return 1;
}

namespace {

inline size_t end_of(const DwaText* t) { return t->data.size() - 1; }

inline int is_space(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The next token: its start and length; 0 at the end of the data.
int token(DwaText* t, const char** start, size_t* len)
{
    if (t->bad)
        return 0;
    size_t e = end_of(t);
    while (t->at < e && is_space(t->data[t->at]))
        ++t->at;
    size_t from = t->at;
    while (t->at < e && !is_space(t->data[t->at]))
        ++t->at;
    if (t->at == from) {
        t->bad = t->ended = 1;
        return 0;
    }
    *start = t->data.data() + from;
    *len = t->at - from;
    return 1;
}

} // namespace

int dwa_take_int(DwaText* t, int32_t* value)
{
    const char* s;
    size_t n;
    if (!token(t, &s, &n))
        return 0;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // Ten digits at most keep v well inside 64 bits, so the range test below sees the true value:
    // 4294967296 is refused there, while 00000000001 already fails here for its length.
    if (i == n || n - i > 10) {
        t->bad = 1;
        return 0;
    }
    int64_t v = 0;
    for (size_t k = i; k < n; ++k) {
        if (s[k] < '0' || s[k] > '9') {
            t->bad = 1;
            return 0;
        }
        v = v * 10 + (s[k] - '0');
    }
    if (s[0] == '-')
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX) {
        t->bad = 1;
        return 0;
    }
    *value = (int32_t)v;
    return 1;
}

int dwa_take_real(DwaText* t, double* value)
{
    const char* s;
    size_t n;
    if (!token(t, &s, &n))
        return 0;
    char buf[400];
    int digits = 0;
    for (size_t k = 0; k < n; ++k) {
        char c = s[k];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E')
            digits = -1000;
    }
    // One foreign character sets digits to -1000, and the fewer than 400 characters that fit buf
    // cannot bring it back above 0; words that strtod would take, such as inf, nan or hex forms,
    // stay out.
    if (digits <= 0 || n >= sizeof buf) {
        t->bad = 1;
        return 0;
    }
    std::memcpy(buf, s, n);
    buf[n] = 0;
    char* stop;
    double v = std::strtod(buf, &stop);
    if (*stop || !std::isfinite(v)) {
        t->bad = 1;
        return 0;
    }
    *value = v;
    return 1;
}

int dwa_skip_line(DwaText* t)
{
    if (t->bad)
        return 0;
    size_t e = end_of(t);
    while (t->at < e && t->data[t->at] != '\n')
        ++t->at;
    if (t->at >= e) {
        t->bad = t->ended = 1;
        return 0;
    }
    ++t->at;
    return 1;
}

int dwa_take_line(DwaText* t, char* line, int size)
{
    if (!dwa_skip_line(t))
        return 0;
    size_t e = end_of(t);
    size_t from = t->at;
    while (t->at < e && t->data[t->at] != '\r' && t->data[t->at] != '\n')
        ++t->at;
    size_t n = t->at - from;
    if (n > (size_t)size - 1)
        n = (size_t)size - 1;
    std::memcpy(line, t->data.data() + from, n);
    line[n] = 0;
    if (t->at >= e) {
        t->bad = t->ended = 1;   // a line always ends with its line end
        return 0;
    }
    // The position stays on the line end, which the next dwa_skip_line consumes, so two calls in a
    // row give two successive lines.
    return 1;
}

int dwa_take_text(DwaText* t, char* text, int n)
{
    if (n <= 0)
        return 1;
    if (!dwa_skip_line(t))
        return 0;
    size_t e = end_of(t);
    int k = 0;
    while (k < n && t->at < e) {
        char c = t->data[t->at++];
        if (c == '\r')
            continue;
        text[k++] = c == '\n' ? 0 : c;
    }
    if (k < n) {
        t->bad = t->ended = 1;
        return 0;
    }
    return 1;
}
