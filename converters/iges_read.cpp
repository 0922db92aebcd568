/*
 * Splits the text of an IGES file into global values and entries with their parameters.
 * iges_read() first sorts the lines by their section letter, then needs the delimiters of the
 * global section before it can split anything. Directory lines are taken in pairs to make the
 * entries, and parameter lines are gathered by the entry they name and split last, so the order of
 * the sections in the file does not matter. Numbers stay text until IgesValue converts them on
 * request.
 */
#include "converters/iges_read.h"

#include <cstdlib>
#include <cstring>

// A text, an empty value, something that is no number, or a size beyond 1e300 gives 0. "1.5D2"
// becomes "1.5E2" and reads as 150.
double IgesValue::number() const
{
    if (string || text.empty()) return 0;
    std::string t = text;
    for (char& c : t)
        if (c == 'D' || c == 'd') c = 'E';   // the Fortran exponent
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    return end == t.c_str() || !(v == v) || v > 1e300 || v < -1e300 ? 0 : v;
}

// The limits are applied before the cast, because casting a double that does not fit a long is
// undefined.
long IgesValue::integer() const
{
    double v = number();
    return (long)(v > 99999999 ? 99999999 : v < -99999999 ? -99999999 : v);
}

namespace {

enum { FIELD = 8, DATA_COLUMNS = 72, PARAM_COLUMNS = 64, ENTRIES_MAX = 4000000 };

std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Reads the field of eight columns that starts at column 8k, counted from 0. A blank field, or one
// with anything after its number, gives 0.
int field(const std::string& line, int k)
{
    if (line.size() < (size_t)(FIELD * k)) return 0;
    std::string f = trim(line.substr((size_t)(FIELD * k), FIELD));
    if (f.empty()) return 0;
    char* end = nullptr;
    long v = std::strtol(f.c_str(), &end, 10);
    return *end ? 0 : (int)(v > 99999999 ? 99999999 : v < -99999999 ? -99999999 : v);
}

// Values separated by delim up to the record's end mark; texts "nH...".
void split(const std::string& s, char delim, char end, std::vector<IgesValue>* out)
{
    // An empty place between two delimiters still adds an empty value, so that later values keep
    // their positions.
    size_t i = 0, n = s.size();
    while (i < n) {
        while (i < n && s[i] == ' ') i++;
        IgesValue v;
        size_t j = i;
        while (j < n && s[j] >= '0' && s[j] <= '9') j++;
        if (j > i && j < n && (s[j] == 'H' || s[j] == 'h')) {
            // The count, not the delimiter, ends a text: "3HA,B" gives "A,B". It is cut to what is
            // left of the record, so a wrong count cannot read past the end.
            size_t count = (size_t)std::strtoul(s.substr(i, j - i).c_str(), nullptr, 10);
            if (count > n - j - 1) count = n - j - 1;
            v.text = s.substr(j + 1, count);
            v.string = true;
            i = j + 1 + count;
            while (i < n && s[i] != delim && s[i] != end) i++;
        } else {
            size_t k = i;
            while (k < n && s[k] != delim && s[k] != end) k++;
            v.text = trim(s.substr(i, k - i));
            i = k;
        }
        out->push_back(v);
        if (i >= n || s[i] == end) break;
        i++;
    }
}

}  // namespace

int iges_read(const char* data, size_t size, IgesFile* out, std::string* error)
{
    std::string g, d_first, p_text;
    std::vector<std::string> directory;
    std::vector<std::pair<long, std::string>> params;   // (DE pointer, columns 1..64)
    size_t at = 0;
    long lines = 0, lettered = 0;
    while (at < size) {
        const char* nl = (const char*)std::memchr(data + at, '\n', size - at);
        size_t len = nl ? (size_t)(nl - (data + at)) : size - at;
        std::string line(data + at, len);
        at += len + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines++;
        // The section letter is in column 73, so a shorter line is accepted only when it is blank.
        if (line.size() < 73) {
            if (trim(line).empty()) continue;
            *error = "line " + std::to_string(lines) + " is not an IGES line of 80 columns";
            return 0;
        }
        char section = line[72];
        lettered++;
        switch (section) {
        case 'S': break;
        case 'G': g += line.substr(0, DATA_COLUMNS); break;
        case 'D':
            if (directory.size() >= 2 * (size_t)ENTRIES_MAX) {
                *error = "the directory has too many entries";
                return 0;
            }
            directory.push_back(line);
            break;
        // Columns 66 to 72 name the DE number the line belongs to; only the first 64 columns are
        // data.
        case 'P': params.emplace_back(std::strtol(line.substr(65, 7).c_str(), nullptr, 10), line.substr(0, PARAM_COLUMNS)); break;
        case 'T': break;
        case 'C':
            *error = "the file is a compressed IGES file, which is not read";
            return 0;
        default:
            *error = "line " + std::to_string(lines) + " belongs to no IGES section";
            return 0;
        }
    }
    if (lettered == 0 || g.empty()) {
        *error = "the file is no IGES file: it has no global section";
        return 0;
    }
    // An entry takes two directory lines, so an odd count means that a line is lost.
    if (directory.size() % 2) {
        *error = "the directory section is cut";
        return 0;
    }
    // The delimiters may be set by the first two global values.
    char delim = ',', end = ';';
    size_t gi = 0;
    auto take_delim = [&](char* c) {
        if (gi + 2 < g.size() && g[gi] == '1' && (g[gi + 1] == 'H' || g[gi + 1] == 'h')) {
            *c = g[gi + 2];
            gi += 3;
        }
        while (gi < g.size() && g[gi] != ',' && g[gi] != *c && g[gi] != delim) gi++;
    };
    take_delim(&delim);
    take_delim(&end);
    // The split starts again at the first value, so the delimiters themselves are global values 0
    // and 1; the mapper's index 13 for the unit flag counts from there.
    split(g, delim, end, &out->global);
    out->entries.resize(directory.size() / 2);
    for (size_t k = 0; k < out->entries.size(); k++) {
        const std::string& a = directory[2 * k];
        const std::string& b = directory[2 * k + 1];
        IgesEntry& e = out->entries[k];
        e.type = field(a, 0);
        e.line_font = field(a, 3);
        e.level = field(a, 4);
        e.matrix = field(a, 6);
        e.status = field(a, 8);
        e.colour = field(b, 2);
        e.form = field(b, 4);
    }
    // Each entity's parameter lines, in file order.
    std::vector<std::string> text(out->entries.size());
    for (const auto& [de, cols] : params) {
        // DE numbers are odd: 1 is entry 0 and 3 is entry 1. This check has to come before text is
        // indexed.
        if (de <= 0 || de % 2 == 0 || (size_t)(de / 2) >= text.size()) {
            *error = "a parameter line names no directory entry";
            return 0;
        }
        // Lines are joined before the split because a value may run on from one line to the next.
        text[(size_t)(de / 2)] += cols;
    }
    for (size_t k = 0; k < text.size(); k++) {
        std::vector<IgesValue> v;
        split(text[k], delim, end, &v);
        // With the type removed, params[0] is the first real parameter, which the mapper's value
        // numbers rely on.
        if (!v.empty()) v.erase(v.begin());   // the entity type again
        out->entries[k].params = std::move(v);
    }
    return 1;
}
