/*
 * Renders the solids as shaded faces into an image of colour cells with a depth buffer, then
 * paints that image into the window. v3d_sw_render sets up the buffers with v3d_sw_frame, maps the
 * projected vertices of each face turned to the viewer to pixels and passes them to face_common.
 * That draws the outlines, which record where they cross each row, and fills between pairs of
 * crossings. v3d_sw_show paints the image or copies a saved pixmap, then adds edges, frames and
 * markers on top. The solids must be projected before a render, since it reads proj_vertices.
 */
#include "solid3d/view/v3d_zbuf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/v3d_gl.h"
#include "solid3d/view/v3d_view.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

uint8_t* v3d_sw_image;
// Larger values are nearer to the viewer. The buffer lives for one render, while v3d_sw_image
// stays for later shows and partial renders.
int32_t* v3d_sw_depth;
// Holds 1 where the outline of the face being drawn won its pixel.
uint8_t* v3d_sw_edge_mask;
ScanRow* v3d_sw_rows;
int32_t v3d_sw_row_cap;
// Left, top, right and bottom, with right and bottom just outside the area; v3d_model_rect has the
// same form.
int32_t v3d_clip_rect[4];
int32_t v3d_model_rect[4];
XDrawableRec* v3d_image_cache;
// The low two bits steer the pixmap: 1 means a copy was taken, 2 means the next software show
// should take one. The values 5, 2 and 6 used here read as 1, 2 and 2, and 0 asks for nothing.
int v3d_image_state;

namespace {

// The crossings of one row sorted by x; grows for rows of many holes.
struct Crossing {
    int32_t x, depth;
};
Crossing* sort_buf;
int32_t sort_cap;

SwPoint* points_buf;
int32_t points_room;   // integers
int32_t image_rows;    // rows of the buffers of the render under way

// Rows that got crossings from the face being drawn.
int32_t face_row_min, face_row_max;

inline bool in_clip(int32_t x, int32_t y)
{
    return x >= v3d_clip_rect[0] && x < v3d_clip_rect[2] && y >= v3d_clip_rect[1] && y < v3d_clip_rect[3];
}

inline int sign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// How the pixels of an outline are written.
enum PixelKind { PX_FACE, PX_EDGE };

inline void put(PixelKind kind, int32_t x, int32_t y, int32_t z, int cell)
{
    if (kind == PX_EDGE) v3d_sw_edge_pixel(x, y, z, cell);
    else v3d_sw_pixel(x, y, z, cell);
}

inline int32_t lerp(int32_t a, int32_t b, int64_t j, int64_t n)
{
    // The difference is taken in 64 bits because two depths can lie further apart than 32 bits
    // hold. lerp(10, 20, 3, 4) is 17.5, cut to 17.
    return (int32_t)((double)a + (double)((int64_t)b - a) * (double)j / (double)n);
}

// One outline edge: every pixel through the pixel routine, one crossing on
// every row it covers but its start row.
void outline_line(SwPoint p0, SwPoint p1, PixelKind kind, int cell)
{
    int32_t dx = p1.x - p0.x, dy = p1.y - p0.y;
    int32_t adx = std::abs(dx), ady = std::abs(dy);
    if (ady < adx) {
        if (dx > 0) {
            // From (0, 0) to (4, 2) this writes (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2), and
            // records crossings at (2, 1) and (4, 2), the first pixel on each new row.
            int32_t err = adx / 2, y = p0.y, sy = sign(dy);
            for (int32_t i = 0; i <= adx; i++) {
                int32_t x = p0.x + i;
                put(kind, x, y, lerp(p0.depth, p1.depth, i, adx), cell);
                err -= ady;
                if (err < 0 && i < adx) {
                    y += sy;
                    err += adx;
                    v3d_sw_add_crossing(x + 1, y, lerp(p0.depth, p1.depth, i + 1, adx));
                }
            }
            if (y != p1.y) v3d_sw_add_crossing(p1.x, p1.y, p1.depth);
        } else {
            // Walked from the end, so the same pixels as the other direction.
            int32_t err = adx / 2, y = p1.y, sy = sign(-dy);
            // The crossing is recorded before y steps, at the last pixel of the row being left, so
            // the row of p0 gets none. From (4, 2) to (0, 0) the crossings are (1, 0) and (3, 1).
            for (int32_t i = 0; i <= adx; i++) {
                int32_t x = p1.x + i;
                put(kind, x, y, lerp(p1.depth, p0.depth, i, adx), cell);
                err -= ady;
                if (err < 0 && i < adx) {
                    v3d_sw_add_crossing(x, y, lerp(p1.depth, p0.depth, i + 1, adx));
                    y += sy;
                    err += adx;
                }
            }
        }
        return;
    }
    // y-major: always walked downwards.
    bool down = dy > 0;
    SwPoint a = down ? p0 : p1, b = down ? p1 : p0;
    int32_t sx = sign(b.x - a.x), err = ady / 2, x = a.x;
    for (int32_t i = 0; i <= ady; i++) {
        int32_t y = a.y + i, z = lerp(a.depth, b.depth, i, ady);
        put(kind, x, y, z, cell);
        // Downwards the start row has no crossing; upwards the start is the
        // bottom point, whose row is the one left out.
        if (down ? i > 0 : i < ady) v3d_sw_add_crossing(x, y, z);
        err -= adx;
        if (err < 0) {
            x += sx;
            err += ady;
        }
    }
}

inline bool same(const SwPoint& a, const SwPoint& b) { return a.x == b.x && a.y == b.y && a.depth == b.depth; }

void outline(const SwPoint* p, int n, const uint8_t* flags, int face_cell, int edge_cell, int all, int mask,
             bool edged)
{
    if (n < 1) return;
    // g is the vertical direction of the edge arriving at the current vertex. It starts with the
    // closing edge or, if that is flat, with the last edge before it that is not. A loop that is
    // flat throughout leaves g at 0 and adds no crossings.
    int g = sign(p[0].y - p[n - 1].y);
    if (g == 0)
        for (int i = n - 1; i >= 1; i--)
            if (!same(p[i - 1], p[i]) && p[i - 1].y != p[i].y) {
                g = sign(p[i].y - p[i - 1].y);
                break;
            }
    auto edge = [&](int from, int to) {
        if (same(p[from], p[to])) return;
        int cell = face_cell;
        PixelKind kind = PX_FACE;
        if (edged) {
            kind = PX_EDGE;
            // flags[from] belongs to the edge leaving that vertex. An edge that does not qualify
            // takes the face colour but is still written as PX_EDGE, so it marks the mask too.
            if (all || (flags && (flags[from] & mask))) cell = edge_cell;
        }
        outline_line(p[from], p[to], kind, cell);
        int t = sign(p[to].y - p[from].y);
        if (t != 0) {
            // An edge records nothing on its start row, so a vertex passed straight through counts
            // once. Where the direction turns, at a top or bottom, a second crossing keeps the
            // row's count even. For (0, 0), (4, 4), (0, 8), rows 0 and 8 get one extra each, row 4
            // gets none, and all three end with 2.
            if (t != g) v3d_sw_add_crossing(p[from].x, p[from].y, p[from].depth);
            g = t;
        }
    };
    for (int i = 1; i < n; i++) edge(i - 1, i);
    if (n > 1) edge(n - 1, 0);
}

void span(int32_t y, Crossing a, Crossing b, int cell, bool edged)
{
    if (a.x > b.x) std::swap(a, b);
    int32_t n = b.x - a.x;
    // The outline has already written the crossings' own pixels, so the fill takes the columns
    // strictly between: 10 and 14 give 11 to 13.
    if (n <= 1) return;
    // Clip the columns first: a far-off crossing costs nothing.
    int32_t j0 = std::max<int32_t>(1, v3d_clip_rect[0] - a.x), j1 = std::min<int32_t>(n - 1, v3d_clip_rect[2] - 1 - a.x);
    // j counts from the unclipped crossing, so clipping does not shift the depths.
    for (int32_t j = j0; j <= j1; j++) {
        int32_t z = lerp(a.depth, b.depth, j, n);
        if (edged) v3d_sw_fill_pixel(a.x + j, y, z, cell);
        else v3d_sw_pixel(a.x + j, y, z, cell);
    }
}

bool sort_room(int32_t n)
{
    if (n <= sort_cap) return true;
    int32_t cap = std::max<int32_t>(128, (n + 127) / 128 * 128);
    Crossing* b = (Crossing*)realloc(sort_buf, (size_t)cap * sizeof(Crossing));
    if (!b) return false;
    sort_buf = b;
    sort_cap = cap;
    return true;
}

void fill_rows(int32_t y0, int32_t y1, int cell, bool edged)
{
    if (!v3d_sw_rows) return;
    y0 = std::max(y0, v3d_clip_rect[1]);
    y1 = std::min(y1, v3d_clip_rect[3] - 1);
    for (int32_t y = y0; y <= y1; y++) {
        ScanRow& r = v3d_sw_rows[y];
        if (r.count == 2) {
            span(y, {r.x[0], r.depth[0]}, {r.x[1], r.depth[1]}, cell, edged);
        } else if (r.count > 2 && sort_room(r.count)) {
            // Insertion sort by x, then a span for each pair. An outer loop at 2 and 20 with a
            // hole at 8 and 12 sorts to 2, 8, 12, 20, which fills 2 to 8 and 12 to 20 and leaves
            // the hole open.
            int32_t m = 0;
            for (int32_t i = 0; i < r.count; i++) {
                Crossing c = {r.x[i], r.depth[i]};
                int32_t k = m++;
                while (k > 0 && sort_buf[k - 1].x > c.x) {
                    sort_buf[k] = sort_buf[k - 1];
                    k--;
                }
                sort_buf[k] = c;
            }
            for (int32_t i = 0; i + 1 < m; i += 2) span(y, sort_buf[i], sort_buf[i + 1], cell, edged);
        }
        // Emptied even if nothing was filled, or the next face would pair its crossings with
        // these.
        r.count = 0;
    }
}

// Every render starts from rows without crossings.
void empty_rows()
{
    if (!v3d_sw_rows) return;
    for (int32_t y = 0; y < image_rows; y++) v3d_sw_rows[y].count = 0;
}

void face_common(int cell, int edge_cell, const uint8_t* flags, int n_loops, const int16_t* loop_sizes,
                 const SwPoint* points, int all, int mask, bool edged)
{
    if (n_loops < 1 || !loop_sizes || loop_sizes[0] < 1 || !v3d_sw_image || !v3d_sw_depth) return;
    // Loop 0 is the outer boundary, and its box decides whether the face touches the clip
    // rectangle. The other loops follow it in points.
    int32_t xmin = INT32_MAX, xmax = INT32_MIN, ymin = INT32_MAX, ymax = INT32_MIN;
    for (int i = 0; i < loop_sizes[0]; i++) {
        xmin = std::min(xmin, points[i].x), xmax = std::max(xmax, points[i].x);
        ymin = std::min(ymin, points[i].y), ymax = std::max(ymax, points[i].y);
    }
    if (xmax < v3d_clip_rect[0] || xmin >= v3d_clip_rect[2] || ymax < v3d_clip_rect[1] || ymin >= v3d_clip_rect[3])
        return;
    if (xmin == xmax && ymin == ymax) {
        if (edged) v3d_sw_edge_pixel(points[0].x, points[0].y, points[0].depth, edge_cell);
        else v3d_sw_pixel(points[0].x, points[0].y, points[0].depth, cell);
        return;
    }
    face_row_min = INT32_MAX, face_row_max = INT32_MIN;
    int first = 0;
    for (int l = 0; l < n_loops; l++) {
        int n = loop_sizes[l];
        outline(points + first, n, flags ? flags + first : nullptr, cell, edge_cell, all, mask, edged);
        first += n;
    }
    // A hole reaching outside the outer loop still leaves no crossing behind.
    fill_rows(std::max(std::min(ymin, face_row_min), 0), std::min(std::max(ymax, face_row_max), image_rows - 1), cell,
              edged);
    // The mask serves one face at a time; left set, it would keep later faces from filling these
    // pixels.
    if (edged && v3d_sw_edge_mask) {
        int32_t r0 = std::max(ymin, 0), r1 = std::min(ymax, image_rows - 1);
        if (r1 >= r0) memset(v3d_sw_edge_mask + (size_t)r0 * v3d_image_w, 0, (size_t)(r1 - r0 + 1) * v3d_image_w);
    }
}

bool points_room_for(int n)
{
    if (3 * n < points_room && points_buf) return true;
    // Room is counted in integers, three to a point, with 256 points to spare: 2000 points ask for
    // 3 * 2256 = 6768.
    int32_t room = std::max(4096, 3 * (n + 256));
    SwPoint* b = (SwPoint*)realloc(points_buf, (size_t)room / 3 * sizeof(SwPoint) + sizeof(SwPoint));
    if (!b) return false;
    points_buf = b;
    points_room = room;
    return true;
}

// Holding values to 1e8 either way keeps the difference of two pixels within 32 bits in
// outline_line. The negated comparison also sends NaN to the lower limit.
int32_t to_int(double v)
{
    // A vertex far off the screen stays far off without wrapping.
    if (!(v > -1e8)) return -100000000;
    if (v > 1e8) return 100000000;
    return (int32_t)v;
}

SwPoint sw_point(const Point3D& q)
{
    SwPoint p;
    p.x = to_int(std::trunc((q.x - v3d_fit_window[0]) * v3d_scale_x + 0.5));
    // View y grows upwards and image rows grow downwards, hence the subtraction. The rounding is
    // that of v3d_pixel_round, so markers and frames line up with the image.
    p.y = v3d_image_h - to_int(std::trunc((q.y - v3d_fit_window[1]) * v3d_scale_y + 0.5));
    double d = std::trunc((double)sol_int_scale * q.z + 0.5);
    p.depth = d >= 2147483647.0 ? 2147483647 : d <= -2147483646.0 ? -2147483646 : (int32_t)d;
    return p;
}

bool drawable_solid(const SolidRecord* s)
{
    if (s->state_flags & SOL_ST_HIDDEN) return false;
    // v3d_sw_overlays draws these solids as edges on top of the image, so they get no faces here.
    // The same goes for a selected solid, whose state bit fails the last test unless a part is
    // picked.
    if (s->solid_flags & SOL_FL_SHADED_EDGES) return false;
    return s->state_flags == 0 || (s->state_flags & SOL_ST_PICKED_PART);
}

}  // namespace

// ------------------------------------------------------------ shades

int v3d_shade_index(double x)
{
    // A brightness of 0.5 gives 0.53 * 31 = 16.43, so index 16 of 32, or 0.55 * 15 = 8.25, so
    // index 8 of 16.
    int k = v3d_shades32 ? (int)std::trunc((x + 0.03) * 31) : (int)std::trunc((x + 0.05) * 15);
    int top = v3d_shades32 ? 31 : 15;
    if (!(x == x)) k = 0;
    return k < 0 ? 0 : k > top ? top : k;
}

static int colour_row(int col) { return col < 0 ? 0 : col > 9 ? 9 : col; }

// A colour takes 32 cells even when 16 shades are in use: colour 3 with index 16 reads cell 112.
// Colours outside 0 to 9 use the nearest end row.
int v3d_shade_cell(int col, double x) { return pal_shade_cells[32 * colour_row(col) + v3d_shade_index(x)]; }

int v3d_edge_cell(int col) { return pal_shade_cells[32 * colour_row(col) + (v3d_shades32 ? 2 : 1)]; }

// ------------------------------------------------------------ pixels

int v3d_sw_pixel(int32_t x, int32_t y, int32_t z, int cell)
{
    if (!in_clip(x, y)) return 0;
    size_t i = (size_t)y * v3d_image_w + x;
    // Equal depth is refused, so of two faces at the same depth the one drawn first stays.
    if (z <= v3d_sw_depth[i]) return 0;
    v3d_sw_depth[i] = z;
    v3d_sw_image[i] = (uint8_t)cell;
    return 1;
}

int v3d_sw_edge_pixel(int32_t x, int32_t y, int32_t z, int cell)
{
    if (!in_clip(x, y)) return 0;
    size_t i = (size_t)y * v3d_image_w + x;
    // Equal depth is accepted here, unlike in v3d_sw_pixel, so an edge lying on a surface already
    // drawn at that depth still shows.
    if (z < v3d_sw_depth[i]) return 0;
    v3d_sw_depth[i] = z;
    v3d_sw_image[i] = (uint8_t)cell;
    if (v3d_sw_edge_mask) v3d_sw_edge_mask[i] = 1;
    return 1;
}

int v3d_sw_fill_pixel(int32_t x, int32_t y, int32_t z, int cell)
{
    if (!in_clip(x, y)) return 0;
    size_t i = (size_t)y * v3d_image_w + x;
    // The mask protects the face's own outline even where the interpolated depth of the fill comes
    // out nearer.
    if (z <= v3d_sw_depth[i] || (v3d_sw_edge_mask && v3d_sw_edge_mask[i])) return 0;
    v3d_sw_depth[i] = z;
    v3d_sw_image[i] = (uint8_t)cell;
    return 1;
}

int v3d_sw_grow_rows()
{
    int32_t cap = v3d_sw_row_cap + V3D_ROW_STEP;
    for (int32_t y = 0; y < image_rows; y++) {
        ScanRow& r = v3d_sw_rows[y];
        int32_t* nx = (int32_t*)realloc(r.x, (size_t)cap * sizeof(int32_t));
        // Each pointer is stored as soon as realloc succeeds, because the old block may be gone.
        // If a later array fails, the shared capacity keeps its old value, which all the rows
        // still meet.
        if (nx) r.x = nx;
        int32_t* nd = (int32_t*)realloc(r.depth, (size_t)cap * sizeof(int32_t));
        if (nd) r.depth = nd;
        if (!nx || !nd) return 0;
    }
    v3d_sw_row_cap = cap;
    return 1;
}

void v3d_sw_add_crossing(int32_t x, int32_t y, int32_t z)
{
    // Rows outside the clip rectangle are dropped, but x is not tested: a crossing left of the
    // area still opens a span that reaches into it.
    if (!v3d_sw_rows || y < v3d_clip_rect[1] || y >= v3d_clip_rect[3] || y >= image_rows || y < 0) return;
    ScanRow& r = v3d_sw_rows[y];
    face_row_min = std::min(face_row_min, y), face_row_max = std::max(face_row_max, y);
    // Growth is tried while places are left, so after a failed attempt crossings are still stored
    // until the row is really full.
    if (r.count + 4 > v3d_sw_row_cap && !v3d_sw_grow_rows()) {
        if (r.count >= v3d_sw_row_cap) return;
    }
    r.x[r.count] = x;
    r.depth[r.count] = z;
    r.count++;
}

// ------------------------------------------------------------ faces

void v3d_sw_face(int cell, int n_loops, const int16_t* loop_sizes, const SwPoint* points)
{
    face_common(cell, cell, nullptr, n_loops, loop_sizes, points, 0, 0, false);
}

void v3d_sw_face_edged(int cell, int edge_cell, const uint8_t* edge_flags, int n_loops, const int16_t* loop_sizes,
                       const SwPoint* points, int all, int mask)
{
    face_common(cell, edge_cell, edge_flags, n_loops, loop_sizes, points, all, mask, true);
}

// ------------------------------------------------------------ buffers

void v3d_zbuf_free()
{
    free(v3d_sw_image);
    v3d_sw_image = nullptr;
    free(v3d_sw_edge_mask);
    v3d_sw_edge_mask = nullptr;
}

int v3d_sw_frame(int prepare)
{
    // Releasing keeps v3d_sw_image for later shows. image_rows tells how many rows to free, so it
    // must not be reset before that loop.
    if (!prepare) {
        free(v3d_sw_depth);
        v3d_sw_depth = nullptr;
        if (v3d_sw_rows)
            for (int32_t y = 0; y < image_rows; y++) free(v3d_sw_rows[y].x), free(v3d_sw_rows[y].depth);
        free(v3d_sw_rows);
        v3d_sw_rows = nullptr;
        v3d_sw_row_cap = 0;
        free(v3d_sw_edge_mask);
        v3d_sw_edge_mask = nullptr;
        image_rows = 0;
        return 1;
    }
    const int32_t W = v3d_image_w, H = v3d_image_h;
    if (W <= 0 || H <= 0) return 0;
    size_t n = (size_t)W * H;
    if (!v3d_partial) {
        v3d_clip_rect[0] = 0, v3d_clip_rect[1] = 0, v3d_clip_rect[2] = W, v3d_clip_rect[3] = H;
        free(v3d_sw_image);
        v3d_sw_image = (uint8_t*)calloc(n, 1);
    } else if (v3d_sw_image) {
        // A partial render keeps the rest of the old image and wipes just the clip rectangle,
        // which must lie within the image.
        for (int32_t y = v3d_clip_rect[1]; y < v3d_clip_rect[3]; y++)
            memset(v3d_sw_image + (size_t)y * W + v3d_clip_rect[0], V3D_BACKGROUND_CELL,
                   (size_t)(v3d_clip_rect[2] - v3d_clip_rect[0]));
    }
    image_rows = H;
    if (v3d_display_mode != 3) {
        free(v3d_sw_edge_mask);
        v3d_sw_edge_mask = (uint8_t*)calloc(n, 1);
    }
    v3d_sw_row_cap = V3D_ROW_STEP;
    // calloc leaves the row pointers null, so after a failure halfway v3d_sw_frame(0) can still
    // free all rows. That call must come between two prepares, since the pointers are overwritten
    // here.
    v3d_sw_rows = (ScanRow*)calloc((size_t)H, sizeof(ScanRow));
    bool ok = v3d_sw_image && v3d_sw_rows && (v3d_display_mode == 3 || v3d_sw_edge_mask);
    if (v3d_sw_rows)
        for (int32_t y = 0; y < H && ok; y++) {
            v3d_sw_rows[y].x = (int32_t*)malloc(V3D_ROW_STEP * sizeof(int32_t));
            v3d_sw_rows[y].depth = (int32_t*)malloc(V3D_ROW_STEP * sizeof(int32_t));
            ok = v3d_sw_rows[y].x && v3d_sw_rows[y].depth;
        }
    v3d_sw_depth = (int32_t*)malloc(n * sizeof(int32_t));
    if (!v3d_sw_depth || !ok) return 0;
    if (!v3d_partial) {
        for (size_t i = 0; i < n; i++) v3d_sw_depth[i] = V3D_FAR_DEPTH;
    } else {
        // Depths outside the clip rectangle stay unset; in_clip keeps the pixel routines from
        // reading them.
        for (int32_t y = v3d_clip_rect[1]; y < v3d_clip_rect[3]; y++)
            for (int32_t x = v3d_clip_rect[0]; x < v3d_clip_rect[2]; x++) v3d_sw_depth[(size_t)y * W + x] = V3D_FAR_DEPTH;
    }
    empty_rows();
    return 1;
}

void v3d_solid_screen_rect(SolidRecord* s, int32_t* rect)
{
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (!s || !s->proj_vertices || !s->vertex_marks) return;
    const int W = view_px_w, H = view_px_h;
    int32_t xmin = INT32_MAX, xmax = INT32_MIN, umin = INT32_MAX, umax = INT32_MIN;
    for (int i = 0; i < s->vertex_count; i++) {
        if (!(s->vertex_marks[i] & 1)) continue;
        const Point3D& q = s->proj_vertices[i];
        int32_t x = to_int(std::trunc((q.x - v3d_fit_window[0]) * v3d_scale_x + 0.5));
        int32_t u = to_int(std::trunc((q.y - v3d_fit_window[1]) * v3d_scale_y + 0.5));
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        umin = std::min(umin, u), umax = std::max(umax, u);
    }
    if (xmin == INT32_MAX) return;
    int32_t v[4] = {xmin - 1, H - umax - 1, xmax + 2, H - umin + 1};
    for (int k = 0; k < 4; k++) {
        int32_t hi = k % 2 == 0 ? W : H;
        rect[k] = v[k] < 0 ? 0 : v[k] > hi ? hi : v[k];
    }
}

// ------------------------------------------------------------ render

int v3d_sw_render()
{
    if (v3d_gl_flags & 1) {
        if (v3d_gl_draw_all(1, 1)) return 1;
    }
    int mask = 0;
    bool edged = true;
    // Modes 1 and 2 give the edge colour to edges whose flags meet the mask. Mode 4 needs no mask
    // because it passes all as true, and mode 3 draws plain faces.
    switch (v3d_display_mode) {
    case 1: mask = 0x89; break;
    case 2: mask = v3d_edge_kind ? 0x8d : 0x8b; break;
    case 4: mask = 0; break;
    default: edged = false; break;
    }
    // v3d_sw_show compares these with the area's current size and does not paint an image rendered
    // for another size.
    v3d_image_w = view_px_w;
    v3d_image_h = view_px_h;
    if (!v3d_partial || !v3d_sw_image) {
        v3d_partial = 0;
        v3d_zbuf_free();
    }
    sol_model_box();
    if (!v3d_sw_frame(1)) {
        sys_log("3D view: no memory for a %d x %d shaded image", (int)v3d_image_w, (int)v3d_image_h);
        v3d_sw_frame(0);
        v3d_zbuf_free();
        return 1;
    }
    if (v3d_partial) {
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (!(s->state_flags == 0 || (s->state_flags & SOL_ST_PICKED_PART))) continue;
            int32_t r[4];
            // Projected vertices belong to the root, so a part is tested by its root's rectangle.
            // One hit marks the root and the parts linked to it, and the loop below draws marked
            // solids alone.
            v3d_solid_screen_rect(s->root ? s->root : s, r);
            if (r[2] <= v3d_clip_rect[0] || r[0] >= v3d_clip_rect[2] || r[3] <= v3d_clip_rect[1] ||
                r[1] >= v3d_clip_rect[3])
                continue;
            SolidRecord* root = s->root ? s->root : s;
            root->op_word2 |= 2;
            for (SolidRecord* p = root->next_part; p && p != root; p = p->next_part) p->op_word2 |= 2;
        }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!drawable_solid(s)) continue;
        SolidRecord* root = s->root ? s->root : s;
        if (v3d_partial && !(s->op_word2 & 2)) continue;
        s->op_word2 &= ~2;
        const Point3D* q = root->proj_vertices;
        if (!q) continue;
        int c = v3d_colour_by_root ? root->colour : s->colour;
        int edge_cell = v3d_edge_cell(c);
        for (MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) {
            f->drawn = 0;
            double x = sol_xf_depth(f->normal.x, f->normal.y, f->normal.z, &v3d_view_xf);
            // x is the depth component of the normal turned into the view. Faces turned away or
            // seen edge-on are skipped, and x then serves as the brightness.
            if (!(x > geo_tol_point)) continue;
            int n = f->n_vertices;
            if (n < 1 || !f->vertex_index || !f->loop_sizes || !points_room_for(n)) continue;
            bool bad = false;
            for (int i = 0; i < n; i++) {
                int32_t v = f->vertex_index[i];
                // One index out of range drops the whole face, as the rest of points_buf would
                // hold points of an earlier face.
                if (v < 0 || v >= root->vertex_count) { bad = true; break; }
                points_buf[i] = sw_point(q[v]);
            }
            if (bad) continue;
            int h = v3d_shade_cell(c, x);
            if (edged) {
                // Faces with FACE_PLANE get the edge colour all round, whatever their edge flags
                // say.
                int all = v3d_display_mode == 4 || (f->flags & FACE_PLANE);
                v3d_sw_face_edged(h, edge_cell, f->edge_flags, f->n_loops, f->loop_sizes, points_buf, all, mask);
            } else {
                v3d_sw_face(h, f->n_loops, f->loop_sizes, points_buf);
            }
        }
    }
    v3d_sw_frame(0);
    if (!v3d_partial) {
        double r[4];
        // paint_image uses this rectangle after a full render, and it stays empty when no solid is
        // visible. A partial render leaves it as it was.
        v3d_model_rect[0] = v3d_model_rect[1] = v3d_model_rect[2] = v3d_model_rect[3] = 0;
        if (v3d_projected_extents(r)) {
            const int32_t W = v3d_image_w, H = v3d_image_h;
            int32_t left = to_int(std::trunc((r[0] - v3d_fit_window[0]) * v3d_scale_x + 0.5));
            int32_t right = to_int(std::trunc((r[2] - v3d_fit_window[0]) * v3d_scale_x + 0.5));
            int32_t top = H - to_int(std::trunc((r[3] - v3d_fit_window[1]) * v3d_scale_y + 0.5));
            int32_t bottom = H - to_int(std::trunc((r[1] - v3d_fit_window[1]) * v3d_scale_y + 0.5));
            v3d_model_rect[0] = std::max(0, left - 1);
            v3d_model_rect[1] = std::max(0, top - 1);
            v3d_model_rect[2] = std::min(W, right + 1);
            v3d_model_rect[3] = std::min(H, bottom + 1);
            // A model wholly left of the area, from -300 to -50, gives left 0 and right -49.
            // Raising right to 0 makes the rectangle empty and not inverted.
            if (v3d_model_rect[2] < v3d_model_rect[0]) v3d_model_rect[2] = v3d_model_rect[0];
            if (v3d_model_rect[3] < v3d_model_rect[1]) v3d_model_rect[3] = v3d_model_rect[1];
        }
    }
    // The saved pixmap holds the picture before this render; state 2 makes the next software show
    // paint the new image and copy it again.
    if (v3d_image_state == 5) v3d_image_state = 2;
    free(points_buf);
    points_buf = nullptr;
    points_room = 0;
    return 1;
}

// ------------------------------------------------------------ show

void v3d_drop_image_cache(int redraw)
{
    if (v3d_image_cache) XFreePixmap(x_display, v3d_image_cache);
    v3d_image_cache = nullptr;
    v3d_cache_mark = 0;
    v3d_image_state = redraw ? 6 : 0;
}

static bool cache_valid()
{
    // A copy also counts as stale once win_registry_count differs from its value when the copy was
    // taken.
    return (v3d_image_state & 3) == 1 && v3d_image_cache && v3d_cache_mark == win_registry_count;
}

static void copy_cache_to_screen()
{
    if (scr_x_drawable && scr_x_gcs[0])
        XCopyArea(x_display, v3d_image_cache, scr_x_drawable, scr_x_gcs[0], 0, 0, view_px_w + 1, view_px_h + 1, 0, 0);
}

void v3d_take_image_copy()
{
    // This sets the state to 0, where it stays if no copy can be made; later shows then paint from
    // the image and do not try again until a new copy is asked for.
    v3d_drop_image_cache(0);
    if (!scr_x_drawable || !x_display || !scr_x_gcs[0]) return;
    XScreenRec* screen = &x_display->screens[x_display->default_screen];
    v3d_image_cache = XCreatePixmap(x_display, scr_x_drawable, view_px_w + 1, view_px_h + 1, screen->depth);
    if (!v3d_image_cache) return;
    XCopyArea(x_display, scr_x_drawable, v3d_image_cache, scr_x_gcs[0], 0, 0, view_px_w + 1, view_px_h + 1, 0, 0);
    v3d_image_state = 5;
    v3d_cache_mark = win_registry_count;
}

static void paint_image()
{
    const int32_t W = v3d_image_w, H = v3d_image_h;
    int32_t a[4] = {0, 0, W, H};
    // On a cleared window, painting the changed or occupied rectangle is enough. Otherwise the
    // whole image goes out, background included, to cover the old picture.
    if (v3d_clear_first) {
        if (v3d_partial) memcpy(a, v3d_clip_rect, sizeof a);
        else memcpy(a, v3d_model_rect, sizeof a);
        v3d_partial = 0;
    }
    a[0] = std::max(a[0], 0), a[1] = std::max(a[1], 0);
    a[2] = std::min(a[2], W), a[3] = std::min(a[3], H);
    for (int32_t y = a[1]; y < a[3]; y++) {
        const uint8_t* row = v3d_sw_image + (size_t)y * W;
        int32_t x = a[0];
        while (x < a[2]) {
            // Equal neighbours go out as one run with an inclusive end: cells 5 5 5 0 7 from x = 0
            // give runs 0 to 2 and 4 to 4, and the 0 between them gets a run just when background
            // is painted.
            uint8_t v = row[x];
            int32_t e = x + 1;
            while (e < a[2] && row[e] == v) e++;
            if (v > 0) scr_span_add(v, x, y, e - 1);
            else if (!v3d_clear_first) scr_span_add(V3D_BACKGROUND_CELL, x, y, e - 1);
            x = e;
        }
    }
    scr_span_flush();
    win_flush();
}

void v3d_sw_overlays()
{
    bool any = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if ((s->solid_flags & SOL_FL_SHADED_EDGES) || (s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART))) {
            if (!(s->state_flags & SOL_ST_HIDDEN)) sol_draw_edges(s, 1), any = true;
        }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (!(s->state_flags & SOL_ST_HIDDEN) && (s->group_flags & SOL_GRP_FRAME_SHOWN)) sol_draw_frame(s);
    if (any) scr_batch_col_flush();
}

void v3d_sw_show(int force)
{
    if ((v3d_gl_flags & 1) && v3d_gl_usable()) {
        if (cache_valid() && !force) {
            copy_cache_to_screen();
            v3d_gl_overlays();
        } else {
            v3d_gl_draw_all(1, 1);
        }
    } else {
        if (cache_valid() && !force) {
            copy_cache_to_screen();
        } else if (v3d_sw_image && v3d_image_w == view_px_w && v3d_image_h == view_px_h) {
            // Through the display setting's back buffer the window changes in
            // one copy; a partial show paints its small rectangle directly.
            void* back = nullptr;
            if (view_backbuffer && !v3d_partial && view_host.backbuffer_begin) back = view_host.backbuffer_begin();
            paint_image();
            if (back && view_host.backbuffer_end) view_host.backbuffer_end();
        }
        // The copy is taken after the image is painted and before edges, frames and markers are
        // drawn, so these stay out of it and can change without a new render.
        if ((v3d_image_state & 3) == 2) v3d_take_image_copy();
        v3d_sw_overlays();
    }
    for (Marker3D* m = v3d_markers; m; m = m->next) v3d_marker_draw(m);
    win_flush();
    v3d_partial = 0;
}
