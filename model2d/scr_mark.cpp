/*
 * Records points into temporary figures, then draws, erases, moves, scales and turns them by id.
 * Between scr_mark_begin and scr_mark_end the record functions fill one shared stream, which the
 * end hands to the figure at the head of scr_mark_list. A stream is a pen word followed by runs
 * (point count, then x, y pairs), dots (0, x, y) and further pen words. scr_mark_draw walks it,
 * sending untouched figures straight to the output and transformed ones through clipping. A
 * figure's origin must be set before its begin, which uses it up.
 */
#include "model2d/scr_mark.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "model2d/ent_store.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"

// Newest first; the list owns its figures and their streams.
MarkFigure* scr_mark_list;
// Non-null only while a figure is being recorded; afterwards the figure owns the block.
int32_t* scr_mark_words;
// Index of the last word written, not a count: the stream holds scr_mark_len + 1 words, because
// word 0 is the starting pen.
int32_t scr_mark_len;
int32_t scr_mark_cap;
int16_t scr_mark_origin[2];

enum { ORIGIN_OUTSIDE = 16378, STREAM_MARGIN = 8 };

// Index of the count word of the open run, or -1 when the next draw must start a new run. An index
// stays valid when the stream is reallocated; a pointer would not.
static int32_t mark_run_at = -1;
static int32_t mark_last[2];
static uint8_t mark_have_last;

// The clipped canvas drawing: the last point and whether the pen is down.
static int32_t clip_last[2];
// While this is 1, the output already stands at clip_last, so the next piece needs no move.
static uint8_t clip_pen_down;

// Converts with truncation and a limit of a thousand million either way, since casting an
// out-of-range double is undefined. The negated test also catches NaN, which gives 0.
static int32_t cv_of(double v)
{
    if (!(v > -1e9)) return v != v ? 0 : -1000000000;
    if (v > 1e9) return 1000000000;
    return (int32_t)v;
}

static int32_t cv_x(double x) { return cv_of((x - view_canvas.x0) / (view_canvas.x1 - view_canvas.x0) * view_canvas_w); }
static int32_t cv_y(double y) { return cv_of((y - view_canvas.y0) / (view_canvas.y1 - view_canvas.y0) * view_canvas_h); }

// ---- recording ------------------------------------------------------------------

static void stream_put(int32_t w)
{
    if (!scr_mark_words) return;
    // Growing early keeps the pre-increment below in bounds. With a hint of 12 the capacity is 20,
    // and it doubles to 40 once scr_mark_len reaches 12.
    if (scr_mark_len >= scr_mark_cap - STREAM_MARGIN) {
        int32_t cap = 2 * scr_mark_cap;
        int32_t* s = (int32_t*)std::realloc(scr_mark_words, 4 * (size_t)cap);
        if (!s) ent_out_of_memory();
        scr_mark_words = s;
        scr_mark_cap = cap;
    }
    scr_mark_words[++scr_mark_len] = w;
}

static void mark_open_run(int32_t x, int32_t y)
{
    stream_put(1);
    mark_run_at = scr_mark_len;
    stream_put(x);
    stream_put(y);
}

// Extends the open run by raising its count in place. Points (10,10), (20,10), a pen word, then a
// draw to (20,30) are stored as 2 10 10 20 10, pen, 2 20 10 20 30: the joint is repeated so that
// the line stays connected.
void scr_mark_record_point(int16_t x, int16_t y, int start_run)
{
    if (!scr_mark_on || !scr_mark_words) return;
    if (start_run) {
        mark_open_run(x, y);
    } else if (mark_run_at >= 0) {
        scr_mark_words[mark_run_at]++;
        stream_put(x);
        stream_put(y);
    } else if (mark_have_last) {
        // A draw after a pen word goes on from the last point in a new run.
        mark_open_run(mark_last[0], mark_last[1]);
        scr_mark_words[mark_run_at]++;
        stream_put(x);
        stream_put(y);
    } else {
        mark_open_run(x, y);
    }
    mark_last[0] = x;
    mark_last[1] = y;
    mark_have_last = 1;
}

void scr_mark_record_dot(int16_t x, int16_t y)
{
    if (!scr_mark_on || !scr_mark_words) return;
    stream_put(0);
    stream_put(x);
    stream_put(y);
    // Closes the run, since its points must be contiguous; a later draw opens a new one from the
    // last run point, which a dot leaves unchanged.
    mark_run_at = -1;
}

void scr_mark_record_word(uint16_t w)
{
    if (!scr_mark_on || !scr_mark_words) return;
    stream_put(w);
    mark_run_at = -1;
}

// Sets the pivot and reference point of the next figure. A point on or beyond the canvas border
// gives the fixed value ORIGIN_OUTSIDE on both axes.
void scr_mark_set_origin(double x, double y)
{
    if (x > view_canvas.x0 && x < view_canvas.x1 && y > view_canvas.y0 && y < view_canvas.y1) {
        scr_mark_origin[0] = view_world_to_cv_x(x);
        scr_mark_origin[1] = view_world_to_cv_y(y);
    } else {
        scr_mark_origin[0] = scr_mark_origin[1] = ORIGIN_OUTSIDE;
    }
}

// A begin during caching or during another recording is ignored, so figures do not nest and the
// first end closes the open one. The hint is the expected number of words; without one the default
// size is taken and the end trims the block.
void scr_mark_begin(int id, int hint)
{
    if (scr_cache_on || scr_mark_on) return;
    if (scr_circle_steps > SCR_CIRCLE_STEPS_MIN) hint = 0;
    MarkFigure* m = (MarkFigure*)std::calloc(1, sizeof(MarkFigure));
    if (!m) ent_out_of_memory();
    m->next = scr_mark_list;
    scr_mark_list = m;
    m->id = (int16_t)id;
    m->origin_x = scr_mark_origin[0];
    m->origin_y = scr_mark_origin[1];
    m->scale = 1.0;
    scr_mark_cap = hint > 0 ? hint + STREAM_MARGIN : MARK_STREAM_DEFAULT;
    if (hint <= 0) m->flags |= MARK_DEFAULT_SIZE;
    std::free(scr_mark_words);
    scr_mark_words = (int32_t*)std::malloc(4 * (size_t)scr_mark_cap);
    if (!scr_mark_words) ent_out_of_memory();
    // Line type in bits 8 to 11, colour in bits 0 to 7: line type 3 with colour 5 gives 0x305
    // beside the pen flags.
    scr_mark_words[0] = (int32_t)(SCR_PEN_FULL | ((scr_linetype & 0xF) << 8) | (scr_colour & 0xFF));
    if (scr_copy_mode == 1) m->flags |= MARK_COPY;
    if (scr_draw_real) m->flags |= MARK_SHOWN;
    if (ent_true_colour == 0) m->flags |= MARK_HIGHLIGHT;
    // The origin serves one figure only; the next one gets 0, 0 unless it sets its own.
    scr_mark_origin[0] = scr_mark_origin[1] = 0;
    scr_mark_len = 0;
    mark_run_at = -1;
    mark_have_last = 0;
    scr_mark_on = 1;
    if ((m->flags & MARK_HIGHLIGHT) && !(m->flags & MARK_COPY) && scr_batch_enable) scr_batch_mark_start();
}

void scr_mark_end()
{
    if (scr_mark_on) {
        if (scr_mark_len > scr_mark_cap) {
            sys_fatal_message(MSG(3431), "Temporary mark stream overflow", 1);
        }
        scr_mark_on = 0;
        MarkFigure* m = scr_mark_list;
        if (m) {
            m->word_count = scr_mark_len;
            if (m->flags & MARK_DEFAULT_SIZE) {
                int32_t* s = (int32_t*)std::realloc(scr_mark_words, 4 * (size_t)(scr_mark_len + 1));
                // A failed shrink leaves the old block valid, so it is simply kept.
                if (s) scr_mark_words = s;
                m->flags &= (uint8_t)~MARK_DEFAULT_SIZE;
            }
            m->words = scr_mark_words;
        } else {
            // The list was emptied during recording, so no figure can take the stream.
            std::free(scr_mark_words);
        }
        scr_mark_words = nullptr;
        scr_mark_cap = 0;
    }
    scr_batch_end(1);
    scr_line_flush(0, 0, 0);
}

// ---- drawing ---------------------------------------------------------------------

static void out_move(int32_t x, int32_t y)
{
    if (scr_batching && scr_batch_solid) scr_batch_step(x, y, 0);
    else scr_cv_move(x, y);
}

static void out_draw(int32_t x, int32_t y)
{
    if (scr_batching && scr_batch_solid) scr_batch_step(x, y, 1);
    else scr_cv_draw(x, y);
}

// Mode 1 only notes the position and lifts the pen; the move is sent once a visible piece follows.
// Otherwise the line from the last point is cut to the canvas. On a 100 by 100 canvas, (-50,20) to
// (50,120) starts at (0,70), ends at (30,100) and leaves the pen up.
void scr_clip_draw(int mode, int32_t x, int32_t y)
{
    const int64_t w = view_canvas_w, h = view_canvas_h;
    // 64 bits, because the cuts below multiply two coordinate differences.
    const int64_t lx = clip_last[0], ly = clip_last[1];
    clip_last[0] = x;
    clip_last[1] = y;
    if (mode == 1) {
        clip_pen_down = 0;
        return;
    }
    auto inside = [&](int64_t px, int64_t py) { return px >= 0 && px <= w && py > 0 && py <= h; };
    if (inside(lx, ly) && inside(x, y)) {
        if (!clip_pen_down) {
            out_move((int32_t)lx, (int32_t)ly);
            clip_pen_down = 1;
        }
        out_draw(x, y);
        return;
    }
    int64_t bx0 = lx < x ? lx : x, bx1 = lx < x ? x : lx, by0 = ly < y ? ly : y, by1 = ly < y ? y : ly;
    // Rejects lines wholly beyond one side. This also means that a vertical line off to the left
    // or right never reaches the divisions by dx, nor a level one above or below those by dy.
    if (bx1 < 0 || bx0 > w || by1 < 0 || by0 > h) {
        clip_pen_down = 0;
        return;
    }
    const int64_t dx = x - lx, dy = y - ly;
    // The start.
    int64_t sx = lx, sy = ly;
    if (sx < 0 || sx > w) {
        int64_t bx = sx < 0 ? 0 : w;
        if (dx == 0) return;
        sy = ly + (bx - lx) * dy / dx;
        sx = bx;
    }
    if (sy < 0 || sy > h) {
        int64_t by = sy < 0 ? 0 : h;
        if (dy == 0) return;
        sx = lx + (by - ly) * dx / dy;
        sy = by;
        // The line passes a corner without touching the canvas: (-50,80) to (20,150) on 100 by 100
        // meets y = 100 at x = -30.
        if (sx < 0 || sx > w) {
            clip_pen_down = 0;
            return;
        }
    }
    // The end.
    int64_t ex = x, ey = y;
    int end_clipped = 0;
    if (ex < 0 || ex > w) {
        int64_t bx = ex < 0 ? 0 : w;
        if (dx == 0) return;
        ey = ly + (bx - lx) * dy / dx;
        ex = bx;
        end_clipped = 1;
    }
    if (ey > h || ey < 0) {
        int64_t by = ey > h ? h : 0;
        if (dy == 0) return;
        ex = lx + (by - ly) * dx / dy;
        ey = by;
        end_clipped = 1;
        if (ex < 0 || ex > w) {
            clip_pen_down = 0;
            return;
        }
    }
    if (!clip_pen_down || sx != lx || sy != ly) out_move((int32_t)sx, (int32_t)sy);
    clip_pen_down = 1;
    out_draw((int32_t)ex, (int32_t)ey);
    // The output stopped at the border, not at the true end point, so the next piece must begin
    // with a move.
    if (end_clipped) clip_pen_down = 0;
}

// Any mode but 1 replaces the recorded colour by 0, which is how a copy-mode figure is erased.
// Parts the word does not flag keep their current value.
static void mark_pen(int32_t word, int mode)
{
    int colour = scr_colour, lt = scr_linetype;
    if (word & SCR_PEN_COLOUR) colour = mode == 1 ? (word & 0xFF) : 0;
    if (word & SCR_PEN_LINETYPE) lt = (word >> 8) & 0xF;
    scr_set_pen(colour, lt);
}

// Scales and turns about (ox, oy) in canvas units, through length and angle. The offset must
// already be added to both the point and the pivot.
static void canvas_turn(const MarkFigure* m, int32_t ox, int32_t oy, int32_t* px, int32_t* py)
{
    double dx = *px - ox, dy = *py - oy;
    double len = std::sqrt(dx * dx + dy * dy);
    double a = (dx == 0 && dy == 0) ? 0 : std::atan2(dy, dx);
    *px = cv_of(ox + m->scale * len * std::cos(a + m->rotation));
    *py = cv_of(oy + m->scale * len * std::sin(a + m->rotation));
}

static double world_x(double cx) { return view_canvas.x0 + cx / view_canvas_w * (view_canvas.x1 - view_canvas.x0); }
static double world_y(double cy) { return view_canvas.y0 + cy / view_canvas_h * (view_canvas.y1 - view_canvas.y0); }

// The stored points are never changed: offset, scale and rotation are applied afresh at each
// drawing, so repeated turns do not add up rounding errors.
static void draw_run(const MarkFigure* m, const int32_t* p, int n, int32_t ox, int32_t oy)
{
    if (!(m->flags & MARK_TRANSFORMED)) {
        out_move(p[0], p[1]);
        for (int i = 1; i < n; i++) out_draw(p[2 * i], p[2 * i + 1]);
        return;
    }
    if (m->rotation != 0) {
        // Turned in world space and clipped to the canvas, so a mark turned
        // far off the canvas cannot leave the canvas range.
        static std::vector<double> pts;
        pts.resize(2 * (size_t)n);
        double wx0 = world_x(ox), wy0 = world_y(oy);
        double c = std::cos(m->rotation), s = std::sin(m->rotation);
        for (int i = 0; i < n; i++) {
            double dx = world_x(p[2 * i] + m->offset_x) - wx0, dy = world_y(p[2 * i + 1] + m->offset_y) - wy0;
            // Counterclockwise in world axes: at 90 degrees and scale 1, a point 10 to the right
            // of the pivot lands 10 above it.
            pts[2 * i] = wx0 + m->scale * (dx * c - dy * s);
            pts[2 * i + 1] = wy0 + m->scale * (dx * s + dy * c);
        }
        scr_polyline(n, pts.data());
        return;
    }
    for (int i = 0; i < n; i++) {
        int32_t x = p[2 * i] + m->offset_x, y = p[2 * i + 1] + m->offset_y;
        if (m->scale != 1.0) canvas_turn(m, ox, oy, &x, &y);
        scr_clip_draw(i == 0 ? 1 : 0, x, y);
    }
}

static void draw_single(const MarkFigure* m, int32_t x, int32_t y, int32_t ox, int32_t oy)
{
    if (!(m->flags & MARK_TRANSFORMED)) {
        scr_px_point(x, y);
        return;
    }
    x += m->offset_x;
    y += m->offset_y;
    canvas_turn(m, ox, oy, &x, &y);
    if (x > view_cv_corners[0] && x < view_cv_corners[2] && y > view_cv_corners[1] && y < view_cv_corners[3])
        scr_px_point(x, y);
}

// Mode 1 draws, mode 0 erases. Hidden figures and those still being recorded, whose words are
// null, are skipped, so callers need not test for them.
void scr_mark_draw(int mode, MarkFigure* m)
{
    if (!m || !(m->flags & MARK_SHOWN) || !m->words) return;
    int xor_mark = !(m->flags & MARK_COPY);
    // An XOR figure disappears when drawn again in the same colours, so erasing it is the same as
    // drawing it.
    if (mode == 0 && xor_mark) mode = 1;
    scr_set_draw_mode(xor_mark ? 0 : 1);
    int batched = (m->flags & MARK_HIGHLIGHT) && xor_mark && scr_batch_enable;
    if (batched) scr_batch_mark_start();
    int32_t ox = m->origin_x + m->offset_x, oy = m->origin_y + m->offset_y;
    const int32_t* w = m->words;
    int32_t count = m->word_count + 1;
    int32_t pos = 0;
    while (pos < count) {
        int32_t v = w[pos] & 0xFFFF;
        if (v & SCR_PEN_WORD) {
            if (!batched) mark_pen(v, mode);
            pos++;
        } else if (v == 0) {
            if (pos + 3 > count) break;
            draw_single(m, w[pos + 1], w[pos + 2], ox, oy);
            pos += 3;
        } else {
            // Stops at a record that would run past the stream. With 6 words, a two-point run at
            // position 1 needs 1 + 1 + 4 = 6 and just fits.
            if (pos + 1 + 2 * v > count) break;
            draw_run(m, w + pos + 1, v, ox, oy);
            pos += 1 + 2 * v;
        }
    }
    if (batched) scr_batch_end(1);
    if (xor_mark) scr_set_draw_mode(1);
    if (!scr_batching) scr_line_flush(0, 0, 0);
}

// ---- operations by id -----------------------------------------------------------------

MarkFigure* scr_mark_find(int id)
{
    for (MarkFigure* m = scr_mark_list; m; m = m->next)
        if (m->id == id) return m;
    return nullptr;
}

int scr_mark_show(int id, int on)
{
    MarkFigure* m = scr_mark_find(id);
    if (!m) return 1;
    int shown = (m->flags & MARK_SHOWN) != 0;
    if (on && !shown) {
        // The flag must be set before drawing and, below, cleared only after erasing, because
        // scr_mark_draw ignores figures without it.
        m->flags |= MARK_SHOWN;
        scr_mark_draw(1, m);
    } else if (!on && shown) {
        scr_mark_draw(0, m);
        m->flags &= (uint8_t)~MARK_SHOWN;
    }
    return 0;
}

static const double RAD = 3.14159265358979323846 / 180.0;

// Erases with the old placement, changes it, then draws with the new one; this order matters, as
// XOR erasing must retrace the same pixels. Values replace the earlier ones rather than add to
// them. A hidden figure only stores them. Returns 1 for an unknown id.
static int transform(int id, int set_rot, double deg, int set_scale, double scale, int set_pos, double x,
                     double y)
{
    MarkFigure* m = scr_mark_find(id);
    if (!m) return 1;
    scr_mark_draw(0, m);
    if (set_rot) m->rotation = deg * RAD;
    if (set_scale) m->scale = scale;
    if (set_pos) {
        // Brings the origin exactly onto the target: with origin 100 and target 250 the offset is
        // 150, and a point stored at 110 appears at 260.
        m->offset_x = cv_x(x) - m->origin_x;
        m->offset_y = cv_y(y) - m->origin_y;
    }
    m->flags |= MARK_TRANSFORMED;
    scr_mark_draw(1, m);
    return 0;
}

int scr_mark_set_angle(int id, double deg) { return transform(id, 1, deg, 0, 0, 0, 0, 0); }
int scr_mark_set_scale(int id, double scale) { return transform(id, 0, 0, 1, scale, 0, 0, 0); }
int scr_mark_set_rot_scale(int id, double deg, double scale) { return transform(id, 1, deg, 1, scale, 0, 0, 0); }
int scr_mark_move_to(int id, double x, double y) { return transform(id, 0, 0, 0, 0, 1, x, y); }
int scr_mark_place(int id, double deg, double x, double y) { return transform(id, 1, deg, 0, 0, 1, x, y); }

static void mark_free(MarkFigure* m)
{
    std::free(m->words);
    std::free(m);
}

static void unlink(MarkFigure* m)
{
    for (MarkFigure** p = &scr_mark_list; *p; p = &(*p)->next) {
        if (*p == m) {
            *p = m->next;
            return;
        }
    }
}

int scr_mark_delete(int id)
{
    MarkFigure* m = scr_mark_find(id);
    if (!m) return 1;
    scr_mark_draw(0, m);
    unlink(m);
    mark_free(m);
    return 0;
}

// Flips each shown XOR figure without touching its flags, so calls must come in pairs to restore
// the picture.
void scr_mark_toggle_xor()
{
    for (MarkFigure* m = scr_mark_list; m; m = m->next)
        if ((m->flags & MARK_SHOWN) && !(m->flags & MARK_COPY)) scr_mark_draw(1, m);
}

void scr_mark_clear_all()
{
    while (MarkFigure* m = scr_mark_list) {
        scr_mark_draw(0, m);
        scr_mark_list = m->next;
        mark_free(m);
    }
}

// Unlike scr_mark_clear_all, this frees the figures without erasing them from the picture.
void scr_mark_forget_all()
{
    while (MarkFigure* m = scr_mark_list) {
        scr_mark_list = m->next;
        mark_free(m);
    }
}

// A canvas point moved onto the new canvas, kept well inside the int32 range.
static int32_t rescaled(int32_t c, int32_t offset, int32_t o, double s)
{
    // For example, point 110 with offset 5, new corner 15 and scale 2 gives 200.
    double v = std::trunc(s * ((double)c + offset - o) + 0.5);
    const double limit = 1073741824.0;
    return (int32_t)(v < -limit ? -limit : v > limit ? limit : v);
}

// Works the offset into the points and the origin, then zeroes it so that it does not count twice;
// scale and rotation stay, as they act about the origin. Nothing is erased first, so the old
// picture must already be gone.
void scr_mark_rescale_all(int32_t ox, int32_t oy, double s)
{
    for (MarkFigure* m = scr_mark_list; m; m = m->next) {
        int32_t* w = m->words;
        int32_t count = w ? m->word_count + 1 : 0;
        for (int32_t pos = 0; pos < count;) {
            int32_t v = w[pos] & 0xFFFF;
            int32_t points = (v & SCR_PEN_WORD) ? 0 : v == 0 ? 1 : v;
            if (v & SCR_PEN_WORD) {
                pos++;
                continue;
            }
            if (pos + 1 + 2 * points > count) break;
            for (int32_t i = 0; i < points; i++) {
                int32_t* p = w + pos + 1 + 2 * i;
                p[0] = rescaled(p[0], m->offset_x, ox, s);
                p[1] = rescaled(p[1], m->offset_y, oy, s);
            }
            pos += 1 + 2 * points;
        }
        m->origin_x = rescaled(m->origin_x, m->offset_x, ox, s);
        m->origin_y = rescaled(m->origin_y, m->offset_y, oy, s);
        m->offset_x = m->offset_y = 0;
        // Drawn from now on through the clipped path: its points may lie far
        // off the new canvas.
        m->flags |= MARK_TRANSFORMED;
        if (m->flags & MARK_SHOWN) scr_mark_draw(1, m);
    }
}

// Keeps the ids from first to last inclusive and erases the rest. After a removal p stays put,
// since its link already leads to the next figure.
void scr_mark_free_outside(int first, int last)
{
    MarkFigure** p = &scr_mark_list;
    while (MarkFigure* m = *p) {
        if (m->id >= first && m->id <= last) {
            p = &m->next;
            continue;
        }
        scr_mark_draw(0, m);
        *p = m->next;
        mark_free(m);
    }
}

// ---- ready-made marks ---------------------------------------------------------------

static void ready_made(int id, double x, double y, int hint, int kind)
{
    double h = 6 * view_px_size, v = 6 * view_px_size * 1.57 / view_aspect;
    scr_set_draw_mode(0);
    scr_mark_set_origin(x, y);
    scr_set_pen(ent_highlight_colour, 1);
    scr_mark_begin(id, hint);
    if (kind == 0) {
        const double a[4] = {x - h, y, x + h, y}, b[4] = {x, y - v, x, y + v};
        scr_segment(a);
        scr_segment(b);
    } else if (kind == 1) {
        const double a[4] = {x - h, y - v, x + h, y + v}, b[4] = {x - h, y + v, x + h, y - v};
        scr_segment(a);
        scr_segment(b);
    } else {
        const double s[4][4] = {{x - h, y - v, x + h, y - v},
                                {x + h, y - v, x + h, y + v},
                                {x + h, y + v, x - h, y + v},
                                {x - h, y + v, x - h, y - v}};
        for (const auto& seg : s) scr_segment(seg);
    }
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

void scr_mark_plus(int id, double x, double y) { ready_made(id, x, y, 12, 0); }
void scr_mark_xcross(int id, double x, double y) { ready_made(id, x, y, 12, 1); }
void scr_mark_box(int id, double x, double y) { ready_made(id, x, y, 22, 2); }
