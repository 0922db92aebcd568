/*
 * Draws arcs, circles, point marks and small label glyphs, and records them for later redrawing.
 * Each arc becomes a box and a polyline built from a shared sine and cosine table; then it goes
 * out either as one native arc block or as that polyline. The same template serves the main
 * thread, through the scr_ globals, and a drawing job, through its ScrJob. The table must be
 * filled before an arc is stepped: scr_draw_arc sees to that on first use, scr_job_arc does not.
 * Marks and labels work in window pixels with y up and flip y for the X calls.
 */
#include "model2d/scr_arc.h"

#include <cmath>

#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"

int32_t scr_circle_steps;
double scr_circle_step;
double scr_circle_sin[SCR_CIRCLE_STEPS_MAX + 1];
double scr_circle_cos[SCR_CIRCLE_STEPS_MAX + 1];
uint8_t scr_centre_blocks;

static const double PI = 3.14159265358979323846;
static const double RAD = PI / 180.0;

// In degrees; a shorter arc goes out as a polyline whatever the arc display setting says.
static const double NATIVE_MIN_SWEEP = 15;
// Counts points, not doubles: table points for two turns, with room for the exact start and end.
enum { ARC_PTS_MAX = 2 * SCR_CIRCLE_STEPS_MAX + 4 };

void scr_set_circle_steps(int n)
{
    if (n < SCR_CIRCLE_STEPS_MIN) n = SCR_CIRCLE_STEPS_MIN;
    if (n > SCR_CIRCLE_STEPS_MAX) n = SCR_CIRCLE_STEPS_MAX;
    scr_circle_steps = n;
    scr_circle_step = 360.0 / n;
    for (int k = 0; k < n; k++) {
        scr_circle_sin[k] = std::sin(k * 360.0 / n * RAD);
        scr_circle_cos[k] = std::cos(k * 360.0 / n * RAD);
    }
    // Copying entry 0 instead of computing the sine and cosine of 360 degrees gives a full circle
    // a last point exactly equal to its first.
    scr_circle_sin[n] = scr_circle_sin[0];
    scr_circle_cos[n] = scr_circle_cos[0];
}

// The main thread's output and a job's as the arc code reads them.
namespace {
// Reads the globals at each call, so arc_on sees changes made while it runs. The recorder hooks
// may be null and are tested before use.
struct MainArc {
    static uint8_t& track_ext() { return scr_track_ext; }
    static uint8_t& track_ext_next() { return scr_track_ext_next; }
    static void track(double x, double y) { scr_track_point(x, y); }
    static int cache_on() { return scr_cache_on; }
    static int mark_on() { return scr_mark_on; }
    static int to_screen() { return scr_to_screen && scr_draw_real; }
    static int output_on() { return scr_output_on; }
    static int centre_blocks() { return scr_centre_blocks; }
    static int32_t linetype() { return scr_linetype; }
    static void cache_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
    {
        if (scr_recorder.cache_box) scr_recorder.cache_box(x0, y0, x1, y1);
    }
    static void cache_word(uint16_t w)
    {
        if (scr_recorder.cache_word) scr_recorder.cache_word(w);
    }
    static void cache_point(int16_t x, int16_t y, int start_run)
    {
        if (scr_recorder.cache_point) scr_recorder.cache_point(x, y, start_run);
    }
    static void px_arc(const int32_t* block) { scr_px_arc(block); }
    static void polyline(int n, const double* pts) { scr_polyline(n, pts); }
};

// A job records and does not draw: the cache is on and output is off. to_screen still answers 1,
// so that arc_on can choose the native block and cache it in that form.
struct JobArc {
    ScrJob* j;
    uint8_t& track_ext() { return j->track_ext; }
    uint8_t& track_ext_next() { return j->track_ext_next; }
    void track(double x, double y) { scr_job_track_point(j, x, y); }
    static int cache_on() { return 1; }
    static int mark_on() { return 0; }
    static int to_screen() { return 1; }
    static int output_on() { return 0; }   // figures off: nothing to draw
    int centre_blocks() { return j->centre_blocks; }
    int32_t linetype() { return j->linetype; }
    void cache_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1) { scr_job_cache_box(j, x0, y0, x1, y1); }
    void cache_word(uint16_t w) { scr_job_cache_word(j, w); }
    void cache_point(int16_t x, int16_t y, int start_run) { scr_job_cache_point(j, x, y, start_run); }
    static void px_arc(const int32_t*) {}
    void polyline(int n, const double* pts) { scr_job_polyline(j, n, pts); }
};
}  // namespace

template <class O> static void cache_words(O& o, const uint16_t* w, int n)
{
    for (int i = 0; i < n; i++) o.cache_word(w[i]);
}

// Caches a tag word, the centre in canvas values, and the point one unit further in x and y.
template <class O> static void centre_block(O& o, double cx, double cy)
{
    int16_t x = view_world_to_cv_x(cx), y = view_world_to_cv_y(cy);
    const uint16_t w[5] = {0x1800, (uint16_t)x, (uint16_t)y, (uint16_t)(x + 1), (uint16_t)(y + 1)};
    cache_words(o, w, 5);
}

// The second test finds directions in arcs that run past 360: for 300 to 400, direction 0 fails as
// 0 but passes as 360.
static int passes(double s, double e, double a) { return (s <= a && a <= e) || (s <= a + 360 && a + 360 <= e); }

// The arc after the printer's own arcs and the circle tables were seen to.
template <class O> static int arc_on(O& o, const ArcGeom* arc)
{
    ArcGeom p = geo_arc_positive(arc);
    double cx = p.cx, cy = p.cy, r = p.r, s = p.a0, e = p.a1;
    // Angles of a damaged drawing can lie anywhere: taken into the first
    // turns, so that the table steps below stay in range.
    if (!(std::fabs(s) <= 720 && std::fabs(e) <= 720)) {
        // The negated test above also catches NaN, as comparisons with it are false. A start that
        // is not finite becomes 0, such an end one turn after the start. 1000 to 1100 becomes 280
        // and 20, then 280 to 380.
        s = std::isfinite(s) ? std::fmod(s, 360.0) : 0;
        e = std::isfinite(e) ? std::fmod(e, 360.0) : s + 360;
        if (s < 0) s += 360, e += 360;
        if (e < s) e += 360;
    }
    double sweep = e - s;
    int full = std::fabs(sweep - 360.0) < geo_tol_deg;

    double pts[2 * ARC_PTS_MAX];
    int n = 0;
    double box[4];
    if (!full) {
        double sx = cx + r * std::cos(s * RAD), sy = cy + r * std::sin(s * RAD);
        double ex = cx + r * std::cos(e * RAD), ey = cy + r * std::sin(e * RAD);
        // Each side of the box is the circle's extreme if the arc passes that direction, else the
        // farther of the two ends. For 0 to 90 degrees, radius 10 about the origin, the box is 0,
        // 0, 10, 10.
        box[0] = passes(s, e, 180) ? cx - r : std::fmin(sx, ex);
        box[1] = passes(s, e, 270) ? cy - r : std::fmin(sy, ey);
        box[2] = passes(s, e, 0) || passes(s, e, 360) ? cx + r : std::fmax(sx, ex);
        box[3] = passes(s, e, 90) ? cy + r : std::fmax(sy, ey);
        pts[n++] = sx;
        pts[n++] = sy;
        int steps = scr_circle_steps;
        // The table points lying within the arc; the ends are computed exactly and added
        // separately. With a step of 10 degrees, an arc from 25 to 47 takes k 3 and 4, the points
        // at 30 and 40.
        int k1 = (int)std::ceil(s / scr_circle_step), k2 = (int)std::floor(e / scr_circle_step);
        // A start below zero shifts both bounds by one turn, which keeps their distance. With 36
        // steps, -30 to 20 gives -3 to 2, then 33 to 38, and 37 and 38 wrap to 1 and 2.
        if (k1 < 0) {
            k1 += steps;
            k2 += steps;
        }
        // The bound on n keeps the last place in pts free for the exact end point.
        for (int k = k1; k <= k2 && n < 2 * (ARC_PTS_MAX - 1); k++) {
            int idx = k;
            while (idx > steps) idx -= steps;
            if (idx < 0) continue;
            pts[n++] = cx + r * scr_circle_cos[idx];
            pts[n++] = cy + r * scr_circle_sin[idx];
        }
        pts[n++] = ex;
        pts[n++] = ey;
    } else {
        // A full circle starts at 0 whatever its stored start was, matching the table order and
        // the native block.
        s = 0;
        sweep = 360;
        box[0] = cx - r;
        box[1] = cy - r;
        box[2] = cx + r;
        box[3] = cy + r;
        for (int k = 0; k <= scr_circle_steps; k++) {
            pts[n++] = cx + r * scr_circle_cos[k];
            pts[n++] = cy + r * scr_circle_sin[k];
        }
    }
    int npts = n / 2;
    // Two opposite corners are enough to widen the measured extent by the whole box.
    if (o.track_ext()) {
        o.track(box[0], box[1]);
        o.track(box[2], box[3]);
        // The arc's own polyline is not measured again.
        o.track_ext() = 0;
        o.track_ext_next() = 1;
    }
    // The pixel box takes the part of the arc's box on the canvas (canvas
    // values of points beyond it do not fit 16 bits).
    if (o.cache_on() && box[2] >= view_canvas.x0 && box[0] <= view_canvas.x1 && box[3] >= view_canvas.y0 &&
        box[1] <= view_canvas.y1)
        o.cache_box(view_world_to_cv_x(std::fmax(box[0], view_canvas.x0)),
                    view_world_to_cv_y(std::fmax(box[1], view_canvas.y0)),
                    view_world_to_cv_x(std::fmin(box[2], view_canvas.x1)),
                    view_world_to_cv_y(std::fmin(box[3], view_canvas.y1)));

    double width;
    int strokes;
    // Only when mode and line type allow it is the pen asked for its strokes; width is set by that
    // call. This path leaves before the native and polyline output.
    if (scr_raster_mode && o.linetype() <= 1 && (strokes = scr_pen_width_strokes(&width)) > 0) {
        scr_wide_polyline(npts, pts, width, strokes, 1);
        return 0;
    }

    uint8_t setting = sys_settings[SYS_SET_ARC_DISPLAY];
    // ARC_NEVER_NATIVE wins over ARC_NATIVE_15DEG. With neither bit set, a full circle is native
    // and a 90 degree arc is a polyline.
    int native = (setting & ARC_NEVER_NATIVE) ? 0 : (setting & ARC_NATIVE_15DEG) ? 1 : full;
    if (!scr_native_dash && o.linetype() >= 2) native = 0;
    if (sweep < NATIVE_MIN_SWEEP) native = 0;

    // The whole circle must lie strictly inside the canvas, not just the drawn arc, because the
    // block below describes the circle's bounding square.
    if (o.to_screen() && !o.mark_on() && native && cx - r > view_canvas.x0 && cx + r < view_canvas.x1 &&
        cy - r > view_canvas.y0 && cy + r < view_canvas.y1) {
        // Left, top, right and bottom in canvas values, then start and sweep in 64ths of a degree,
        // the unit of X arcs: a sweep of 90 becomes 5760.
        int32_t block[6] = {view_world_to_cv_x(cx - r), view_world_to_cv_y(cy + r), view_world_to_cv_x(cx + r),
                            view_world_to_cv_y(cy - r), (int32_t)(64 * s + 0.5), (int32_t)(64 * sweep + 0.5)};
        if (o.output_on()) o.px_arc(block);
        if (o.cache_on()) {
            uint16_t w[7] = {0x0800};
            for (int i = 0; i < 6; i++) w[i + 1] = (uint16_t)block[i];
            cache_words(o, w, 7);
            if (o.centre_blocks()) centre_block(o, cx, cy);
            // The polyline's points are cached beside the native block, the first one starting a
            // new run.
            for (int i = 0; i < npts; i++)
                o.cache_point(view_world_to_cv_x(pts[2 * i]), view_world_to_cv_y(pts[2 * i + 1]), i == 0);
            // Widens the cached box from the arc's own to the full circle's. block[3] is the lower
            // edge and block[1] the upper, hence the order.
            o.cache_box((int16_t)block[0], (int16_t)block[3], (int16_t)block[2], (int16_t)block[1]);
        }
        // No polyline follows on this path, so the tracking switched off above is turned on again
        // here.
        if (o.track_ext_next()) {
            o.track_ext() = 1;
            o.track_ext_next() = 0;
        }
        return 1;
    }
    o.polyline(npts, pts);
    if (o.cache_on() && o.centre_blocks()) centre_block(o, cx, cy);
    return 1;
}

int scr_draw_arc(const ArcGeom* arc)
{
    // In this mode the arc is handed over whole, before any table or box is needed; 1 is returned
    // even without a hook.
    if (scr_raster_mode == 2) {
        if (scr_raster_out.arc) scr_raster_out.arc(arc);
        return 1;
    }
    if (scr_circle_steps == 0) scr_set_circle_steps(SCR_CIRCLE_STEPS_MIN);
    MainArc o;
    return arc_on(o, arc);
}

// Steps through the circle tables without filling them, so scr_set_circle_steps must have run
// before.
void scr_job_arc(ScrJob* job, const ArcGeom* arc)
{
    JobArc o = {job};
    arc_on(o, arc);
}

void scr_px_arc(const int32_t* block)
{
    int32_t left = view_cv_to_px_x(block[0]), top = view_cv_to_px_y(block[1]);
    // The pixel width serves as height too, so rounding cannot make the circle an ellipse. Widths
    // of zero or less become 1, which is drawn as a single point.
    int32_t d = view_cv_to_px_x(block[2]) - left;
    if (d <= 0) d = 1;
    if (left + d <= 0 || left - d >= view_px_w || top + d <= 0 || top - d >= view_px_h) return;
    if (d == 1) {
        scr_x_point(SCR_GC_SOLID, left, top);
        return;
    }
    int gc = scr_linetype > 1 && scr_native_dash ? SCR_GC_ARC_DASH : SCR_GC_SOLID;
    scr_x_arc(gc, left, top, d, d, block[4], block[5]);
}

// On the screen a point is a fixed pixel mark, drawn and recorded; for other output it becomes a
// small diamond polyline.
void scr_draw_point(double x, double y)
{
    if (scr_track_ext) scr_track_point(x, y);
    if (scr_to_screen) {
        double m = view_pick_size;
        int inside = x > view_canvas.x0 + m && x < view_canvas.x1 - m && y > view_canvas.y0 + m && y < view_canvas.y1 - m;
        // A mark recorded while drawing is off keeps its point for a later show.
        if (!scr_draw_real && scr_output_on && inside && scr_mark_on && !scr_cache_on && scr_recorder.mark_dot)
            scr_recorder.mark_dot(view_world_to_cv_x(x), view_world_to_cv_y(y));
        if (scr_draw_real && scr_output_on && inside) {
            int16_t cx = view_world_to_cv_x(x), cy = view_world_to_cv_y(y);
            scr_px_point(cx, cy);
            // The cache goes before the mark: with both on, the dot is recorded in the cache
            // alone.
            if (scr_cache_on) {
                if (scr_recorder.cache_dot) scr_recorder.cache_dot(cx, cy);
            } else if (scr_mark_on && scr_recorder.mark_dot) {
                scr_recorder.mark_dot(cx, cy);
            }
        }
        return;
    }
    // Four corners at the pick size from the point, the first repeated to close the outline.
    double d = view_pick_size;
    const double pts[10] = {x, y + d, x - d, y, x, y - d, x + d, y, x, y + d};
    scr_polyline(5, pts);
}

void scr_px_point(int32_t cx, int32_t cy)
{
    int32_t px = view_cv_to_px_x(cx), py = view_px_h - view_cv_to_px_y(cy);
    // The diamond reaches 3 pixels each way; near a window edge it is left out whole rather than
    // clipped.
    if (px < 4 || px + 3 >= view_px_w || py < 4 || py + 3 >= view_px_h) return;
    scr_px_move(px - 3, py);
    scr_px_draw(px, py - 3);
    scr_px_draw(px + 3, py);
    scr_px_draw(px, py + 3);
    scr_px_draw(px - 3, py);
}

static void seg(double x0, double y0, double x1, double y1)
{
    const double p[4] = {x0, y0, x1, y1};
    scr_segment(p);
}

void scr_draw_plus(double x, double y)
{
    // The vertical arm has its own scale to allow for view_aspect: at an aspect of 1.57 both arms
    // are 5 * s long.
    double s = view_px_size, v = s * 1.57 / view_aspect;
    seg(x - 5 * s, y, x + 5 * s, y);
    seg(x, y - 5 * v, x, y + 5 * v);
}

void scr_draw_star(double x, double y)
{
    double s = view_px_size, v = s * 1.57 / view_aspect;
    seg(x - 5 * s, y + 5 * v, x + 5 * s, y - 5 * v);
    seg(x + 5 * s, y + 5 * v, x - 5 * s, y - 5 * v);
    scr_draw_plus(x, y);
}

// Pixel glyphs of the labels: polylines of (x, y) pairs, y up, a count
// before each; 0 ends the glyph.
static const int16_t G_1[] = {7, 5, 0, 5, 12, 2, 9, 1, 10, 5, 14, 6, 14, 6, 0, 0};
static const int16_t G_2[] = {17, 1, 11, 3, 13, 4, 13, 6, 11, 6, 9, 0, 3, 0, 0, 7, 0, 7, 1, 1, 1, 1, 2, 7, 8,
                              7, 12, 5, 14, 2, 14, 0, 12, 0, 11, 0};
static const int16_t G_3[] = {22, 0, 12, 2, 14, 5, 14, 7, 12, 7, 8, 6, 7, 7, 6, 7, 2, 5, 0, 2, 0, 0, 2, 1, 3,
                              3, 1, 4, 1, 6, 3, 6, 5, 4, 7, 6, 9, 6, 11, 4, 13, 3, 13, 1, 11, 0};
static const int16_t G_4[] = {11, 6, 0, 6, 4, 8, 4, 8, 5, 6, 5, 6, 14, 5, 14, 0, 6, 0, 4, 5, 4, 5, 0,
                              4, 5, 5, 5, 12, 1, 5, 5, 6, 0};
static const int16_t G_AT[] = {18, 8, 0, 0, 0, 0, 12, 2, 14, 6, 14, 8, 12, 8, 5, 3, 5, 3, 8, 4, 8, 4, 6, 7, 6,
                               7, 11, 5, 13, 3, 13, 1, 11, 1, 1, 8, 1, 0};
static const int16_t G_A[] = {10, 0, 0, 0, 10, 3, 14, 4, 14, 7, 10, 7, 0, 6, 0, 6, 6, 1, 6, 1, 0,
                              7, 1, 7, 6, 7, 6, 9, 4, 12, 3, 12, 1, 9, 1, 7, 0};
static const int16_t G_E[] = {12, 8, 14, 0, 14, 0, 0, 8, 0, 8, 1, 1, 1, 1, 7, 6, 7, 6, 8, 1, 8, 1, 13, 8, 13, 0};
static const int16_t G_L[] = {6, 0, 14, 0, 0, 8, 0, 8, 1, 1, 1, 1, 14, 0};
static const int16_t G_M[] = {10, 0, 0, 0, 14, 4, 10, 8, 14, 8, 0, 7, 0, 7, 12, 4, 9, 1, 12, 1, 0, 0};
static const int16_t G_P[] = {7, 0, 0, 0, 14, 7, 14, 8, 13, 8, 9, 7, 8, 2, 8,
                              7, 1, 0, 1, 13, 6, 13, 7, 12, 7, 10, 6, 9, 2, 9, 0};
static const int16_t G_S[] = {24, 7, 12, 5, 14, 3, 14, 0, 12, 0, 9, 2, 7, 4, 7, 6, 5, 6, 3, 4, 1, 3, 1, 1, 3,
                              0, 2, 2, 0, 5, 0, 7, 2, 7, 6, 5, 8, 3, 8, 1, 10, 1, 11, 3, 13, 4, 13, 6, 11, 0};
static const int16_t G_X[] = {25, 0, 0, 0, 2, 3, 6, 3, 8, 0, 12, 0, 14, 1, 14, 1, 13, 3, 10, 4, 10, 6, 13, 6, 14, 7,
                              14, 7, 12, 4, 8, 4, 6, 7, 2, 7, 0, 6, 0, 6, 1, 4, 4, 3, 4, 1, 1, 1, 0, 0, 0, 0};

// P, S and X have glyphs for the capital alone; other characters without a glyph give null, which
// scr_draw_glyph skips.
static const int16_t* label_glyph(int ch)
{
    switch (ch) {
    case '1': return G_1;
    case '2': return G_2;
    case '3': return G_3;
    case '4': return G_4;
    case '@': return G_AT;
    case 'A': case 'a': return G_A;
    case 'E': case 'e': return G_E;
    case 'L': case 'l': return G_L;
    case 'M': case 'm': return G_M;
    case 'P': return G_P;
    case 'S': return G_S;
    case 'X': return G_X;
    default: return nullptr;
    }
}

// Moves glyph points by (dx, dy) and flips y: in a window 600 high, y 14 with dy 100 lands on 486.
// More than 32 points are refused; the longest glyph run here has 25.
void scr_px_polyline(int gc, const int16_t* pts, int n, int32_t dx, int32_t dy)
{
    enum { PX_POLY_MAX = 32 };
    if (n < 2 || n > PX_POLY_MAX) return;
    int16_t p[PX_POLY_MAX][2];
    for (int i = 0; i < n; i++) {
        p[i][0] = (int16_t)(pts[2 * i] + dx);
        p[i][1] = (int16_t)(view_px_h - (pts[2 * i + 1] + dy));
    }
    int g = gc == 0 ? SCR_GC_LABEL : SCR_GC_COLOUR1;
    if (n >= 3) scr_x_lines(g, p, n);
    else scr_x_line(g, p[0][0], p[0][1], p[1][0], p[1][1]);
}

void scr_draw_glyph(int gc, int32_t x, int32_t y, int ch)
{
    const int16_t* g = label_glyph(ch);
    if (!g) return;
    // Each round reads a count, draws that many points and steps over their 2 * n values. The
    // glyph for A gives a run of 10, one of 7, then the ending 0.
    while (*g) {
        int n = *g++;
        scr_px_polyline(gc, g, n, x, y);
        g += 2 * n;
    }
}

void scr_draw_point_label(int32_t px, int32_t py, int ch)
{
    if (ch == 0) return;
    int32_t W = view_px_w - 30, H = view_px_h - 80;
    int32_t gx, gy, lx, ly, ex;
    // The label sits up and to the right of the point, and is turned left or down near the right
    // or top edge. In an 800 by 600 window the limits are 770 and 520, so a point at (780, 100)
    // has its leader go to (775, 120), then left to 770. The last branch takes the corner and
    // points exactly on one limit while beyond the other.
    if (px <= W && py <= H) {
        gx = px + 5, gy = py + 25, lx = px + 5, ly = py + 20, ex = px + 10;
    } else if (px < W && py > H) {
        gx = px + 10, gy = py - 15, lx = px + 5, ly = py - 20, ex = px + 10;
    } else if (px > W && py < H) {
        gx = px - 10, gy = py + 25, lx = px - 5, ly = py + 20, ex = px - 10;
    } else {
        gx = px - 15, gy = py - 40, lx = px - 5, ly = py - 20, ex = px - 10;
    }
    int32_t h = view_px_h;
    scr_x_line(SCR_GC_LABEL, px, h - py, lx, h - ly);
    scr_x_line(SCR_GC_LABEL, lx, h - ly, ex, h - ly);
    // A character without a glyph still gets its leader line.
    scr_draw_glyph(0, gx, gy, ch);
}

void scr_draw_seg_pairs(int n, const double* pts)
{
    // n counts points, and an odd last one is ignored: 5 points give two segments.
    for (int i = 0; i + 1 < n; i += 2) scr_segment(pts + 2 * i);
}

void scr_draw_segment(const double* seg4) { scr_polyline(2, seg4); }
