// The line and field reader of "prns.def" and the printer definition files:
// lines that are neither blank nor '#' comments, fields separated by ';'.
// A line longer than PRN_LINE_MAX characters is a fault, never cut.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class PrnLines {
public:
    PrnLines(const char* text, size_t length) : p_(text), end_(text + length) {}
    // The next line, without its line end: false (fault set) at the end or
    // on a line that is too long.
    bool next(std::string* line);
    bool fault = false;

private:
    const char* p_;
    const char* end_;
};

// Fields of one line from *pos: a number (false when the line has no field
// left or the field holds no number), the text up to the next ';', or the
// rest of the line (a lone ";" gives an empty text).
bool prn_field_int(const std::string& line, size_t* pos, int32_t* v);
bool prn_field_real(const std::string& line, size_t* pos, double* v);
bool prn_field_text(const std::string& line, size_t* pos, std::string* out);
std::string prn_field_rest(const std::string& line, size_t pos);
// Copies text into a record's fixed field: false when it does not fit.
bool prn_put_text(char* field, const std::string& text);
// The whole file of a descriptor (at most limit bytes, -1 any): false on a
// read failure or a longer file.
bool prn_read_all(int fd, std::string* out, long limit);
