// The canvas of the beam dialog; see beam_draw.h.
#include "mech/calc/beam/beam_draw.h"

#include <cmath>

#include "model2d/scr_output.h"
#include "ui/dlg.h"

using namespace beam;

namespace {

// Draws the beam, its supports and loads, and the result diagrams as straight pixel strokes on a
// dialog canvas. The scheme and the diagrams place their strokes between begin and end and turn
// positions into columns with px, so p.scale must already match the beam length. A diagram scans
// the nodes for its extremes, lets scaling choose factor and baseline, draws the baseline with the
// supports, and last the curve. The pen is shared state that helpers change without restoring, so
// it must be chosen again after calling one.
const double DEG = 0.017453292519943295;

// Position 0 lands on column 40 and the beam's end on canvas_width - 40, because scale is
// (canvas_width - 80) / length. With width 510 and length 1000 the scale is 0.43, and x = 500
// gives 215 + 40 = 255.
int px(const BeamParams& p, double x) { return (int)(p.scale * x + 40); }

void line(int x0, int y0, int x1, int y1)
{
    scr_px_move(x0, y0);
    scr_px_draw(x1, y1);
}

// Selects and clears the canvas; end() restores the screen and shows the form.
void begin(const BeamParams& p)
{
    dlg_canvas_select(p.form, 1, p.canvas_item);
    dlg_canvas_select(p.form, 2, p.canvas_item);
}
void end(const BeamParams& p)
{
    dlg_canvas_select(p.form, 0, p.canvas_item);
    if (p.form) dlg_show_modeless(p.form);
}

void draw_line_load(const BeamLoad& l, const BeamParams& p, int t, int o, int v, int u)
{
    scr_set_pen(4, 1);
    double len = fabs(l.extent);
    // Arrows stand about 10 pixels apart, and the added 1 keeps e from being 0 in the divisions
    // below. A load 95 pixels long gives 10.5, cut to e = 10 gaps and 11 arrows.
    int e = (int)(len * p.scale * 0.1 + 1);
    int hv = (int)(cos(15 * DEG) * u), hs = (int)(sin(15 * DEG) * u);
    int m = v / 2;
    bool uni = l.q_uniform != 0, lin = l.q_linear != 0, pos = l.extent > 0;
    int top = 0, last_x = 0;
    for (int i = 0; i <= e; ++i) {
        int q = px(p, i == e ? l.from + len : l.from + len * i / e);
        int step = i * m / e;
        // The heights show the shape of the load, not its size. A uniform load keeps one height, a
        // linear one grows away from l.position, and both together grow on top of m. With a
        // negative extent the position is the right end, so the steps fall from left to right.
        if (uni && !lin) top = o + t + m;
        else if (!uni && pos) top = o + t + hv + step;
        else if (!uni) top = o + t + hv + m - step;
        else if (pos) top = o + t + m + step;
        else top = o + t + 2 * m - step;
        line(q, t + o, q - hs, t + o + hv);
        line(q, t + o, q + hs, t + o + hv);
        line(q, t + o, q, top);
        last_x = q;
    }
    int ys;
    if (uni && !lin) ys = o + t + m;
    else if (!uni && pos) ys = t + o + hv;
    else if (!uni) ys = o + t + hv + m;
    else if (pos) ys = o + t + m;
    else ys = o + t + v;
    line(last_x, top, px(p, l.from), ys);
}

void draw_force(const BeamLoad& l, const BeamParams& p, int t, int o, int v, int u, double beta)
{
    scr_set_pen(2, 1);
    int q = px(p, l.position);
    double a = l.angle;
    int ex = q - (int)(v * sin(a * DEG)), ey = t + o + (int)(v * cos(a * DEG));
    line(q, t + o, ex, ey);
    // A positive force has its head at the beam and a negative one at the free end, so the sign
    // turns the arrow while the shaft stays where the angle puts it.
    if (l.force > 0) {
        line(q, t + o, q - (int)(u * sin((a + beta) * DEG)), t + o + (int)(u * cos((a + beta) * DEG)));
        line(q, t + o, q - (int)(u * sin((a - beta) * DEG)), t + o + (int)(u * cos((a - beta) * DEG)));
    } else {
        line(ex, ey, ex + (int)(u * sin((a - beta) * DEG)), ey - (int)(u * cos((a - beta) * DEG)));
        line(ex, ey, ex + (int)(u * sin((a + beta) * DEG)), ey - (int)(u * cos((a + beta) * DEG)));
    }
}

void draw_moment(const BeamLoad& l, const BeamParams& p, int t, int o, int v, int u, double beta)
{
    scr_set_pen(5, 1);
    int q = px(p, l.position);
    int T = o + t + 3 * v / 4, B = t - o - 3 * v / 4;
    line(q, t + o, q, T);
    line(q, t - o, q, B);
    int K = 2 * u, c = (int)(u * cos(beta * DEG)), s = (int)(u * sin(beta * DEG));
    // The moment is drawn as a couple: the upper arrow runs toward dir and the lower one against
    // it, which is clockwise for a positive moment as y counts upward.
    int dir = l.moment > 0 ? 1 : -1;
    int xt = q + dir * K, xb = q - dir * K;
    line(q, T, xt, T);
    line(xt, T, xt - dir * c, T - s);
    line(xt, T, xt - dir * c, T + s);
    line(q, B, xb, B);
    line(xb, B, xb + dir * c, B - s);
    line(xb, B, xb + dir * c, B + s);
}

void head(int ex, int ey, int u, double theta)
{
    // One stroke of an arrow head, starting at its tip. Theta 0 goes straight up and grows
    // counterclockwise, so callers pass the direction back along the shaft, plus and minus beta.
    line(ex, ey, ex - (int)(u * sin(theta * DEG)), ey + (int)(u * cos(theta * DEG)));
}

void draw_torque(const BeamLoad& l, const BeamParams& p, int t, int o, int v, int u, double beta)
{
    scr_set_pen(6, 1);
    int q = px(p, l.position);
    int a = 3 * v / 8, b = 3 * v / 4;
    if (l.torque > 0) {
        line(q, t + o, q, o + t + a);
        line(q, o + t + a, q + a, o + t + b);
        head(q + a, o + t + b, u, beta + 135);
        head(q + a, o + t + b, u, 135 - beta);
        line(q, t - o, q, t - o - a);
        line(q, t - o - a, q - a, t - o - b);
        head(q - a, t - o - b, u, beta - 45);
        head(q - a, t - o - b, u, -beta - 45);
    } else {
        line(q, t + o, q, o + t + b);
        line(q, o + t + b, q - a, o + t + a);
        head(q - a, o + t + a, u, beta + 315);
        head(q - a, o + t + a, u, 315 - beta);
        line(q, t - o, q, t - o - b);
        line(q, t - o - b, q + a, t - o - a);
        head(q + a, t - o - a, u, beta + 135);
        head(q + a, t - o - a, u, 135 - beta);
    }
}

// The value pair of a node for a force diagram.
void force_pair(const BeamNode& n, int kind, double* left, double* right)
{
    switch (kind) {
    case 0: *left = n.shear_left, *right = n.shear_right; break;
    case 1: *left = n.axial_left, *right = n.axial_right; break;
    case 2: *left = n.moment_left, *right = n.moment_right; break;
    case 3: *left = n.torque_left, *right = n.torque_right; break;
    case 4: *left = n.stress_eq_left, *right = n.stress_eq_right; break;
    case 5: *left = n.stress_axial_left, *right = n.stress_axial_right; break;
    case 6: *left = n.stress_bend_left, *right = n.stress_bend_right; break;
    default: *left = n.stress_tors_left, *right = n.stress_tors_right; break;
    }
}

double displacement(const BeamNode& n, int kind)
{
    switch (kind) {
    // The stored deflection is positive downward while y counts upward, so the sign is turned to
    // make the curve sag where the beam does.
    case 0: return -n.deflection;
    case 1: return n.displ_axial;
    case 2: return n.slope;
    default: return n.twist;
    }
}

// Factor and baseline of a diagram over [min, max] (both holding 0).
void scaling(double mn, double mx, int h, double* f, int* c)
{
    // The extremes land 30 pixels from the canvas edges. For mn = -2, mx = 5 and h = 200 the
    // factor is 140 / 7 = 20 and the baseline 40 + 30 = 70, so the curve spans 30 to 170. A range
    // under 0.001 becomes a flat line at half height instead of a huge factor.
    double e = fabs(mx) + fabs(mn);
    if (e >= 0.001) {
        *f = (h - 60) / e;
        *c = (int)(-mn * *f + 30);
    } else {
        *f = 0;
        *c = (int)(h * 0.5);
    }
}

void baseline_and_supports(const BeamNode* nodes, const BeamParams& p, int c)
{
    scr_set_pen(7, 1);
    line(40, c, p.canvas_width - 40, c);
    for (int i = 0; i < p.node_count; ++i)
        if (nodes[i].support) calc_beam_draw_support(nodes[i].support, nodes[i].x, p, c, 0);
}

}  // namespace

// The symbols have a fixed pixel size. The scheme passes half the band height as dy so that they
// start at the band's edges, while the diagrams pass 0 to hang them from the baseline. Pen 3 stays
// selected on return.
void calc_beam_draw_support(int kind, double x, BeamParams p, int y, int dy)
{
    int q = px(p, x), y0 = y - dy, y1 = y + dy;
    scr_set_pen(3, 1);
    switch (kind) {
    case SUPPORT_ROLLER:
    case SUPPORT_PIN:
        line(q, y0, q - 7, y0 - 18);
        line(q, y0, q + 7, y0 - 18);
        line(q - 7, y0 - 18, q + 7, y0 - 18);
        line(q - 12, y0 - 18, q + 12, y0 - 18);
        if (kind == SUPPORT_ROLLER) {
            line(q - 12, y0 - 21, q + 12, y0 - 21);
            for (int k = 0; k <= 5; ++k) line(q - 8 + 4 * k, y0 - 21, q - 12 + 4 * k, y0 - 25);
        } else {
            for (int k = 0; k <= 5; ++k) line(q - 8 + 4 * k, y0 - 18, q - 12 + 4 * k, y0 - 22);
        }
        break;
    case SUPPORT_CLAMP: {
        line(q, y0, q, y0 - 18);
        line(q, y1, q, y1 + 18);
        // Four rows hatch the upper arm from y1 + 18 down to y1 + 2 and four the lower one from y0
        // - 2 to y0 - 18, with two half strokes a row that meet at q.
        const int rows[8] = {y1 + 18, y1 + 14, y1 + 10, y1 + 6, y0 - 2, y0 - 6, y0 - 10, y0 - 14};
        for (int r : rows) {
            line(q + 4, r, q, r - 4);
            line(q, r, q - 4, r - 4);
        }
        break;
    }
    case SUPPORT_TORSION:
        line(q, y0, q, y0 - 18);
        line(q, y0 - 18, q - 18, y0 - 36);
        line(q, y1, q, y1 + 18);
        line(q, y1 + 18, q + 18, y1 + 36);
        for (int k = 0; k <= 6; ++k) {
            line(q + 3 * k, y1 + 18 + 3 * k, q - 6 + 3 * k, y1 + 18 + 3 * k);
            line(q - 3 * k, y0 - 18 - 3 * k, q + 6 - 3 * k, y0 - 18 - 3 * k);
        }
        break;
    }
}

void calc_beam_draw_scheme(const BeamSection* sections, const BeamSupport* supports, const BeamLoad* loads,
                           BeamParams p)
{
    int w = p.canvas_width, h = p.canvas_height;
    int t = 2 * h / 5, o = h / 50, v = h / 3, u = v / 5;
    begin(p);
    scr_set_pen(7, 1);
    line(40, t - o, w - 40, t - o);
    line(w - 40, t - o, w - 40, t + o);
    line(w - 40, t + o, 40, t + o);
    line(40, t + o, 40, t - o);
    if (sections)
        for (int i = 0; i < p.section_count; ++i) line(px(p, sections[i].end), t - o, px(p, sections[i].end), t + o);
    if (supports)
        for (int i = 0; i < p.support_count; ++i)
            calc_beam_draw_support(supports[i].kind, supports[i].position, p, t, o);
    if (loads) {
        double beta = 20;
        for (int i = p.load_count - 1; i >= 0; --i) {
            const BeamLoad& l = loads[i];
            switch (l.kind) {
            case LOAD_LINE:
                draw_line_load(l, p, t, o, v, u);
                beta = 15;
                break;
            case LOAD_FORCE_POLAR:
            case LOAD_FORCE_XY: draw_force(l, p, t, o, v, u, beta); break;
            case LOAD_MOMENT: draw_moment(l, p, t, o, v, u, beta); break;
            case LOAD_TORQUE: draw_torque(l, p, t, o, v, u, beta); break;
            }
        }
    }
    end(p);
}

void calc_beam_draw_displacements(const BeamNode* nodes, BeamParams p, int kind)
{
    if (!nodes || p.node_count <= 0) return;
    double mn = 0, mx = 0, f;
    int c;
    for (int i = 0; i < p.node_count; ++i) {
        double v = displacement(nodes[i], kind);
        mn = fmin(mn, v);
        mx = fmax(mx, v);
    }
    scaling(mn, mx, p.canvas_height, &f, &c);
    begin(p);
    baseline_and_supports(nodes, p, c);
    scr_set_pen(5, 1);
    for (int k = 0; k + 1 < p.node_count; ++k)
        line(px(p, nodes[k].x), (int)(c + f * displacement(nodes[k], kind)), px(p, nodes[k + 1].x),
             (int)(c + f * displacement(nodes[k + 1], kind)));
    // Ordinates stand at the evenly spaced mesh nodes; nodes inserted for supports, loads or
    // section ends shape the curve without getting one.
    for (int k = 0; k < p.node_count; ++k)
        if (nodes[k].mesh_point)
            line(px(p, nodes[k].x), c, px(p, nodes[k].x), (int)(c + f * displacement(nodes[k], kind)));
    end(p);
}

void calc_beam_draw_forces(const BeamNode* nodes, BeamParams p, int kind)
{
    if (!nodes || p.node_count <= 0) return;
    double mn = 0, mx = 0, f, l, r;
    int c;
    for (int i = 0; i < p.node_count; ++i) {
        force_pair(nodes[i], kind, &l, &r);
        mn = fmin(mn, fmin(l, r));
        mx = fmax(mx, fmax(l, r));
    }
    scaling(mn, mx, p.canvas_height, &f, &c);
    begin(p);
    baseline_and_supports(nodes, p, c);
    scr_set_pen(5, 1);
    for (int k = 0; k + 1 < p.node_count; ++k) {
        double l0, r0, l1, r1;
        force_pair(nodes[k], kind, &l0, &r0);
        force_pair(nodes[k + 1], kind, &l1, &r1);
        // Within an element the line joins the right value of its first node to the left value of
        // its second, so a jump at a node is not smeared along the element.
        line(px(p, nodes[k].x), (int)(c + f * r0), px(p, nodes[k + 1].x), (int)(c + f * l1));
    }
    for (int k = 0; k < p.node_count; ++k) {
        force_pair(nodes[k], kind, &l, &r);
        int q = px(p, nodes[k].x), yl = (int)(c + f * l), yr = (int)(c + f * r);
        if (nodes[k].mesh_point) {
            if (l == r) {
                line(q, c, q, yl);
            } else {
                line(q, c, q, yr);
                line(q, c, q, yl);
            }
        } else if (l != r) {
            // At an inserted node the neighbouring element lines can end at different heights, and
            // this vertical stroke closes the jump.
            line(q, yr, q, yl);
        }
    }
    if (kind == 4) {
        scr_set_pen(2, 1);
        // The limit line appears once the peak passes limit / 1.2: with a limit of 200, a peak of
        // 170 gives 204 and shows it. On a canvas 200 high the line then stays below 30 + 1.2 *
        // 140 = 198.
        if (1.2 * mx > p.stress_limit) {
            int y = (int)(f * p.stress_limit + c);
            line(40, y, p.canvas_width - 40, y);
        }
    }
    end(p);
}
