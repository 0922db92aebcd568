// The thrust ball bearings' section view.
#include "partprog/bearings/gen_thrust.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

// Describes washer outlines as small line and arc records for the upper half and writes each one
// twice, as given and mirrored below the axis. The same nine-element lists serve both the visible
// outline and the hatch boundary, so the two cannot drift apart. A caller fills a ThrustView, has
// thrust_housing add the housing outline, then calls thrust_section and thrust_finish in that
// order. thrust_washer_contour is separate and yields a contour for the solid model.
ThrustElem thrust_line(double x1, double y1, double x2, double y2)
{
    return ThrustElem{THRUST_LINE, {x1, y1, x2, y2, 0, 0}};
}

ThrustElem thrust_arc(double cx, double cy, double r, double a1, double a2)
{
    return ThrustElem{THRUST_ARC, {cx, cy, r, a1, a2, 0}};
}

ThrustElem thrust_arc3p(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return ThrustElem{THRUST_ARC3P, {x1, y1, x2, y2, x3, y3}};
}

// A mirrored arc needs new angles as well as a negated centre: 90..180 becomes 180..270. Lines and
// three-point arcs only have their y values negated.
void thrust_write(const ThrustElem* e, bool lower)
{
    const double* v = e->v;
    const double s = lower ? -1 : 1;
    if (e->kind == THRUST_LINE)
        brg_line(v[0], s * v[1], v[2], s * v[3]);
    else if (e->kind == THRUST_ARC3P)
        brg_arc3p(v[0], s * v[1], v[2], s * v[3], v[4], s * v[5]);
    else if (lower)
        brg_arc(v[0], -v[1], v[2], 360 - v[4], 360 - v[3]);
    else
        brg_arc(v[0], v[1], v[2], v[3], v[4]);
}

static void write_both(const ThrustElem* list, int n)
{
    for (int i = 0; i < n; i++) {
        thrust_write(&list[i], false);
        thrust_write(&list[i], true);
    }
}

// The inner face at H/3 is two lines with a gap from Dpw/2 - w to Dpw/2 + w, which the groove arc
// closes when the washer is hatched. The outline has to fill exactly nine elements, the number its
// readers use.
static void shaft_washer(const ThrustView* v, ThrustElem out[9])
{
    const double H = v->H, d = v->d, d1 = v->d1, Dpw = v->Dpw, r = v->r, w = v->w;
    out[0] = thrust_line(0, d / 2 + r, 0, d1 / 2 - r);
    out[1] = thrust_line(H / 3, d1 / 2 - r / 2, H / 3, Dpw / 2 + w);
    out[2] = thrust_line(H / 3, Dpw / 2 - w, H / 3, d / 2 + r / 2);
    out[3] = thrust_line(r, d1 / 2, H / 3 - r / 2, d1 / 2);
    out[4] = thrust_line(r, d / 2, H / 3 - r / 2, d / 2);
    out[5] = thrust_arc(r, d1 / 2 - r, r, 90, 180);
    out[6] = thrust_arc(r, d / 2 + r, r, 180, 270);
    out[7] = thrust_arc(H / 3 - r / 2, d1 / 2 - r / 2, r / 2, 0, 90);
    out[8] = thrust_arc(H / 3 - r / 2, d / 2 + r / 2, r / 2, 270, 360);
}

// Reads H, D, D1, Dpw, r and w from the view, so these must be set before the call. back_first
// only swaps slots 4 and 5, which changes the order of output and not the shape.
void thrust_housing(ThrustView* v, double back_top, double outside_end, ThrustElem back, bool back_first)
{
    const double H = v->H, D = v->D, D1 = v->D1, Dpw = v->Dpw, r = v->r, w = v->w;
    ThrustElem* out = v->housing;
    const ThrustElem bore = thrust_line(2 * H / 3 + r / 2, D1 / 2, H - r, D1 / 2);
    out[0] = thrust_line(H, D1 / 2 + r, H, back_top);
    out[1] = thrust_line(2 * H / 3, D / 2 - r / 2, 2 * H / 3, Dpw / 2 + w);
    out[2] = thrust_line(2 * H / 3, Dpw / 2 - w, 2 * H / 3, D1 / 2 + r / 2);
    out[3] = thrust_line(2 * H / 3 + r / 2, D / 2, outside_end, D / 2);
    out[4] = back_first ? back : bore;
    out[5] = back_first ? bore : back;
    out[6] = thrust_arc(H - r, D1 / 2 + r, r, 270, 360);
    out[7] = thrust_arc(2 * H / 3 + r / 2, D / 2 - r / 2, r / 2, 90, 180);
    out[8] = thrust_arc(2 * H / 3 + r / 2, D1 / 2 + r / 2, r / 2, 180, 270);
}

// The groove arc meets the two polylines only if w and theta agree with H and Dw: Dw/2 cos(theta)
// must be H/6 and Dw/2 sin(theta) must be w. For H 22 and Dw 10.08 that gives theta 43.32 and w
// 3.458.
int thrust_washer_contour(double H, double bore, double outside, double r, double Dpw, double Dw, double w,
                          double theta)
{
    int c = contour_begin();
    brg_cline(0, bore / 2 + r, 0, outside / 2 - r);
    const double in[6] = {r, bore / 2, H / 3, bore / 2, H / 3, Dpw / 2 - w};
    contour_polyline(3, in);
    const double out[6] = {r, outside / 2, H / 3, outside / 2, H / 3, Dpw / 2 + w};
    contour_polyline(3, out);
    brg_carc(H / 2, Dpw / 2, Dw / 2, 180 - theta, 180 + theta);
    brg_carc(r, bore / 2 + r, r, 180, 270);
    brg_carc(r, outside / 2 - r, r, 90, 180);
    contour_end();
    return c;
}

// A washer's hatched area: its outline's both halves, then the groove arcs
// a1..a2 about the upper and the lower ball centre.
static void washer_area(const ThrustView* v, double angle, const ThrustElem* list, double a1, double a2)
{
    double s = 0;
    hatch_spacing_for_size(v->H / 2, &s);
    hatch_begin(angle, s);
    write_both(list, 9);
    // Both halves can use the same angles because the groove spans are symmetric about the axis
    // direction: mirroring 180 - theta..180 + theta gives the same span again.
    brg_arc(v->H / 2, v->Dpw / 2, v->Dw / 2, a1, a2);
    brg_arc(v->H / 2, -v->Dpw / 2, v->Dw / 2, a1, a2);
    hatch_end();
}

// Expects v->housing to be filled already, as it draws and hatches that list unchecked.
void thrust_section(const ThrustView* v)
{
    const double H = v->H;
    ThrustElem shaft[9];
    shaft_washer(v, shaft);
    set_pen(7, 1, 1);
    write_both(shaft, 9);
    brg_arc(H / 2, v->Dpw / 2, v->Dw / 2, 0, 360);
    brg_arc(H / 2, -v->Dpw / 2, v->Dw / 2, 0, 360);
    write_both(v->housing, 9);
    set_pen(1, 1, 1);
    washer_area(v, 45, shaft, 180 - v->theta, 180 + v->theta);
    washer_area(v, 135, v->housing, -v->theta, v->theta);
    set_pen(7, 1, 1);
    out_point(H, 0);
    out_point(0, v->m1 / 2);
    out_point(0, -v->m1 / 2);
    out_point(H, v->m2 / 2);
    out_point(H, -v->m2 / 2);
}

void thrust_finish(const ThrustView* v, char code)
{
    const double H = v->H, d = v->d, D1 = v->D1, r = v->r, Dpw = v->Dpw;
    // The lines up to the next set_pen take whatever pen the caller left.
    BrgFaceLines f = brg_face_lines(code);
    if (f.left_full) {
        brg_line(0, d / 2 + r, 0, -(d / 2 + r));
        brg_line_m(H / 3, d / 2 + r / 2, H / 3, d / 2);
    }
    if (f.left_stubs) {
        brg_line_m(0, d / 2, 0, d / 2 + r);
        brg_line(H / 3, -d / 2, H / 3, -(d / 2 + r / 2));
        brg_line(H / 3, d / 2, H / 3, d / 2 + r / 2);
    }
    // The housing washer's lines at x = 2H/3, and its corner pieces, reach
    // down to the shaft.
    if (f.right_full) {
        brg_line(H, D1 / 2 + r, H, -(D1 / 2 + r));
        brg_line_m(2 * H / 3, D1 / 2 + r / 2, 2 * H / 3, d / 2);
    }
    if (f.right_stubs) {
        brg_line_m(H, d / 2, H, D1 / 2 + r);
        brg_line_m(2 * H / 3, d / 2, 2 * H / 3, D1 / 2 + r / 2);
    }
    set_pen(1, 1, 7);
    // The centre lines overrun the ball by 30% of its radius: for Dw 10.08, e is 6.552, and about
    // the centre at 32 they run from 25.448 to 38.552.
    const double e = 1.3 * v->Dw / 2;
    brg_line_m(H / 2 - e, Dpw / 2, H / 2 + e, Dpw / 2);
    brg_line_m(H / 2, Dpw / 2 - e, H / 2, Dpw / 2 + e);
}
