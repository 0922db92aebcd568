#include "core/msg_format.h"

#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/sys_start.h"

namespace {

// One conversion of a text: where it starts and ends, its flags, width and
// precision as written (the length modifier dropped) and its kind letter.
struct Conversion {
    const char* start;
    const char* end;
    char spec[24];   // "%" flags width precision conversion, rebuilt
    char kind;       // d s f c, 0 when the conversion is not one we pass
};

char kind_of(char c)
{
    switch (c) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': return 'd';
    case 's': return 's';
    case 'f': case 'g': case 'e': case 'G': case 'E': return 'f';
    case 'c': return 'c';
    default: return 0;
    }
}

// Reads the conversion at p (a '%' that does not start "%%").
Conversion read_conversion(const char* p)
{
    Conversion c = {};
    c.start = p;
    size_t n = 0;
    c.spec[n++] = '%';
    ++p;
    auto keep = [&](char ch) {
        if (n < sizeof c.spec - 2) c.spec[n++] = ch;
        else c.kind = 0;
    };
    while (*p && std::strchr("-+ #0", *p)) keep(*p++);
    bool star = false;
    if (*p == '*') star = true, ++p;
    while (*p >= '0' && *p <= '9') keep(*p++);
    if (*p == '.') {
        keep(*p++);
        if (*p == '*') star = true, ++p;
        while (*p >= '0' && *p <= '9') keep(*p++);
    }
    // Length modifiers: the value is passed as the plain type of its kind,
    // so whatever the text says here is not used.
    while (*p && std::strchr("hlLzjtqI", *p)) {
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') p += 3;
        else ++p;
    }
    char conv = *p;
    c.kind = star || !conv ? 0 : kind_of(conv);
    if (conv) ++p;
    c.end = p;
    if (n < sizeof c.spec - 1) c.spec[n++] = conv;
    c.spec[n] = 0;
    return c;
}

// Appends to out[*at .. size) and keeps the NUL.
void put(char* out, size_t size, size_t* at, const char* s, size_t len)
{
    if (*at + 1 >= size) return;
    size_t room = size - 1 - *at;
    if (len > room) len = room;
    std::memcpy(out + *at, s, len);
    *at += len;
    out[*at] = 0;
}

// The one place where a text of the catalogue becomes a printf format: spec
// is a single conversion rebuilt above, and its value is read as the type
// of its kind.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void put_value(char* out, size_t size, size_t* at, const char* spec, char kind, va_list* args)
{
    char buf[512];
    switch (kind) {
    case 'd': case 'c': std::snprintf(buf, sizeof buf, spec, va_arg(*args, int)); break;
    case 'f': std::snprintf(buf, sizeof buf, spec, va_arg(*args, double)); break;
    default: {
        const char* s = va_arg(*args, const char*);
        if (!s) s = "";
        // A text value goes in whole, not through the 512 bytes above.
        if (std::strcmp(spec, "%s") == 0) {
            put(out, size, at, s, std::strlen(s));
            return;
        }
        std::snprintf(buf, sizeof buf, spec, s);
        break;
    }
    }
    put(out, size, at, buf, std::strlen(buf));
}
#pragma GCC diagnostic pop

// 1 when the conversions of text are exactly the letters of sig (with some,
// the first letters of sig).
bool matches(const char* text, const char* sig, bool some)
{
    size_t k = 0;
    for (const char* p = text; *p;) {
        if (*p != '%') { ++p; continue; }
        if (p[1] == '%') { p += 2; continue; }
        Conversion c = read_conversion(p);
        if (!c.kind || sig[k] != c.kind) return false;
        ++k;
        p = c.end;
    }
    return some || sig[k] == 0;
}

// A text whose conversions are not the values passed goes to the error log
// (once per call; a refusal of the log line's own text is not logged again).
void refused(const char* text)
{
    static bool logging = false;
    if (logging) return;
    logging = true;
    char line[400];
    msg_format(line, sizeof line, MSG(7300), "s", text);
    sys_log("%s", line);
    logging = false;
}

}  // namespace

int msg_vformat_text(char* out, size_t size, const char* text, const char* sig, va_list args)
{
    if (!out || size == 0) return 0;
    out[0] = 0;
    if (!text) text = "";
    if (!sig || std::strcmp(sig, "-") == 0) sig = "";
    char letters[16];
    size_t len = std::strlen(sig);
    bool some = len > 0 && sig[len - 1] == '*';
    if (some) {
        std::snprintf(letters, sizeof letters, "%.*s", (int)(len - 1), sig);
        sig = letters;
    }
    va_list ap;
    va_copy(ap, args);
    size_t at = 0;
    bool ok = matches(text, sig, some);
    // The text itself; a conversion takes its value only when it matched,
    // otherwise it is left out.
    for (const char* p = text; *p;) {
        const char* pct = std::strchr(p, '%');
        if (!pct) {
            put(out, size, &at, p, std::strlen(p));
            break;
        }
        put(out, size, &at, p, (size_t)(pct - p));
        if (pct[1] == '%') {
            put(out, size, &at, "%", 1);
            p = pct + 2;
            continue;
        }
        Conversion c = read_conversion(pct);
        if (ok) put_value(out, size, &at, c.spec, c.kind, &ap);
        p = c.end;
    }
    if (!ok) {
        refused(text);
        // The values plainly, after the text (up to a letter that names no
        // kind: nothing is read past it).
        for (const char* k = sig; *k && std::strchr("dfcs", *k); ++k) {
            put(out, size, &at, " ", 1);
            const char* spec = *k == 'd' ? "%d" : *k == 'f' ? "%g" : *k == 'c' ? "%c" : "%s";
            put_value(out, size, &at, spec, *k == 'd' || *k == 'c' || *k == 'f' ? *k : 's', &ap);
        }
    }
    va_end(ap);
    return ok ? 1 : 0;
}

int msg_format_text(char* out, size_t size, const char* text, const char* sig, ...)
{
    va_list args;
    va_start(args, sig);
    int r = msg_vformat_text(out, size, text, sig, args);
    va_end(args);
    return r;
}

int msg_format(char* out, size_t size, int n, const char* sig, ...)
{
    va_list args;
    va_start(args, sig);
    int r = msg_vformat_text(out, size, msg_text(n), sig, args);
    va_end(args);
    return r;
}

void msg_log(int n, const char* sig, ...)
{
    char line[1024];
    va_list args;
    va_start(args, sig);
    msg_vformat_text(line, sizeof line, msg_text(n), sig, args);
    va_end(args);
    sys_log("%s", line);
}
