/*
 * Turns world-coordinate moves and draws into output on whichever target the switches select. A
 * pen change or polyline runs through a template shared by the main thread and the band workers'
 * jobs; the main thread's points then go through scr_route, while a job's points go straight into
 * its own cache. On the direct screen path canvas points become pixels, and solid segments gather
 * in scr_pending_line until scr_line_flush sends them. The setters for colour, line type and draw
 * mode flush before they touch a graphics context, because a waiting run must still go out with
 * the old settings.
 */
#include "model2d/scr_output.h"

#include <cmath>

#include "core/layout_files.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/asoc_params.h"
#include "model2d/pal_cells.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"

int32_t scr_colour = -1000;
int32_t scr_linetype = -1000;
uint8_t scr_copy_mode = 255;
int32_t scr_gc_colour = -1;

uint8_t scr_clear_suppressed;
uint8_t scr_to_screen = 1;
uint8_t scr_draw_real = 1;
uint8_t scr_probe_hit;
int32_t scr_raster_mode;
uint8_t scr_output_on = 1;
uint8_t scr_track_ext;
uint8_t scr_track_ext_next;
double scr_extents[4];
uint8_t scr_piece_marks;
uint8_t scr_cache_on, scr_mark_on;
uint8_t scr_batching, scr_batch_solid = 1;
uint8_t scr_beep_on = 1;

int32_t scr_select_colour = 12;
int32_t ent_highlight_colour = 13;
uint8_t ent_true_colour = 1;
uint8_t scr_temp_draw_on;
uint8_t inp_rubber_line_on;
int32_t scr_temp_colour = 13;

int32_t scr_pen_px[2];
uint8_t scr_pen_fresh;
int16_t scr_pending_line[SCR_PENDING_MAX][2];
int32_t scr_pending_count;

ScrPenWidth scr_pen_widths[9];
double scr_pen_scale = 1.0;
int32_t scr_raster_w = 1, scr_raster_h = 1;

ScrPlotOutput scr_plot_out;
int32_t plot_output_mode;
int32_t plot_pass_colour;
int32_t plot_dim_flags;
int32_t plot_fine_fill;
ScrRasterOutput scr_raster_out;
ScrRecorder scr_recorder;

static const double PI = 3.14159265358979323846;
static const double MM_TO_INCH = 0.03937007874015748;

// These are the numbers the X protocol uses for raster functions and line attributes; they are
// handed on unchanged to the scr_x_set calls.
enum { GX_COPY = 3, GX_XOR = 6, LINE_SOLID = 0, LINE_ON_OFF_DASH = 1, CAP_BUTT = 1, JOIN_BEVEL = 2 };

// ---- pen ----------------------------------------------------------------------

// Colour indexes as drawn: bit 0x40 the selection colour (the members and
// reference points of a block open for editing carry it over their own
// colour), 0x80 the highlight colour; anything else outside 0..64 is colour 1.
// The main thread's pen and output switches, and a job's, as the pen and
// polyline code below reads them.
namespace {
// The main thread's side of the templates set_pen_on and polyline_on: each name maps to a global
// switch, a screen setter or an output hook. JobOut has to offer the same names, so a member that
// a template starts to use must be added to both.
struct MainOut {
    static int32_t& colour() { return scr_colour; }
    static int32_t& linetype() { return scr_linetype; }
    static int recording() { return scr_cache_on || scr_mark_on; }
    static int to_screen() { return scr_to_screen; }
    static void screen_colour(int c) { scr_set_colour(c); }
    static void screen_linetype(int t) { scr_set_linetype(t); }
    static void plot_pen(int c)
    {
        // In raster mode nothing is sent, yet set_pen_on still stores the new colour, which
        // scr_pen_width_strokes reads later.
        if (!scr_raster_mode && scr_plot_out.pen) scr_plot_out.pen(c);
    }
    static void plot_line_type(int t)
    {
        if (!scr_raster_mode && scr_plot_out.line_type) scr_plot_out.line_type(t);
    }
    static void pen_word(uint16_t w)
    {
        if (scr_recorder.pen_word) scr_recorder.pen_word(w);
    }
    static uint8_t& track_ext() { return scr_track_ext; }
    static uint8_t& track_ext_next() { return scr_track_ext_next; }
    static void track(double x, double y) { scr_track_point(x, y); }
    static int output_on() { return scr_output_on; }
    // The test of the hook belongs here: cache_word below calls it unchecked, so it may be called
    // only after piece_marks has returned true.
    static int piece_marks() { return scr_piece_marks && scr_cache_on && scr_recorder.cache_word; }
    static void cache_word(uint16_t w) { scr_recorder.cache_word(w); }
    static void move(double x, double y) { scr_move(x, y); }
    static void draw(double x, double y) { scr_draw(x, y); }
};

// The job's side of the same templates. to_screen is fixed at 1, so a pen change takes the screen
// branch and is recorded as on the main thread, but no graphics context is touched. That is why
// screen_colour is empty.
struct JobOut {
    ScrJob* j;
    int32_t& colour() { return j->colour; }
    int32_t& linetype() { return j->linetype; }
    int recording() { return j->recording; }
    static int to_screen() { return 1; }
    static void screen_colour(int) {}
    // set_pen_on leaves storing the line type to this call on the screen branch, as
    // scr_set_linetype does for the main thread; without it each pen call would look like a
    // change.
    void screen_linetype(int t) { j->linetype = t; }
    static void plot_pen(int) {}
    static void plot_line_type(int) {}
    void pen_word(uint16_t w) { scr_job_cache_word(j, w); }
    uint8_t& track_ext() { return j->track_ext; }
    uint8_t& track_ext_next() { return j->track_ext_next; }
    void track(double x, double y) { scr_job_track_point(j, x, y); }
    int output_on() { return j->output_on; }
    int piece_marks() { return j->piece_marks; }
    void cache_word(uint16_t w) { scr_job_cache_word(j, w); }
    void move(double x, double y) { scr_job_move(j, x, y); }
    void draw(double x, double y) { scr_job_draw(j, x, y); }
};
}  // namespace

// Compares the wanted pen with the current one, passes on only what differs and, while recording
// on screen, packs the changes into one word. Bit 0x4000 marks a colour in the low byte, bit
// 0x2000 a line type in bits 8 to 10. Changing to colour 3 and line type 2 together gives 0xC003 |
// 0xA200 = 0xE203; the colour alone gives 0xC003.
template <class O> static void set_pen_on(O& o, int colour, int linetype)
{
    int recording = o.recording();
    int c = scr_pen_colour(colour);
    int t = linetype & 7;
    // Line types run from 1 to 7, so 0, and any value whose low three bits are 0 such as 8, is
    // drawn solid.
    if (t == 0) t = 1;
    uint16_t word = 0;
    if (c != o.colour()) {
        if (o.to_screen()) {
            o.screen_colour(c);
            if (recording) word = (uint16_t)(0xC000 | (c & 0xFF));
        } else {
            o.plot_pen(c);
        }
        // scr_set_colour updates only scr_gc_colour, so the pen's own colour is stored here for
        // the screen and the plot branch alike.
        o.colour() = c;
    }
    if (t != o.linetype()) {
        if (o.to_screen()) {
            o.screen_linetype(t);
            if (recording) word |= (uint16_t)(0xA000 | (t << 8));
        } else {
            o.linetype() = t;
            o.plot_line_type(t);
        }
    }
    // The word stays 0 when neither part changed, so a recording holds pen words only where the
    // pen really switches.
    if (recording && word) o.pen_word(word);
}

void scr_set_pen(int colour, int linetype)
{
    MainOut o;
    set_pen_on(o, colour, linetype);
}

void scr_job_set_pen(ScrJob* job, int colour, int linetype)
{
    JobOut o = {job};
    set_pen_on(o, colour, linetype);
}

// Goes back to the pen that suits the current state. A preview or rubber line comes first, then
// the drawing's own colour and line type from its header, and otherwise the highlight colour; the
// first and last case use solid lines.
void scr_restore_colour()
{
    if (scr_temp_draw_on || inp_rubber_line_on) scr_set_pen(scr_temp_colour, 1);
    else if (ent_true_colour) scr_set_pen(drw_header[DRW_HDR_COLOUR], drw_header[DRW_HDR_LINETYPE]);
    else scr_set_pen(ent_highlight_colour, 1);
}

// ---- world-coordinate output ----------------------------------------------------

// Extents x0, y0, x1, y1 widened to take the point.
static void widen_extents(double* e, double x, double y)
{
    // The four tests are independent, not else branches, so the first point of an empty box sets
    // both its lower and upper bounds: (3, 4) on a box of 1e38 and -1e38 gives 3, 4, 3, 4.
    if (x < e[0]) e[0] = x;
    if (y < e[1]) e[1] = y;
    if (x > e[2]) e[2] = x;
    if (y > e[3]) e[3] = y;
}

void scr_track_point(double x, double y) { widen_extents(scr_extents, x, y); }

// Sends one world point to the active output; draw is 0 for a move and 1 for a line to the point.
// On the screen path the point is recorded first, into the cache in preference to the mark, and
// then drawn.
static int scr_route(double x, double y, int draw)
{
    if (scr_to_screen && scr_draw_real) {
        int16_t cx = view_world_to_cv_x(x), cy = view_world_to_cv_y(y);
        if (scr_cache_on) {
            if (scr_recorder.cache_point) scr_recorder.cache_point(cx, cy, !draw);
        } else if (scr_mark_on) {
            if (scr_recorder.mark_point) scr_recorder.mark_point(cx, cy, !draw);
        }
        if (scr_x_figures_off && scr_cache_on) return 1;   // recorded only: no pixel to find
        // Batching takes the point only while scr_batch_solid is set too; dashed lines otherwise
        // go through the canvas pen, which knows how to dash them.
        if (scr_batch_solid && scr_batching) scr_batch_step(cx, cy, draw);
        else if (draw) scr_cv_draw(cx, cy);
        else scr_cv_move(cx, cy);
    } else if (scr_to_screen) {
        // A mark recorded while drawing is off keeps its figure for a later show.
        if (scr_mark_on && !scr_cache_on && scr_recorder.mark_point)
            scr_recorder.mark_point(view_world_to_cv_x(x), view_world_to_cv_y(y), !draw);
        // The visibility probe draws nothing. Since scr_polyline passes on clipped points, and the
        // borders count as inside, a segment that merely crosses the canvas also sets the hit.
        if (x >= view_canvas.x0 && x <= view_canvas.x1 && y >= view_canvas.y0 && y <= view_canvas.y1)
            scr_probe_hit = 1;
    } else if (scr_raster_mode) {
        const ViewWindow& z = view_zoom_rect;
        // The zoom window is spread over dots 0 to width - 1 and the fraction is cut off. With a
        // window from 0 to 200 and 1001 dots, x = 50 becomes 50 / 200 * 1000 = 250.
        int32_t px = (int32_t)((x - z.x0) / (z.x1 - z.x0) * (scr_raster_w - 1));
        int32_t py = (int32_t)((y - z.y0) / (z.y1 - z.y0) * (scr_raster_h - 1));
        void (*f)(int32_t, int32_t) = draw ? scr_raster_out.draw : scr_raster_out.move;
        if (f) f(px, py);
    } else {
        void (*f)(double, double) = draw ? scr_plot_out.draw : scr_plot_out.move;
        if (f) f(x, y);
    }
    return 1;
}

int scr_move(double x, double y) { return scr_route(x, y, 0); }
int scr_draw(double x, double y) { return scr_route(x, y, 1); }

// Bits, so that one result can report both ends: a segment that enters and leaves the canvas
// returns 1 | 2 | 4 = 7.
enum { CLIP_DROP = 0, CLIP_KEPT = 1, CLIP_START_MOVED = 2, CLIP_END_MOVED = 4 };

// Moves point p (of the segment p-q) onto the canvas border where it lies
// outside; 0 when the segment misses the canvas there.
static int clip_end(double* px, double* py, double qx, double qy, const ViewWindow* c, int* moved)
{
    // The x borders come first, and moving the point along the segment changes its y too, so the y
    // test below works on the moved point. The division by qx - px cannot be by zero here:
    // clip_segment has already dropped segments with both ends beyond the same side.
    if (*px < c->x0 || *px > c->x1) {
        double bx = *px < c->x0 ? c->x0 : c->x1;
        *py += (qy - *py) * (bx - *px) / (qx - *px);
        *px = bx;
        *moved = 1;
    }
    if (*py < c->y0 || *py > c->y1) {
        double by = *py < c->y0 ? c->y0 : c->y1;
        *px += (qx - *px) * (by - *py) / (qy - *py);
        *py = by;
        *moved = 1;
        // The line passes a corner without touching the canvas. On a canvas of 0 to 10, the
        // segment from (-10, 5) to (5, -10) is first moved to (0, -5), then to (-5, 0), which is
        // outside again.
        if (*px < c->x0 || *px > c->x1) return 0;
    }
    return 1;
}

// Clips the segment s in place and returns the CLIP_ bits. Segments wholly inside or wholly beyond
// one side are settled without arithmetic; after CLIP_DROP the coordinates in s may be partly
// moved and must not be used.
static int clip_segment(double* s, const ViewWindow* c)
{
    int in0 = s[0] >= c->x0 && s[0] <= c->x1 && s[1] >= c->y0 && s[1] <= c->y1;
    int in1 = s[2] >= c->x0 && s[2] <= c->x1 && s[3] >= c->y0 && s[3] <= c->y1;
    if (in0 && in1) return CLIP_KEPT;
    if ((s[0] < c->x0 && s[2] < c->x0) || (s[0] > c->x1 && s[2] > c->x1) || (s[1] < c->y0 && s[3] < c->y0) ||
        (s[1] > c->y1 && s[3] > c->y1))
        return CLIP_DROP;
    int m0 = 0, m1 = 0;
    // The second end is clipped against the start as it was given, since s[0] and s[1] may have
    // moved to the border by then.
    double ox = s[0], oy = s[1];
    if (!clip_end(&s[0], &s[1], s[2], s[3], c, &m0)) return CLIP_DROP;
    if (!clip_end(&s[2], &s[3], ox, oy, c, &m1)) return CLIP_DROP;
    return CLIP_KEPT | (m0 ? CLIP_START_MOVED : 0) | (m1 ? CLIP_END_MOVED : 0);
}

// Looks up the width entry of the current colour; the table is indexed from colour 1, and an unset
// or zero colour uses that first entry. The width, in drawing units, is written only when the
// result is above 0.
int scr_pen_width_strokes(double* width)
{
    int idx = scr_colour < 1 ? 1 : scr_colour;
    if (idx > 9) return 0;   // no entry: drawn with the plain pen
    const ScrPenWidth& e = scr_pen_widths[idx - 1];
    if (e.strokes <= 0) return 0;
    *width = drw_is_inch() ? e.width_mm * MM_TO_INCH : e.width_mm;
    return e.strokes;
}

template <class O> static int polyline_on(O& o, int n, const double* pts)
{
    // The extents take the whole polyline before clipping and before the output switch is looked
    // at, so an entity is measured even when it is off the canvas or not drawn.
    if (o.track_ext())
        for (int i = 0; i < n; i++) o.track(pts[2 * i], pts[2 * i + 1]);
    // Measuring asked for with track_ext_next starts after this polyline: the current points have
    // already passed the test above, and the next call is the first to be measured.
    if (o.track_ext_next()) {
        o.track_ext() = 1;
        o.track_ext_next() = 0;
    }
    if (!o.output_on()) return 1;
    int pen_up = 1;
    // Moves are made only where a visible piece starts. If segment 0 is inside, segment 1 leaves
    // the canvas and segment 2 comes back, the calls are move, draw, draw, move, draw, and with
    // piece marks on the word 0x1002 goes into the cache before the second move.
    for (int i = 0; i + 1 < n; i++) {
        double s[4] = {pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3]};
        int k = clip_segment(s, &view_canvas);
        if (k == CLIP_DROP) {
            pen_up = 1;
            continue;
        }
        if (pen_up || (k & CLIP_START_MOVED)) {
            if (o.piece_marks() && i > 0) o.cache_word((uint16_t)(0x1000 | i));
            o.move(s[0], s[1]);
            pen_up = 0;
        }
        o.draw(s[2], s[3]);
        if (k & CLIP_END_MOVED) pen_up = 1;
    }
    return 1;
}

int scr_polyline(int n, const double* pts)
{
    double width;
    int strokes;
    // Only solid lines get an emulated width; a dashed line, or a colour without strokes, takes
    // the plain path. The strokes come back through scr_move and scr_draw, not through this
    // function, so there is no recursion.
    if (scr_raster_mode && scr_linetype <= 1 && (strokes = scr_pen_width_strokes(&width)) > 0) {
        scr_wide_polyline(n, pts, width, strokes, 0);
        return 0;
    }
    MainOut o;
    return polyline_on(o, n, pts);
}

int scr_job_polyline(ScrJob* job, int n, const double* pts)
{
    JobOut o = {job};
    return polyline_on(o, n, pts);
}

// A job's screen output: recorded only, as the main thread's with figures
// off.
void scr_job_move(ScrJob* job, double x, double y)
{
    scr_job_cache_point(job, view_world_to_cv_x(x), view_world_to_cv_y(y), 1);
}

void scr_job_draw(ScrJob* job, double x, double y)
{
    scr_job_cache_point(job, view_world_to_cv_x(x), view_world_to_cv_y(y), 0);
}

// Resets the pen, switches and extents for one entity. The unknown pen makes the next
// scr_job_set_pen store both parts, but recording is off until the cache begins. The recorder rec
// is not touched here, so its buffer and length carry over.
void scr_job_start(ScrJob* job)
{
    // The extents start as the store's box of an entity not yet measured.
    const double unset = 1e38;
    job->colour = job->linetype = -1000;
    job->recording = 0;
    job->track_ext = 1;
    job->track_ext_next = 0;
    job->output_on = 1;
    job->piece_marks = job->centre_blocks = 0;
    job->extents[0] = job->extents[1] = unset;
    job->extents[2] = job->extents[3] = -unset;
}

void scr_job_track_point(ScrJob* job, double x, double y) { widen_extents(job->extents, x, y); }

int scr_segment(const double* pts) { return scr_polyline(2, pts); }

static void clipped_line(double x0, double y0, double x1, double y1)
{
    double s[4] = {x0, y0, x1, y1};
    if (clip_segment(s, &view_canvas) == CLIP_DROP) return;
    scr_move(s[0], s[1]);
    scr_draw(s[2], s[3]);
}

// Builds a thick line from parallel thin ones: for each stroke k a line on both sides at k times
// the scaled width, plus the centre line once. A width of 0.2 with 2 strokes gives lines at 0,
// ±0.2 and ±0.4. Unless open is set, the offset ends of neighbouring segments are joined by short
// lines that close the gaps at corners.
void scr_wide_polyline(int n, const double* pts, double width, int strokes, int open)
{
    if (strokes <= 0 || n < 2) return;
    if (strokes > 3) strokes = 3;
    for (int k = 1; k <= strokes; k++) {
        double d = width * scr_pen_scale * k;
        int have_prev = 0;
        double prev_p[2] = {}, prev_m[2] = {};
        // For a closed polyline the offset ends of its last segment are taken as the previous ones
        // beforehand, so the corner at the start point is joined like the others.
        if (n >= 3 && !open &&
            geo_dist(pts[0], pts[1], pts[2 * n - 2], pts[2 * n - 1]) < geo_tol_point) {
            int last = n - 2;
            // A last segment of no length has no direction, so the one before it is used.
            if (geo_dist(pts[2 * last], pts[2 * last + 1], pts[2 * last + 2], pts[2 * last + 3]) == 0) last--;
            const double* q = pts + 2 * last;
            double g = std::atan2(q[3] - q[1], q[2] - q[0]) + PI / 2;
            prev_p[0] = q[2] + d * std::cos(g);
            prev_p[1] = q[3] + d * std::sin(g);
            prev_m[0] = q[2] - d * std::cos(g);
            prev_m[1] = q[3] - d * std::sin(g);
            have_prev = 1;
        }
        for (int i = 0; i + 1 < n; i++) {
            const double* q = pts + 2 * i;
            // Repeated points are skipped without clearing the previous ends; the join then runs
            // from the last real segment to the next one.
            if (q[0] == q[2] && q[1] == q[3]) continue;
            double g = std::atan2(q[3] - q[1], q[2] - q[0]) + PI / 2;
            double nx = d * std::cos(g), ny = d * std::sin(g);
            if (have_prev && !open) {
                clipped_line(prev_p[0], prev_p[1], q[0] + nx, q[1] + ny);
                clipped_line(prev_m[0], prev_m[1], q[0] - nx, q[1] - ny);
            }
            clipped_line(q[0] + nx, q[1] + ny, q[2] + nx, q[3] + ny);
            if (k == 1) clipped_line(q[0], q[1], q[2], q[3]);
            clipped_line(q[0] - nx, q[1] - ny, q[2] - nx, q[3] - ny);
            prev_p[0] = q[2] + nx;
            prev_p[1] = q[3] + ny;
            prev_m[0] = q[2] - nx;
            prev_m[1] = q[3] - ny;
            have_prev = 1;
        }
    }
}

// ---- screen primitives ----------------------------------------------------------

static void pending_add(int32_t x, int32_t y)
{
    if (scr_pending_count == SCR_PENDING_MAX) {
        // A run longer than the buffer goes out in pieces that share a point.
        int16_t lx = scr_pending_line[SCR_PENDING_MAX - 1][0], ly = scr_pending_line[SCR_PENDING_MAX - 1][1];
        scr_x_lines(SCR_GC_SOLID, scr_pending_line, scr_pending_count);
        scr_pending_line[0][0] = lx;
        scr_pending_line[0][1] = ly;
        scr_pending_count = 1;
    }
    // Points are stored as 16-bit pairs, the form scr_x_lines hands on directly.
    scr_pending_line[scr_pending_count][0] = (int16_t)x;
    scr_pending_line[scr_pending_count][1] = (int16_t)y;
    scr_pending_count++;
}

static void dashed_px_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (scr_native_dash) scr_x_line(SCR_GC_DASH, x0, y0, x1, y1);
    else scr_dash_line(x0, y0, x1, y1);
}

// Sets the pen and ends the pending run. The fresh flag lets a following draw to the same pixel
// leave a dot.
void scr_cv_move(int32_t cx, int32_t cy)
{
    scr_pen_px[0] = view_cv_to_px_x(cx);
    scr_pen_px[1] = view_cv_to_px_y(cy);
    scr_pen_fresh = 1;
    scr_line_flush(0, 0, 0);
}

void scr_cv_draw(int32_t cx, int32_t cy)
{
    int32_t x = view_cv_to_px_x(cx), y = view_cv_to_px_y(cy);
    if (x == scr_pen_px[0] && y == scr_pen_px[1]) {
        // One pixel for a dot right after a move; a second one would erase
        // it again in XOR mode.
        if (scr_pen_fresh) scr_x_point(SCR_GC_SOLID, x, y);
        scr_pen_fresh = 0;
        return;
    }
    // Dashed lines are sent segment by segment; only solid ones join the pending run. Move A, draw
    // B, draw C leaves A, B, C waiting, and they go out as one polyline at the next flush.
    if (scr_linetype > 1) {
        dashed_px_line(scr_pen_px[0], scr_pen_px[1], x, y);
    } else if (sys_patch_flags & PATCH_DIRECT_LINES) {
        scr_x_line(SCR_GC_SOLID, scr_pen_px[0], scr_pen_px[1], x, y);
    } else {
        // After a flush in mid-run (pen change) the run restarts at the pen.
        if (scr_pen_fresh || scr_pending_count == 0) pending_add(scr_pen_px[0], scr_pen_px[1]);
        pending_add(x, y);
    }
    scr_pen_px[0] = x;
    scr_pen_px[1] = y;
    scr_pen_fresh = 0;
}

// Mode 1 appends a pixel point to the run; any other mode sends the run and ignores x and y. Three
// or more points go as a polyline, two as a single line, and a lone point is discarded without
// drawing.
void scr_line_flush(int mode, int32_t x, int32_t y)
{
    if (mode == 1) {
        pending_add(x, y);
        return;
    }
    if (!scr_native_dash) scr_dash_flush();
    if (scr_pending_count >= 3) scr_x_lines(SCR_GC_SOLID, scr_pending_line, scr_pending_count);
    else if (scr_pending_count == 2)
        scr_x_line(SCR_GC_SOLID, scr_pending_line[0][0], scr_pending_line[0][1], scr_pending_line[1][0],
                   scr_pending_line[1][1]);
    scr_pending_count = 0;
}

void scr_px_move(int32_t px, int32_t py)
{
    // The pending run ends here, or its last point would join the new pen.
    if (scr_pending_count) scr_line_flush(0, 0, 0);
    scr_pen_px[0] = px;
    // The caller counts y from the bottom, the pen from the top: in a window 600 pixels high, 100
    // becomes 500.
    scr_pen_px[1] = view_px_h - py;
    scr_pen_fresh = 0;
    if (!scr_native_dash) scr_dash_flush();
}

// Draws at once and never uses the pending run; scr_px_move has already emptied it.
void scr_px_draw(int32_t px, int32_t py)
{
    int32_t x = px, y = view_px_h - py;
    if (scr_linetype <= 1) scr_x_line(SCR_GC_SOLID, scr_pen_px[0], scr_pen_px[1], x, y);
    else dashed_px_line(scr_pen_px[0], scr_pen_px[1], x, y);
    scr_pen_px[0] = x;
    scr_pen_px[1] = y;
}

// ---- graphics-context setters ------------------------------------------------------

void scr_set_colour(int index)
{
    scr_line_flush(0, 0, 0);
    // The batch row follows the index before the range check, so it switches even for an index
    // that the contexts below refuse.
    scr_batch_switch_row(index);
    if (index < 0 || index >= scr_colour_count || index > 255) return;
    int32_t cell = pal_cell_of_colour[index];
    // A colour without a valid palette cell is drawn with pixel 0.
    int32_t pixel = cell >= 0 && cell < 256 ? pal_pixel_of_cell[cell] : 0;
    scr_x_set_foreground(SCR_GC_SOLID, pixel);
    if (scr_native_dash) {
        scr_x_set_foreground(SCR_GC_DASH, pixel);
        scr_x_set_foreground(SCR_GC_ARC_DASH, pixel);
    }
    scr_gc_colour = index;
}

void scr_set_linetype(int type)
{
    scr_line_flush(0, 0, 0);
    int t = type & 7;
    // While marks are batched, dashed line types count as solid for the routing too, so their
    // points also go to the batch.
    scr_batch_solid = (uint8_t)(t == 1 || (scr_mark_batch && scr_batching));
    scr_linetype = t;
    if (scr_native_dash) {
        int n;
        const char* list = scr_dash_list(t, &n);
        scr_x_set_dashes(SCR_GC_DASH, list, n);
        scr_x_set_dashes(SCR_GC_ARC_DASH, list, n);
    } else {
        scr_dash_select(t);
    }
}

void scr_set_draw_mode(int mode)
{
    // The flush comes before the early return, so even a call that leaves the mode as it is ends
    // the pending run.
    scr_line_flush(0, 0, 0);
    if ((mode & 1) == scr_copy_mode) return;
    scr_copy_mode = (uint8_t)(mode & 1);
    int fn = scr_copy_mode ? GX_COPY : GX_XOR;
    scr_x_set_function(SCR_GC_SOLID, fn);
    if (scr_native_dash) {
        scr_x_set_function(SCR_GC_DASH, fn);
        scr_x_set_function(SCR_GC_ARC_DASH, fn);
    }
}

void scr_set_line_width(int pixels)
{
    scr_x_set_line_attributes(SCR_GC_SOLID, pixels, LINE_SOLID, CAP_BUTT, JOIN_BEVEL);
    // The call sets all four attributes together, so the dash style has to be named again whenever
    // the width changes.
    if (scr_native_dash) scr_x_set_line_attributes(SCR_GC_DASH, pixels, LINE_ON_OFF_DASH, CAP_BUTT, JOIN_BEVEL);
}

void scr_beep()
{
    // The beep setting of "system.con" (level 0) keeps the program silent.
    if (scr_beep_on && beep_level != 0) scr_x_bell(20);
}
