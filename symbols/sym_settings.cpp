/*
 * Turns the values of a settings record into lines of text and back. The writer gathers the whole
 * file in a string and hands it over in one go, so nothing touches the disk before write. The
 * reader loads the file through the shared con_reader and takes one line for each value, which
 * means both sides must go through the values in the same order. It changes the global sys_go_on
 * and con_error, and its destructor sets both to 1 even when the open failed.
 */
#include "symbols/sym_settings.h"

#include <fcntl.h>
#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/file_safe.h"
#include "symbols/weld_service.h"

// ASCII only, whatever the locale, so a text made up of accented letters counts as having none.
static bool letter_or_digit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void weld_text_for_file(const char* text, char* out)
{
    strcpy(out, text);
    for (const char* p = text; *p; ++p)
        if (letter_or_digit(*p)) return;
    strcpy(out, "0");
}

static const char kDashes[] = "#----------------------------------------------------------";

SymSettingsWriter::SymSettingsWriter(int title_msg)
{
    line(kDashes);
    out_ += "#   ";
    line(msg_text(title_msg));
    line(kDashes);
}

void SymSettingsWriter::line(const char* s)
{
    out_ += s;
    out_ += "\r\n";
}

void SymSettingsWriter::comment(int msg)
{
    out_ += "\r\n#";
    line(msg_text(msg));
}

void SymSettingsWriter::integer(int32_t v)
{
    char b[16];
    snprintf(b, sizeof b, "%d", (int)v);
    line(b);
}

void SymSettingsWriter::real(double v)
{
    // Room for the largest double: sign, 309 digits, point and six decimals come to 317
    // characters.
    char b[352];
    snprintf(b, sizeof b, "%f", v);
    line(b);
}

void SymSettingsWriter::text(const char* t)
{
    // Index 0 is kept free for the blank; the remaining strlen + 2 bytes are what
    // weld_text_for_file needs, since an empty text grows to "0".
    std::string s(strlen(t) + 3, '\0');
    weld_text_for_file(t, &s[1]);
    const char* from = &s[1];
    // A text that would start like a comment line keeps one blank in front.
    if (from[strspn(from, " ")] == '#') {
        s[0] = ' ';
        from = &s[0];
    }
    line(from);
}

int SymSettingsWriter::write(const char* path) const
{
    FileSafe f;
    if (path && path[0] && file_safe_open(&f, path)) {
        // A short write counts as failed, and file_safe_finish is told so.
        int ok = _write(f.fd, out_.data(), (unsigned)out_.size()) == (int)out_.size();
        if (file_safe_finish(&f, ok)) return 1;
    }
    char text[400];
    msg_format(text, sizeof text, MSG(1450), "s", path ? path : "");
    weld_msg_box(text);
    return 0;
}

SymSettingsReader::SymSettingsReader(const char* path)
{
    fd_ = path && path[0] ? _open(path, _O_RDONLY | _O_BINARY) : -1;
    if (fd_ < 0) return;
    con_load_text(1, fd_, 16384);
    con_error = 0;
    // The line reader gives nothing while the go-on flag is clear.
    sys_go_on = 1;
}

SymSettingsReader::~SymSettingsReader()
{
    if (fd_ >= 0) {
        // Comes before _close because the call still takes the descriptor.
        con_load_text(0, fd_, 0);
        _close(fd_);
    }
    sys_go_on = 1;
    con_error = 1;
}

void SymSettingsReader::next(char* line)
{
    con_read_line(1, fd_, line);
}

void SymSettingsReader::integer(int32_t& v)
{
    char line[CON_LINE_SIZE];
    next(line);
    v = (int32_t)strtol(line, nullptr, 10);
}

// The longest prefix of blanks, sign, digits, point and exponent read as a
// number; anything else, or a number beyond the doubles, is 0.
static double plain_real(const char* s)
{
    // As long as a whole line; each character is copied at most once, so it cannot overflow.
    char b[CON_LINE_SIZE];
    size_t n = 0;
    while (*s == ' ') ++s;
    auto digits = [&] {
        size_t k = 0;
        while (s[k] >= '0' && s[k] <= '9') ++k;
        return k;
    };
    if (*s == '+' || *s == '-') b[n++] = *s++;
    size_t k = digits();
    memcpy(b + n, s, k), n += k, s += k;
    if (*s == '.') {
        b[n++] = *s++;
        size_t f = digits();
        memcpy(b + n, s, f), n += f, s += f;
        k += f;
    }
    if (k > 0 && (*s == 'e' || *s == 'E')) {
        const char* e = s + 1;
        if (*e == '+' || *e == '-') ++e;
        size_t x = 0;
        while (e[x] >= '0' && e[x] <= '9') ++x;
        // An exponent without digits is dropped: "1.5e+" gives 1.5. "0x10" stops at the x and
        // gives 0, and "1e999" overflows to infinity and also gives 0.
        if (x > 0) {
            memcpy(b + n, s, (size_t)(e + x - s)), n += (size_t)(e + x - s);
        }
    }
    b[n] = 0;
    if (k == 0) return 0;
    double v = strtod(b, nullptr);
    return std::isfinite(v) ? v : 0;
}

void SymSettingsReader::real(double& v)
{
    char line[CON_LINE_SIZE];
    next(line);
    v = plain_real(line);
}

void SymSettingsReader::text(char* out, size_t size)
{
    char line[CON_LINE_SIZE];
    next(line);
    const char* from = line;
    if (!strcmp(line, "0")) from = "";
    size_t lead = strspn(from, " ");
    // Takes off a single blank, so " #C" becomes "#C" and further blanks of the text itself stay.
    if (lead > 0 && from[lead] == '#') ++from;
    snprintf(out, size, "%s", from);
}
