// The configuration text reader: one byte source (a whole-file image or the
// descriptor), the number, word and line readers over it, and the field
// readers over a line.
#include "core/con_reader.h"

#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/sys_start.h"

uint8_t sys_go_on;
uint8_t con_error;
int32_t con_line_no;
uint8_t con_mem_active;
char* con_mem_buf;
int32_t con_mem_pos;
int32_t con_mem_size;

// Result of the byte source.
enum { SRC_BYTE = 1, SRC_END = 0, SRC_FAIL = -1 };

// Next byte of the open file.  A read failure is reported here once for all
// readers; the end of data is left to each reader, whose rules differ.
static int con_source(int fd, unsigned char* c)
{
    if (con_mem_active) {
        if (con_mem_pos >= con_mem_size)
            return SRC_END;
        *c = (unsigned char)con_mem_buf[con_mem_pos++];
    } else {
        int got = _read(fd, c, 1);
        if (got == 0)
            return SRC_END;
        if (got != 1) {
            sys_go_on = 0;
            con_error = 1;
            con_line_no = -1;
            return SRC_FAIL;
        }
    }
    if (*c == '\n')
        con_line_no++;
    return SRC_BYTE;
}

void con_load_text(int mode, int fd, int32_t limit)
{
    if (mode == 0) {
        if (con_mem_active) {
            free(con_mem_buf);
            con_mem_buf = nullptr;
            con_mem_active = 0;
        }
        return;
    }
    if (mode != 1)
        return;
    if (fd == -1)
        sys_fatal_exit("*** Quorlin error - open text file 0", 1);
    if (con_mem_active)
        sys_fatal_exit("*** Quorlin error - open text file 1", 1);

    long length = _filelength(fd);
    con_mem_size = (int32_t)length;
    if (length < 0)
        return;  // not a plain file: read it from the descriptor
    if (limit != -1 && (int64_t)length >= (int64_t)limit + 32)
        return;

    // One byte more than the file so that an empty file still gets a block.
    char* image = (char*)malloc((size_t)length + 1);
    if (!image)
        sys_fatal_exit("*** Not swap space", 1);
    long have = 0;
    while (have < length) {
        int got = _read(fd, image + have, (unsigned)(length - have));
        if (got < 0) {
            // Leave the file on the descriptor, where the readers meet the
            // failure themselves and report it as such.
            free(image);
            return;
        }
        if (got == 0)
            break;  // the file shrank since its length was taken
        have += got;
    }
    con_mem_buf = image;
    con_mem_size = (int32_t)have;
    con_mem_pos = 0;
    con_mem_active = 1;
}

void con_read_byte(int fd, char* out)
{
    unsigned char c = 0;
    int r = con_source(fd, &c);
    if (r == SRC_END) {
        sys_go_on = 0;
        con_error = 1;
        con_line_no = -1;
    }
    *out = (r == SRC_BYTE && sys_go_on) ? (char)c : 0;
}

// Outcome of the number token scan.
enum { NUM_OK, NUM_END, NUM_BAD };

// Collects one number token into tok: '-' only first, digits, and with
// allow_dot at most one '.'; CR dropped everywhere; bytes below 33 separate;
// with comments a '#' drops everything up to the line feed.  NUM_END means
// the end of data (tok holds what was started, maybe nothing); a read
// failure comes back as NUM_BAD with the flags already set by the source.
static int con_number_token(int fd, int max_len, int allow_dot, int comments, char* tok)
{
    int len = 0;
    int dots = 0;
    tok[0] = 0;
    for (;;) {
        unsigned char c;
        int r = con_source(fd, &c);
        if (r == SRC_FAIL)
            return NUM_BAD;
        if (r == SRC_END)
            return NUM_END;
        if (c == '\r')
            continue;
        if (comments && c == '#') {
            // The line feed that ends the comment is an ordinary separator.
            do {
                r = con_source(fd, &c);
                if (r == SRC_FAIL)
                    return NUM_BAD;
                if (r == SRC_END)
                    return NUM_END;
            } while (c != '\n');
        }
        if (c < 33) {
            if (len > 0)
                return NUM_OK;
            continue;
        }
        if (c == '-') {
            if (len > 0)
                return NUM_BAD;
        } else if (c == '.') {
            if (!allow_dot || ++dots > 1)
                return NUM_BAD;
        } else if (c < '0' || c > '9') {
            return NUM_BAD;
        }
        if (len == max_len)
            return NUM_BAD;
        tok[len++] = (char)c;
        tok[len] = 0;
    }
}

static int con_token_is_sign(const char* tok)
{
    return tok[0] == '-' && tok[1] == 0;
}

// Integer token of the int readers; 0 and the failure flags on error.
static int con_int_token(int fd, int comments, int32_t* value)
{
    char tok[16];
    *value = 1;
    if (!sys_go_on)
        return 0;
    int r = con_number_token(fd, 10, 0, comments, tok);
    if (r == NUM_BAD || tok[0] == 0 || con_token_is_sign(tok)) {
        sys_go_on = 0;
        con_error = 1;
        return 0;
    }
    // Ten digits may pass the 32-bit range; strtol clamps them.
    *value = (int32_t)strtol(tok, nullptr, 10);
    return 1;
}

void con_read_int(int fd, int32_t* out)
{
    con_int_token(fd, 0, out);
}

void con_read_int_cmt(int fd, int32_t* out)
{
    con_int_token(fd, 1, out);
}

void con_read_short(int fd, int16_t* out)
{
    int32_t v;
    con_int_token(fd, 0, &v);
    *out = (int16_t)(uint16_t)((uint32_t)v & 0xffffu);
}

void con_read_real(int fd, double* out)
{
    char tok[24];
    *out = 1.0;
    if (!sys_go_on)
        return;
    int r = con_number_token(fd, 20, 1, 0, tok);
    if (r == NUM_END) {
        // A real must be followed by a separator: the end of data is never a
        // complete real, which tells a cut file from a finished one.
        sys_go_on = 0;
        con_error = 26;
        return;
    }
    if (r == NUM_BAD || con_token_is_sign(tok)) {
        sys_go_on = 0;
        con_error = 1;
        return;
    }
    *out = strtod(tok, nullptr);
}

// The word and line reader, keeping at most max_keep characters in out.
static void con_token(int mode, int max_keep, int fd, char* out)
{
    int len = 0;
    out[0] = 0;
    if (!sys_go_on)
        return;
    for (;;) {
        unsigned char c;
        int r = con_source(fd, &c);
        if (r != SRC_BYTE) {
            // An unfinished last line or word is never delivered.
            out[0] = 0;
            sys_go_on = 0;
            con_error = 1;
            return;
        }
        if (c == '\r')
            continue;
        if (c == '\t')
            c = ' ';
        int ends = mode == CON_TOKEN_WORD ? c < 33 : c < 32;
        if (ends) {
            if (len > 0)
                break;
            if (mode == CON_TOKEN_LINE_EMPTY && c == '\n')
                break;
            continue;
        }
        // Characters past the kept length are read and dropped.
        if (len < max_keep)
            out[len] = (char)c;
        len++;
    }
    out[len < max_keep ? len : max_keep] = 0;
}

void con_read_token(int flags, int fd, char* out)
{
    int max_keep = (flags & CON_TOKEN_LONG) ? CON_LONG_MAX : CON_TOKEN_MAX;
    con_token(flags & ~CON_TOKEN_LONG, max_keep, fd, out);
}

void con_read_line(int mode, int fd, char* out)
{
    for (;;) {
        con_token(CON_TOKEN_LINE_EMPTY, CON_LINE_MAX, fd, out);
        if (!sys_go_on) {
            out[0] = 0;
            return;
        }
        if (out[0] == '#')
            continue;
        size_t lead = strspn(out, " ");
        if (out[lead] == 0)
            continue;  // empty or only blanks
        if (mode != 0)
            return;
        size_t word = strcspn(out + lead, " ");
        memmove(out, out + lead, word);
        out[word] = 0;
        return;
    }
}

int con_next_field(const char* line, char* out, int* pos, char sep)
{
    size_t line_len = strlen(line);
    size_t at = *pos < 0 ? 0 : (size_t)*pos;
    if (at >= line_len) {
        out[0] = 0;
        return -1;
    }
    const char* rest = line + at;
    const char* end = sep ? strchr(rest, sep) : nullptr;
    size_t field_len = end ? (size_t)(end - rest) : line_len - at;
    // A line longer than a line target (a scanned text) still fits its fields.
    size_t keep = field_len < (size_t)CON_LINE_MAX ? field_len : (size_t)CON_LINE_MAX;
    memcpy(out, rest, keep);
    out[keep] = 0;
    *pos = (int)(at + field_len + (end ? 1 : 0));
    return 0;
}

// The next field for a typed reader: 0 (nothing done) once con_error is set
// or, setting it, when no field is left.
static int con_take_field(const char* line, int* pos, char sep, char* field)
{
    if (con_error)
        return 0;
    if (con_next_field(line, field, pos, sep) != 0) {
        con_error = 1;
        return 0;
    }
    return 1;
}

void con_field_int(const char* line, int* pos, char sep, int32_t* v)
{
    char field[CON_LINE_SIZE];
    if (!con_take_field(line, pos, sep, field))
        return;
    // The "%d" scan: leading blanks, a sign, digits; anything else holds no
    // number.  -65536 is the marker of "no number" and so never stored.
    char* end;
    long scratch = strtol(field, &end, 10);
    if (end != field && (int32_t)scratch != -65536)
        *v = (int32_t)scratch;
}

void con_field_real(const char* line, int* pos, char sep, double* v)
{
    char field[CON_LINE_SIZE];
    if (!con_take_field(line, pos, sep, field))
        return;
    // As "%lf" reads it; 1e38 is the marker of "no number".
    char* end;
    double scratch = strtod(field, &end);
    if (end != field && scratch != 1e38)
        *v = scratch;
}

void con_text_line(const char* text, char* line, size_t size)
{
    const bool blank = text[strspn(text, " \t")] == 0;
    snprintf(line, size, "%s%s", blank || text[0] == '#' || text[0] == ';' ? ";" : "", text);
}

const char* con_line_text(const char* line) { return line[0] == ';' ? line + 1 : line; }

bool con_real_within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

void con_field_text(const char* line, int* pos, char sep, char* out)
{
    out[0] = 0;
    con_take_field(line, pos, sep, out);
}

// Steps of the typed scan shared by getcval and con_scan_text.
static void con_scan_fields(const char* line, const char* types, va_list args)
{
    int pos = 0;
    int used = 0;
    for (const char* t = types; *t; t++) {
        if (con_error)
            return;
        char type = *t;
        if (type != 'd' && type != 'f' && type != 's' && type != 'S')
            continue;
        if (used == CON_SCAN_TARGETS)
            sys_fatal_exit("getcval : buffer overflow", 1);
        used++;
        switch (type) {
        case 'd':
            con_field_int(line, &pos, ';', va_arg(args, int32_t*));
            break;
        case 'f':
            con_field_real(line, &pos, ';', va_arg(args, double*));
            break;
        case 's':
            con_field_text(line, &pos, ';', va_arg(args, char*));
            break;
        case 'S': {
            char* out = va_arg(args, char*);
            const char* rest = line + pos;
            if (strcmp(rest, ";") == 0)
                rest = "";
            size_t keep = strnlen(rest, CON_LINE_MAX);
            memcpy(out, rest, keep);
            out[keep] = 0;
            break;
        }
        }
    }
}

int getcval(int fd, const char* types, ...)
{
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    va_list args;
    va_start(args, types);
    con_scan_fields(line, types, args);
    va_end(args);
    return 0;
}

int con_scan_text_v(const char* text, const char* types, va_list args)
{
    char copy[CON_SCAN_MAX + 1];
    size_t keep = strnlen(text, CON_SCAN_MAX);
    memcpy(copy, text, keep);
    copy[keep] = 0;
    con_scan_fields(copy, types, args);
    return 0;
}

int con_scan_text(const char* text, const char* types, ...)
{
    va_list args;
    va_start(args, types);
    con_scan_text_v(text, types, args);
    va_end(args);
    return 0;
}
