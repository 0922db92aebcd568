// Lines and arrow lines from points entered one by one (commands 0 and 1)
// or read from a text file of coordinates (command 2).  As a command the
// input repeats line after line (file after file) until Esc, each stored
// line one undo step; with ed_cmd_standalone 0 it stores one line with line
// type 1 and no undo step and returns (the contour builder and the
// selection's parameter-group mode read it as the newest entity).
#pragma once
#include <cstdint>
#include <vector>

enum { ED_LINE_POINTS = 250 };

extern int16_t arrow_line_code;      // arrowhead code of new arrow lines (e, or s0e)
extern double arrow_line_sizes[2];   // arrowhead sizes at the start and at the end

// The options menu of the point input: mode 0 points as entered, 1 close
// the line, 2 perpendicular steps from the base angle (radians, asked in
// degrees), 3 free points; the fifth item toggles single segments and gives
// 0.  Esc leaves sys_go_on 0; the step-back key keeps the mode.
int ed_line_options(int* mode, double* base_angle);

// The points of a text file of coordinates: pairs x y separated by bytes 0
// to 32; a number is an optional '-', digits and one '.', at most 20
// characters; a number may end the file.  The points go to xy (x, y pairs;
// an unpaired last number is dropped); returns 0, or the line (from 1) of a
// character that ended the reading.
int ed_read_points(const char* text, long size, std::vector<double>* xy);

void ed_lines_input(int mode);
