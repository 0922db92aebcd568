// Texts of the drawing: the text settings of the current drawing and the
// placement of a text's lines.  A text is an ENT_TEXT record; attributes
// (ENT_ATTRIBUTE) and the text part of dimensions use the same slots:
//   ints[0] justification 1..9 (left/centre/right columns, top/middle/bottom
//   rows: 1 left top, 2 left middle, 3 left bottom, 4..6 centre, 7..9 right),
//   ints[1] lines, ints[2] text bytes, ints[3] font (from 1), ints[4] -1;
//   the lines NUL-ended one after another;
//   reals[0..1] reference point, [2] height, [3] angle (degrees), [4] slant,
//   [5] width factor, [6] line spacing factor, [7 + 2i, 8 + 2i] the base
//   point (left end of the base line) of line i.
// A dimension keeps its value line and its two tolerance lines in
// reals[7..12].
//
// Owns the text settings below.  Heights are drawing units (paper height
// divided by drw_scale).  Promises: text_place_lines never writes past the
// record's reals nor reads past its text, and a font number outside the
// stroke-font table is measured with font 1.
#pragma once
#include "model2d/geo_kernel.h"   // the text fields of drw_header

struct EntityRecord;

// The text and dimension-text settings are values of the drawing
// (drw_values), so that a drawing keeps them in its file, its slot and its
// unit conversion.
extern double& text_height;
extern double& text_angle;
extern double& text_slant;
extern double& text_width_factor;
extern double& text_spacing;
extern double& dim_text_height;
extern double& dim_text_slant;
extern double& dim_text_width_factor;
// The dimension's second and third lines, in text heights: the gap after the
// value and the lifts of their base lines above the value's.
extern double& dim_tol_gap;
extern double& dim_tol_lift2;
extern double& dim_tol_lift3;

// The drawing's scale (paper length per drawing unit) by which heights on
// paper become drawing units; 1 when the scale is not a positive number.
double text_paper_scale();

// The font number texts are measured with: font itself when the stroke-font
// table holds it, else 1.
int text_measure_font(int font);

// Computes the reference point (for codes 1..9) and the base points of the
// record's lines with the block placed about the centre of the visible
// view; the caller then moves the record where it wants it.
void text_place_lines(EntityRecord* e);

// Moves the reference point of a text to (x, y), its lines with it.
void text_move_to(EntityRecord* e, double x, double y);

// A text record with no lines yet, from the current settings: type 7,
// colour and level of drw_header, line type 1, the given justification and
// angle.  A width factor outside 0.05..20 becomes 1 first, in the setting.
void text_record_start(EntityRecord* e, int justify, double angle);
// Appends a line to the text (the justification and the settings stay);
// 0 when the line does not fit the record.
int text_record_add_line(EntityRecord* e, const char* line);
