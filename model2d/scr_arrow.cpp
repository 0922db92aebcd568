/*
 * Builds arrowheads as small polylines, places them on the ends of segments, polylines and arcs,
 * and draws construction lines across the zoomed view. arrow_shape makes a head with its tip at
 * the origin; shape_output turns it, moves it to the tip and passes it to the arrow_polygon hook
 * or to scr_polyline. Lines and arcs are drawn before their heads, and cut back first for the
 * closed style '1'. Construction lines are stored as one number each and take their end points
 * from view_zoom_rect when drawn.
 */
#include "model2d/scr_arrow.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "model2d/dim_style.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"

double cons_horz_list[CONS_HORZ_MAX];
int32_t& cons_horz_count = drw_header[DRW_HDR_CONS_HORZ];
double cons_vert_list[CONS_VERT_MAX];
int32_t& cons_vert_count = drw_header[DRW_HDR_CONS_VERT];
double cons_ang1_list[CONS_ANG_MAX];
int32_t& cons_ang1_count = drw_header[DRW_HDR_CONS_ANG1];
double cons_ang2_list[CONS_ANG_MAX];
int32_t& cons_ang2_count = drw_header[DRW_HDR_CONS_ANG2];
double cons_angle1, cons_angle2;

static const double PI = 3.14159265358979323846;
static const double RAD = PI / 180.0;

enum { SHAPE_MAX = 500 };   // coordinates: the plot limit of filled arrowheads

enum FillSpacing { FILL_BY_OUTPUT, FILL_FINE_ONLY };

// Shape of code c in the local frame (tip at the origin, body along +x) into
// pts (x, y pairs); returns the point count.
static int arrow_shape(int c, double a, FillSpacing fill, double* pts)
{
    double L = 1.25 * a, w = 0.176 * L;
    int n = 0;
    auto add = [&](double x, double y) {
        pts[2 * n] = x;
        pts[2 * n + 1] = y;
        n++;
    };
    if (c < '1' || c > '5') c = '3';
    switch (c) {
    case '1':
    case '2':
        add(L, w), add(0, 0), add(L, -w), add(L, w);
        break;
    case '3':
        add(L, w), add(0, 0), add(L, -w);
        break;
    case '5':
        add(0.35 * L, 0.35 * L), add(-0.35 * L, -0.35 * L);
        break;
    case '4': {
        // The fill is a chain of nested triangles of four points each. s is the gap between them
        // and M the limit in coordinates, two a point, which must not exceed SHAPE_MAX, the size
        // of the callers' arrays.
        int inch = drw_is_inch();
        int fine = fill == FILL_FINE_ONLY ? plot_fine_fill == 1 : (plot_output_mode != 0 || plot_fine_fill == 1);
        double s;
        int M;
        if (fine) {
            s = inch ? 0.1 / 25.4 : 0.1;
            M = 500;
        } else if (scr_raster_mode || !scr_to_screen) {
            s = inch ? 0.3 / 25.4 : 0.3;
            M = 500;
        } else {
            s = 0.002 * (view_zoom_rect.x1 - view_zoom_rect.x0);
            M = 80;
        }
        if (!(s > 0)) {   // a degenerate view: the outline alone
            add(L, w), add(0, 0), add(L, -w), add(L, w);
            break;
        }
        // More triangles than the outline holds are never drawn: the count
        // is held to that before it becomes a whole number (an arrow of a
        // damaged drawing can be any length).
        auto triangles = [M](double t) { return !(t < M) ? M : t < 1 ? 1 : (int)t; };
        // Each triangle is 6.5 s shorter than the one around it, as the base moves in by s and the
        // tip by 5.5 s. L 5 and s 0.1 give 5 / 0.65, rounded up to 8.
        int tri = triangles(std::ceil(L / (6.5 * s)));
        if (tri < 4) {
            s = tri * s / 4;
            tri = triangles(std::ceil(L / (6.5 * s)));
        }
        for (int v = 0; v <= tri && 2 * n + 8 < M; v++) {
            double A = L - v * s;
            double h = 0.176 * A - 1.25 * s * v;
            // The half-width often runs out before the count: with L 5 and s 0.1 it is 0.88 -
            // 0.1426 v, positive at v 6 and negative at 7, so seven triangles are made.
            if (!(h > 0)) break;
            add(A, h), add(5.5 * s * v, 0), add(A, -h), add(A, h);
        }
        break;
    }
    }
    return n;
}

// Overwrites pts with the placed shape: turned by phi radians about the tip first, then moved to
// (tx, ty).
static void shape_output(int n, double* pts, double phi, double tx, double ty)
{
    double c = std::cos(phi), s = std::sin(phi);
    for (int i = 0; i < n; i++) {
        double x = pts[2 * i], y = pts[2 * i + 1];
        pts[2 * i] = tx + x * c - y * s;
        pts[2 * i + 1] = ty + x * s + y * c;
    }
    if ((plot_dim_flags & 0x1) && scr_plot_out.arrow_polygon) scr_plot_out.arrow_polygon(n, pts);
    else scr_polyline(n, pts);
}

// phi points from the tip back along the segment, because the shape's body lies along +x. For (0,
// 0) to (10, 0) with the tip at the end, phi is pi and a head of size 2 reaches back to x 7.5. A
// segment of no length gets angle 0.
void scr_draw_arrowhead(int code, int at_end, const double* seg, double a)
{
    double pts[SHAPE_MAX];
    int n = arrow_shape(code, a, FILL_BY_OUTPUT, pts);
    double phi, tx, ty;
    if (at_end) {
        phi = seg[0] == seg[2] && seg[1] == seg[3] ? 0.0 : std::atan2(seg[1] - seg[3], seg[0] - seg[2]);
        tx = seg[2];
        ty = seg[3];
    } else {
        phi = seg[0] == seg[2] && seg[1] == seg[3] ? 0.0 : std::atan2(seg[3] - seg[1], seg[2] - seg[0]);
        tx = seg[0];
        ty = seg[1];
    }
    shape_output(n, pts, phi, tx, ty);
}

// Works on the decimal digits: 3 gives '0' and '3', 12 gives '1' and '3', and 402 gives '4' and
// '2', its middle digit ignored.
void scr_arrow_codes(int code, char* start, char* end)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", code);
    size_t len = std::strlen(digits);
    if (len == 1) {
        *start = '0';
        *end = digits[0];
    } else {
        *start = digits[0];
        *end = len >= 3 ? digits[2] : '3';   // two digits: no third character, an open V
    }
}

// Both cuts are measured from the copy s, so neither affects the other: (0, 0) to (10, 0) with a 2
// and b 4 becomes 2.5 to 5.
void geo_shorten_segment(int short_start, int short_end, double* seg, double a, double b)
{
    Seg2 s = {seg[0], seg[1], seg[2], seg[3]};
    double g = geo_seg_angle(&s);
    double ux = std::cos(g), uy = std::sin(g);
    if (short_start) {
        seg[0] = s.x1 + 1.25 * a * ux;
        seg[1] = s.y1 + 1.25 * a * uy;
    }
    if (short_end) {
        seg[2] = s.x2 - 1.25 * b * ux;
        seg[3] = s.y2 - 1.25 * b * uy;
    }
}

void scr_draw_short_segment(int short_start, int short_end, const double* seg, double a, double b)
{
    double s[4] = {seg[0], seg[1], seg[2], seg[3]};
    geo_shorten_segment(short_start, short_end, s, a, b);
    scr_segment(s);
}

// Segments one by one, the first shortened at its start by 1.25 sa and the
// last at its end by 1.25 sb where asked.
static void shortened_polyline(int n, const double* pts, int short_start, int short_end, double sa, double sb)
{
    for (int i = 0; i + 1 < n; i++) {
        int ss = i == 0 && short_start, se = i == n - 2 && short_end;
        if (ss || se) scr_draw_short_segment(ss, se, pts + 2 * i, sa, sb);
        else scr_segment(pts + 2 * i);
    }
}

// pts must hold 2 n + 2 numbers. The heads get the uncut points, so their tips stay on the true
// ends while the shortened line stops at the base of a closed head.
void scr_draw_arrow_line(int n, const double* pts, int code)
{
    if (n < 2) return;
    char cs, ce;
    scr_arrow_codes(code, &cs, &ce);
    double sa = pts[2 * n], sb = pts[2 * n + 1];
    if (cs != '1' && ce != '1') scr_polyline(n, pts);
    else shortened_polyline(n, pts, cs == '1', ce == '1', sa, sb);
    if (ce != '0') scr_draw_arrowhead(ce, 1, pts + 2 * (n - 2), sb);
    if (cs != '0') scr_draw_arrowhead(cs, 0, pts, sa);
}

// Here at_start and at_end alone decide whether there is a head; a style of 0 does not mean none
// but falls back to the open V.
void scr_polyline_arrows(int at_start, int at_end, int n, const double* pts, double a)
{
    if (n < 2) return;
    int k = dim_arrow_style;
    if (k == 1) shortened_polyline(n, pts, at_start, at_end, a, a);
    else scr_polyline(n, pts);
    if (at_end) scr_draw_arrowhead('0' + k, 1, pts + 2 * (n - 2), a);
    if (at_start) scr_draw_arrowhead('0' + k, 0, pts, a);
}

// Expects an arc from geo_arc_positive. The body follows the tangent into the arc, a quarter turn
// on from the radius at the start and a quarter turn back at the end.
static void arc_head(int code, int at_start, const ArcGeom* arc, double a, FillSpacing fill)
{
    double ang = (at_start ? arc->a0 : arc->a1) * RAD;
    double r = std::fabs(arc->r);
    double pts[SHAPE_MAX];
    int n = arrow_shape(code, a, fill, pts);
    shape_output(n, pts, ang + (at_start ? PI / 2 : -PI / 2), arc->cx + r * std::cos(ang),
                 arc->cy + r * std::sin(ang));
}

void scr_arc_with_arrows(int at_start, int at_end, const ArcGeom* arc, double a)
{
    int k = dim_arrow_style;
    ArcGeom c = geo_arc_positive(arc);
    if (k == 1) {
        ArcGeom cut = c;
        // Turns the head's length into degrees on the arc: size 2 on radius 10 gives atan(0.25),
        // about 14 degrees. Cuts that pass each other leave no arc to draw.
        double d = c.r > 0 ? std::atan(1.25 * a / c.r) / RAD : 0.0;
        if (at_start) cut.a0 += d;
        if (at_end) cut.a1 -= d;
        if (cut.a0 <= cut.a1) scr_draw_arc(&cut);
    } else {
        scr_draw_arc(&c);
    }
    arc_head('0' + k, at_start, &c, a, FILL_FINE_ONLY);
}

void scr_arc_arrowhead(int at_start, const ArcGeom* arc, double a)
{
    ArcGeom c = geo_arc_positive(arc);
    arc_head('3', at_start, &c, a, FILL_BY_OUTPUT);
}

static void cons_segment(double x0, double y0, double x1, double y1)
{
    const double s[4] = {x0, y0, x1, y1};
    scr_segment(s);
}

void scr_consline_horz(double y) { cons_segment(view_zoom_rect.x0, y, view_zoom_rect.x1, y); }
void scr_consline_vert(double x) { cons_segment(x, view_zoom_rect.y0, x, view_zoom_rect.y1); }

// c is the height at x = 0: 45 degrees and c 5 in a view from x 0 to 100 run from (0, 5) to (100,
// 105).
static void consline_angled(double angle_deg, double c)
{
    double t = std::tan(angle_deg * RAD);
    cons_segment(view_zoom_rect.x0, t * view_zoom_rect.x0 + c, view_zoom_rect.x1, t * view_zoom_rect.x1 + c);
}

void scr_consline_ang1(double c) { consline_angled(cons_angle1, c); }
void scr_consline_ang2(double c) { consline_angled(cons_angle2, c); }

// The counts live in the drawing header, apart from the lists, so each loop also stops at its
// list's size to keep the reads inside it.
void scr_conslines_redraw()
{
    scr_set_pen(scr_select_colour, 2);
    for (int i = 0; i < cons_horz_count && i < CONS_HORZ_MAX; i++) scr_consline_horz(cons_horz_list[i]);
    for (int i = 0; i < cons_vert_count && i < CONS_VERT_MAX; i++) scr_consline_vert(cons_vert_list[i]);
    for (int i = 0; i < cons_ang1_count && i < CONS_ANG_MAX; i++) scr_consline_ang1(cons_ang1_list[i]);
    for (int i = 0; i < cons_ang2_count && i < CONS_ANG_MAX; i++) scr_consline_ang2(cons_ang2_list[i]);
    scr_restore_colour();
}
