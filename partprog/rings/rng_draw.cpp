// Drawing steps shared by the plain ring, sleeve and bush programs.
#include "partprog/rings/rng_recipes.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Draws the sections, end views and outlines of plain rings, and builds one revolved solid. Shapes
// are described in upper-half coordinates and reflected for the lower half: y changes sign and an
// arc a1..a2 becomes 360 - a2..360 - a1. The ends swap because a reflection reverses the sweep, so
// 90..180 turns into 180..270. Steps that choose a pen leave it set afterwards, while the bare arc
// and wall steps draw with whatever pen is current.
void rng_arc_pair(double cx, double cy, double r, double a1, double a2)
{
    fst_arc(cx, cy, r, a1, a2);
    double centre[2] = {cx, cy};
    mirror_y(1, centre);
    fst_arc(centre[0], centre[1], r, 360 - a2, 360 - a1);
}

void rng_wall_piece(double a, double b, double y_out, double y_in, double rr, int lower)
{
    double s = lower ? -1 : 1;
    struct Corner {
        double cx, cy, a1, a2;
    } corners[4] = {{a + rr, y_out - rr, 90, 180},
                    {b - rr, y_out - rr, 0, 90},
                    {b - rr, y_in + rr, 270, 360},
                    {a + rr, y_in + rr, 180, 270}};
    for (const Corner& c : corners) {
        if (lower)
            fst_arc(c.cx, -c.cy, rr, 360 - c.a2, 360 - c.a1);
        else
            fst_arc(c.cx, c.cy, rr, c.a1, c.a2);
    }
    // The sides stop rr short of each corner to meet the arcs, so the piece must be at least 2 *
    // rr long and high.
    fst_poly({a + rr, s * y_out, b - rr, s * y_out});
    fst_poly({a + rr, s * y_in, b - rr, s * y_in});
    fst_poly({a, s * (y_out - rr), a, s * (y_in + rr)});
    fst_poly({b, s * (y_out - rr), b, s * (y_in + rr)});
}

void rng_split_section(double x0, double xm, double x1, double y_out, double y_in, double rr,
                       double hatch_size)
{
    const double pieces[4][3] = {{x0, xm, 0}, {xm, x1, 0}, {x0, xm, 1}, {xm, x1, 1}};
    for (int i = 0; i < 4; i++) {
        const double* p = pieces[i];
        // Each piece is traced twice: first as the visible outline, then between hatch_begin and
        // hatch_end as the boundary to fill.
        set_pen(7, 0, 1);
        rng_wall_piece(p[0], p[1], y_out, y_in, rr, (int)p[2]);
        // hatch_spacing is shared state, so one setting ahead of the first hatch_begin serves all
        // four pieces.
        if (i == 0) set_hatch_spacing(hatch_size);
        set_pen(1, 0, 1);
        hatch_begin(45, hatch_spacing);
        rng_wall_piece(p[0], p[1], y_out, y_in, rr, (int)p[2]);
        hatch_end();
    }
}

// The joint above the axis (side 1) or below it (side -1).
static void joint(double r_step, double r_arc, double r_mid, double side)
{
    // The line and the arc both end at r_mid on the 35 degree ray, which makes the joint one
    // connected path.
    fst_poly({cos(RNG_RAD35) * r_step, side * sin(RNG_RAD35) * r_step, cos(RNG_RAD35) * r_mid,
              side * sin(RNG_RAD35) * r_mid});
    fst_arc3p(cos(RNG_RAD45) * r_arc, side * sin(RNG_RAD45) * r_arc, cos(RNG_RAD38) * r_mid,
              side * sin(RNG_RAD38) * r_mid, cos(RNG_RAD35) * r_mid, side * sin(RNG_RAD35) * r_mid);
}

void rng_joint_end_view(double r1, double r2, double r_step, double r_arc, double r_mid)
{
    set_pen(7, 0, 1);
    fst_circle(r1);
    fst_circle(r2);
    joint(r_step, r_arc, r_mid, -1);
    set_pen(1, 1, 4);
    joint(r_step, r_arc, r_mid, 1);
}

void rng_outline_view(double L, double y_end, double y_edge, int closed, double y_face)
{
    set_pen(7, 0, 1);
    fst_poly_m({0, y_end, 0, y_edge, L, y_edge, L, y_end});
    if (!closed) return;
    fst_poly_m({0, 0, 0, y_face});
    fst_poly_m({L, 0, L, y_face});
}

void rng_ring_body(double L, double y_in, double y_out)
{
    set_solid_class(1);
    fst_revolve(fst_contour_poly(
        {0, y_in, 0, y_out, L / 2, y_out, L, y_out, L, y_in, L / 2, y_in, 0, y_in}));
}
