// Lines and ';' fields of the printer files.
#include "output/print/prn_text.h"

#include <cstdlib>
#include <cstring>
#include <io.h>

#include "output/print/prn.h"

// Cuts the text of a printer file into lines and each line into ';' fields. PrnLines::next hands
// out one line at a time, leading blanks kept; the field functions then walk it through the
// caller's position, so fields are read in file order. The fault flag is set at the plain end of
// the text too.
bool PrnLines::next(std::string* line)
{
    while (p_ < end_) {
        const char* e = p_;
        while (e < end_ && *e != '\n') e++;
        const char* stop = e;
        if (stop > p_ && stop[-1] == '\r') stop--;
        const char* start = p_;
        // Moved on before the tests below, so a skipped line is not met again.
        p_ = e < end_ ? e + 1 : e;
        const char* q = start;
        while (q < stop && (*q == ' ' || *q == '\t' || *q == '\r')) q++;
        if (q == stop || *start == '#') continue;
        if (stop - start > PRN_LINE_MAX) break;
        line->assign(start, (size_t)(stop - start));
        return true;
    }
    fault = true;
    line->clear();
    return false;
}

// A ';' that ends the line opens no further field: "5;" gives "5", and the next call fails.
static bool field(const std::string& line, size_t* pos, std::string* out)
{
    if (*pos >= line.size()) return false;
    size_t e = line.find(';', *pos);
    if (e == std::string::npos) e = line.size();
    out->assign(line, *pos, e - *pos);
    *pos = e < line.size() ? e + 1 : e;
    return true;
}

bool prn_field_int(const std::string& line, size_t* pos, int32_t* v)
{
    std::string f;
    if (!field(line, pos, &f)) return false;
    char* end;
    long x = strtol(f.c_str(), &end, 10);
    // Text after the number is ignored: "12x" reads as 12.
    if (end == f.c_str()) return false;
    *v = (int32_t)x;
    return true;
}

bool prn_field_real(const std::string& line, size_t* pos, double* v)
{
    std::string f;
    if (!field(line, pos, &f)) return false;
    char* end;
    double x = strtod(f.c_str(), &end);
    if (end == f.c_str() || !(x == x)) return false;
    *v = x;
    return true;
}

bool prn_field_text(const std::string& line, size_t* pos, std::string* out)
{
    if (*pos >= line.size()) {
        out->clear();
        return true;
    }
    return field(line, pos, out);
}

std::string prn_field_rest(const std::string& line, size_t pos)
{
    if (pos >= line.size()) return "";
    std::string rest = line.substr(pos);
    return rest == ";" ? "" : rest;
}

bool prn_put_text(char* out, const std::string& text)
{
    if (text.size() > PRN_LINE_MAX) return false;
    // Copies the closing zero too, so out needs up to PRN_LINE_MAX + 1 bytes.
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool prn_read_all(int fd, std::string* out, long limit)
{
    out->clear();
    char buf[8192];
    int n;
    while ((n = _read(fd, buf, sizeof buf)) > 0) {
        out->append(buf, (size_t)n);
        // Tested after the append, so a refused file leaves out longer than limit.
        if (limit >= 0 && (long)out->size() > limit) return false;
    }
    return n == 0;
}
