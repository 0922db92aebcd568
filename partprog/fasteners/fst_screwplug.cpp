// Screw plugs: a hexagon head on a thin collar (1 long) or a thick one (3
// long with a 1 x 45° chamfer towards the head, under a hexagon narrowed by
// ds), an undercut from 0 to 3.5, a short thread with a 1 x 45° end
// chamfer, and a pilot or an end recess.  The fixed lengths are used as
// they stand whatever the units.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

struct PlugSizes {
    double d, dc1, dc2, l, k, s, d3, du;
    double x5;  // pilot length lp or extra length l2
    double dp;  // pilot diameter
    double dr, tr;  // end recess
    char type;  // '0' thin collar, '1' thick collar
};

static void side_view(FstPlugEnd end, const PlugSizes& z)
{
    double d = z.d, l = z.l, k = z.k, kh = k / 10, E = z.s / 1.73204;
    fst_poly({3.5, d / 2, l - 1, d / 2, l, d / 2 - 1, l, -(d / 2 - 1), l - 1, -d / 2, 3.5, -d / 2, 3.5, d / 2});
    fst_poly({l - 1, d / 2, l - 1, -d / 2});
    double yc = d / 2 - 1.75;
    if (end == FST_PLUG_PILOT) {
        double lp = z.x5, dp = z.dp;
        fst_poly({l, dp / 2, l + lp, dp / 2, l + lp, -dp / 2, l, -dp / 2});
    } else if (d <= 12) {
        // Small plugs have the undercut's half circles on the outline.
        yc = d / 2;
    }
    fst_arc(1.75, yc, 1.75, 180, 360);
    fst_arc(1.75, -yc, 1.75, 0, 180);
    set_pen(1, 1, 1);
    fst_poly_m({3.5, z.d3 / 2, l - 0.3, z.d3 / 2});
    set_pen(7, 1, 1);
    double x0;
    if (z.type == '0') {
        double r = z.dc1 / 2;
        x0 = -1;
        fst_poly({0, r, 0, -r});
        fst_poly_m({0, r, -1, r});
        fst_poly({x0 - k + kh, E, x0, E, x0, -E, x0 - k + kh, -E});
    } else if (z.type == '1') {
        double r = z.dc2 / 2;
        x0 = -4;
        fst_poly({-3, -r, 0, -r, 0, r, -3, r, -3, -r});
        fst_poly({-3, r, -4, r - 1, -4, -(r - 1), -3, -r});
        fst_poly_m({x0 - k + kh, E, x0, E});
    } else {
        return;
    }
    fst_poly_m({x0 - k + kh, E / 2, x0, E / 2});
    // The corners chamfered at the head's end face.
    double xt = x0 - k, xa = xt + kh;
    fst_arc3p(xa, E, xt, 3 * E / 4, xa, E / 2);
    fst_arc3p(xa, E / 2, xt, 0, xa, -E / 2);
    fst_arc3p(xa, -E / 2, xt, -3 * E / 4, xa, -E);
    fst_poly({xt, 3 * E / 4, xt, -3 * E / 4});
}

static void end_view(const PlugSizes& z)
{
    double s = z.s, E = s / 1.73204;
    set_pen(1, 1, 1);
    fst_circle(s / 2);
    set_pen(7, 1, 1);
    fst_poly({0, -E, s / 2, -E / 2, s / 2, E / 2, 0, E, -s / 2, E / 2, -s / 2, -E / 2, 0, -E});
    if (z.type == '1') {
        fst_circle(z.dc2 / 2);
        set_pen(1, 1, 1);
        fst_circle(z.dc2 / 2 - 1);
        set_pen(7, 1, 1);
    }
}

static void solids(FstPlugEnd end, const PlugSizes& z)
{
    set_solid_class(1);
    if (z.type != '0' && z.type != '1') return;
    int thin = z.type == '0';
    double c = thin ? 1 : 4, dc = thin ? z.dc1 : z.dc2, d = z.d, l = z.l;
    // The end: a pilot from l, or a recess cut into the end face.
    double r = end == FST_PLUG_PILOT ? z.dp / 2 : z.dr / 2;
    double xe = end == FST_PLUG_PILOT ? l + z.x5 : l - z.tr;
    int body = fst_contour_poly({-c, 0, -c, dc / 2, 0, dc / 2, 0, z.du / 2, 3.5, z.du / 2, 3.5, d / 2, l, d / 2, l,
                                 r, xe, r, xe, 0});
    int hex = contour_begin();
    fst_cpoly_hexagon_points(z.s);
    contour_end();
    int plug = fst_revolve(body);
    // 0.01 longer than the hexagon: it overlaps the collar.
    int head = fst_extrude(hex, z.k + 0.01);
    solid_place(head, 0, -FST_HALF_PI, 0, thin ? -0.99 : -3.99, 0, 0);
    solid_combine(1, plug, head);
}

int fst_screwplug(FstPlugEnd end)
{
    PlugSizes z = {};
    z.d = part_dim(0);
    z.dc1 = part_dim(1);
    z.dc2 = part_dim(2);
    z.l = part_dim(3);
    z.k = part_dim(4);
    z.x5 = part_dim(5);
    z.s = part_dim(7);
    z.d3 = part_dim(8);
    z.du = part_dim(10);
    if (end == FST_PLUG_PILOT) {
        z.dp = part_dim(6);
    } else {
        z.dr = part_dim(11);
        z.tr = part_dim(12);
    }
    z.type = part_sel_char(1);
    if (part_sel_char(2) == '1') z.l = z.l + z.x5;
    if (z.type == '1') z.s = z.s - part_dim(9);
    if (part_mode == 1) {
        solids(end, z);
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '0')
        side_view(end, z);
    else if (code == '1')
        end_view(z);
    return 0;
}
