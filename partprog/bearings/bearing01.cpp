// bearing01: double-row cylindrical roller bearing.  The inner ring has
// three ribs and two raceways; the rollers are as long as they are thick;
// the outer ring has a lubrication groove with one radial hole in its
// outside diameter and one of three forms (value 16): 1 a snap ring near
// each face, 2 an integral rib at x = 0 and a snap ring at x = B, 3 the
// integral rib and a separate rib ring at x = B.
//
// x runs along the axis from the face x = 0 to x = B, y is the radius.  The
// 2D view is the axial section, both halves; the hole shows in the upper
// half only.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_ends.h"
#include "partprog/shared/brg_groove.h"

#include <cmath>
#include <initializer_list>

namespace {

struct Sizes {
    double d, D, B, r, a1, a2, E, re, h, w, t, dr, Dr;
    double dm, Dw, e, ri, g, s;  // pitch, roller, rib width, raceway radius, snap-ring groove and ring radii
    BrgGrooveHole gh;
};

bool sizes(Sizes* z)
{
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->B = part_dim(2);
    z->r = part_dim(3);
    z->a1 = part_dim(4);
    z->a2 = part_dim(5);
    z->E = part_dim(12);
    z->re = part_dim(13);
    z->h = part_dim(14);
    z->w = part_dim(15);
    z->t = part_dim(16);
    z->dr = part_dim(17);
    z->Dr = part_dim(18);
    z->dm = (z->D + z->d) / 2;
    z->Dw = z->E - z->dm;
    z->e = (z->B - 2 * z->Dw) / 3;
    z->ri = z->dm / 2 - z->Dw / 2;
    z->g = (z->D - z->E) / 8 + z->E / 2;
    z->s = (z->E + z->dr) / 4;
    bool groove = brg_groove_hole(z->B / 2, z->D / 2, z->w, z->h, &z->gh);
    const double all[] = {z->d, z->D, z->B, z->r, z->a1, z->a2, z->E, z->re, z->t,
                          z->dr, z->Dr, z->dm, z->Dw, z->e, z->ri, z->g, z->s};
    return groove && brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

void model(const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, r = z->r, e = z->e, dr = z->dr;
    set_solid_class(8);
    brg_envelope_split(B, D, z->re, z->a1, z->a2);

    set_solid_class(1);
    int c = contour_begin();
    if (z->t == 1.0 || z->t == 2.0 || z->t == 3.0) {
        const double yl = z->t == 1.0 ? z->E / 2 : z->Dr / 2;
        const double yr = z->t == 3.0 ? z->Dr / 2 : z->E / 2;
        const double left[8] = {e, dr / 2, e, yl, 0, yl, 0, D / 2 - r};
        contour_polyline(4, left);
        const double right[8] = {B - e, dr / 2, B - e, yr, B, yr, B, D / 2 - r};
        contour_polyline(4, right);
        brg_carc(r, D / 2 - r, r, 90, 180);
        brg_carc(B - r, D / 2 - r, r, 0, 90);
        brg_cline(r, D / 2, B - r, D / 2);
    }
    const double i_left[6] = {e, dr / 2, 0, dr / 2, 0, d / 2 + r};
    contour_polyline(3, i_left);
    const double i_right[6] = {B - e, dr / 2, B, dr / 2, B, d / 2 + r};
    contour_polyline(3, i_right);
    brg_cline(r, d / 2, B - r, d / 2);
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    contour_end();
    brg_revolve(c);
}

// ---------------------------------------------------------------- 2D

// The inner ring's outline, written again as the boundary of its hatch.
void inner_ring(const Sizes* z)
{
    const double d = z->d, B = z->B, r = z->r, e = z->e, dr = z->dr, ri = z->ri, Dw = z->Dw;
    double p[24] = {0,          d / 2 + r, 0,      dr / 2, e,     dr / 2, e,      ri,
                    e + Dw,     ri,        e + Dw, dr / 2, 2 * e + Dw, dr / 2, 2 * e + Dw, ri,
                    B - e,      ri,        B - e,  dr / 2, B,     dr / 2, B,      d / 2 + r};
    brg_poly_m(12, p);
    brg_arc(r, d / 2 + r, r, 180, 270);
    brg_arc(r, -d / 2 - r, r, 90, 180);
    brg_arc(B - r, d / 2 + r, r, 270, 360);
    brg_arc(B - r, -d / 2 - r, r, 0, 90);
    brg_line_m(r, d / 2, B - r, d / 2);
}

// The elements of the outer ring's section, by the labels of the form
// table: G groove arcs, H hole walls, O outside lines, C corner arcs, S
// snap-ring faces, R integral rib, T3 the end of form 3 at the rib ring.
enum Elem {
    GL, HL, OL, CL, GR, HR, OR, OR3, CR, SL, SR, RL, T3,
    GLOW, OLLOW, ORLOW, OR3LOW, CLLOW, CRLOW, SL_LOW, SR_LOW, RL_LOW, T3_LOW
};

// One of the polylines SL, SR, RL, T3; lower: its lower half, which runs on
// to the middle (the hole is cut in the upper half only).
void outer_poly(const Sizes* z, int which, bool lower)
{
    const double D = z->D, B = z->B, r = z->r, e = z->e, E = z->E, h = z->h;
    const double g = z->g, Dr = z->Dr;
    double p[14];
    int n = 0;
    auto put = [&](double x, double y) {
        p[2 * n] = x;
        p[2 * n + 1] = y;
        n++;
    };
    if (which == SL) {
        put(0, D / 2 - r), put(0, E / 2), put(e / 4, E / 2), put(e / 4, g);
        put(3 * e / 4, g), put(3 * e / 4, E / 2), put(B / 2 - h / 2, E / 2);
    } else if (which == SR) {
        put(B, D / 2 - r), put(B, E / 2), put(B - e / 4, E / 2), put(B - e / 4, g);
        put(B - 3 * e / 4, g), put(B - 3 * e / 4, E / 2), put(B / 2 + h / 2, E / 2);
    } else if (which == RL) {
        put(0, D / 2 - r), put(0, Dr / 2), put(e, Dr / 2), put(e, E / 2), put(B / 2 - h / 2, E / 2);
    } else {
        put(B - e, D / 2), put(B - e, E / 2), put(B / 2 + h / 2, E / 2);
    }
    if (lower) {
        p[2 * n - 2] = B / 2;
        p[2 * n - 1] = E / 2;
        mirror_y(n, p);
    }
    out_polyline(n, p);
}

void outer_elem(const Sizes* z, int label)
{
    const double D = z->D, B = z->B, r = z->r, e = z->e, E = z->E, h = z->h, w = z->w;
    const double yh = z->gh.yh;
    switch (label) {
    case GL: brg_groove_arc_left(&z->gh); break;
    case HL: brg_line(B / 2 - h / 2, yh, B / 2 - h / 2, E / 2); break;
    case OL: brg_line(r, D / 2, B / 2 - w / 2, D / 2); break;
    case CL: brg_arc(r, D / 2 - r, r, 90, 180); break;
    case GR: brg_groove_arc_right(&z->gh); break;
    case HR: brg_line(B / 2 + h / 2, yh, B / 2 + h / 2, E / 2); break;
    case OR: brg_line(B - r, D / 2, B / 2 + w / 2, D / 2); break;
    case OR3: brg_line(B - e, D / 2, B / 2 + w / 2, D / 2); break;
    case CR: brg_arc(B - r, D / 2 - r, r, 0, 90); break;
    case SL:
    case SR:
    case RL:
    case T3: outer_poly(z, label, false); break;
    case GLOW: brg_groove_arc_lower(&z->gh); break;
    case OLLOW: brg_line(r, -D / 2, B / 2 - w / 2, -D / 2); break;
    case ORLOW: brg_line(B - r, -D / 2, B / 2 + w / 2, -D / 2); break;
    case OR3LOW: brg_line(B - e, -D / 2, B / 2 + w / 2, -D / 2); break;
    case CLLOW: brg_arc(r, -D / 2 + r, r, 180, 270); break;
    case CRLOW: brg_arc(B - r, -D / 2 + r, r, 270, 360); break;
    case SL_LOW: outer_poly(z, SL, true); break;
    case SR_LOW: outer_poly(z, SR, true); break;
    case RL_LOW: outer_poly(z, RL, true); break;
    case T3_LOW: outer_poly(z, T3, true); break;
    }
}

void outer_list(const Sizes* z, std::initializer_list<int> labels)
{
    for (int label : labels) outer_elem(z, label);
}

// A snap ring in its groove, at x0 + dir x for the left ring's x.
void snap_ring(const Sizes* z, double x0, double dir)
{
    const double e = z->e, g = z->g, s = z->s, dr = z->dr;
    const double x1 = x0 + dir * e / 4, x2 = x0 + dir * 3 * e / 4;
    set_pen(7, 0, 1);
    double side[8] = {x1, dr / 2, x1, g, x2, g, x2, dr / 2};
    brg_poly_m(4, side);
    brg_line_m(x2, s, x1, s);
    set_hatch_spacing(e / 2);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    double ring[10] = {x1, s, x1, g, x2, g, x2, s, x1, s};
    brg_poly_m(5, ring);
    hatch_end();
}

void outer_ring(const Sizes* z)
{
    const double D = z->D, B = z->B, r = z->r, e = z->e, Dr = z->Dr;
    if (z->t == 1.0) {
        set_pen(7, 0, 1);
        outer_list(z, {GL, HL, OL, SL, CL, GR, HR, OR, SR, CR, GLOW, OLLOW, ORLOW, SL_LOW, CLLOW, SR_LOW, CRLOW});
        set_pen(1, 0, 1);
        hatch_begin(135, hatch_spacing);
        outer_list(z, {GLOW, OLLOW, ORLOW, SL_LOW, CLLOW, SR_LOW, CRLOW, GL, HL, OL, SL, CL, GR, HR, OR, SR, CR});
        hatch_end();
        snap_ring(z, 0, 1);
        snap_ring(z, B, -1);
    } else if (z->t == 2.0) {
        set_pen(7, 0, 1);
        outer_list(z, {GL, HL, OL, RL, CL, GR, HR, OR, SR, CR, GLOW, OLLOW, ORLOW, CLLOW, SR_LOW, RL_LOW, CRLOW});
        set_pen(1, 0, 1);
        hatch_begin(135, hatch_spacing);
        outer_list(z, {GLOW, OLLOW, ORLOW, RL_LOW, CLLOW, SR_LOW, CRLOW, GL, HL, OL, RL, CL, GR, HR, OR, SR, CR});
        hatch_end();
        snap_ring(z, B, -1);
    } else if (z->t == 3.0) {
        set_pen(7, 0, 1);
        outer_list(z, {GL, HL, OL, RL, CL, GR, HR, OR3, T3, GLOW, OLLOW, OR3LOW, CLLOW, T3_LOW, RL_LOW});
        set_pen(1, 0, 1);
        hatch_begin(135, hatch_spacing);
        outer_list(z, {GLOW, OLLOW, OR3LOW, RL_LOW, CLLOW, T3_LOW, GL, HL, OL, RL, CL, GR, HR, OR3, T3});
        hatch_end();
        // The separate rib ring at x = B.
        double rib[10] = {B - r, D / 2, B - e, D / 2, B - e, Dr / 2, B, Dr / 2, B, D / 2 - r};
        for (int pass = 0; pass < 2; pass++) {
            if (pass == 0) {
                set_pen(7, 0, 1);
            } else {
                set_pen(1, 0, 1);
                hatch_begin(45, hatch_spacing);
            }
            outer_list(z, {CR, CRLOW});
            brg_poly_m(5, rib);
            mirror_y(5, rib);
        }
        hatch_end();
    }
}

void view(const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, r = z->r, e = z->e, E = z->E, h = z->h;
    const double dm = z->dm, Dw = z->Dw;
    set_pen(7, 0, 1);
    inner_ring(z);
    set_hatch_spacing(2 * Dw);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    inner_ring(z);
    hatch_end();

    outer_ring(z);

    // The hole's bottom and the whole groove arc.
    set_pen(7, 0, 1);
    brg_line(B / 2 - h / 2, E / 2, B / 2 + h / 2, E / 2);
    brg_groove_arc(&z->gh);

    set_pen(1, 1, 7);
    brg_line(B / 2, D / 2, B / 2, E / 2 - r);
    brg_line_m(0.5 * e, dm / 2, 1.5 * e + Dw, dm / 2);
    brg_line_m(B - 0.5 * e, dm / 2, B - (1.5 * e + Dw), dm / 2);

    set_pen(7, 0, 1);
    for (double x : {e, e + Dw, B - e, B - (e + Dw)}) brg_line_m(x, dm / 2 - Dw / 2, x, dm / 2 + Dw / 2);
    brg_line_m(0, D / 2 - r, 0, d / 2 + r);
    brg_line_m(B, D / 2 - r, B, d / 2 + r);

    brg_axis_face_marks(B, {z->a2, z->a1});
    brg_bore_lines(part_sel_char(0), B, d, r);
}

}  // namespace

int bearing01_body()
{
    Sizes z = {};
    // A row whose groove or hole has no size (no groove width, a hole wider
    // than the groove arc) gives no bearing.
    if (sizes(&z)) (part_mode ? model : view)(&z);
    return 0;
}

PART_PROGRAM(bearing01_body)
