// hexnut03: hexagon nut closed by a dome: a shoulder arc of radius R2 and a
// spherical top of radius R1, over a threaded blind hole.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/shared/hex_across_corners.h"

#include <cmath>

struct DomeSizes {
    double d, h, s, D, m, t, R2, R1, dw;
    double xc;     // axial position of the shoulder circles' centres
    double alpha;  // degrees: where the shoulder arc meets the top arc
    double beta;   // degrees short of 90: where the shoulder arc meets the
                   // hexagon's face x = m (xc < m)
    double ym;     // height of that meeting point above the axis (xc < m)
};

static void solids(const DomeSizes& z)
{
    double d = z.d, h = z.h, s = z.s, D = z.D, m = z.m, t = z.t, R1 = z.R1, R2 = z.R2, xc = z.xc;
    double t30 = tan(FST_RAD30);
    auto hexagon = [&] {
        int c = contour_begin();
        fst_cpoly_hexagon_points(s);
        contour_end();
        return c;
    };
    auto hole = [&] { return fst_contour_poly({-0.1 * t, 0, -0.1 * t, d / 2, t, d / 2, t, 0}); };
    auto stand = [&](int prism) {
        solid_swap_axes(prism, 'z', 'x');
        solid_place(prism, 0, FST_HALF_PI, 0, 0, 0, 0);
    };

    set_solid_class(1);
    int c1 = hexagon();
    int c2 = fst_contour_poly({0.9 * m, 0, 0.9 * m, D / 2, h, D / 2, h, 0});
    int c3 = hole();
    int nut = fst_extrude(c1, m);
    int crown = fst_revolve(c2);
    int bore = fst_revolve(c3);
    stand(nut);
    solid_combine(1, nut, crown);
    solid_combine(0, nut, bore);

    set_solid_class(2);
    int c4 = hexagon();
    int c5 = contour_begin();
    fst_carc(h - R1, 0, R1, 0, z.alpha);
    if (xc < m) {
        fst_carc(xc, D / 2 - R2, R2, z.alpha, 90 - z.beta);
        fst_cpoly({m, z.ym, m, 0});
    } else {
        fst_carc(xc, D / 2 - R2, R2, z.alpha, 90);
        fst_cpoly({xc, D / 2, 0.9 * m, D / 2, 0.9 * m, 0});
    }
    contour_end();
    int c6 = hole();
    int c7 = fst_contour_poly({0, 0, t30 * s, s, -s, s, -s, 0});
    int c8 = fst_contour_poly({t30 * D / 2, D / 2, t30 * s, s, 0, s, 0, D / 2, t30 * D / 2, D / 2});
    nut = fst_extrude(c4, m);
    int dome = fst_revolve(c5);
    bore = fst_revolve(c6);
    int face_cutter = fst_revolve(c7);
    int dome_cutter = fst_revolve(c8);
    stand(nut);
    // Both cutters cut the corners along cones at 30° to the end faces.
    solid_place(face_cutter, 0, 0, 0, -t30 * 0.499 * s, 0, 0);
    solid_place(dome_cutter, 0, 3.141592653589794, 0, t30 * 0.499 * s + m, 0, 0);
    solid_combine(1, nut, dome);
    solid_combine(0, nut, dome_cutter);
    solid_combine(0, nut, face_cutter);
    solid_combine(0, nut, bore);
}

static void side_view(const DomeSizes& z)
{
    double h = z.h, D = z.D, m = z.m, R1 = z.R1, R2 = z.R2, xc = z.xc, a = z.alpha;
    double E, hh;
    fst_hex_corner_sizes(z.s, &E, &hh);
    set_pen(7, 0, 1);
    fst_points({0, 0, h, 0});
    // The hexagon from its bearing face at 0 to the dome side at m, both
    // ends chamfered.
    fst_hex_across_corners(0, hh, m - hh, m, E);
    fst_arc(h - R1, 0, R1, 0, a);
    fst_arc(h - R1, 0, R1, 360 - a, 360);
    if (xc < m) {
        fst_arc(xc, D / 2 - R2, R2, a, 90 - z.beta);
        fst_arc(xc, R2 - D / 2, R2, 270 + z.beta, 360 - a);
    } else {
        fst_arc(xc, D / 2 - R2, R2, a, 90);
        fst_arc(xc, R2 - D / 2, R2, 270, 360 - a);
        fst_poly_m({xc, D / 2, m, D / 2});
    }
}

static void face_view(const DomeSizes& z)
{
    // Written before any pen is set: the runtime's starting pen.
    out_point(0, 0);
    set_pen(7, 0, 1);
    fst_circle(z.s / 2);
    fst_circle(z.dw / 2);
    fst_poly_hexagon_points(z.s);
    set_pen(1, 0, 1);
    fst_arc(0, 0, z.d / 2, -105, 195);
}

int hexnut03_body()
{
    DomeSizes z = {};
    z.d = part_dim(0);
    z.h = part_dim(1);
    z.s = part_dim(2);
    z.D = part_dim(3);
    z.m = part_dim(4);
    z.t = part_dim(6);
    z.R2 = part_dim(7);
    z.R1 = part_dim(8);
    z.dw = part_dim(9);
    // Each shoulder circle touches the top circle: the two meet on the line
    // through their centres, at alpha from the top's centre.  A shoulder
    // smaller than the top lies inside it, its centre towards the crown
    // from the top's centre; a larger one holds the top, its centre behind.
    // A shoulder too far out for that leaves the dome without value.
    double off = fabs(z.D / 2 - z.R2);
    double root = sqrt((z.R2 - z.R1) * (z.R2 - z.R1) - off * off);
    int dome_ok = std::isfinite(root);
    z.xc = z.h - z.R1 + (z.R2 < z.R1 ? root : -root);
    z.alpha = atan2(off, root) * FST_DEG;
    // A shoulder that begins beyond the hexagon runs on to its face: from
    // alpha to where it crosses x = m.  One that does not cross the face
    // there leaves the dome without value.
    if (dome_ok && z.xc < z.m) {
        double above = sqrt(z.R2 * z.R2 - (z.m - z.xc) * (z.m - z.xc));
        z.beta = atan2(z.m - z.xc, above) * FST_DEG;
        z.ym = z.D / 2 - z.R2 + above;
        dome_ok = std::isfinite(above) && 90 - z.beta > z.alpha;
    }
    if (part_mode == 1) {
        if (dome_ok) solids(z);
        return 0;
    }
    char code = part_sel_char(0);
    if (code == '0') {
        if (dome_ok) side_view(z);
    } else if (code == '1') {
        face_view(z);
    }
    return 0;
}

PART_PROGRAM(hexnut03_body)
