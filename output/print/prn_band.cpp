// The one-bit band buffer of the raster outputs: the screen output routines
// map each world point onto it while scr_raster_mode is set, and lines are
// set dot by dot here with the raster line-type patterns.
#include <cmath>
#include <cstring>

#include "draft2d/edit/ed_transform.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "output/print/prn_raster.h"

// Drawing passes through one shared buffer that holds the dots, the current point, the place in
// the line pattern and whether the next line sets its first dot. prn_raster_size must run before
// any dot is set, and prn_raster_install hooks move, draw and arc into the screen output.
// prn_raster_render then walks the entities and draws those that touch the zoom window. It neither
// sizes nor clears the buffer, so dots add to what is already there.
RasterBuffer prn_band_buffer;
// At 0 the render skips the box test and draws entities outside the window too.
int prn_raster_cull = 1;

// Each row holds the dot bits, then the bit at which the mask restarts. A restart at 0x80000000
// repeats after 32 dots, one at 0x00800000 after 24. Row 0 sets no dots.
const uint32_t prn_raster_patterns[8][2] = {
    {0, 0},
    {0xFFFFFFFFu, 0x80000000u},
    {0xF0F0F0F0u, 0x80000000u},
    {0xFFFC0FC0u, 0x80000000u},
    {0x00FF0FF0u, 0x00800000u},
    {0xFFF0FFF0u, 0x80000000u},
    {0xFFF0F0F0u, 0x80000000u},
    {0x00FFFC30u, 0x00800000u},
};

enum { OWNER_RASTER_RENDER = 58114 };

static const uint32_t* pattern()
{
    int t = scr_linetype >= 0 && scr_linetype <= 7 ? scr_linetype : 1;
    return prn_raster_patterns[t];
}

// Width is in bytes, so a stride of 10 gives 80 columns. Sizes below 1 become 1, and all dots are
// cleared.
void prn_raster_size(int32_t stride, int32_t rows)
{
    RasterBuffer& b = prn_band_buffer;
    b.stride = stride > 0 ? stride : 1;
    b.rows = rows > 0 ? rows : 1;
    b.cols = b.stride * 8;
    b.bytes.assign((size_t)b.stride * (size_t)b.rows, 0);
    b.x = b.y = 0;
    b.mask = pattern()[1];
    b.pen_down = 0;
    scr_raster_w = b.cols;
    scr_raster_h = b.rows;
}

void prn_raster_clear() { std::fill(prn_band_buffer.bytes.begin(), prn_band_buffer.bytes.end(), 0); }

int prn_raster_dot(int32_t x, int32_t y)
{
    const RasterBuffer& b = prn_band_buffer;
    if (x < 0 || y < 0 || x >= b.cols || y >= b.rows) return 0;
    return (b.bytes[(size_t)y * (size_t)b.stride + (size_t)(x / 8)] & (0x80 >> (x % 8))) != 0;
}

void prn_raster_install()
{
    scr_raster_out.move = prn_raster_move;
    scr_raster_out.draw = [](int32_t x, int32_t y) { prn_raster_draw(x, y); };
    scr_raster_out.arc = prn_raster_arc;
}

static int32_t limit(int32_t v, int32_t top) { return v < 0 ? 0 : v > top ? top : v; }

// Reloads the mask, so the pattern starts afresh here. Lines drawn without a move between them
// carry the pattern on round their corners.
void prn_raster_move(int32_t x, int32_t y)
{
    RasterBuffer& b = prn_band_buffer;
    b.x = limit(x, b.cols - 1);
    b.y = limit(y, b.rows - 1);
    b.mask = pattern()[1];
    b.pen_down = 1;
}

int prn_raster_draw(int32_t x, int32_t y)
{
    RasterBuffer& b = prn_band_buffer;
    // Both ends are held within the band before the line is set, so the clipping matters only to
    // direct callers of prn_raster_line.
    x = limit(x, b.cols - 1);
    y = limit(y, b.rows - 1);
    int r = prn_raster_line(b.x, b.y, x, y);
    b.x = x, b.y = y;
    b.pen_down = 0;
    return r;
}

int prn_raster_outcode(int32_t x, int32_t y)
{
    const RasterBuffer& b = prn_band_buffer;
    return (x < 0 ? 1 : 0) | (x > b.cols - 1 ? 2 : 0) | (y < 0 ? 4 : 0) | (y > b.rows - 1 ? 8 : 0);
}

// Shortens the segment in place; 0 means that no part is left. With 80 columns, (-10,0) to (10,20)
// starts at (0,10) after one pass.
int prn_raster_clip(int32_t* s)
{
    const RasterBuffer& b = prn_band_buffer;
    double xm = b.cols - 1, ym = b.rows - 1;
    for (int guard = 0; guard < 8; guard++) {
        int c0 = prn_raster_outcode(s[0], s[1]), c1 = prn_raster_outcode(s[2], s[3]);
        if (!(c0 | c1)) return 1;
        if (c0 & c1) return 0;
        // One end is moved to one edge per pass. The ends never share an outside bit here, so the
        // divisor cannot be zero.
        int k = c0 ? 0 : 2, c = c0 ? c0 : c1;
        double x0 = s[0], y0 = s[1], x1 = s[2], y1 = s[3], x, y;
        if (c & 1) x = 0, y = y0 + (y1 - y0) * (0 - x0) / (x1 - x0);
        else if (c & 2) x = xm, y = y0 + (y1 - y0) * (xm - x0) / (x1 - x0);
        else if (c & 4) y = 0, x = x0 + (x1 - x0) * (0 - y0) / (y1 - y0);
        else y = ym, x = x0 + (x1 - x0) * (ym - y0) / (y1 - y0);
        s[k] = (int32_t)std::lround(x);
        s[k + 1] = (int32_t)std::lround(y);
    }
    return !(prn_raster_outcode(s[0], s[1]) | prn_raster_outcode(s[2], s[3]));
}

int prn_raster_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    RasterBuffer& b = prn_band_buffer;
    int32_t s[4] = {x1, y1, x2, y2};
    if (!prn_raster_clip(s)) {
        b.pen_down = 0;
        return -1;
    }
    if (scr_raster_mode == 2) {
        // Mode 2 counts rows from the bottom: with 100 rows, y 0 lands in row 99. Clipping comes
        // first, so the flipped rows stay inside the buffer.
        s[1] = b.rows - 1 - s[1];
        s[3] = b.rows - 1 - s[3];
    }
    const uint32_t* p = pattern();
    int32_t x = s[0], y = s[1], dx = std::abs(s[2] - s[0]), dy = std::abs(s[3] - s[1]);
    int32_t sx = s[2] >= s[0] ? 1 : -1, sy = s[3] >= s[1] ? 1 : -1;
    int32_t major = dx >= dy ? dx : dy, minor = dx >= dy ? dy : dx;
    int32_t err = 0;
    uint8_t* bytes = b.bytes.data();
    size_t stride = (size_t)b.stride;
    for (int32_t k = 0; k <= major; k++) {
        // The first dot is set only after a move; otherwise the previous line has already set it,
        // and a second step would shift the pattern.
        if (k > 0 || b.pen_down) {
            b.mask = b.mask == 1 ? p[1] : b.mask >> 1;
            if (b.mask & p[0]) bytes[(size_t)y * stride + (size_t)(x >> 3)] |= (uint8_t)(0x80 >> (x & 7));
        }
        if (k == major) break;
        err += minor;
        // The minor axis steps once the error passes half the major length: (0,0) to (4,2) sets
        // (0,0), (1,0), (2,1), (3,1), (4,2).
        if (2 * err > major) {
            err -= major;
            if (dx >= dy) y += sy;
            else x += sx;
        }
        if (dx >= dy) x += sx;
        else y += sy;
    }
    b.pen_down = 0;
    return 0;
}

// One chord for each 2.8 degrees, rounded down but at least one: 90 degrees gives 32.
int prn_raster_chords(double start, double end)
{
    int n = (int)((end - start) * 0.3571428571428571);
    return n < 1 ? 1 : n;
}

void prn_raster_arc(const ArcGeom* arc)
{
    ArcGeom a = geo_arc_positive(arc);
    // An arc over 0 degrees keeps its sweep.
    if (a.a1 < a.a0) a.a1 += 360;
    int n = prn_raster_chords(a.a0, a.a1);
    std::vector<double> pts((size_t)(n + 1) * 2);
    const double rad = 3.14159265358979323846 / 180;
    for (int k = 0; k <= n; k++) {
        double t = (a.a0 + k * (a.a1 - a.a0) / n) * rad;
        pts[(size_t)2 * k] = a.cx + a.r * std::cos(t);
        pts[(size_t)2 * k + 1] = a.cy + a.r * std::sin(t);
    }
    scr_polyline(n + 1, pts.data());
}

void prn_raster_render(int mode, int turn, double cx, double cy, int scale)
{
    scr_linetype = -1;
    scr_colour = -1;
    uint8_t to_screen = scr_to_screen;
    scr_to_screen = 0;
    scr_raster_mode = mode;
    // The caller must have set the zoom window beforehand, in the units that entities have after
    // scaling and turning.
    const ViewWindow z = view_zoom_rect;
    const double f = drw_values[DRW_VAL_SCALE];
    static EntityRecord rec;
    EntityNode* n = nullptr;
    // Entities wholly outside the band are passed over by their box, turned
    // and scaled as they are, and widened by the widest pen's strokes.
    double margin = 0;
    for (const ScrPenWidth& p : scr_pen_widths)
        if (p.strokes > 0) margin = std::fmax(margin, std::fmin((int)p.strokes, 3) * p.width_mm * scr_pen_scale);
    // Pen widths are in millimetres, so an inch drawing needs the margin converted.
    if (drw_is_inch()) margin /= 25.4;
    margin += geo_tol_point;
    while (getb2(0, &n, OWNER_RASTER_RENDER)) {
        double b[4] = {n->box[0], n->box[1], n->box[2], n->box[3]};
        if (scale) {
            for (double& v : b) v *= f;
            // A negative factor swaps the low and high corners, which the window test relies on
            // being in order.
            if (f < 0) std::swap(b[0], b[2]), std::swap(b[1], b[3]);
        }
        if (turn) {
            // Turned by 90 degrees about the centre: x' = cx - (y - cy), y' = cy + (x - cx).
            double t[4] = {cx - (b[3] - cy), cy + (b[0] - cx), cx - (b[1] - cy), cy + (b[2] - cx)};
            memcpy(b, t, sizeof t);
        }
        // A box with huge x bounds gives no usable extent, so its entity is drawn without the
        // window test.
        bool known = std::fabs(n->box[0]) < 1e37 && std::fabs(n->box[2]) < 1e37;
        if (prn_raster_cull && known &&
            (b[0] - margin > z.x1 || b[2] + margin < z.x0 || b[1] - margin > z.y1 || b[3] + margin < z.y0))
            continue;
        if ((n->type & ENT_HIDDEN) || ent_is_head(n)) continue;
        ent_get(&rec, n);
        // To paper units first, so that the turn about the area's centre
        // (in paper units) keeps the drawing on the area.
        if (scale) ed_ent_scale(&rec, 0, 0, f);
        if (turn) ed_ent_rotate(&rec, cx, cy, 90);
        ent_draw_record(&rec);
    }
    scr_linetype = -1;
    scr_colour = -1;
    // Comes back as 1 even when it was 0 on entry.
    scr_to_screen = to_screen ? to_screen : 1;
    scr_raster_mode = 0;
}
