// The texts of the gear calculations: the result lines of the list, the
// exchange files "gear1.tmp" and "gear2.tmp", and the results files.
// Lists are NUL-separated string lists of the dialog toolkit; the caller
// frees them.
#pragma once
#include <cstdio>

#include "mech/calc/gears/gear_pair.h"

enum { GEAR_PAIR_LINES = 26, BEVEL_PAIR_LINES = 21 };

// Line n of the result list with the label message base + n: single
// "%s              %10.3f", pair "%s   %10.3f             %10.3f", tooth
// numbers "%s   %6d                 %6d".  out holds 160 bytes.
void calc_gear_pair_line(const GearPairResult& r, int n, int base, char* out);

// The whole result list into *list; returns the line count.
int calc_gear_pair_lines(const GearPairResult& r, char** list);
int calc_bevel_pair_lines(const BevelPairResult& r, char** list);

// The exchange file: a heading, then a comment line with its label and a
// value line for every value.
void calc_gear1_write(FILE* out, const GearPairResult& r);
void calc_gear2_write(FILE* out, const BevelPairResult& r);

// The results file: its heading, the three header texts, the date line
// (date the 24-character local time text with its newline) and the values.
void calc_gear_pair_write_results(FILE* out, const GearPairResult& r, const char* first, const char* second,
                                  const char* third, const char* date);
void calc_bevel_pair_write_results(FILE* out, const BevelPairResult& r, const char* first, const char* second,
                                   const char* third, const char* date);
