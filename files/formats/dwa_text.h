// The one reader of the text layout of drawing files (".dwa", and the
// default drawing and the text block files, which share it): the file held
// in memory and taken token by token.  Integers and reals are separated by
// blanks and line ends; names and texts are taken as raw lines or counted
// bytes.  A reader that meets the end of the data, or a token that is not a
// number of its kind (a real must be finite), stops: bad is set and every
// later take gives 0.
#pragma once
#include <cstdint>
#include <vector>

struct DwaText {
    std::vector<char> data;
    size_t at = 0;
    uint8_t bad = 0;       // the data ended early or a token was not a number
    uint8_t ended = 0;     // the data ended early
};

// Loads the file whole; 0 when it cannot be opened.
int dwa_text_load(DwaText* t, const char* name);

int dwa_take_int(DwaText* t, int32_t* value);
int dwa_take_real(DwaText* t, double* value);
// The rest of the current line is dropped (with its line end); the next
// line (without CR LF) into line, at most size - 1 bytes kept.
int dwa_take_line(DwaText* t, char* line, int size);
// Drops the rest of the current line, with its line end.
int dwa_skip_line(DwaText* t);
// n text bytes: a CR is dropped, a LF is a NUL.  The bytes begin on the
// line after the last number taken.
int dwa_take_text(DwaText* t, char* text, int n);
