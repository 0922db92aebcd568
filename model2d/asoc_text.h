// The formula inside a dimension text of a parameter group: the part before
// it (a sign such as R) and the part after it (a suffix, the tolerance
// lines) are kept when the value changes.
//
// Keeps no state.  Promises: reads at most text_len bytes of text and
// writes at most text_len + 1 bytes into each buffer.
#pragma once

// A formula character: a digit, one of ( ) * + - . / ^, or a letter other
// than R.
int asoc_formula_char(int c);
// prefix: the characters before the first formula character, NUL-ended
// (*prefix_len its length + 1); suffix: every byte after the formula, its
// NULs included, and one NUL more (*suffix_len the bytes after the
// formula, 0 when the formula runs to the end).
void asoc_split_dim_text(char* prefix, int* prefix_len, char* suffix, int* suffix_len, const char* text,
                         int text_len);
