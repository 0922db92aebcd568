// bearing2row02: double-row self-aligning ball bearing with tapered bore on
// an adapter sleeve, held by a tab lock washer and a slotted lock nut.
//
// The bearing spans x = 0 (wide end of the taper) to B, the washer B to
// B + Wt, the nut B + Wt to xn = B + Wt + Nw; the sleeve runs from xs =
// xn - Ls to xn.  The bearing itself is the self-aligning generator's.
#include "partprog/bearings2row/gen_selfaligning.h"
#include "partprog/runtime/part_runtime.h"

#include <cmath>

static const double k_rad = 0.0174532925199433;            // radians per degree
static const double k_bend = 0.4363323129985825;           // the washer rim's 25 degrees
static const double k_quarter = 1.570796326794897;
static const double k_half = 3.141592653589794;
static const double k_three_quarters = 4.712388980384691;
static const double k_tan30 = 0.5773502;
// More tabs than degrees would only overlap; the count comes from a table.
static const int k_max_tabs = 360;

struct MountSizes {
    double ds, Ls, Wd, WD, Wh, Wi, WM, Wo, Wt, Wn, Nf, ND, Nw, Ns, Nt, Nd;
    double xn, xs, wr, phi, psi1, psi2, cn, xN, c25, s25;
};

static bool mount_sizes(const SaSizes* b, MountSizes* m)
{
    m->ds = part_dim(0);
    m->Ls = part_dim(20);
    m->Wd = part_dim(26);
    m->WD = part_dim(27);
    m->Wh = part_dim(28);
    m->Wi = part_dim(29);
    m->WM = part_dim(30);
    m->Wo = part_dim(31);
    m->Wt = part_dim(32);
    m->Wn = part_dim(33);
    m->Nf = part_dim(34);
    m->ND = part_dim(35);
    m->Nw = part_dim(36);
    m->Ns = part_dim(37);
    m->Nt = part_dim(38);
    m->Nd = part_dim(40);
    m->xn = b->B + m->Wt + m->Nw;
    m->xs = m->xn - m->Ls;
    m->wr = tan(k_bend) * (m->WD - m->Wh) / 2;
    m->phi = asin((m->Wi / 2) / (m->Wd / 2)) * BRG_DEG;
    m->psi1 = asin((m->Wo / 2) / (m->Wh / 2)) * BRG_DEG;
    m->psi2 = asin((m->Wo / 2) / (1.2 * m->WD / 2)) * BRG_DEG;
    m->cn = (m->ND - m->Nf) / 2 * k_tan30;
    m->xN = (b->B - 0.01 * m->Wt) + m->Wt + 0.99 * m->Nw;
    m->c25 = cos(k_bend);
    m->s25 = sin(k_bend);
    // A tab wider than the bore or the hub has no angle.
    const double all[] = {m->ds, m->Ls, m->Wd, m->WD, m->Wh, m->Wi, m->WM, m->Wo, m->Wt, m->Wn,
                          m->Nf, m->ND, m->Nw, m->Ns, m->Nt, m->Nd, m->phi, m->psi1, m->psi2};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

struct MountContours {
    int32_t washer, bore_cutter, tab_cutter, nut, slot, sleeve;
};

static void mount_contours(const SaSizes* b, const MountSizes* m, MountContours* c)
{
    const double d = b->d, kr = b->kr, B = b->B;
    c->washer = contour_begin();
    const double washer[12] = {0, 0, 0, m->Wh / 2, m->wr, m->WD / 2, m->wr + m->c25 * m->Wt,
                               m->WD / 2 - m->s25 * m->Wt, m->Wt, m->Wh / 2, m->Wt, 0};
    contour_polyline(6, washer);
    contour_end();

    // The bore without the inner tab, which stands at the top.
    c->bore_cutter = contour_begin();
    brg_carc(0, 0, m->Wd / 2, 90 + m->phi, 450 - m->phi);
    const double yb = cos(m->phi * k_rad) * m->Wd / 2, yt = m->WM - m->Wd / 2;
    const double tab[8] = {m->Wi / 2, yb, m->Wi / 2, yt, -m->Wi / 2, yt, -m->Wi / 2, yb};
    contour_polyline(4, tab);
    contour_end();

    // Between a wide circle and the outer tabs joined by hub arcs; tab 0 on +y.
    c->tab_cutter = contour_begin();
    const double rh = m->Wh / 2, ro = 1.2 * m->WD / 2;
    for (int i = 0; i < m->Wn && i < k_max_tabs; i++) {
        double t = 360 / m->Wn * i;
        auto at = [&](double a, double radius, double* p) {
            p[0] = sin(a * k_rad) * radius;
            p[1] = cos(a * k_rad) * radius;
        };
        double p[8];
        at(t - m->psi1, rh, p);
        at(t - m->psi2, ro, p + 2);
        at(t + m->psi2, ro, p + 4);
        at(t + m->psi1, rh, p + 6);
        contour_polyline(4, p);
        brg_carc(0, 0, rh, t + m->psi1 + 90, 360 / m->Wn + t + m->psi1 + 90 - 2 * m->psi1);
    }
    brg_carc(0, 0, 0.75 * m->WD, 0, 360);
    contour_end();

    c->nut = contour_begin();
    const double nut[12] = {-m->Nw, m->Nd / 2, -m->Nw, m->Nf / 2, m->cn - m->Nw, m->ND / 2,
                            0,      m->ND / 2, 0,      m->Nd / 2, -m->Nw,        m->Nd / 2};
    contour_polyline(6, nut);
    contour_end();

    c->slot = contour_begin();
    const double slot[10] = {1, 0, 1, 1.1 * m->Nt, -1.1 * m->Nw, 1.1 * m->Nt, -1.1 * m->Nw, 0, 1, 0};
    contour_polyline(5, slot);
    contour_end();

    c->sleeve = contour_begin();
    brg_cline(m->xs, m->ds / 2, m->xn, m->ds / 2);
    const double start[6] = {0, d / 2 + kr, m->xs, d / 2 + kr, m->xs, m->ds / 2};
    contour_polyline(3, start);
    brg_cline(m->xn, m->ds / 2, m->xn, m->Nd / 2);
    const double outside[6] = {0, d / 2 + kr, B, d / 2, m->xn, m->Nd / 2};
    contour_polyline(3, outside);
    contour_end();
}

// Solids of washer, cutters, nut, four slot cutters and sleeve.
struct MountSolids {
    int32_t washer, bore_cutter, tab_cutter, nut, slots[4], sleeve;
};

static void mount_solids(const MountSizes* m, const MountContours* c, MountSolids* s)
{
    s->washer = brg_revolve(c->washer);
    s->bore_cutter = solid_from_contour(2, c->bore_cutter, m->Wt + 0.5 * m->Wt, 7);
    s->tab_cutter = solid_from_contour(2, c->tab_cutter, (m->WD - m->Wh) / 2, 7);
    s->nut = brg_revolve(c->nut);
    for (int i = 0; i < 4; i++) s->slots[i] = solid_from_contour(2, c->slot, m->Nw, 7);
    s->sleeve = brg_revolve(c->sleeve);
}

// Nut at xN, its four slots at the top, the bottom and the two sides.
static void place_nut(const MountSizes* m, const MountSolids* s)
{
    const double xN = m->xN, h = m->ND / 2 - m->Nt, w = m->Ns / 2;
    solid_place(s->nut, 0, 0, 0, xN, 0, 0);
    solid_place(s->slots[0], 0, 0, 0, xN, h, -w);
    solid_place(s->slots[1], 0, 0, k_half, xN, -h, w);
    solid_place(s->slots[2], 0, 0, k_quarter, xN, w, h);
    solid_place(s->slots[3], 0, 0, k_three_quarters, xN, -w, -h);
}

// The washer cut and joined to the target, the nut cut, then the sleeve and
// the nut joined.
static void mount_combine(int target, const MountSolids* s)
{
    solid_combine(0, s->washer, s->bore_cutter);
    solid_combine(0, s->washer, s->tab_cutter);
    solid_combine(1, target, s->washer);
    for (int i = 0; i < 4; i++) solid_combine(0, s->nut, s->slots[i]);
    solid_combine(1, target, s->sleeve);
    solid_combine(1, target, s->nut);
}

static void mount_model(const SaSizes* b, const MountSizes* m)
{
    const double B = b->B, D = b->D, d = b->d, Dw = b->Dw, Wt = m->Wt;

    set_solid_class(8);
    brg_envelope_plain_lines_first(B, D, b->r);

    // The washer sits 0.01 Wt into the bearing, its cutters 0.02 Wt.
    set_solid_class(1);
    int body_contour = sa_simplified_contour(b);
    MountContours c1 = {};
    mount_contours(b, m, &c1);
    int body = brg_revolve(body_contour);
    MountSolids s1 = {};
    mount_solids(m, &c1, &s1);
    solid_place(s1.washer, 0, 0, 0, B - 0.01 * Wt, 0, 0);
    solid_place(s1.bore_cutter, 0, k_quarter, 0, B - 0.02 * Wt, 0, 0);
    solid_place(s1.tab_cutter, 0, k_quarter, 0, B - 0.02 * Wt, 0, 0);
    place_nut(m, &s1);
    mount_combine(body, &s1);

    // Detailed: the washer on the bearing face, its cutters 0.01 Wt into it;
    // balls 10 per cent larger than Dw, touching the side-face planes.
    set_solid_class(4);
    int inner_contour = sa_inner_ring_contour(b);
    int outer_contour = sa_outer_ring_contour(b);
    int ball = contour_begin();
    brg_carc(0, 0, 1.1 * Dw / 2, 0, 180);
    contour_end();
    MountContours c4 = {};
    mount_contours(b, m, &c4);
    int inner = brg_revolve(inner_contour);
    int outer = brg_revolve(outer_contour);
    MountSolids s4 = {};
    mount_solids(m, &c4, &s4);
    int32_t balls[2][14] = {};
    for (int i = 1; i <= b->z; i++) {
        double y = (D + d) / 4 * cos(i * b->step), z = (D + d) / 4 * sin(i * b->step);
        balls[0][i] = brg_revolve(ball);
        solid_place(balls[0][i], 0, 0, 0, 1.1 * Dw / 2, y, z);
        balls[1][i] = brg_revolve(ball);
        solid_place(balls[1][i], 0, 0, 0, B - 1.1 * Dw / 2, y, z);
    }
    solid_place(s4.washer, 0, 0, 0, B, 0, 0);
    solid_place(s4.bore_cutter, 0, k_quarter, 0, B - 0.01 * Wt, 0, 0);
    solid_place(s4.tab_cutter, 0, k_quarter, 0, B - 0.01 * Wt, 0, 0);
    place_nut(m, &s4);
    for (int i = 1; i <= b->z; i++) {
        solid_combine(1, inner, balls[0][i]);
        solid_combine(1, inner, balls[1][i]);
    }
    solid_combine(1, inner, outer);
    mount_combine(inner, &s4);
}

// ---------------------------------------------------------------- 2D

static void mount_view(const SaSizes* b, const MountSizes* m)
{
    const double B = b->B, d = b->d, kr = b->kr;
    const double Wd = m->Wd, WD = m->WD, Wh = m->Wh, WM = m->WM, Wt = m->Wt, wr = m->wr;
    const double xn = m->xn, xs = m->xs, ds = m->ds, Nd = m->Nd, ND = m->ND, Nw = m->Nw;
    const double Nt = m->Nt, Nf = m->Nf;

    sa_bearing_view(b, 1);
    BrgFaceLines stubs = {};
    stubs.left_stubs = stubs.right_stubs = 1;
    sa_face_lines(b, stubs);
    sa_centre_lines(b);

    // The washer: its section ends at the inner tab's face above, at its
    // bore below.
    const double bent_x = B + wr + m->c25 * Wt, bent_y = WD / 2 - m->s25 * Wt;
    const double P[12] = {B,      WM - Wd / 2, B,      Wh / 2, B + wr, WD / 2,
                          bent_x, bent_y,      B + Wt, Wh / 2, B + Wt, WM - Wd / 2};
    const double Q[12] = {B,      -Wd / 2, B,      -Wh / 2, B + wr, -WD / 2,
                          bent_x, -bent_y, B + Wt, -Wh / 2, B + Wt, -Wd / 2};
    set_pen(7, 0, 1);
    out_polyline(6, P);
    out_polyline(6, Q);
    brg_line(B, -Wd / 2, B + Wt, -Wd / 2);
    brg_line(B, WM - Wd / 2, B + Wt, WM - Wd / 2);
    set_hatch_spacing(Wt);
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    out_polyline(6, P);
    out_polyline(6, Q);
    brg_line(B, WM - Wd / 2, B + Wt, WM - Wd / 2);
    brg_line(B, -Wd / 2, B + Wt, -Wd / 2);
    hatch_end();

    // The nut, cut through its top and bottom slots.
    const double ct = ((ND - Nf) / 2 - Nt) * k_tan30;
    double N[12] = {xn, Nd / 2, xn, ND / 2 - Nt, xn - Nw + ct, ND / 2 - Nt,
                    xn - Nw, Nf / 2, xn - Nw, Nd / 2, xn, Nd / 2};
    double N_lower[12];
    for (int i = 0; i < 12; i++) N_lower[i] = N[i];
    mirror_y(6, N_lower);
    set_hatch_spacing(Nw);
    set_pen(7, 0, 1);
    out_polyline(6, N);
    set_pen(7, 0, 1);
    out_polyline(6, N_lower);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    out_polyline(6, N_lower);
    hatch_end();
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    out_polyline(6, N);
    hatch_end();
    set_pen(7, 0, 1);
    double beyond[8] = {xn, ND / 2 - Nt, xn, ND / 2, xn - Nw + m->cn, ND / 2, xn - Nw + ct, ND / 2 - Nt};
    brg_poly_m(4, beyond);
    set_pen(1, 0, 1);
    brg_line_m(xn, Nd / 2, xn - Nw, Nd / 2);

    // The sleeve: outline above, hatched below.
    set_pen(7, 0, 1);
    brg_line_m(xs, ds / 2, xn, ds / 2);
    double start[6] = {0, d / 2 + kr, xs, d / 2 + kr, xs, ds / 2};
    brg_poly_m(3, start);
    brg_line_m(xn, ds / 2, xn, Nd / 2);
    // Across the wall from the tapered surface (d/2 + kr at x = 0 down to
    // d/2 at x = B) to the bore.
    brg_line(0.75 * B, d / 2 + 0.25 * kr, 0.78 * B, ds / 2);
    brg_line_m(0, d / 2 + kr, B, d / 2);
    if (part_sel_char(0) == '0') {
        brg_line(xs, ds / 2, xs, -ds / 2);
        brg_line(xn, ds / 2, xn, -ds / 2);
    }
    set_hatch_spacing(Wt);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    brg_line(xs, -ds / 2, xn, -ds / 2);
    const double lower_start[6] = {0, -(d / 2 + kr), xs, -(d / 2 + kr), xs, -ds / 2};
    out_polyline(3, lower_start);
    brg_line(xn, -ds / 2, xn, -Nd / 2);
    const double lower_outside[6] = {0, -(d / 2 + kr), B, -d / 2, xn, -Nd / 2};
    out_polyline(3, lower_outside);
    hatch_end();
}

int bearing2row02_body()
{
    // The ball size of series code 1 whatever input 6 holds.
    SaSizes b = {};
    MountSizes m = {};
    if (!sa_sizes(1, 25, -1, &b) || !mount_sizes(&b, &m)) return 0;
    if (part_mode != 0)
        mount_model(&b, &m);
    else
        mount_view(&b, &m);
    return 0;
}

PART_PROGRAM(bearing2row02_body)
