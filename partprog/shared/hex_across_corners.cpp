// A chamfered hexagon seen across its corners, and the flange under it.
#include "partprog/shared/hex_across_corners.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Builds the side view from small steps that write their 2D records at once, so the order of calls
// is the order of the records. A caller can take E and the curve depth from the first function and
// chooses the x positions itself. fst_hex_across_corners then combines the edge and curve steps,
// while fst_hex_flange is separate and joins the hexagon only at the edge end (xb, E).
void fst_hex_corner_sizes(double s, double* E, double* depth)
{
    *E = tan(FST_RAD30) * s;
    *depth = sin(FST_RAD30) * (s / 2 / cos(FST_RAD30) - s / 2);
}

void fst_hex_corner_edges(double xa, double xb, double E)
{
    fst_poly_m({xa, E, xb, E});
    fst_poly_m({xa, E / 2, xb, E / 2});
}

void fst_hex_face_outer_curve(double xe, double xf, double E)
{
    fst_arc3p(xe, E, xf, 3 * E / 4, xe, E / 2);
    fst_arc3p(xe, -E, xf, -3 * E / 4, xe, -E / 2);
}

void fst_hex_face_middle_curve(double xe, double xf, double E)
{
    fst_arc3p(xe, E / 2, xf, 0, xe, -E / 2);
}

void fst_hex_across_corners(double xt, double xa, double xb, double xm, double E)
{
    fst_poly({xt, 3 * E / 4, xt, -3 * E / 4});
    fst_hex_corner_edges(xa, xb, E);
    fst_hex_face_outer_curve(xa, xt, E);
    fst_hex_face_middle_curve(xa, xt, E);
    fst_hex_face_middle_curve(xb, xm, E);
    fst_hex_face_outer_curve(xb, xm, E);
}

void fst_hex_flange(int dir, double c, double dc, double xb, double E)
{
    // The rim circles sit c / 2 inside the outer radius: dc = 20 and c = 2 give yc = 9, so the rim
    // reaches y = 10.
    double yc = dc / 2 - c / 2;
    double xc = dir * (c / 2);
    if (dir < 0) {
        fst_arc(xc, yc, c / 2, 0, 150);
        fst_arc(xc, -yc, c / 2, 210, 360);
    } else {
        fst_arc(xc, yc, c / 2, 30, 180);
        fst_arc(xc, -yc, c / 2, 180, 330);
    }
    // The point of the rim at 30 degrees above the flange's top face.
    double rx = dir * (c / 2 + cos(FST_RAD30) * c / 2);
    double ry = yc + sin(FST_RAD30) * c / 2;
    fst_poly_m({rx, ry, xb, E});
    fst_poly({0, yc, 0, -yc});
    fst_poly({dir * c, yc, dir * c, -yc});
}
