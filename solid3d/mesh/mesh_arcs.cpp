/*
 * Breaks circles and arcs into straight segments: it fixes how many a full circle gets, takes the
 * arc's share by its sweep and computes the points with optional marks. The setting
 * mesh_circle_segs is the upper limit throughout, and a reference size can lower the count for
 * small radii.
 */
#include "solid3d/mesh/mesh_arcs.h"

#include <cmath>

#include "core/sys_settings.h"

static const double PI = 3.14159265358979323846;
static const double REF_MM = 21.0;
static const double REF_INCH = 0.8267716535433072;

// 0 switches the reduction for small arcs off; the two references are the same length, 21 / 25.4 =
// 0.82677.
double mesh_small_arc_ref()
{
    if (!mesh_small_arcs) return 0.0;
    return drw_is_inch() ? REF_INCH : REF_MM;
}

static int size_class(int n)
{
    int c = n < 20 ? 16 : (n < 28 ? 24 : (n < 40 ? 32 : 64));
    return c < mesh_circle_segs ? c : mesh_circle_segs;
}

int* mesh_circle_segments(int* out, double full, double size)
{
    int n = mesh_circle_segs;
    // With 64 segments, reference 21 and radius 10, r is 30 and the class 32. A reference of 0
    // never gets to the division, as long as size is not negative.
    if (size < full) {
        int r = (int)std::trunc(size * mesh_circle_segs / full + 0.5);
        n = size_class(r);
    }
    *out = n;
    return out;
}

static double sweep_of(const ArcGeom* arc)
{
    double d = arc->a1 - arc->a0;
    // From 350 to 10 degrees gives 20. Equal angles give 0, not a full circle.
    return d < 0 ? d + 360.0 : d;
}

int mesh_arc_segments(const ArcGeom* arc, int* out_full, int* out_arc, double ref)
{
    int full = mesh_circle_segs;
    if (ref > 0) mesh_circle_segments(&full, ref, std::fabs(arc->r));
    // Angles of a damaged file can lie anywhere: the count is held to its
    // range before it becomes a whole number.
    double steps = 0.5 + sweep_of(arc) * full / 360.0;
    // Written as "not less" so that a NaN also ends at the limit.
    int n = !(steps < mesh_circle_segs) ? mesh_circle_segs : steps < 1 ? 1 : (int)steps;
    *out_full = full;
    *out_arc = n;
    return n;
}

void mesh_quarter_marks(int n, int* out_q, int* out_s)
{
    static const int table[7][3] = {{8, 2, 1},   {12, 3, 1},  {16, 4, 1}, {24, 6, 2},
                                    {32, 8, 2},  {64, 16, 4}, {72, 18, 6}};
    for (const auto& row : table) {
        if (row[0] == n) {
            *out_q = row[1];
            *out_s = row[2];
            return;
        }
    }
}

void mesh_mark_steps(int n, int* out_q, int* out_s)
{
    *out_q = n / 4 > 0 ? n / 4 : 1;
    *out_s = n / 16 > 0 ? n / 16 : 1;
    // Overwrites the defaults only for counts in the table; for others they stay, at least 1, so
    // the remainders in mesh_arc_points never divide by 0.
    mesh_quarter_marks(n, out_q, out_s);
}

void mesh_arc_points(int flags, int* out_count, double* out_points, const ArcGeom* arc,
                     uint8_t* marks, double ref, int marked)
{
    int full, n;
    mesh_arc_segments(arc, &full, &n, ref);
    int q = 0, s = 0;
    if (marked) mesh_mark_steps(full, &q, &s);
    double start = arc->a0, sweep = sweep_of(arc), r = std::fabs(arc->r);
    int count = n + 1;
    bool flipped = (flags & 2) != 0;
    for (int k = 0; k <= n; k++) {
        double a = (start + k * sweep / n) * PI / 180.0;
        // Flipping changes only the place: marks still count from the start angle.
        int at = flipped ? n - k : k;
        out_points[2 * at] = arc->cx + r * std::cos(a);
        out_points[2 * at + 1] = arc->cy + r * std::sin(a);
        if (marked && marks) {
            uint8_t m = 0;
            if (k == 0) m = 3;
            else {
                if (k % q == 0) m |= 1;
                if (k % s == 0) m |= 2;
            }
            marks[at] = m;
        }
    }
    *out_count = count;
}

double mesh_chord_deviation(double r, int small_arcs)
{
    int n = mesh_circle_segs;
    double ref = drw_is_inch() ? REF_INCH : REF_MM;
    // Radius 10 mm then gives 10 * (1 - cos(PI / 16)), about 0.19.
    if (small_arcs == 0 && r < ref && n > 16) n = 16;
    double d = r * (1 - std::cos(PI / n));
    return d < 2 * geo_tol_coarse ? geo_tol_coarse : d;
}
