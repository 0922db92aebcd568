// The one text reader of every ".con", language, macro, ASCII drawing and data
// file: bytes, numbers, words and lines from one open file at a time, and the
// ';' field readers over a line.
//
// Owns the reader state below (one file at a time, one thread) and the
// program-wide go-on flag sys_go_on, which interactive input shares.
// Promises:
//  - readers never return a status: an error or the end of data clears
//    sys_go_on and sets con_error (1, or 26 from the real reader); both stay
//    so until the caller resets them, and every read in between returns at
//    once with its failure value (1, 1.0) or an empty text;
//  - con_line_no counts every line feed delivered (-1 after a read failure and
//    after the byte reader met the end of data);
//  - with an image loaded (con_load_text mode 1) the bytes come from the image
//    whatever descriptor is passed; the image is released only by mode 0;
//  - the field readers leave their target alone when the field holds no
//    number, and do nothing once con_error is set (a text target is emptied).
// Descriptors are CRT descriptors opened read-only with _O_BINARY: CR and LF
// reach the readers as they are in the file.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Sizes of the targets callers provide.
enum {
    CON_LINE_MAX = 179,                 // characters of a line or a field
    CON_LINE_SIZE = CON_LINE_MAX + 1,   // a line or field target: 180 bytes
    CON_TOKEN_MAX = 78,                 // characters of a con_read_token text
    CON_TOKEN_SIZE = CON_TOKEN_MAX + 1, // its target: 79 bytes
    CON_LONG_MAX = 500,                 // with CON_TOKEN_LONG
    CON_LONG_SIZE = CON_LONG_MAX + 1,   // its target: 501 bytes
    CON_SCAN_MAX = 255,                 // text given to con_scan_text
    CON_SCAN_TARGETS = 16,              // targets of one getcval / con_scan_text
};

// Flags of con_read_token: a mode plus CON_TOKEN_LONG.
enum {
    CON_TOKEN_WORD = 0,        // word up to a byte below 33
    CON_TOKEN_LINE = 1,        // line; empty lines passed over
    CON_TOKEN_LINE_EMPTY = 2,  // line; an empty line returned as ""
    CON_TOKEN_LONG = 8,        // up to 500 characters instead of 78
};

extern uint8_t sys_go_on;       // 1 while reading (or input) may go on
extern uint8_t con_error;       // 0, 1 bad data / end / failure, 26 end in a real
extern int32_t con_line_no;     // line feeds read so far
extern uint8_t con_mem_active;  // 1 while a whole-file image is loaded
extern char* con_mem_buf;       // the image: exactly the file, no terminator
extern int32_t con_mem_pos;     // next byte of the image
extern int32_t con_mem_size;    // the file's length

// Mode 1: loads the open file whole when its length is below limit + 32
// (limit -1: always), else leaves it on the descriptor.  Mode 0: frees the
// image.  Descriptor -1, a second image, or no memory end the program.
void con_load_text(int mode, int fd, int32_t limit);

// Next byte (0 once sys_go_on is 0); reads also when sys_go_on is already 0.
void con_read_byte(int fd, char* out);
// Next integer token: '-' first, digits, at most 10 characters.
void con_read_int(int fd, int32_t* out);
// As con_read_int, with '#' comments up to the line feed dropped.
void con_read_int_cmt(int fd, int32_t* out);
// As con_read_int, the low 16 bits stored.
void con_read_short(int fd, int16_t* out);
// Next real token: '-' first, digits, one '.', at most 20 characters.  It
// must be followed by a separator: the end of data is always con_error 26.
void con_read_real(int fd, double* out);
// Next word or line by flags (CON_TOKEN_*); out holds CON_TOKEN_SIZE bytes,
// CON_LONG_SIZE with CON_TOKEN_LONG.
void con_read_token(int flags, int fd, char* out);
// Next line that is neither blank nor a '#' comment, cut at 179 characters;
// mode 0 gives its first word only.  out holds CON_LINE_SIZE bytes.
void con_read_line(int mode, int fd, char* out);

// Next field of line from *pos up to sep: 0 and the field (out holds
// CON_LINE_SIZE bytes), or -1 and an empty out when nothing is left.
int con_next_field(const char* line, char* out, int* pos, char sep);
// Next ';' field as an int32 / double / text.  Caller's value kept when the
// field holds no number; no field left sets con_error 1.
void con_field_int(const char* line, int* pos, char sep, int32_t* v);
void con_field_real(const char* line, int* pos, char sep, double* v);
void con_field_text(const char* line, int* pos, char sep, char* out);
// A text that a writer puts on a line of its own and a reader takes back
// whole from con_read_line (a name, a title, a list entry): a text that is
// empty, blank or begins with '#' or ';' would be skipped as a blank or
// comment line (or read as the escape), so it is written behind a ';'.
// con_text_line gives the line to write for a text (at most
// CON_LINE_MAX - 1 characters of it are read back), con_line_text the text
// of a line read.
void con_text_line(const char* text, char* line, size_t size);
const char* con_line_text(const char* line);

// A real read from a file within [lo, hi]: never what is not a number or
// not finite, which every comparison with the bounds would let through.
bool con_real_within(double v, double lo, double hi);

// Reads the next line (whole-line mode) and scans its ';' fields by the type
// letters "d" int32*, "f" double*, "s" char* field, "S" char* rest of line;
// other characters use no target.  More than 16 targets end the program.
// Returns 0.
int getcval(int fd, const char* types, ...);
// The same scan over a given text of at most 255 characters.  Returns 0.
int con_scan_text(const char* text, const char* types, ...);
int con_scan_text_v(const char* text, const char* types, va_list args);
