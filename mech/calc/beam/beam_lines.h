// The texts of the beam: value columns, the entry lines of the three tables,
// the four result listings and the results file.  Lists are NUL-separated
// string lists of the dialog toolkit; the caller frees them.
#pragma once
#include <cstdio>

#include "mech/calc/beam/beam_data.h"

// Appends to text a column of 11 characters: the value ("%11.4e" above
// 999999.999 in magnitude, "%11.3f" otherwise, a magnitude below 0.001 as 0)
// when mode is above 0, or mode is 0 and |value| is at least 0.001; 11
// blanks otherwise.
void calc_fmt_value(double value, char* text, int mode);
// n copies of the character, then a NUL.
void calc_fill_chars(char* text, char character, int n);

// The one-line texts of the entries: the held list (when *list is not null)
// is freed, then one line an entry is added.  Return the line count.
int calc_beam_section_lines(const BeamSection* sections, int count, char** list);
int calc_beam_support_lines(const BeamSupport* supports, int count, char** list);
int calc_beam_load_lines(const BeamLoad* loads, int count, char** list);

// The result listings (lines of 71 characters at most); 0 lines without
// nodes.  *list must be null or a list the caller already freed.
int calc_beam_reaction_lines(const BeamNode* nodes, BeamParams params, char** list);
int calc_beam_displacement_lines(const BeamNode* nodes, BeamParams params, char** list);
int calc_beam_force_lines(const BeamNode* nodes, BeamParams params, char** list);
int calc_beam_stress_lines(const BeamNode* nodes, BeamParams params, char** list);

// The whole results file into out: the three header texts, the date line
// (date is the 24-character local time text, without its newline), the
// input and the four listings.
void calc_beam_write_results(FILE* out, const BeamNode* nodes, BeamParams params, const BeamSection* sections,
                             const BeamSupport* supports, const BeamLoad* loads, const char* first,
                             const char* second, const char* third, const char* date);
