// bearing2row03: double-direction thrust ball bearing: two housing washers
// at the ends, a central washer between them, one row of balls in each gap.
// x runs along the axis from the left housing washer's outer face (x = 0)
// to the right one's (x = H).
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

// Reads the bearing's inputs, derives the remaining geometry and then produces either solids or a
// half-section drawing, as part_mode selects. Both paths work from one ThrustSizes, filled and
// checked before anything is drawn. The solid path builds profile contours and revolves them. The
// drawing path builds one table of 30 lines and arcs, which serves as the upper outline, as its
// mirror image below the axis and, by index ranges, as the hatch boundaries. The order of that
// table is therefore a contract between thrust_outline and thrust_sections.
static const int k_max_balls = 13;

// Axial distances and diameters are mixed here: Hw, g, Bc, x1 and xc1 lie along x, while D, dh,
// Dc, dc and Dpw are diameters and are halved wherever a y is needed.
struct ThrustSizes {
    double dc, dh, D, Dc, H, r, rc, Bc, Mc, Mh;
    double Dw, Dpw, Hw, g, w, beta_2d, beta_3d;
    double x1, x2, xc1, xc2;  // ball rows, central washer faces
    int32_t z;
    double step;
};

static bool thrust_sizes(ThrustSizes* s)
{
    s->dc = part_dim(0);
    s->dh = part_dim(1);
    s->D = part_dim(2);
    s->Dc = part_dim(3);
    s->H = part_dim(4);
    s->r = part_dim(5);
    s->rc = part_dim(6);
    s->Bc = part_dim(7);
    s->Mc = part_dim(8);
    s->Mh = part_dim(9);
    const double H = s->H;
    s->Dw = 0.36 * (s->D - s->dh);
    s->Dpw = (s->D + s->dh) / 2;
    s->Hw = H / 6;
    // What H leaves after two housing washers of H / 6 and the central washer is shared equally by
    // the two gaps. With H = 24 and Bc = 8 each housing washer takes 4, and g = (24 - 16) / 2 = 4.
    s->g = (H - (2 * H / 6 + s->Bc)) / 2;
    // Half the chord a washer face cuts from a ball whose centre is g / 2 away. With D = 60, dh =
    // 40 and g = 4, Dw is 7.2 and w = sqrt(3.6^2 - 2^2), about 2.99.
    s->w = sqrt(pow(s->Dw / 2, 2) - pow(s->g / 2, 2));
    s->beta_3d = atan2(s->w, s->g / 2) * BRG_DEG;
    // The same angle as beta_3d, since cos(beta) = (g / 2) / (Dw / 2); about 56.25 degrees in the
    // example. Each output path keeps its own formula and degree constant.
    s->beta_2d = acos(s->g / s->Dw) * BRG_DEG_2D;
    // In the H = 24 example the rows fall at 6 and 18 and the central washer's faces at 8 and 16,
    // symmetric about H / 2.
    s->x1 = s->Hw + s->g / 2;
    s->x2 = H - s->Hw - s->g / 2;
    s->xc1 = s->Hw + s->g;
    s->xc2 = s->Hw + s->g + s->Bc;
    brg_element_count(s->Dpw, s->Dw, k_max_balls, &s->z, &s->step);
    // The balls must reach both washer faces (g not above Dw) for the cuts
    // of the ball circle to exist.
    const double all[] = {s->dc, s->dh, s->D, s->Dc, H, s->r, s->rc, s->Bc, s->Mc, s->Mh,
                          s->w,  s->beta_2d, s->beta_3d};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// Class 8 receives the envelope, class 1 one simplified body, class 4 the separate washers and
// balls. Pieces of a contour are added out of path order, so neighbours meet only because their
// end points come from equal expressions; move a point in one piece and its partner must follow.
static void thrust_model(const ThrustSizes* s)
{
    const double dc = s->dc, dh = s->dh, D = s->D, Dc = s->Dc, H = s->H, r = s->r;
    const double Dw = s->Dw, Dpw = s->Dpw, Hw = s->Hw, g = s->g, w = s->w, beta = s->beta_3d;
    const double x1 = g / 2 + Hw, x2 = H - (g / 2 + Hw), xc1 = s->xc1, xc2 = s->xc2;
    const double top = (Dpw + Dw) / 2, bottom = (Dpw - Dw) / 2;

    set_solid_class(8);
    brg_envelope_plain_lines_first(H, D, r);

    set_solid_class(1);
    int body = contour_begin();
    brg_cline(0, dh / 2 + r, 0, D / 2 - r);
    brg_cline(H, dh / 2 + r, H, D / 2 - r);
    // In the simplified body a plain ring fills each gap from bottom to top in place of the balls.
    // For Dpw = 50 and Dw = 7.2 it spans the radii 21.4 to 28.6.
    const double outside[20] = {r,          D / 2,  Hw,         D / 2,  Hw,     top,    Hw + g,
                                top,        Hw + g, Dc / 2,     Hw + g + s->Bc, Dc / 2, Hw + g + s->Bc,
                                top,        H - Hw, top,        H - Hw, D / 2,  H - r,  D / 2};
    contour_polyline(10, outside);
    const double in_left[10] = {r, dh / 2, Hw, dh / 2, Hw, bottom, Hw + g, bottom, Hw + g, dc / 2 + r};
    contour_polyline(5, in_left);
    const double in_right[10] = {Hw + g + s->Bc, dc / 2 + r, Hw + g + s->Bc, bottom, H - Hw, bottom,
                                 H - Hw,         dh / 2,     H - r,          dh / 2};
    contour_polyline(5, in_right);
    brg_carc(Hw + g + r, dc / 2 + r, r, 180, 270);
    // H - (Hw + g + r) is xc2 - r written from the other end, because H = 2 * Hw + 2 * g + Bc.
    brg_carc(H - (Hw + g + r), dc / 2 + r, r, 270, 360);
    brg_cline(Hw + g + r, dc / 2, H - (Hw + g + r), dc / 2);
    brg_carc(r, dh / 2 + r, r, 180, 270);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(H - r, dh / 2 + r, r, 270, 360);
    brg_carc(H - r, D / 2 - r, r, 0, 90);
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    int left = contour_begin();
    brg_cline(0, dh / 2 + r, 0, D / 2 - r);
    const double l_bore[6] = {r, dh / 2, Hw, dh / 2, Hw, Dpw / 2 - w};
    contour_polyline(3, l_bore);
    const double l_out[6] = {r, D / 2, Hw, D / 2, Hw, Dpw / 2 + w};
    contour_polyline(3, l_out);
    // Bridges the opening between l_bore and l_out on the face x = Hw. In the example the arc ends
    // at x = 6 - 3.6 * cos(56.25) = 4, which is Hw, and at heights 25 - 2.99 and 25 + 2.99, where
    // the two polylines stop.
    brg_carc(x1, Dpw / 2, Dw / 2, 180 - beta, 180 + beta);
    brg_carc(r, dh / 2 + r, r, 180, 270);
    brg_carc(r, D / 2 - r, r, 90, 180);
    contour_end();

    int right = contour_begin();
    brg_cline(H, dh / 2 + r, H, D / 2 - r);
    const double r_bore[6] = {H - r, dh / 2, H - Hw, dh / 2, H - Hw, Dpw / 2 - w};
    contour_polyline(3, r_bore);
    const double r_out[6] = {H - r, D / 2, H - Hw, D / 2, H - Hw, Dpw / 2 + w};
    contour_polyline(3, r_out);
    brg_carc(x2, Dpw / 2, Dw / 2, 0 - beta, 0 + beta);
    brg_carc(H - r, dh / 2 + r, r, 270, 360);
    brg_carc(H - r, D / 2 - r, r, 0, 90);
    contour_end();

    int central = contour_begin();
    // The solid keeps this washer's outer corners square and rounds its bore corners with r,
    // whereas the 2D outline rounds all four with rc.
    const double c_out[8] = {xc1, Dpw / 2 + w, xc1, Dc / 2, xc2, Dc / 2, xc2, Dpw / 2 + w};
    contour_polyline(4, c_out);
    brg_cline(xc1, Dpw / 2 - w, xc1, dc / 2 + r);
    brg_cline(xc1 + r, dc / 2, xc2 - r, dc / 2);
    brg_cline(xc2, dc / 2 + r, xc2, Dpw / 2 - w);
    brg_carc(xc1 + r, dc / 2 + r, r, 180, 270);
    brg_carc(H - (Hw + g + r), dc / 2 + r, r, 270, 360);
    // Each ball circle grooves two washers: the first row's arc around 180 degrees belongs to the
    // left housing washer, its arc around 0 to the central one.
    brg_carc(x1, Dpw / 2, Dw / 2, 0 - beta, 0 + beta);
    brg_carc(x2, Dpw / 2, Dw / 2, 180 - beta, 180 + beta);
    contour_end();

    int ball = contour_begin();
    // The half circle is drawn about the origin, not at a row; the row positions and the pitch
    // radius go to brg_ball_pairs.
    brg_carc(0, 0, Dw / 2, 0, 180);
    contour_end();

    brg_revolve(left);
    brg_revolve(right);
    brg_revolve(central);
    brg_ball_pairs(ball, x1, x2, Dpw / 2, s->z, s->step);
}

// ---------------------------------------------------------------- 2D

// One 2D element of the half-section outline: a line or an arc.
struct ThrustElem {
    int32_t is_arc;
    // For a line: x and y of the start, x and y of the end, and a 0 filler. For an arc: centre x
    // and y, radius, start and end angle in degrees.
    double v[5];
};

// The 30 outline elements of the upper half, in drawing order.
static void thrust_outline(const ThrustSizes* s, ThrustElem e[30])
{
    const double dc = s->dc, dh = s->dh, D = s->D, Dc = s->Dc, H = s->H, r = s->r, rc = s->rc;
    const double Dw = s->Dw, Dpw = s->Dpw, Hw = s->Hw, w = s->w;
    const double x1 = s->x1, x2 = s->x2, xc1 = s->xc1, xc2 = s->xc2;
    // The calls below must fill exactly the 30 slots of e, and their positions matter: 0 to 8 are
    // the left housing washer, 9 and 10 the ball circles, 11 to 19 the right housing washer, 20 to
    // 29 the central washer.
    int n = 0;
    auto line = [&](double a, double b, double c, double d) {
        e[n++] = ThrustElem{0, {a, b, c, d, 0}};
    };
    auto arc = [&](double cx, double cy, double rr, double a1, double a2) {
        e[n++] = ThrustElem{1, {cx, cy, rr, a1, a2}};
    };
    line(0, dh / 2 + r, 0, D / 2 - r);
    line(Hw, D / 2 - r, Hw, Dpw / 2 + w);
    line(Hw, Dpw / 2 - w, Hw, dh / 2 + r);
    line(r, D / 2, Hw - r, D / 2);
    line(r, dh / 2, Hw - r, dh / 2);
    arc(r, D / 2 - r, r, 90, 180);
    arc(r, dh / 2 + r, r, 180, 270);
    arc(Hw - r, D / 2 - r, r, 0, 90);
    arc(Hw - r, dh / 2 + r, r, 270, 360);
    arc(x1, Dpw / 2, Dw / 2, 0, 360);
    arc(x2, Dpw / 2, Dw / 2, 0, 360);
    line(H, dh / 2 + r, H, D / 2 - r);
    line(H - Hw, D / 2 - r, H - Hw, Dpw / 2 + w);
    line(H - Hw, Dpw / 2 - w, H - Hw, dh / 2 + r);
    line(H - Hw + r, D / 2, H - r, D / 2);
    line(H - Hw + r, dh / 2, H - r, dh / 2);
    arc(H - r, D / 2 - r, r, 0, 90);
    arc(H - r, dh / 2 + r, r, 270, 360);
    arc(H - Hw + r, D / 2 - r, r, 90, 180);
    arc(H - Hw + r, dh / 2 + r, r, 180, 270);
    line(xc1, Dc / 2 - rc, xc1, Dpw / 2 + w);
    line(xc1, Dpw / 2 - w, xc1, dc / 2 + rc);
    line(xc2, Dpw / 2 - w, xc2, dc / 2 + rc);
    line(xc2, Dc / 2 - rc, xc2, Dpw / 2 + w);
    line(xc1 + rc, Dc / 2, xc2 - rc, Dc / 2);
    line(xc1 + rc, dc / 2, xc2 - rc, dc / 2);
    arc(xc1 + rc, Dc / 2 - rc, rc, 90, 180);
    arc(xc1 + rc, dc / 2 + rc, rc, 180, 270);
    arc(xc2 - rc, dc / 2 + rc, rc, 270, 360);
    arc(xc2 - rc, Dc / 2 - rc, rc, 0, 90);
}

// Element e of the upper half, or of the lower half (f = -1): y negated, a
// corner arc a1..a2 turned into 360 - a2 .. 360 - a1; full circles stay.
static void thrust_emit(const ThrustElem* e, double f)
{
    if (!e->is_arc) {
        brg_line(e->v[0], f * e->v[1], e->v[2], f * e->v[3]);
    } else if (f > 0 || (e->v[3] == 0 && e->v[4] == 360)) {
        brg_arc(e->v[0], f * e->v[1], e->v[2], e->v[3], e->v[4]);
    } else {
        // Mirroring reverses the sense of the arc, so the two limits also change places and still
        // ascend: 270..360 becomes 0..90.
        brg_arc(e->v[0], -e->v[1], e->v[2], 360 - e->v[4], 360 - e->v[3]);
    }
}

static void thrust_sections(const ThrustSizes* s, const ThrustElem e[30], double f)
{
    // The sign of f moves only the ball centre. The raceway arcs are symmetric about the
    // horizontal through that centre, so the same angles serve both halves.
    const double Dw = s->Dw, yb = f * s->Dpw / 2, beta = s->beta_2d;
    double spacing = 0;
    hatch_spacing_for_size(s->H / 5, &spacing);
    set_pen(1, 1, 1);
    hatch_begin(45, spacing);
    // Stops before the full ball circles at 9 and 10; the raceway arc that follows closes the
    // washer's boundary instead.
    for (int i = 0; i < 9; i++) thrust_emit(&e[i], f);
    brg_arc(s->x1, yb, Dw / 2, 180 - beta, 180 + beta);
    hatch_end();
    hatch_spacing_for_size(s->H / 5, &spacing);
    set_pen(7, 1, 1);
    set_pen(1, 1, 1);
    hatch_begin(45, spacing);
    for (int i = 11; i < 20; i++) thrust_emit(&e[i], f);
    // Written around 360 so that the limits ascend through the zero direction, about 303.75 to
    // 416.25 in the example.
    brg_arc(s->x2, yb, Dw / 2, 360 - beta, 360 + beta);
    hatch_end();
    hatch_spacing_for_size(s->H / 5, &spacing);
    set_pen(7, 1, 1);
    set_pen(1, 1, 1);
    hatch_begin(135, spacing);
    for (int i = 20; i < 30; i++) thrust_emit(&e[i], f);
    brg_arc(s->x1, yb, Dw / 2, 360 - beta, 360 + beta);
    brg_arc(s->x2, yb, Dw / 2, 180 - beta, 180 + beta);
    hatch_end();
}

static void thrust_view(const ThrustSizes* s)
{
    const double dc = s->dc, dh = s->dh, H = s->H, r = s->r, rc = s->rc, Hw = s->Hw;
    const double xc1 = s->xc1, xc2 = s->xc2, Mc = s->Mc, Mh = s->Mh;
    ThrustElem e[30] = {};
    thrust_outline(s, e);

    set_pen(7, 1, 1);
    for (const ThrustElem& x : e) thrust_emit(&x, 1);
    thrust_sections(s, e, 1);
    set_pen(7, 1, 1);
    for (const ThrustElem& x : e) thrust_emit(&x, -1);
    thrust_sections(s, e, -1);

    set_pen(7, 1, 1);
    const double marks[22] = {H,   0,      xc1, 0,      xc2, 0,       0,   Mh / 2, 0,   -Mh / 2, H,
                              Mh / 2, H,   -Mh / 2, xc1, Mc / 2, xc1, -Mc / 2, xc2, Mc / 2, xc2, -Mc / 2};
    for (int i = 0; i < 11; i++) out_point(marks[2 * i], marks[2 * i + 1]);

    // The housing washers' faces continued towards the axis, then the
    // central washer's bore edges, by the section code.
    char code = part_sel_char(0);
    if (code == '0' || code == '1' || code == '3' || code == '4') {
        const double yb = dh / 2 + r;
        brg_line(0, yb, 0, Mc / 2);
        brg_line(Hw, yb, Hw, Mc / 2);
        brg_line(Hw, -yb, Hw, -Mc / 2);
        brg_line(0, -yb, 0, -Mc / 2);
        brg_line(H, -yb, H, -Mc / 2);
        brg_line(H - Hw, -yb, H - Hw, -Mc / 2);
        brg_line(H - Hw, yb, H - Hw, Mc / 2);
        brg_line(H, yb, H, Mc / 2);
    }
    // A full line crosses the whole bore from corner to corner; a pair covers just the height of
    // the corner radius, above and below the axis.
    auto full = [&](double x) { brg_line(x, dc / 2 + rc, x, -(dc / 2 + rc)); };
    auto pair = [&](double x) {
        brg_line(x, dc / 2, x, dc / 2 + rc);
        brg_line(x, -dc / 2, x, -(dc / 2 + rc));
    };
    // Code 0 gives both faces full lines, 3 the left face only, 4 the right face only, and 1 gives
    // both faces pairs. Other codes add nothing here.
    if (code == '0') {
        full(xc1);
        full(xc2);
    } else if (code == '3') {
        full(xc1);
        pair(xc2);
    } else if (code == '4') {
        full(xc2);
        pair(xc1);
    } else if (code == '1') {
        pair(xc2);
        pair(xc1);
    }

    // The centre lines reach 1.3 ball radii from the centre, so they stand out of the circle by
    // 0.3 of a radius.
    const double c = 1.3 * s->Dw / 2, y = s->Dpw / 2;
    set_pen(1, 1, 7);
    for (double x : {s->x1, s->x2}) {
        brg_line_m(x - c, y, x + c, y);
        brg_line_m(x, y - c, x, y + c);
    }
}

int bearing2row03_body()
{
    ThrustSizes s = {};
    // Rejected sizes end the program before any output, with the same return value 0 as a finished
    // run.
    if (!thrust_sizes(&s)) return 0;
    if (part_mode != 0)
        thrust_model(&s);
    else
        thrust_view(&s);
    return 0;
}

PART_PROGRAM(bearing2row03_body)
