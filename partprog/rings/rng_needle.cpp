// The needle roller bearings, with and without inner ring.
#include "partprog/rings/rng_needle.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_ends.h"
#include "partprog/shared/brg_groove.h"

#include <cmath>

// Turns a row of part dimensions into either a revolved solid or a hatched section of a needle
// roller bearing. The sizes are worked out once into a structure that the later steps only read;
// part_mode then picks the solid or the section, and neither is started if the sizes are unusable.
// In the section, a part's outline is traced once for the visible lines and again as a hatch
// boundary, so a change to a tracing step alters both. Pen and hatch spacing are shared state,
// which makes the drawing order matter.
double rng_whole_wall(double v)
{
    const double t = trunc_to_int(v);
    // A wall of 3.7 becomes 3, and one of 0.9 truncates to 0 and becomes 0.2, so the wall never
    // vanishes.
    return t > 0.2 ? t : 0.2;
}

namespace {

struct Sizes {
    double d, D, B, r, re, da, db;
    double F;             // the diameter under the rollers
    // dc is the bore diameter of the end rings, e the wall between outside diameter and roller
    // track, xs and xr the outer and inner faces of the left end ring, yL the radius of the rib
    // bore, ym the mid radius of the rollers.
    double dc, e, xs, xr, yL, ym;
    BrgGrooveHole g;
};

bool sizes(const NeedleRecipe* rc, Sizes* z)
{
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->B = part_dim(2);
    z->r = part_dim(3);
    z->re = part_dim(4);
    z->da = part_dim(5);
    z->F = rc->inner_ring ? part_dim(12) : z->d;
    // Without inner ring db stays 0, which passes the finite check below; the section then never
    // reads it.
    z->db = rc->inner_ring ? part_dim(14) : 0;
    const double D = z->D, F = z->F, B = z->B;
    // dc must be capped before yL is derived from it. With D = 40, F = 30 and wall_factor 0.3, dc
    // is 33 and e is 1, giving yL = 17.5: the rib reaches 1.5 below the track at 19, as far as the
    // end ring's bore stands above F / 2.
    z->dc = (F / 2 + ((D - F) / 2) * 0.3) * 2;
    if (z->dc > z->da) z->dc = z->da;
    z->e = rng_whole_wall(((D - F) / 2) * rc->wall_factor);
    z->xr = 0.15 * 0.7 * B;
    // xs lies a fifth of the way from e to xr: for B = 20 and e = 1, xr is 2.1 and xs is 1.22.
    z->xs = z->e + (z->xr - z->e) * 0.2;
    z->yL = D / 2 - (z->dc / 2 - F / 2) - z->e;
    z->ym = (D / 2 - z->e + F / 2) / 2;
    // The groove is 2 * e wide and the hole e wide, so the groove's edges fall at B / 2 - e and B
    // / 2 + e, where the outside lines stop.
    const bool groove = brg_groove_hole(B / 2, D / 2, 2 * z->e, z->e, &z->g);
    const double all[] = {z->d, D, B, z->r, z->re, z->da, z->db, F, z->dc, z->yL};
    return groove && brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

void model(const NeedleRecipe* rc, const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, r = z->r, e = z->e, F = z->F;
    const double xs = z->xs, yL = z->yL, dc = z->dc;
    set_solid_class(8);
    brg_envelope_stepped(B, D, z->re, {z->da});

    set_solid_class(1);
    int body = contour_begin();
    // The pieces are not added in loop order; the outline closes because their end points
    // coincide, so a changed corner must be changed in each piece that touches it.
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    // Without inner ring the bore corners and the bore line are left out, and the inside polyline
    // alone joins the two outer corner arcs.
    if (rc->inner_ring) {
        brg_carc(r, d / 2 + r, r, 180, 270);
        brg_carc(B - r, d / 2 + r, r, 270, 360);
    }
    brg_cline(r, D / 2, B / 2 - e, D / 2);
    brg_cline(B - r, D / 2, B / 2 + e, D / 2);
    if (rc->inner_ring) brg_cline(r, d / 2, B - r, d / 2);
    brg_groove_contour_arc(&z->g);
    if (rc->inner_ring) {
        // Rings, rollers and cage one body, a recess xs deep in each face.
        const double left[12] = {0, D / 2 - r, 0, yL, xs, yL, xs, F / 2, 0, F / 2, 0, d / 2 + r};
        contour_polyline(6, left);
        const double right[12] = {B, D / 2 - r, B, yL, B - xs, yL, B - xs, F / 2, B, F / 2, B, d / 2 + r};
        contour_polyline(6, right);
    } else {
        // The outer ring, the end rings and the rollers, open along d.
        const double inside[24] = {0,      D / 2 - r, 0,        yL,    xs,       yL,    xs,     dc / 2,
                                   0.15 * B, dc / 2, 0.15 * B, d / 2, 0.85 * B, d / 2, 0.85 * B, dc / 2,
                                   B - xs, dc / 2,    B - xs,   yL,    B,        yL,    B,      D / 2 - r};
        contour_polyline(12, inside);
    }
    contour_end();
    brg_revolve(body);
}

// ---------------------------------------------------------------- 2D

// The outer ring's pieces beside the hole (upper half): corner arc, outside
// line, groove arc up to the hole wall, the rib bore and the wall.
void cut_part(const Sizes* z, bool right)
{
    const double D = z->D, B = z->B, r = z->r, e = z->e, xr = z->xr, yL = z->yL;
    // s and x0 mirror the piece about mid-width: an offset v from the face becomes x0 + s * v.
    // With B = 20 and e = 1 the hole walls land at 9.5 on the left and 10.5 on the right.
    const double s = right ? -1 : 1, x0 = right ? B : 0;
    if (right)
        brg_arc(B - r, D / 2 - r, r, 0, 90);
    else
        brg_arc(r, D / 2 - r, r, 90, 180);
    brg_line(x0 + s * r, D / 2, B / 2 - s * e, D / 2);
    if (right)
        brg_groove_arc_right(&z->g);
    else
        brg_groove_arc_left(&z->g);
    // Runs from the lower end of the corner arc round to the hole wall, ending at the height where
    // the groove arc meets it, which closes the piece for hatching.
    const double p[12] = {x0, D / 2 - r, x0, yL, x0 + s * xr, yL, x0 + s * xr, D / 2 - e,
                          B / 2 - s * e / 2, D / 2 - e, B / 2 - s * e / 2, z->g.yh};
    out_polyline(6, p);
}

// The lower half of the outer ring, whole.
void lower_outer(const Sizes* z)
{
    const double D = z->D, B = z->B, r = z->r, e = z->e, xr = z->xr, yL = z->yL;
    brg_arc(r, -(D / 2 - r), r, 180, 270);
    brg_arc(B - r, -(D / 2 - r), r, 270, 360);
    brg_line(r, -D / 2, B / 2 - e, -D / 2);
    brg_line(B - r, -D / 2, B / 2 + e, -D / 2);
    brg_groove_arc_lower(&z->g);
    double p[16] = {0, D / 2 - r, 0, yL, xr, yL, xr, D / 2 - e, B - xr, D / 2 - e, B - xr, yL, B, yL, B, D / 2 - r};
    // The points are written for the upper half and must be flipped before output, whereas the
    // arcs above already carry negative centres and lower-half angles.
    mirror_y(8, p);
    out_polyline(8, p);
}

void end_rings(const Sizes* z)
{
    const double B = z->B, xs = z->xs, xr = z->xr, yL = z->yL, dc = z->dc;
    double left[10] = {xs, dc / 2, xs, yL, xr, yL, xr, dc / 2, xs, dc / 2};
    brg_poly_m(5, left);
    double right[10] = {B - xs, dc / 2, B - xs, yL, B - xr, yL, B - xr, dc / 2, B - xs, dc / 2};
    brg_poly_m(5, right);
}

void inner_ring(const Sizes* z)
{
    const double d = z->d, B = z->B, r = z->r, F = z->F;
    brg_arc(r, d / 2 + r, r, 180, 270);
    brg_arc(B - r, d / 2 + r, r, 270, 360);
    brg_arc(r, -(d / 2 + r), r, 90, 180);
    brg_arc(B - r, -(d / 2 + r), r, 0, 90);
    double p[8] = {0, d / 2 + r, 0, F / 2, B, F / 2, B, d / 2 + r};
    brg_poly_m(4, p);
    brg_line_m(r, d / 2, B - r, d / 2);
}

void view(const NeedleRecipe* rc, const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, e = z->e, F = z->F;
    const double xs = z->xs, xr = z->xr, yL = z->yL, dc = z->dc;
    set_pen(7, 0, 1);
    double roller[10] = {xr, D / 2 - e, B - xr, D / 2 - e, B - xr, F / 2, xr, F / 2, xr, D / 2 - e};
    brg_poly_m(5, roller);
    end_rings(z);
    // This spacing, taken from D - F, is for the end rings only; it is replaced by one taken from
    // e before the outer ring is hatched.
    set_hatch_spacing((D / 2 - F / 2) * 2);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    end_rings(z);
    hatch_end();

    set_pen(7, 0, 1);
    lower_outer(z);
    set_hatch_spacing(e);
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    lower_outer(z);
    hatch_end();
    set_pen(7, 0, 1);
    cut_part(z, false);
    set_pen(1, 0, 1);
    // Both upper pieces share one hatch, and the hole between them stays open because each
    // boundary ends at its own hole wall.
    hatch_begin(135, hatch_spacing);
    cut_part(z, false);
    cut_part(z, true);
    hatch_end();
    set_pen(7, 0, 1);
    cut_part(z, true);
    set_pen(7, 0, 1);
    // The two pieces stop at the hole walls, so the whole groove arc is drawn here to span the
    // mouth of the hole.
    brg_groove_arc(&z->g);
    set_pen(1, 1, 7);
    brg_line(B / 2, D / 2 + e, B / 2, yL);

    const char code = part_sel_char(0);
    if (rc->inner_ring) {
        set_pen(7, 0, 1);
        inner_ring(z);
        set_pen(1, 0, 1);
        // The spacing set from e for the outer ring still applies here; only the angle differs, to
        // tell the two rings apart.
        hatch_begin(45, hatch_spacing);
        inner_ring(z);
        hatch_end();
        set_pen(1, 1, 7);
        brg_line_m(e, z->ym, B - e, z->ym);
        brg_axis_face_marks(B, {z->da, z->db});
        // The end rings' faces carried down to the inner ring.
        brg_line_m(xs, dc / 2, xs, F / 2);
        brg_line_m(B - xs, dc / 2, B - xs, F / 2);
    } else {
        set_pen(1, 1, 7);
        brg_line_m(e, z->ym, B - e, z->ym);
        brg_axis_face_marks(B, {z->da});
    }
    // The faces closed across the bore ('0') or from the ribs down to it
    // ('1'); without inner ring the end rings' faces too.
    if (code != '0' && code != '1') return;
    set_pen(7, 0, 1);
    const double faces[4][2] = {{0, yL}, {B, yL}, {xs, dc / 2}, {B - xs, dc / 2}};
    // With inner ring only the rib faces at 0 and B are drawn, since the end ring faces were
    // already carried down to F / 2 above.
    for (int i = 0; i < (rc->inner_ring ? 2 : 4); i++) {
        const double x = faces[i][0], y = faces[i][1];
        if (code == '0')
            brg_line(x, y, x, -y);
        else
            brg_line_m(x, y, x, d / 2);
    }
}

}  // namespace

int needle_generate(const NeedleRecipe* recipe)
{
    Sizes z = {};
    // Unusable sizes also return 0, so a caller cannot tell from the result that nothing was
    // drawn.
    if (!sizes(recipe, &z)) return 0;
    if (part_mode)
        model(recipe, &z);
    else
        view(recipe, &z);
    return 0;
}
