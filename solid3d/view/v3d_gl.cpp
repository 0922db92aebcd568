#include "solid3d/view/v3d_gl.h"

#include <windows.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "solid3d/mesh/mesh_convex.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/mesh_tess.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

int v3d_gl_double_buffer_used;
long v3d_gl_left_out;
int v3d_gl_all_triangles;

namespace {

XDrawableRec* gl_window;   // the window whose picture the current context draws

bool inch_drawing() { return drw_header[DRW_HDR_UNITS] != 1; }

// The context for the drawing area's picture, made when needed, and its
// picture of the drawing area's size.  A failure turns the OpenGL display
// off for the rest of the run and says so once.
bool ready()
{
    XDrawableRec* w = drawing_area_window;
    if (!w || !x_display) return false;
    int err = 0;
    if (!v3d_gl_ready || gl_window != w) {
        int colour_bits = x_display->screens[x_display->default_screen].depth;
        err = win_gl_attach(x_display, w, colour_bits, v3d_gl_depth32, v3d_gl_double_buffer);
    }
    if (!err && !win_gl_picture_size(view_px_w + 1, view_px_h + 1)) err = 5;
    if (err) {
        v3d_gl_flags &= ~1;
        v3d_gl_ready = 0;
        gl_window = nullptr;
        sys_log("3D view: OpenGL set-up failed (GL err %d)", err - 1);
        sol_message(MSG(7510), 0);
        return false;
    }
    v3d_gl_ready = 1;
    gl_window = w;
    // The picture is drawn off the screen and put into the window whole,
    // which is what a back buffer gave: there is none to swap.
    v3d_gl_double_buffer_used = 0;
    return true;
}

// Overlay lines are gathered while their emitters run and drawn at the end
// of the pass (see overlay_end).
struct OverlayVertex {
    double x, y;
    unsigned char rgb[3];
};
std::vector<OverlayVertex> gathered;
bool gathering;
unsigned char gathered_colour[3];

void colour(const unsigned char* c)
{
    if (gathering) memcpy(gathered_colour, c, 3);
    else glColor3ub(c[0], c[1], c[2]);
}

int levels() { return v3d_shades32 ? 32 : 16; }
int colour_row(int col) { return col < 0 ? 0 : col > 9 ? 9 : col; }
const unsigned char* shade(int col, int k) { return pal_shade_rgb + levels() * 3 * colour_row(col) + 3 * k; }

bool drawn_shaded(const SolidRecord* s)
{
    if (s->state_flags & SOL_ST_HIDDEN) return false;
    if (s->solid_flags & SOL_FL_SHADED_EDGES) return false;
    return s->state_flags == 0 || (s->state_flags & SOL_ST_PICKED_PART);
}

int solid_colour(const SolidRecord* s)
{
    const SolidRecord* root = s->root ? s->root : s;
    return v3d_colour_by_root ? root->colour : s->colour;
}

struct TriangleSink {
    const Point3D* q;
    int count;
};

// The shaded triangles go to OpenGL in large vertex arrays: under Wine
// every OpenGL call crosses into the host library, and a call per vertex
// cost about as much as the drawing.  The points are rounded to float as OpenGL
// rounds a double vertex, and each vertex carries its face's colour, so the
// picture is the one immediate calls would draw.
struct TriangleBatch {
    enum { ROOM = 3 * 8192 };
    float xyz[3 * ROOM];
    unsigned char rgb[3 * ROOM];
    int n = 0;
    const unsigned char* colour = nullptr;

    void flush()
    {
        if (n) glDrawArrays(GL_TRIANGLES, 0, n);
        n = 0;
    }
    void put(const Point3D& p)
    {
        float* v = xyz + 3 * n;
        v[0] = (float)p.x, v[1] = (float)p.y, v[2] = (float)p.z;
        unsigned char* c = rgb + 3 * n;
        c[0] = colour[0], c[1] = colour[1], c[2] = colour[2];
        n++;
    }
};

TriangleBatch batch;

// Where the projection puts a view point in the window, in pixels, the
// window's size, and how far the renderer's own rounding may put a vertex
// from there: with it a triangle that covers no pixel centre is found and
// left out before the renderer sets it up and files it into its tiles.  In
// a model seen whole most triangles are far smaller than a pixel, and the
// renderer's cost is theirs; what is left out draws nothing, so the picture
// and the depth buffer stay the same.
struct PixelMap {
    double left, bottom, sx, sy;
    int w, h;
    double margin;
    bool usable;   // a window of pixels, so that the test can be made
};

PixelMap pixel_map;

// The columns first..last of the pixel centres (c + 0.5) within lo..hi
// widened by the margin, from one column outside the window to one past
// it.  lo and hi are clamped first (a NaN to the whole width), so that
// ceil and floor are conversions.
void centre_range(double lo, double hi, int n, int* first, int* last)
{
    lo -= pixel_map.margin + 0.5;
    hi += pixel_map.margin - 0.5;
    if (!(lo >= -4)) lo = -4;
    if (!(hi <= n + 4)) hi = n + 4;
    int f = (int)(lo + 8) - 8;
    *first = std::max(f + (f < lo ? 1 : 0), -1);
    *last = std::min((int)(hi + 8) - 8, n);
}

bool covers_no_pixel(const Point3D& p, const Point3D& q, const Point3D& r)
{
    const PixelMap& m = pixel_map;
    if (!m.usable) return false;
    const double x[3] = {(p.x - m.left) * m.sx, (q.x - m.left) * m.sx, (r.x - m.left) * m.sx};
    const double y[3] = {(p.y - m.bottom) * m.sy, (q.y - m.bottom) * m.sy, (r.y - m.bottom) * m.sy};
    int cx0, cx1, cy0, cy1;
    centre_range(std::min(x[0], std::min(x[1], x[2])), std::max(x[0], std::max(x[1], x[2])), m.w, &cx0, &cx1);
    if (cx0 > cx1) return true;
    centre_range(std::min(y[0], std::min(y[1], y[2])), std::max(y[0], std::max(y[1], y[2])), m.h, &cy0, &cy1);
    if (cy0 > cy1) return true;
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 16) return false;
    // A small triangle: a centre counts when it is inside each edge or
    // within the margin of it, which takes in every point within the margin
    // of the triangle, and so wherever the renderer's rounding puts it.
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (!(area != 0)) return false;
    double s = area > 0 ? 1 : -1;
    double dx[3], dy[3], slack[3];
    for (int k = 0; k < 3; k++) {
        int j = k == 2 ? 0 : k + 1;
        dx[k] = s * (x[j] - x[k]);
        dy[k] = s * (y[j] - y[k]);
        slack[k] = m.margin * (std::fabs(dx[k]) + std::fabs(dy[k]));
    }
    for (int cy = cy0; cy <= cy1; cy++)
        for (int cx = cx0; cx <= cx1; cx++) {
            double px = cx + 0.5, py = cy + 0.5;
            bool inside = true;
            for (int k = 0; k < 3 && inside; k++) inside = dx[k] * (py - y[k]) - dy[k] * (px - x[k]) >= -slack[k];
            if (inside) return false;
        }
    return true;
}

void emit(void* ctx, int a, int b, int c)
{
    TriangleSink* t = (TriangleSink*)ctx;
    unsigned n = (unsigned)t->count;
    if ((unsigned)a >= n || (unsigned)b >= n || (unsigned)c >= n) return;
    if (!v3d_gl_all_triangles && covers_no_pixel(t->q[a], t->q[b], t->q[c])) {
        v3d_gl_left_out++;
        return;
    }
    if (batch.n + 3 > TriangleBatch::ROOM) batch.flush();
    batch.put(t->q[a]);
    batch.put(t->q[b]);
    batch.put(t->q[c]);
}

// The fitted window, moved by half a pixel so that a view point lands on
// the pixel whose centre the other renderers round it to (they put pixel x
// at x units from the left edge, OpenGL at x + 0.5).
void window_edges(double* l, double* r, double* b, double* t)
{
    double hx = v3d_scale_x > 0 ? 0.5 / v3d_scale_x : 0, hy = v3d_scale_y > 0 ? 0.5 / v3d_scale_y : 0;
    *l = v3d_fit_window[0] - hx, *r = v3d_fit_window[2] - hx, *b = v3d_fit_window[1] + hy, *t = v3d_fit_window[3] + hy;
}

void ortho(double near_z, double far_z)
{
    double l, r, b, t;
    window_edges(&l, &r, &b, &t);
    glOrtho(l, r, b, t, near_z, far_z);
}

// The projection of the shaded triangles, and the map of their pixels.
void projection(double near_z, double far_z)
{
    double l, r, b, t;
    window_edges(&l, &r, &b, &t);
    PixelMap& m = pixel_map;
    m = {l, b, view_px_w / (r - l), view_px_h / (t - b), view_px_w, view_px_h, 0, false};
    // The renderer snaps to 1/256 of a pixel after rounding the points to
    // float and projecting them in float, whose error grows with the
    // coordinates: a window far from the origin widens the margin.
    double reach = std::max(std::max(std::fabs(l), std::fabs(r)), std::max(std::fabs(b), std::fabs(t))) + (r - l) +
                   (t - b);
    m.margin = 1.0 / 64 + 16 * reach * std::max(std::fabs(m.sx), std::fabs(m.sy)) / 16777216.0;
    m.usable = m.w > 0 && m.h > 0 && m.w < 1 << 20 && m.h < 1 << 20 && std::isfinite(m.margin) && m.margin < 0.25;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    ortho(near_z, far_z);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, view_px_w, view_px_h);
}

// Every boundary edge of a face (a vertex to the next of its loop, the
// last to the first) with its flag byte and the root's two vertex indexes.
template <class Fn>
void boundary_edges(const MeshFace* f, const SolidRecord* root, Fn fn)
{
    if (!f->vertex_index || !f->loop_sizes) return;
    int first = 0;
    for (int l = 0; l < f->n_loops; l++) {
        int n = f->loop_sizes[l];
        for (int i = 0; i < n; i++) {
            int a = first + i, b = first + (i + 1 == n ? 0 : i + 1);
            if (a >= f->n_vertices || b >= f->n_vertices) return;
            int va = f->vertex_index[a], vb = f->vertex_index[b];
            if (va < 0 || vb < 0 || va >= root->vertex_count || vb >= root->vertex_count) continue;
            fn(f->edge_flags ? f->edge_flags[a] : 0, va, vb);
        }
        first += n;
    }
}

bool face_edge_in_mode(int flags, int mask) { return mask == 0 || (flags & mask); }

double pixel_size() { return view_px_w > 0 ? (v3d_fit_window[2] - v3d_fit_window[0]) / view_px_w : 1.0; }

void line2(double x0, double y0, double x1, double y1)
{
    if (gathering) {
        gathered.push_back({x0, y0, {gathered_colour[0], gathered_colour[1], gathered_colour[2]}});
        gathered.push_back({x1, y1, {gathered_colour[0], gathered_colour[1], gathered_colour[2]}});
        return;
    }
    glVertex2d(x0, y0);
    glVertex2d(x1, y1);
}

void overlay_lines()
{
    if (!gathering) {
        gathered.clear();
        gathering = true;
    }
}

// The rectangle of the OpenGL picture (columns and rows counted from the
// bottom left) that the gathered lines can touch, clamped to the picture;
// false when it is empty.
bool gathered_rect(int* c0, int* r0, int* w, int* h)
{
    double l, r, b, t;
    window_edges(&l, &r, &b, &t);
    if (!(r > l) || !(t > b) || view_px_w <= 0 || view_px_h <= 0) return false;
    double sx = view_px_w / (r - l), sy = view_px_h / (t - b);
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const OverlayVertex& v : gathered) {
        double x = (v.x - l) * sx, y = (v.y - b) * sy;
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
    }
    // Two pixels round for the rasteriser's rounding of the ends; a NaN
    // takes the whole picture.
    double lo_x = x0 - 2, hi_x = x1 + 2, lo_y = y0 - 2, hi_y = y1 + 2;
    int cl = lo_x > 0 ? (lo_x < view_px_w ? (int)lo_x : view_px_w) : 0;
    int ch = hi_x < view_px_w ? (hi_x > 0 ? (int)hi_x : 0) : view_px_w;
    int rl = lo_y > 0 ? (lo_y < view_px_h ? (int)lo_y : view_px_h) : 0;
    int rh = hi_y < view_px_h ? (hi_y > 0 ? (int)hi_y : 0) : view_px_h;
    if (!(x0 <= x1) || !(y0 <= y1)) cl = 0, ch = view_px_w, rl = 0, rh = view_px_h;
    if (ch < cl || rh < rl) return false;
    *c0 = cl, *r0 = rl, *w = ch - cl + 1, *h = rh - rl + 1;
    return true;
}

void read_picture(int c0, int r0, int w, int h, unsigned char* rgb)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(c0, r0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void draw_gathered(bool inverted)
{
    glBegin(GL_LINES);
    const unsigned char* last = nullptr;
    for (const OverlayVertex& v : gathered) {
        if (!last || memcmp(last, v.rgb, 3) != 0) {
            if (inverted) glColor3ub(255 - v.rgb[0], 255 - v.rgb[1], 255 - v.rgb[2]);
            else glColor3ub(v.rgb[0], v.rgb[1], v.rgb[2]);
        }
        last = v.rgb;
        glVertex2d(v.x, v.y);
    }
    glEnd();
}

// The gathered lines into the OpenGL picture; as the shaded view's copy is
// put into the window's picture, so are the pixels of the lines, read back.
// The other pixels keep what the window shows, which may hold more than the
// OpenGL picture (a rubber band) or less (the cached copy without the lines
// of an earlier pass).  The lines' pixels are those
// that change when the lines are drawn once more in the inverse colours:
// no colour is its own inverse, and the same lines cover the same pixels.
void overlay_end()
{
    if (!gathering) return;
    gathering = false;
    if (gathered.empty() || !ready()) return;
    v3d_gl_overlay_begin();
    draw_gathered(false);
    int c0 = 0, r0 = 0, w = 0, h = 0;
    if (gl_window && gathered_rect(&c0, &r0, &w, &h)) {
        std::vector<unsigned char> lines((size_t)w * h * 3), inverse(lines.size());
        read_picture(c0, r0, w, h, lines.data());
        draw_gathered(true);
        read_picture(c0, r0, w, h, inverse.data());
        draw_gathered(false);
        NTPutImageRGBChanged(gl_window, c0, view_px_h - (r0 + h - 1), lines.data(), inverse.data(), w, h);
    }
    glFlush();
}

}  // namespace

// ------------------------------------------------------------ colours

const unsigned char* v3d_gl_shade_rgb(int col, double x) { return shade(col, v3d_shade_index(x)); }
const unsigned char* v3d_gl_edge_rgb(int col) { return shade(col, v3d_shades32 ? 2 : 1); }
const unsigned char* v3d_gl_mid_rgb(int col) { return shade(col, v3d_shades32 ? 16 : 8); }
const unsigned char* v3d_palette_rgb(int i) { return pal_colour_rgb + 3 * (i < 0 ? 0 : i > 84 ? 84 : i); }

void v3d_gl_clear_colour()
{
    const unsigned char* c = v3d_palette_rgb(0);
    glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
}

int v3d_gl_usable() { return ready() ? 1 : 0; }
int v3d_gl_draws_lines() { return (v3d_gl_flags & 3) == 3 && ready() ? 1 : 0; }

// ------------------------------------------------------------ depth

void v3d_gl_depth_range(double* out)
{
    // Every vertex of the model: compared in line rather than through the
    // C library's fmin and fmax, which leave a NaN out just the same.
    double zmin = 1e300, zmax = -1e300;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (s->proj_vertices && s->vertex_marks)
            for (int i = 0; i < s->vertex_count; i++)
                if (s->vertex_marks[i] & 1) {
                    const double z = s->proj_vertices[i].z;
                    if (z < zmin) zmin = z;
                    if (z > zmax) zmax = z;
                }
        if (!(s->edit_flags & SOL_ED_HELD) && s->proj_frame_points)
            for (int i = 0; i < s->frame_point_count && i < 8; i++) {
                zmin = std::fmin(zmin, s->proj_frame_points[i].z);
                zmax = std::fmax(zmax, s->proj_frame_points[i].z);
            }
    }
    bool inch = inch_drawing();
    double wide = v3d_gl_depth32 ? 100.0 : 1.0;
    if (zmin > zmax) {
        double d = 3276.8 * wide / (inch ? 25.4 : 1.0);
        out[0] = -d, out[1] = d;
        return;
    }
    if (inch) zmin *= 25.4, zmax *= 25.4;
    double near_z, far_z, margin, limit;
    if (v3d_gl_depth32) near_z = -327680, far_z = 327680, margin = 100, limit = 327600;
    else near_z = -3276.8, far_z = 3276.8, margin = 10, limit = 3276;
    if (zmin > -limit && zmax < limit) {
        near_z = -(zmax + margin);
        far_z = -(zmin - margin);
    } else {
        if (zmin <= -limit) far_z = -(zmin - margin);
        if (zmax >= limit) near_z = -(zmax + margin);
    }
    if (inch) near_z /= 25.4, far_z /= 25.4;
    out[0] = near_z, out[1] = far_z;
}

double v3d_gl_edge_lift()
{
    double w = v3d_fit_window[2] - v3d_fit_window[0];
    double e = 0.1;
    if (!inch_drawing()) {
        if (w < 400) e = w * 0.00025;
    } else {
        if (w < 400 / 25.4) e = w * 0.00635;
        e *= 1 / 25.4;
    }
    if (!v3d_gl_depth32) e *= 5;
    return e;
}

// ------------------------------------------------------------ shaded view

int v3d_gl_draw_all(int keep_copy, int edges)
{
    if (!ready()) return 0;
    double range[2];
    v3d_gl_depth_range(range);
    projection(range[0], range[1]);
    double lift = v3d_gl_edge_lift();
    v3d_gl_clear_colour();
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    bool any_wire = false;
    glVertexPointer(3, GL_FLOAT, 0, batch.xyz);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, batch.rgb);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    batch.n = 0;
    v3d_gl_left_out = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if ((s->solid_flags & SOL_FL_SHADED_EDGES) && !(s->state_flags & SOL_ST_HIDDEN)) any_wire = true;
        if (!drawn_shaded(s)) continue;
        SolidRecord* root = s->root ? s->root : s;
        if (!root->proj_vertices) sol_project(root);
        if (!root->proj_vertices) continue;
        int c = solid_colour(s);
        TriangleSink sink = {root->proj_vertices, root->vertex_count};
        for (MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) {
            if ((f->flags & FACE_TESS_BITS) == FACE_TESS_TODO && root->vertices) mesh_face_classify(f, root->vertices);
            if ((f->flags & FACE_TESS_BITS) == FACE_TESS_BITS && root->vertices) mesh_tessellate_glu(f, root->vertices);
            f->drawn = 0;
            double x = sol_xf_depth(f->normal.x, f->normal.y, f->normal.z, &v3d_view_xf);
            if (!(x > geo_tol_point)) continue;
            batch.colour = v3d_gl_shade_rgb(c, x);
            mesh_face_triangles(f, emit, &sink);
        }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->op_word2 &= ~2;
    batch.flush();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    int mode = v3d_display_mode;
    if (edges && (mode == 1 || mode == 2 || mode == 4)) {
        int mask = mode == 1 ? 0x89 : mode == 2 ? (v3d_edge_kind ? 0x8d : 0x8b) : 0;
        glBegin(GL_LINES);
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (!drawn_shaded(s)) continue;
            SolidRecord* root = s->root ? s->root : s;
            const Point3D* q = root->proj_vertices;
            if (!q) continue;
            colour(v3d_gl_edge_rgb(solid_colour(s)));
            for (MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) {
                double x = sol_xf_depth(f->normal.x, f->normal.y, f->normal.z, &v3d_view_xf);
                if (!(x > geo_tol_point) || !f->vertex_index || !f->loop_sizes) continue;
                boundary_edges(f, root, [&](int fl, int va, int vb) {
                    if (!face_edge_in_mode(fl, mask)) return;
                    glVertex3d(q[va].x, q[va].y, q[va].z + lift);
                    glVertex3d(q[vb].x, q[vb].y, q[vb].z + lift);
                });
            }
        }
        glEnd();
    }
    if (any_wire) {
        int mask = v3d_edge_kind ? 0x8d : 0x8b;
        glBegin(GL_LINES);
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (!(s->solid_flags & SOL_FL_SHADED_EDGES) || (s->state_flags & SOL_ST_HIDDEN)) continue;
            SolidRecord* root = s->root ? s->root : s;
            const Point3D* q = root->proj_vertices;
            if (!q) continue;
            int c = solid_colour(s);
            for (MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) {
                if (!f->vertex_index || !f->loop_sizes || !f->edge_flags) continue;
                boundary_edges(f, root, [&](int fl, int va, int vb) {
                    if (!(fl & mask)) return;
                    colour(v3d_gl_shade_rgb(c, (fl & (EDGE_QUARTER | EDGE_FINE)) ? 0.4 : 1.0));
                    glVertex3d(q[va].x, q[va].y, q[va].z);
                    glVertex3d(q[vb].x, q[vb].y, q[vb].z);
                });
            }
        }
        glEnd();
    }
    glFlush();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    // The picture reaches the window read back: through the cached copy
    // when one is kept, else as it is.
    bool shown = false;
    if (keep_copy) {
        v3d_drop_image_cache(0);
        if (!v3d_gl_no_cache) v3d_take_image_copy_gl();
        if (v3d_image_cache && scr_x_gcs[0]) {
            XCopyArea(x_display, v3d_image_cache, gl_window, scr_x_gcs[0], 0, 0, view_px_w + 1, view_px_h + 1, 0, 0);
            shown = true;
        }
    }
    if (!shown && gl_window) win_gl_swap(x_display, gl_window);
    v3d_gl_overlays();
    return 1;
}

// ------------------------------------------------------------ the picture read back

int v3d_gl_read_pixels(unsigned char* rgb, int width, int height)
{
    if (!v3d_gl_ready || !rgb || width <= 0 || height <= 0) return 0;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return 1;
}

void v3d_take_image_copy_gl()
{
    if (!x_display || !gl_window) return;
    int w = view_px_w + 1, h = view_px_h + 1;
    unsigned char* rgb = (unsigned char*)malloc((size_t)w * h * 3);
    if (!rgb) return;
    if (v3d_gl_read_pixels(rgb, w, h)) {
        XScreenRec* screen = &x_display->screens[x_display->default_screen];
        v3d_image_cache = XCreatePixmap(x_display, gl_window, w, h, screen->depth);
        if (v3d_image_cache) {
            NTPutImageRGB(v3d_image_cache, rgb, w, h);
            v3d_image_state = 5;
            v3d_cache_mark = win_registry_count;
        }
    }
    free(rgb);
}

// ------------------------------------------------------------ overlays

void v3d_gl_overlay_begin()
{
    if (!ready()) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    ortho(-10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void v3d_gl_edge_lines(SolidRecord* s)
{
    if (!s->edges) sol_build_edge_list(s);
    EdgeList* e = s->edges;
    SolidRecord* root = s->root ? s->root : s;
    const Point3D* q = root->proj_vertices;
    if (!e || !q || !e->edges || !e->flags) return;
    bool marked = (s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART)) != 0;
    int c = solid_colour(s);
    int last_class = -1;
    for (int i = 0; i < e->n_edges; i++) {
        int fl = e->flags[i];
        if (!(fl & 1)) continue;
        int cls = marked ? 2 : (fl & 2) ? 1 : 0;
        if (cls != last_class) {
            colour(cls == 2 ? v3d_palette_rgb(29) : cls == 1 ? v3d_gl_mid_rgb(c) : v3d_palette_rgb(c));
            last_class = cls;
        }
        int a = e->edges[i].from_vertex, b = e->edges[i].to_vertex;
        if (a >= root->vertex_count || b >= root->vertex_count) continue;
        line2(q[a].x, q[a].y, q[b].x, q[b].y);
        if ((s->kind == SOL_KIND_MESH || s->kind == SOL_KIND_WIRE) && v3d_display_mode >= 1 && v3d_display_mode <= 4) {
            double dx = q[b].x - q[a].x, dy = q[b].y - q[a].y, len = std::hypot(dx, dy);
            if (len > 0) {
                double d = pixel_size(), nx = -dy / len * d, ny = dx / len * d;
                line2(q[a].x + nx, q[a].y + ny, q[b].x + nx, q[b].y + ny);
                line2(q[a].x - nx, q[a].y - ny, q[b].x - nx, q[b].y - ny);
            }
        }
    }
}

void v3d_gl_frame_lines(SolidRecord* s)
{
    if (!s->proj_frame_points || s->frame_point_count < 8) return;
    const Point3D* p = s->proj_frame_points + 4;
    double unit = drw_header[DRW_HDR_UNITS] == 1 ? 50.0 : 2.0;
    double h = 0.125 * (v3d_fit_window[2] - v3d_fit_window[0]) / unit;
    for (int k = 1; k <= 3; k++) {
        colour(v3d_palette_rgb(24 + k));
        line2(p[0].x, p[0].y, p[0].x + h * (p[k].x - p[0].x), p[0].y + h * (p[k].y - p[0].y));
    }
}

void v3d_gl_marker_lines(const Marker3D* m)
{
    double d = pixel_size();
    double x = m->proj[0].x, y = m->proj[0].y;
    colour(v3d_palette_rgb(28));
    switch (m->type) {
    case 1:
        line2(x - 6 * d, y, x + 6 * d, y);
        line2(x - 6 * d, y + 6 * d, x + 6 * d, y - 6 * d);
        line2(x - 6 * d, y - 6 * d, x + 6 * d, y + 6 * d);
        line2(x, y - 6 * d, x, y + 6 * d);
        break;
    case 2: {
        double fw = v3d_fit_window[2] - v3d_fit_window[0];
        double r = 0.1 * fw / (drw_header[DRW_HDR_UNITS] == 1 ? 50.0 : 2.0);
        double tx = x + r * (m->proj[1].x - x), ty = y + r * (m->proj[1].y - y);
        line2(x, y, tx, ty);
        if (std::fabs(tx - x) >= 3 * d || std::fabs(ty - y) >= 3 * d) {
            double ang = std::atan2(ty - y, tx - x);
            const double strokes[2] = {0.3, -0.3};
            for (double k : strokes)
                line2(tx, ty, tx - 21.5 * d * std::cos(ang + k), ty - 21.5 * d * std::sin(ang + k));
        } else {
            line2(x - 6 * d, y - 6 * d, x + 6 * d, y + 6 * d);
            line2(x - 6 * d, y + 6 * d, x + 6 * d, y - 6 * d);
        }
        break;
    }
    case 3: line2(x, y, m->proj[1].x, m->proj[1].y); break;
    case 4:
        line2(x, y, x, y - 20 * d);
        line2(x - 6 * d, y - 6 * d, x, y);
        line2(x + 6 * d, y - 6 * d, x, y);
        break;
    default: break;
    }
}

void v3d_gl_overlays()
{
    gathering = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (!(s->state_flags & SOL_ST_HIDDEN) && (s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART))) {
            overlay_lines();
            v3d_gl_edge_lines(s);
        }
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (!(s->state_flags & SOL_ST_HIDDEN) && (s->group_flags & SOL_GRP_FRAME_SHOWN)) {
            overlay_lines();
            v3d_gl_frame_lines(s);
        }
    for (Marker3D* m = v3d_markers; m; m = m->next) {
        overlay_lines();
        v3d_gl_marker_lines(m);
    }
    overlay_end();
}

void v3d_gl_marker(const Marker3D* m)
{
    gathering = false;
    overlay_lines();
    v3d_gl_marker_lines(m);
    overlay_end();
}

void v3d_gl_frame(SolidRecord* s)
{
    gathering = false;
    overlay_lines();
    v3d_gl_frame_lines(s);
    overlay_end();
}

// ------------------------------------------------------------ wireframe

void v3d_gl_draw_wire()
{
    if (!ready()) return;
    v3d_gl_clear_colour();
    projection(-10, 10);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_LINES);
    for (int pass = 0; pass < 2; pass++)
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (s->state_flags & SOL_ST_HIDDEN) continue;
            bool mesh = s->kind == SOL_KIND_MESH || s->kind == SOL_KIND_WIRE;
            if (mesh != (pass == 1)) continue;
            v3d_gl_edge_lines(s);
            if (s->group_flags & SOL_GRP_FRAME_SHOWN) v3d_gl_frame_lines(s);
        }
    for (Marker3D* m = v3d_markers; m; m = m->next) v3d_gl_marker_lines(m);
    glEnd();
    glFlush();
    if (gl_window) win_gl_swap(x_display, gl_window);
}

void v3d_gl_draw_solid(SolidRecord*) { v3d_redraw(1, 0); }
