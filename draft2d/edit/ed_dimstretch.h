// Stretching a linear dimension: when a stretch moves one of the two
// measured points of a horizontal, vertical or aligned dimension, the
// measured point goes to its new place, the parts beyond the cut (extension
// line, arrowhead, the text when it lies there) slide along the dimension
// direction, and the text gets the new value, keeping what the user wrote
// before and after the number.  Other kinds, and linear dimensions the cut
// does not cross, move whole.  Both operations change the record in place
// (the caller stores it) and give sys_go_on back as it was at entry, which
// they also return.
#pragma once
#include <cstdint>

struct EntityRecord;
struct Seg2;

// Annotation's formatting of a dimension value, filled by the annotation
// layer.  format_value(kind, record, value): kind 0 a plain length; writes
// the value (times the dimension value factor) as the record's whole text,
// setting the text count and integers[2] to its length + 1.  While it is
// null the value is written with "%g" and the factor is 1.  value_factor:
// the factor format_value multiplies lengths by (null: 1).
struct EdDimHost {
    void (*format_value)(int kind, EntityRecord* e, double value);
    double (*value_factor)();
};
extern EdDimHost ed_dim_host;

// The linear kinds: horizontal (-2, -9), vertical (-3, -10), aligned (-4, -11).
inline bool ed_dim_linear_kind(int k) { return k == -2 || k == -3 || k == -4 || k == -9 || k == -10 || k == -11; }

// form 0: the cut line and the side point (sx, sy) are given; form 1: (sx,
// sy) is a picked point, and the cut (the perpendicular through the middle
// of the measured points) is written into *cut.
int ed_dim_stretch(Seg2* cut, EntityRecord* e, double dx, double dy, double sx, double sy, int form);
// The cut is the middle of the measured points; flags[0..2] are the words of
// the text reference point, the first and the second measured point, and
// the flagged point (one having the bit) moves.
int ed_dim_stretch_flags(EntityRecord* e, double dx, double dy, const int32_t* flags, int32_t bit);

// The text rewrite: the first number of the text becomes the value, the
// rest stays; a text holding a quote becomes the formatted value alone.
void ed_dim_rewrite_text(EntityRecord* e, double value);

// The value of a linear, radius or diameter dimension measured again from
// its geometry and rewritten as ed_dim_rewrite_text does (after the drawing
// changed its units, say); false for the other kinds and for a text that
// holds no number in its value line.
bool ed_dim_measure_again(EntityRecord* e);
