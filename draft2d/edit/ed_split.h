// Cutting one line or arc into pieces or reshaping it in place: split at a
// point (command 45), a gap between two points (51), zig-zag break marks in
// one segment of a line (41) and arcs made full circles (49).  Each command
// repeats until Esc; every changed entity is replaced by new records (the
// pieces of 45 and 51 and the circles of 49 keep its link tuples) and goes
// to the undo list, one undo step per edit.
#pragma once

// The rules of the commands, on plain coordinates.  A line is n points (x, y
// pairs) picked on segment k (1..n-1, from point k-1 to point k); pieces
// receive at most 256 points each.  Arcs are cx, cy, r, a0, a1 (degrees).
//
// Split: 1 with the two pieces; 0 when the foot of q lies at the line's
// first or last point (line) or q's angle is not strictly inside (arc).
int ed_split_line(const double* xy, int n, int k, double qx, double qy, double* a, int* na, double* b, int* nb);
int ed_split_arc(const double* arc, double qx, double qy, double* a, double* b);
// Gap of a line: 1 with the pieces; -1 a foot at the first or last point,
// -2 a foot beyond the picked segment.
int ed_gap_line(const double* xy, int n, int k, const double* p1, const double* p2, double* a, int* na, double* b,
                int* nb);
// Gap of an arc: the number of remaining arcs (1 or 2) in out (five reals
// each); 0 when a point lies outside the arc.
int ed_gap_arc(const double* arc, const double* p1, const double* p2, double* out);
// Break marks of size t at the feet of the points on segment a-b: the
// points of the new span (at most room points) and the number of marks
// made; the span starts at a and ends at b.
int ed_break_span(const double* seg, const double* pts, int n, double t, double* span, int* n_span, int room);
// The size of a break mark in drawing units (1.5 mm on paper).
double ed_break_size();

void ed_split_at_point();
void ed_cut_gap();
void ed_break_marks();
void ed_arcs_to_circles();
