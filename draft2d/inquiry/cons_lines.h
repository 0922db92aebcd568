// Construction lines: the endless horizontal, vertical and inclined
// auxiliary lines of the current drawing.  Each line is one value in a list
// of the drawing (model2d/scr_arrow.h): y of a horizontal line, x of a
// vertical one, b of y = x tan(angle) + b for the two inclined families.
// The commands add lines through points, at distances from a point or
// touching a circle, set a family's angle, and delete lines.
#pragma once

extern double cons_offset_dist;   // the last distance of the offset commands

// Folding of a typed family angle into -90..90 (degrees), and the test of
// a folded angle: 1 within -89.8..89.8 and outside -0.2..0.2.
double cons_fold_angle(double a, int typed);
int cons_angle_ok(double a);
// Adds the value to the list (count in and out, capacity cap) unless it is
// full or holds exactly that value: 1 added.
int cons_list_add(double* list, int* count, int cap, double v);
// The entry nearest to v within bound; -1 when none.
int cons_list_nearest(const double* list, int count, double v, double bound);

void cons_add_hv_point(int vertical);     // 67 (0), 71 (1)
void cons_add_incl_point(int second);     // 75 (0), 80 (1)
void cons_set_angle(int family);          // 79 (1), 84 (2)
void cons_add_hv_offset(int bits);        // bit 1 horizontal, bit 0 stepping
void cons_add_incl_offset(int bits);      // bit 1 second family, bit 0 stepping
void cons_tangent(int kind);              // 1 horizontal, 2 vertical, 3 and 4 the families
void cons_delete_hv(int vertical);        // 85 (0), 86 (1)
void cons_delete_incl(int second);        // 87 (0), 88 (1)
void cons_delete_list(int which);         // 1..4 one list, 5 all
