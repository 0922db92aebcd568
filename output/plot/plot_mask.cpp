// Plot masks: quadrilaterals in plotter units over the texts, arrowheads
// and dimension lines inside the plot window, stored as entities of their
// own kind for the time of one plot.
#include <cmath>
#include <cstring>

#include "annotate/dimension/dim_entity.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "output/plot/plot.h"
#include "output/plot/plot_elements.h"

// Covers the texts, arrowheads and dimension lines in the plot window with closed quadrilaterals,
// added to the entity list as type 63 with plotter coordinates. plot_mask_build walks the list and
// gives each shape to a helper, which describes it as (along, across) pairs; add_turned makes
// world points of them, and plot_mask_add maps and stores these. Arrowheads go through the
// screen's arrowhead routines while PLOT_MASK_PASS is set, and plot_arrow_polygon turns a head's
// three points into a mask. The mapping reads view_zoom_rect and the paper settings, so these must
// hold the plot's values before the build.
enum { ENT_MASK = 63 };

static double margin()
{
    // A zero or negative scale counts as 1, which keeps the division below defined.
    double scale = drw_values[DRW_VAL_SCALE] > 0 ? drw_values[DRW_VAL_SCALE] : 1;
    return (drw_is_inch() ? 1 / 25.4 : 1.0) / scale;
}

void plot_mask_add(const double* c)
{
    static EntityRecord m;
    memset(&m, 0, sizeof m);
    m.type = ENT_MASK;
    m.colour = 1;
    m.line_type = 1;
    m.level = 1;
    // The 14 values of 32 bits fill 28 ints of the record, two each: first the box (low x, low y,
    // high x, high y), then five points.
    m.n_ints = 28;
    int32_t v[14];
    int32_t lo_x = INT32_MAX, lo_y = INT32_MAX, hi_x = INT32_MIN, hi_y = INT32_MIN;
    for (int i = 0; i < 4; i++) {
        int32_t x = plot_map_x(c[2 * i]), y = plot_map_y(c[2 * i + 1]);
        v[4 + 2 * i] = x, v[5 + 2 * i] = y;
        if (x < lo_x) lo_x = x;
        if (y < lo_y) lo_y = y;
        if (x > hi_x) hi_x = x;
        if (y > hi_y) hi_y = y;
    }
    // The fifth point repeats the first, so the outline is closed for whoever reads it as a
    // polyline.
    v[12] = v[4], v[13] = v[5];
    v[0] = lo_x, v[1] = lo_y, v[2] = hi_x, v[3] = hi_y;
    memcpy(m.ints, v, sizeof v);
    ent_add(0, 0, &m);
}

// A quadrilateral given as (along, across) pairs from the origin along the
// angle, turned and added.
static void add_turned(double ox, double oy, double angle, const double* q)
{
    double c = std::cos(angle), s = std::sin(angle), w[8];
    for (int i = 0; i < 4; i++) {
        w[2 * i] = ox + q[2 * i] * c - q[2 * i + 1] * s;
        w[2 * i + 1] = oy + q[2 * i] * s + q[2 * i + 1] * c;
    }
    plot_mask_add(w);
}

void plot_segment_mask(const double* seg)
{
    double L = geo_dist(seg[0], seg[1], seg[2], seg[3]);
    // Segments of 2.2 units or less get no mask, since the margin is also taken off both ends.
    // Written as a negation, the test rejects a NaN length too.
    if (!(L > 2.2)) return;
    double d = margin();
    // The rectangle stops a margin short of both ends and reaches a margin to each side: with a
    // margin of 1, a segment of length 10 is covered from 1 to 9 along and from -1 to 1 across.
    double q[8] = {d, -d, L - d, -d, L - d, d, d, d};
    add_turned(seg[0], seg[1], std::atan2(seg[3] - seg[1], seg[2] - seg[0]), q);
}

void plot_arrow_polygon(const double* p)
{
    // The middle one of the three points is the tip; the first and third are the corners of the
    // base, and their midpoint gives the direction.
    double tx = p[2], ty = p[3];
    double bx = (p[0] + p[4]) / 2, by = (p[1] + p[5]) / 2;
    double f = geo_dist(tx, ty, bx, by);
    if (!(f > 0)) return;
    // The mask is a trapezium widening away from the tip. For a head of length 10 and a margin of
    // 1 it runs from 2 to 10.5 along, 1 to each side at the narrow end and 2.76 at the wide end.
    double d = margin(), h = 0.176 * f + d;
    double q[8] = {0.2 * f, d, 0.2 * f, -d, 1.05 * f, -h, 1.05 * f, h};
    add_turned(tx, ty, std::atan2(by - ty, bx - tx), q);
}

void plot_text_mask(const EntityRecord* e)
{
    if (e->n_ints < 4 || e->n_reals < 7) return;
    int lines = e->ints[1];
    // Every line needs its own x and y after the first seven reals, so a record with 11 reals
    // yields at most two lines whatever its line count says.
    if (lines > (e->n_reals - 7) / 2) lines = (e->n_reals - 7) / 2;
    double h = e->reals[2], angle = e->reals[3] * 3.14159265358979323846 / 180, wf = e->reals[5];
    double d = margin();
    const char* s = e->text;
    const char* end = e->text + e->n_text;
    int dimension = (e->type & ENT_TYPE_MASK) == ENT_DIMENSION;
    double total = 0;
    // The lines lie one after another in the text, each closed by a zero byte. The length is
    // searched only up to the end of the text, so a last line without its zero is still measured.
    for (int i = 0; i < lines && s < end; i++) {
        int len = (int)strnlen(s, (size_t)(end - s));
        char line[ENT_MAX_TEXT + 1];
        memcpy(line, s, (size_t)len);
        line[len] = 0;
        double hh = dimension && i >= 1 ? h * dim_tol_size : h;
        double w = scr_text_width(line, hh, wf, e->ints[3]);
        // A dimension gathers the widest line for one common rectangle after the loop, while other
        // texts get a rectangle per line at that line's own place.
        if (dimension) total = w > total ? w : total;
        else {
            double q[8] = {-d, -0.4 * hh - d, w + d, -0.4 * hh - d, w + d, 1.2 * hh + d, -d, 1.2 * hh + d};
            add_turned(e->reals[7 + 2 * i], e->reals[8 + 2 * i], angle, q);
        }
        s += len + 1;
    }
    if (dimension && lines > 0) {
        // One rectangle from the first line's start down over the others.
        double depth = (lines - 1) * 1.6 * h;
        // With three lines, height 5 and a margin of 1 the depth is 16, so the rectangle reaches
        // from -19 to 7 across the text direction.
        double q[8] = {-d, -0.4 * h - depth - d, total + d, -0.4 * h - depth - d, total + d, 1.2 * h + d,
                       -d, 1.2 * h + d};
        add_turned(e->reals[7], e->reals[8], angle, q);
    }
}

// The filter holds its number of levels at index 1 and the levels from index 2 on; a count of zero
// lists no level, and then no text or attribute is masked.
static int level_listed(const int16_t* filter, int level)
{
    for (int i = 0; i < filter[1]; i++)
        if (filter[2 + i] == level) return 1;
    return 0;
}

// The array holds n points and after them the sizes of the start and end heads. For n = 3 the
// sizes are r[6] and r[7], and the end head is built on the last segment, which begins at r + 2.
// The caller must make sure that n is at least 2.
static void mask_arrow_line(int n, const double* r, int code)
{
    char c0, c1;
    scr_arrow_codes(code, &c0, &c1);
    if (c0 != '0') scr_draw_arrowhead(c0, 0, r, r[2 * n]);
    if (c1 != '0') scr_draw_arrowhead(c1, 1, r + 2 * (n - 2), r[2 * n + 1]);
}

void plot_mask_build(const int16_t* filter)
{
    static EntityRecord e;
    EntityNode* first = ent_list_head;
    const ViewWindow& w = view_zoom_rect;
    plot_dim_flags |= PLOT_MASK_PASS;
    for (EntityNode* n = first; n; n = n->older) {
        int t = n->type & ENT_TYPE_MASK;
        int candidate = t == ENT_LINE || t == ENT_SYMBOL || t == ENT_ARROW || t == ENT_DIMENSION;
        // Texts and marked attributes depend on the level filter; the other candidate kinds are
        // masked on any level.
        if (t == ENT_TEXT || (t == ENT_ATTRIBUTE && ent_int(n, 4) == 1))
            candidate = level_listed(filter, n->level);
        if (!candidate) continue;
        // The entity's box has to overlap or touch the window; one wholly outside is skipped
        // before its record is read.
        if (!(n->box[2] >= w.x0 && n->box[0] <= w.x1 && n->box[1] <= w.y1 && n->box[3] >= w.y0)) continue;
        // The record stays in use while masks are added, which works because plot_mask_add fills a
        // static record of its own.
        ent_get(&e, n);
        switch (t) {
        case ENT_TEXT: case ENT_ATTRIBUTE: plot_text_mask(&e); break;
        case ENT_ARROW:
            // Two points need 2 ints and 6 reals (four coordinates and two sizes); a shorter
            // record is passed over rather than read past its end.
            if (e.n_ints >= 2 && e.ints[0] >= 2 && 2 * e.ints[0] + 2 <= e.n_reals)
                mask_arrow_line(e.ints[0], e.reals, e.ints[1]);
            break;
        case ENT_SYMBOL:
            plot_symbol_elements(e, [&](int code, const int16_t* wv, int, int, const double* r, const char* str) {
                if (code == 3) {
                    // the element's place: x, y, height, angle, slant, width factor
                    double width = scr_text_width(str, r[2], r[5], wv[0]);
                    double d = margin(), a = r[3] * 3.14159265358979323846 / 180;
                    double q[8] = {-d, -0.4 * r[2] - d, width + d, -0.4 * r[2] - d, width + d, 1.2 * r[2] + d,
                                   -d, 1.2 * r[2] + d};
                    add_turned(r[0], r[1], a, q);
                } else if (code == 5 && wv[0] >= 2) {
                    mask_arrow_line(wv[0], r, wv[1]);
                }
            });
            break;
        case ENT_DIMENSION: {
            plot_text_mask(&e);
            if (e.n_ints < 2 || e.n_reals < 3) break;
            double a = e.reals[2];
            // An arrow style outside 1 to 5 falls back to shape '3'.
            char shape = (char)('0' + (dim_arrow_style >= 1 && dim_arrow_style <= 5 ? dim_arrow_style : 3));
            // Linear and angular dimensions start with their two extension
            // lines, which stay unmasked; every other line of a dimension masks.
            int kind = dim_kind_of(e.ints[e.n_ints - 1]);
            bool extension_first = kind == DIM_HORIZONTAL || kind == DIM_VERTICAL || kind == DIM_ALIGNED ||
                                   kind == DIM_ANGULAR;
            plot_dimension_elements(e, [&](int code, const double* r, int, int place) {
                switch (code) {
                // For the four kinds above, places 0 and 1 are the extension lines and are
                // skipped; for the other kinds each such line is masked.
                case 1: if (!extension_first || place >= 2) plot_segment_mask(r); break;
                case 3: plot_segment_mask(r); scr_draw_arrowhead(shape, 1, r, a); break;
                // This element masks no line of its own; the head is taken from the segment that
                // starts at the second point.
                case 4: scr_draw_arrowhead(shape, 1, r + 2, a); break;
                case 5:
                    plot_segment_mask(r);
                    scr_draw_arrowhead(shape, 0, r, a);
                    scr_draw_arrowhead(shape, 1, r, a);
                    break;
                case 6: case 7: {
                    ArcGeom g = {r[0], r[1], r[2], r[3], r[4]};
                    scr_arc_arrowhead(code == 7, &g, a);
                    break;
                }
                default: break;
                }
            });
            break;
        }
        default: break;
        }
    }
    // The flag must not outlast the pass, so the loop above has no early return.
    plot_dim_flags &= ~PLOT_MASK_PASS;
}
