// Smooth curves (commands 214 and 215): a curve through (kind 1, a chain of
// cubic Bezier segments, open or closed) or along (kind 2, a uniform cubic
// B-spline through the first and last point) 4 to 63 defining points.  It
// is stored as a polyline that samples it and, right after it, a block head
// named "#S" that owns the polyline and keeps the defining points, the kind
// and the step count, so that the curve can be edited and rebuilt.
#pragma once
#include <cstdint>

enum { ED_CURVE_MIN_POINTS = 4, ED_CURVE_MAX_POINTS = 63, ED_CURVE_MAX_SAMPLES = 256 };
enum { ED_CURVE_CLOSED = 1, ED_CURVE_KIND2 = 2 };

// The handle (type 0..3) of the segment from pts[k] to pts[k+1]: 0 its
// first handle, 1 its second, 2 and 3 the first and second handle of the
// end segments of an open curve.  pts points at P(k) of an array that
// holds the neighbours the type needs.
void ed_curve_handle(const double* pk, double* x, double* y, int type);
// m + 1 points of a cubic Bezier segment (p0, h1, h2, p1: x, y pairs).
void ed_bezier_eval(const double* seg, double* out, int m);
// m + 1 points of the uniform cubic B-spline of four control points.
void ed_bspline_eval(const double* q, double* out, int m);

// The sampled points of a kind-1 or kind-2 curve through n points (x, y
// pairs) into out (room for ED_CURVE_MAX_SAMPLES points); *steps: in the
// requested step count (at most 200 are used), out the number of sampled
// points minus one.  1, or -1 with no output for fewer than 4 points.
int ed_curve_bezier(const double* pts, double* out, int n, int* steps, int closed);
int ed_curve_bspline(const double* pts, double* out, int n, int* steps);

// The step count offered for n points.
int ed_curve_default_steps(int n);
// Stores the curve (polyline and "#S" head) with the current attributes
// and draws it; 1 stored.  same_step: the caller has raised ent_undo_step
// for a change the curve belongs to (the old curve of an edit).
int ed_curve_store(const double* pts, int n, int flags, int steps, int same_step = 0);

void ed_curve_cmd();        // 214
void ed_curve_edit_cmd();   // 215
