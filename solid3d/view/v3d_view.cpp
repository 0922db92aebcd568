/*
 * Projects solids, reference frames and markers from world to view coordinates, fits the requested
 * window to the drawing area, steps through earlier views and draws the result. Projected points
 * stay in view units; the window and the scales are applied when a pixel is needed, so a new
 * window leaves them valid, while a new v3d_view_xf calls for v3d_project_all. v3d_cmd_history
 * shows the full order: transform, cached image, window, projection, redraw, indicator. v3d_redraw
 * chooses between wireframe, the software renderer and OpenGL from v3d_display_mode and
 * v3d_gl_flags.
 */
#include "solid3d/view/v3d_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/view/v3d_gl.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

Transform3D v3d_view_xf = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};

// While this is non-zero, paint_image leaves background runs unpainted and keeps to the model or
// clip rectangle, so it relies on an area that is clear already.
int v3d_clear_first = 1;
int v3d_partial;
// Points at the entry on screen, which may lie in the middle of the doubly linked list.
ViewHistoryEntry* v3d_history;
Marker3D* v3d_markers;

// ------------------------------------------------------------ projection

static void view_point(const Point3D& p, Point3D* out)
{
    const double* m = v3d_view_xf.m;
    const Point3D& t = v3d_view_xf.t;
    // The sums are taken before out is written, so p and out may be the same point, as in
    // v3d_point_to_view. With t = (-10, 0, 0) and the identity matrix, a point at x = 10 lands on
    // view x = 0.
    double a = p.x + t.x, b = p.y + t.y, c = p.z + t.z;
    out->x = m[0] * a + m[1] * b + m[2] * c;
    out->y = m[3] * a + m[4] * b + m[5] * c;
    out->z = m[6] * a + m[7] * b + m[8] * c;
}

static void project(SolidRecord* s, bool placed)
{
    if (s->vertex_count > 0 && s->vertices) {
        // Allocated once at the current vertex_count and reused from then on, so code that changes
        // the count must release the array first.
        if (!s->proj_vertices) s->proj_vertices = (Point3D*)calloc((size_t)s->vertex_count, sizeof(Point3D));
        if (s->proj_vertices)
            for (int i = 0; i < s->vertex_count; i++) {
                // Unmarked vertices keep what their slot held, zeros after calloc. The extents
                // functions skip the same vertices, or those slots would count as points at the
                // origin.
                if (!s->vertex_marks || !(s->vertex_marks[i] & 1)) continue;
                Point3D p = s->vertices[i];
                if (placed) sol_xf_apply(&p, &s->placement, 1);
                view_point(p, &s->proj_vertices[i]);
            }
    }
    if (s->frame_point_count > 0 && s->frame_points) {
        if (!s->proj_frame_points)
            s->proj_frame_points = (Point3D*)calloc((size_t)s->frame_point_count, sizeof(Point3D));
        if (s->proj_frame_points)
            for (int i = 0; i < s->frame_point_count; i++) {
                Point3D p = s->frame_points[i];
                if (placed) sol_xf_apply(&p, &s->placement, 1);
                view_point(p, &s->proj_frame_points[i]);
            }
    }
}

void sol_project(SolidRecord* s)
{
    if (!s || (s->state_flags & SOL_ST_HIDDEN) || (s->edit_flags & SOL_ED_REDUCED)) return;
    // A solid the move tool holds keeps its saved geometry: it shows where
    // its placement has taken it so far.
    if (s->edit_flags & SOL_ED_HELD) sol_project_placed(s);
    else project(s, false);
}

void sol_project_placed(SolidRecord* s)
{
    if (!s || (s->state_flags & SOL_ST_HIDDEN) || (s->edit_flags & SOL_ED_REDUCED)) return;
    project(s, true);
}

void v3d_marker_project(Marker3D* m)
{
    int n = m->count < 1 ? 1 : m->count > 2 ? 2 : m->count;
    for (int i = 0; i < n; i++) view_point(m->world[i], &m->proj[i]);
}

void v3d_project_all()
{
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (!(s->state_flags & SOL_ST_HIDDEN)) sol_project(s);
    for (Marker3D* m = v3d_markers; m; m = m->next) v3d_marker_project(m);
}

void v3d_point_to_view(Point3D* p) { view_point(*p, p); }

// Gives xmin, ymin, xmax, ymax in view units from the last projection, so the solids must have
// been projected since the view changed. With no marked vertex it returns 0 and r keeps its
// inverted limits, which are no usable window.
int v3d_projected_extents(double* r)
{
    r[0] = r[1] = 1e38;
    r[2] = r[3] = -1e38;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if ((s->state_flags & SOL_ST_HIDDEN) || !s->proj_vertices || !s->vertex_marks) continue;
        for (int i = 0; i < s->vertex_count; i++) {
            if (!(s->vertex_marks[i] & 1)) continue;
            const Point3D& p = s->proj_vertices[i];
            r[0] = std::fmin(r[0], p.x);
            r[1] = std::fmin(r[1], p.y);
            r[2] = std::fmax(r[2], p.x);
            r[3] = std::fmax(r[3], p.y);
        }
    }
    return r[0] != 1e38;
}

// Reads the stored vertices without the placement, so a solid held by the move tool counts where
// it was before the move.
int v3d_world_extents(double* b)
{
    b[0] = b[1] = b[2] = 1e38;
    b[3] = b[4] = b[5] = -1e38;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if ((s->state_flags & SOL_ST_HIDDEN) || !s->vertices || !s->vertex_marks) continue;
        for (int i = 0; i < s->vertex_count; i++) {
            if (!(s->vertex_marks[i] & 1)) continue;
            const Point3D& p = s->vertices[i];
            const double v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; k++) {
                b[k] = std::fmin(b[k], v[k]);
                b[3 + k] = std::fmax(b[3 + k], v[k]);
            }
        }
    }
    return b[0] != 1e38;
}

// ------------------------------------------------------------ window and history

void v3d_set_window(double x0, double y0, double x1, double y1)
{
    ViewWindow w = {x0, y0, x1, y1};
    view_normalise_rect(&w);
    // The request is kept apart from the widened window below. v3d_history_push saves this one, so
    // a restored view is fitted afresh to the area's current shape.
    v3d_window[0] = w.x0;
    v3d_window[1] = w.y0;
    v3d_window[2] = w.x1;
    v3d_window[3] = w.y1;
    double width = w.x1 - w.x0, height = w.y1 - w.y0;
    // Grows the window about its centre in one direction, so the whole request stays visible. With
    // view_aspect 2 and its inverse 0.5, a 10 by 10 request has 10 < 20, gains 5 on the left and
    // right and becomes 20 by 10. A 30 by 10 request takes the other branch and gains 2.5 above
    // and below.
    if (width < view_aspect * height) {
        double g = (view_aspect * height - width) / 2;
        w.x0 -= g;
        w.x1 += g;
    } else {
        double g = (width * view_aspect_inv - height) / 2;
        w.y0 -= g;
        w.y1 += g;
    }
    v3d_fit_window[0] = w.x0;
    v3d_fit_window[1] = w.y0;
    v3d_fit_window[2] = w.x1;
    v3d_fit_window[3] = w.y1;
    if (v3d_active) view_zoom_rect = w;
    // A window of no size keeps the last scales instead of dividing by zero.
    if (w.x1 > w.x0) v3d_scale_x = view_px_w / (w.x1 - w.x0);
    if (w.y1 > w.y0) v3d_scale_y = view_px_h / (w.y1 - w.y0);
}

static void history_free_all()
{
    ViewHistoryEntry* h = v3d_history;
    if (!h) return;
    for (ViewHistoryEntry* n = h->newer; n;) {
        ViewHistoryEntry* next = n->newer;
        free(n);
        n = next;
    }
    while (h) {
        ViewHistoryEntry* older = h->older;
        free(h);
        h = older;
    }
    v3d_history = nullptr;
}

void v3d_history_push(int type)
{
    // Type 2 drops the list and starts a new one with this view, type 3 just drops it, type 1 adds
    // to it, and other values do nothing.
    if (type == 2 || type == 3) history_free_all();
    if (type != 1 && type != 2) return;
    ViewHistoryEntry* e = (ViewHistoryEntry*)calloc(1, sizeof(ViewHistoryEntry));
    if (!e) return;
    e->xf = v3d_view_xf;
    memcpy(e->window, v3d_window, sizeof e->window);
    ViewHistoryEntry* cur = v3d_history;
    if (cur) {
        // A new view after stepping back replaces the views ahead. With entries A, B, C and B
        // current, pushing D frees C and leaves A, B, D with D current.
        for (ViewHistoryEntry* n = cur->newer; n;) {
            ViewHistoryEntry* next = n->newer;
            free(n);
            n = next;
        }
        cur->newer = e;
        e->older = cur;
    }
    v3d_history = e;
}

void v3d_cmd_history(int direction)
{
    ViewHistoryEntry* cur = v3d_history;
    ViewHistoryEntry* n = cur ? (direction ? cur->newer : cur->older) : nullptr;
    if (!n) {
        sol_message(direction ? MSG(4903) : MSG(4902), 0);
        return;
    }
    v3d_history = n;
    v3d_view_xf = n->xf;
    // Leaves v3d_image_state at 6, which cache_valid refuses, so the picture of the old view is
    // not copied back to the screen.
    v3d_drop_image_cache(1);
    v3d_set_window(n->window[0], n->window[1], n->window[2], n->window[3]);
    v3d_project_all();
    v3d_redraw(1, 1);
    v3d_show_buffer(1);
}

// ------------------------------------------------------------ redraw

void v3d_redraw(int mode, int update_display)
{
    scr_set_draw_mode(1);
    const int dm = v3d_display_mode;
    bool shaded = dm >= 1 && dm <= 4;
    bool gl_shades = (v3d_gl_flags & 1) != 0;
    // Shaded modes need bit 0 of v3d_gl_flags for OpenGL; wireframe needs bits 0 and 1 together.
    bool gl_draws = shaded ? gl_shades : (v3d_gl_flags & 3) == 3;
    // Mode -1 repaints from what exists, without clearing and without updating the display data.
    // The forced show bypasses the cached pixmap.
    if (mode == -1) {
        if (shaded) v3d_sw_show(1);
        else v3d_draw_all_wire();
        return;
    }
    // A shaded image shown through the back buffer replaces the whole area
    // in one copy: clearing first would only flash the empty area.
    bool may_clear = !gl_draws;
    if (mode == 2) {
        if (may_clear && (dm == 0 || v3d_partial || !view_backbuffer)) win_clear_drawing();
        for (SolidRecord* s = sol_list_head; s; s = s->next) sol_free_edge_list(s);
    } else if (!shaded) {
        v3d_clear_first = 1;
        if (may_clear) win_clear_drawing();
    } else if (may_clear && v3d_clear_first && !v3d_partial && !view_backbuffer) {
        win_clear_drawing();
    }
    // The display data (the solids' meshes and edge lists) are brought up
    // to date before drawing: the picture is drawn from them.
    if (update_display)
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (!(s->state_flags & (SOL_ST_HIDDEN | SOL_ST_HIDDEN_REPLACE)) || (s->display_flags & SOL_DSP_KEEP_A))
                sol_update_display(s);
    if (dm == 0) {
        v3d_draw_all_wire();
    } else if (shaded && !gl_draws) {
        // Mode 0 reuses an image still in memory; modes 1 and 2 render again. A render turns
        // v3d_image_state 5 into 2, so the show that follows paints the new image and not the old
        // copy.
        if (mode == 1 || mode == 2 || !v3d_sw_image) v3d_sw_render();
        v3d_sw_show(0);
    } else if (shaded) {
        if (mode == 0 && (v3d_image_state & 3) == 1) {
            v3d_sw_show(0);
        } else if (!v3d_gl_draw_all(1, 1)) {
            // OpenGL could not be set up: the software renderer draws.
            win_clear_drawing();
            v3d_sw_render();
            v3d_sw_show(0);
        }
    }
    v3d_partial = 0;
    drawing_backing_valid = 0;   // the copy saved under a tool window is stale
}

// ------------------------------------------------------------ markers and frames

static double unit_length() { return drw_header[DRW_HDR_UNITS] == 1 ? 50.0 : 2.0; }

static void line(XGcRec* gc, int x0, int y0, int x1, int y1)
{
    if (gc && scr_x_drawable) XDrawLine(scr_x_display, scr_x_drawable, gc, x0, y0, x1, y1);
}

static bool marker_pixel(const Point3D& p, int32_t* x, int32_t* y) { return v3d_pixel_round(p.x, p.y, x, y); }

void v3d_marker_draw(const Marker3D* m)
{
    if (v3d_gl_draws_lines()) {
        v3d_gl_marker(m);
        return;
    }
    XGcRec* gc = scr_x_colour_gcs[1];
    int32_t px, py;
    if (!marker_pixel(m->proj[0], &px, &py)) return;
    switch (m->type) {
    case 1:
        line(gc, px - 6, py, px + 6, py);
        line(gc, px - 6, py - 6, px + 6, py + 6);
        line(gc, px - 6, py + 6, px + 6, py - 6);
        line(gc, px, py + 6, px, py - 6);
        break;
    case 2: {
        double fw = v3d_fit_window[2] - v3d_fit_window[0];
        const Point3D &a = m->proj[0], &b = m->proj[1];
        // Scaling by the window width keeps the arrow's length on screen constant while zooming. A
        // window 200 wide and a unit length of 50 give r = 0.1 * 200 / 50 = 0.4 of the way from a
        // to b.
        double r = 0.1 * fw / unit_length();
        Point3D tip = {a.x + r * (b.x - a.x), a.y + r * (b.y - a.y), 0};
        int32_t tx, ty;
        if (!marker_pixel(tip, &tx, &ty)) return;
        line(gc, px, py, tx, ty);
        // An arrow seen nearly end-on has no clear direction, so a tip less than 3 pixels away
        // both ways gets a small cross and no head.
        if (std::abs(tx - px) >= 3 || std::abs(ty - py) >= 3) {
            double ang = std::atan2((double)(ty - py), (double)(tx - px));
            // A full turn plus and minus 0.3 radians: the barbs run back from the tip on either
            // side of the shaft. For an arrow pointing right, ang is 0 and they end at (tx - 20,
            // ty - 6) and (tx - 20, ty + 6).
            const double s[2] = {6.583185307179586, 5.983185307179586};
            for (double k : s)
                line(gc, tx, ty, tx - (int)std::trunc(21.5 * std::cos(ang + k)),
                     ty - (int)std::trunc(21.5 * std::sin(ang + k)));
        } else {
            line(gc, tx - 6, ty - 6, tx + 6, ty + 6);
            line(gc, tx - 6, ty + 6, tx + 6, ty - 6);
        }
        break;
    }
    case 3: {
        int32_t qx, qy;
        if (marker_pixel(m->proj[1], &qx, &qy)) line(gc, px, py, qx, qy);
        break;
    }
    case 4:
        line(gc, px, py, px, py + 20);
        line(gc, px - 6, py + 6, px, py);
        line(gc, px + 6, py + 6, px, py);
        break;
    default: break;
    }
}

void v3d_marker_rect(const Marker3D* m, int32_t* rect)
{
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    const int W = view_px_w, H = view_px_h;
    int32_t x[2], y[2];
    int n = m->count >= 2 ? 2 : 1;
    for (int i = 0; i < n; i++)
        if (!v3d_pixel_round(m->proj[i].x, m->proj[i].y, &x[i], &y[i])) return;
    if (n == 1) x[1] = x[0], y[1] = y[0];
    // Rows counted upwards from the bottom of the area.
    int u0 = H - y[0], u1 = H - y[1];
    int xl, xr, ub, ut;
    if (m->type == 1) {
        xl = x[0] - 6, xr = x[0] + 6, ub = u0 - 6, ut = u0 + 6;
    } else if (m->type == 2 || m->type == 3) {
        // The arrow's head reaches 21 pixels past its tip, which lies between the points.
        xl = std::min(x[0], x[1]) - 20, xr = std::max(x[0], x[1]) + 20;
        ub = std::min(u0, u1) - 20, ut = std::max(u0, u1) + 20;
        if (m->type == 3) xl += 19, xr -= 19, ub += 19, ut -= 19;
    } else if (m->type == 4) {
        xl = x[0] - 6, xr = x[0] + 6, ub = u0 - 20, ut = u0;
    } else {
        return;
    }
    // The right and bottom ends are not in the rectangle: they may lie one
    // past the area's last column and row, or a marker at the edge would
    // leave its pixels there when it is cleared.
    int v[4] = {xl - 1, H - ut - 1, xr + 2, H - ub + 1};
    // Type 1 at pixel (100, 50) in an area 600 high has u0 = 550 and v = {93, 43, 108, 57}, which
    // covers columns 93 to 107 and rows 43 to 56.
    for (int k = 0; k < 4; k++) {
        int hi = (k % 2 == 0 ? W : H) - (k < 2 ? 1 : 0);
        rect[k] = v[k] < 0 ? 0 : v[k] > hi ? hi : v[k];
    }
}

void sol_draw_frame(SolidRecord* s)
{
    // Entries 4 to 7 are drawn: the origin, then one point on each of the three axes, hence the
    // minimum of 8.
    if (!s->frame_points || s->frame_point_count < 8) return;
    if (s->proj_frame_points && v3d_gl_draws_lines()) {
        v3d_gl_frame(s);
        return;
    }
    Point3D p[4];
    if (s->proj_frame_points) {
        memcpy(p, s->proj_frame_points + 4, sizeof p);
    } else {
        for (int i = 0; i < 4; i++) view_point(s->frame_points[4 + i], &p[i]);
    }
    // The factor follows the window width, so the axes keep their size on screen. A window 400
    // wide and a unit length of 50 give h = 1, and the axes end exactly at their projected points.
    double h = 0.125 * (v3d_fit_window[2] - v3d_fit_window[0]) / unit_length();
    XGcRec* pens[3] = {win_gc_axis_a, win_gc_axis_b, win_gc_axis_c};
    int32_t ox, oy;
    if (!v3d_pixel_round(p[0].x, p[0].y, &ox, &oy)) return;
    for (int k = 1; k <= 3; k++) {
        double ex = p[0].x + h * (p[k].x - p[0].x), ey = p[0].y + h * (p[k].y - p[0].y);
        int32_t x, y;
        if (v3d_pixel_round(ex, ey, &x, &y)) line(pens[k - 1], ox, oy, x, y);
    }
}

// ------------------------------------------------------------ status-panel indicator

void v3d_show_buffer(int mode)
{
    if (!status_window || !x_display) return;
    // The indicator takes the rows of the level and coordinate readouts,
    // which the 2D view alone uses.
    int x = 2, y = 2, w = panel_width - 4;
    int label_y = 5 * char_height + 5;
    // h1 covers the axis picture, h2 also the label row below it. Modes 0 and 2 clear the taller
    // area, so letters drawn by mode 2 disappear when the indicator is switched off.
    int h1 = 4 * char_height + 4 - y, h2 = label_y + char_height - char_ascent + 2 - y;
    if (w <= 0 || h1 <= 0) return;
    XFillRectangle(x_display, status_window, win_gc_face, x, y, w, mode == 1 ? h1 : h2);
    if (mode != 0) {
        XGcRec* pens[3] = {win_gc_axis_a, win_gc_axis_b, win_gc_axis_c};
        if (mode == 2 && char_width > 0) {
            int columns = (panel_width - 2) / char_width - 1;
            // Centres the letters in whole character cells: a panel 162 wide with 8 pixel
            // characters has 19 columns, so d = 48 and the letters start at 56, 72 and 88. The
            // minimum below keeps them clear of the state letter.
            int d = char_width * ((columns - 6) / 2);
            if (d < char_width) d = char_width;
            char letters[3][2] = {"X", "Y", "Z"};
            for (int k = 0; k < 3; k++)
                if (pens[k])
                    XDrawString(x_display, status_window, pens[k], char_width + d + 2 * k * char_width, label_y,
                                letters[k], 1);
            char state[2] = {link_mode == 1 ? 'I' : link_mode == 2 ? 'E' : ' ', 0};
            if (scr_gc_text) XDrawString(x_display, status_window, scr_gc_text, char_width, label_y, state, 1);
        }
        int n = std::min(w, h1) / 2 - 2, cx = x + w / 2, cy = y + h1 / 2;
        Point3D v[3] = {{(double)n, 0, 0}, {0, (double)n, 0}, {0, 0, (double)n}};
        // Each axis starts n pixels long and turns with the view, so one pointing at the viewer
        // shrinks to a dot. Window rows grow downwards, hence the minus on y below.
        sol_xf_rotate_points(v, &v3d_view_xf, 3);
        for (int k = 0; k < 3; k++)
            if (pens[k] && n > 0)
                XDrawLine(x_display, status_window, pens[k], cx, cy, cx + (int)std::trunc(v[k].x),
                          cy - (int)std::trunc(v[k].y));
    }
    win_flush();
}
