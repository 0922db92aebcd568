/*
 * Finds the solid, edge or face under the pointer, shows it highlighted and runs the loops in
 * which the user picks one. The hit tests read the pixel ends kept in each solid's edge list, the
 * hover functions compare the hit with the shared sol_hover, and highlights are drawn in
 * exclusive-or, so drawing the same lines again removes them. The old highlight therefore has to
 * come off, with the same edges and mode, before sol_hover changes. v3d_get_pointer ties this
 * together: it turns pointer movement into hover updates and returns on a key, which sol_pick and
 * sol_pick_face then interpret.
 */
#include "solid3d/input/sol_hover.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "core/msg_catalog.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// An index of -1 means no face or edge. shown is set only while a highlight is on the screen, and
// the hover functions draw a new one only when it, or the face, has been cleared.
HoverState sol_hover = {nullptr, nullptr, -1, {0, 0, 0}, 0, -1, 0, 0, 0, 0};
int32_t v3d_pointer_px[2];
// Kept apart from sol_hover because erasing must repeat the drawing that was made: a solid, an
// edge, an edge with its snap tag, or a face. It is -1 when nothing is shown.
static int shown_kind = -1;   // what the shown highlight is

// Pixel ends are used only for edges with EL_DRAWN. The other two matter when edges are picked
// under the snap rule: EL_SNAP_ONLY without EL_SNAP_OK makes an edge invisible to that pick.
enum { EL_DRAWN = 0x01, EL_SNAP_ONLY = 0x02, EL_SNAP_OK = 0x04 };

// The edge pick reaches half this size to each side of the pointer, the face pick and the snap
// points the full size. With an aperture of 5 that is 5 pixels for edges and 10 for faces and snap
// points.
int sol_pick_size() { return 2 * inp_pick_aperture; }

XGcRec* sol_hilite_gc() { return win_gc_xor_a; }

// A record without a root is its own root, and null gives null, so callers may pass an empty
// hover.
SolidRecord* sol_root_of(SolidRecord* s) { return s && s->root ? s->root : s; }

// The edge list is part of the test, so code that has passed it may read s->edges without a
// further check.
static bool pickable(const SolidRecord* s)
{
    return (s->display_flags & SOL_DSP_PICKABLE) && !(s->state_flags & SOL_ST_HIDDEN) && s->edges;
}

static void xline(int x0, int y0, int x1, int y1)
{
    // Without a context or a window nothing is drawn, yet the callers still update their hover
    // state.
    XGcRec* gc = sol_hilite_gc();
    if (gc && scr_x_drawable) XDrawLine(scr_x_display, scr_x_drawable, gc, x0, y0, x1, y1);
}

// ------------------------------------------------------------ hit tests

int v3d_seg_meets_rect(const int32_t* s, const int32_t* r)
{
    // The ends are extended along the whole line to the rectangle's sides, so the answer holds
    // only for a segment whose own box meets the rectangle; seg_hits checks that first. For the
    // rectangle 0,0,10,10 the segment (-10,-5) to (20,10) reaches x = 0 at y = -5 + 10 * 15 / 30 =
    // 0, which is a hit. The segment (-20,5) to (-10,5) would also give 1, although it ends short
    // of the rectangle.
    int32_t x1 = s[0], y1 = s[1], x2 = s[2], y2 = s[3];
    int32_t X0 = r[0], Y0 = r[1], X1 = r[2], Y1 = r[3];
    if (std::min(x1, x2) >= X0 && std::max(x1, x2) <= X1 && std::min(y1, y2) >= Y0 && std::max(y1, y2) <= Y1)
        return 1;
    int32_t dx = x2 - x1, dy = y2 - y1;
    for (int end = 0; end < 2; end++) {
        int32_t bx = end ? x2 : x1, by = end ? y2 : y1;
        if (dx != 0) {
            if (bx < X0) {
                // Multiplying before dividing keeps the slope in whole numbers: 3 * 5 / 10 gives
                // 1, while 3 / 10 taken first would give 0. The dx test above keeps the divisor
                // from being zero.
                int32_t y = by + (X0 - bx) * dy / dx;
                if (Y0 <= y && y <= Y1) return 1;
            }
            if (X1 < bx) {
                int32_t y = by + (X1 - bx) * dy / dx;
                if (Y0 <= y && y <= Y1) return 1;
            }
        }
        if (dy != 0) {
            if (by < Y0) {
                int32_t x = bx + (Y0 - by) * dx / dy;
                if (X0 <= x && x <= X1) return 1;
            }
            if (Y1 < by) {
                int32_t x = bx + (Y1 - by) * dx / dy;
                if (X0 <= x && x <= X1) return 1;
            }
        }
    }
    return 0;
}

// The segment's ends may come in either order, but the rectangle must have its smaller corner
// first. Touching borders count as overlap.
static bool boxes_overlap(const int32_t* s, const int32_t* r)
{
    return std::max(s[0], s[2]) >= r[0] && std::min(s[0], s[2]) <= r[2] && std::max(s[1], s[3]) >= r[1] &&
           std::min(s[1], s[3]) <= r[3];
}

// The box test is more than a shortcut: v3d_seg_meets_rect relies on it to refuse segments that
// merely point at the rectangle.
static bool seg_hits(const int16_t* px, const int32_t* rect)
{
    int32_t s[4] = {px[0], px[1], px[2], px[3]};
    return boxes_overlap(s, rect) && v3d_seg_meets_rect(s, rect);
}

// The pixel boxes of a solid's drawn segments, worked out once after each
// display update: a pick rectangle that misses a box misses every segment in
// it, so most solids and faces are passed over unread.
namespace {
// Starts inside out, so the first segment added sets all four sides and joining an empty box
// changes nothing. A box that never received a segment stays inside out and is refused by
// box_meets.
struct PixelBox {
    int32_t x0 = INT16_MAX, y0 = INT16_MAX, x1 = INT16_MIN, y1 = INT16_MIN;
    void add(const int16_t* seg)
    {
        x0 = std::min(x0, (int32_t)std::min(seg[0], seg[2]));
        y0 = std::min(y0, (int32_t)std::min(seg[1], seg[3]));
        x1 = std::max(x1, (int32_t)std::max(seg[0], seg[2]));
        y1 = std::max(y1, (int32_t)std::max(seg[1], seg[3]));
    }
    void join(const PixelBox& b)
    {
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    void store(int16_t* b) const
    {
        b[0] = (int16_t)x0, b[1] = (int16_t)y0, b[2] = (int16_t)x1, b[3] = (int16_t)y1;
    }
};
}

// The result is kept until boxes_known is cleared. Code that changes pixel ends, states or flags
// in place must clear it too, or picks will be tested against old boxes.
static void find_boxes(EdgeList* e)
{
    PixelBox all;
    for (int i = 0; i < e->n_faces; i++) {
        FaceOutline& o = e->faces[i];
        PixelBox box;
        for (int k = 0; o.pixels && o.states && k < o.n; k++)
            if (o.states[k] & 1) box.add(o.pixels + 4 * k);
        box.store(o.box);
        all.join(box);
    }
    // The solid's box takes in its edges as well as its face outlines, because the edge pick and
    // the face pick both use it to pass over a solid.
    for (int i = 0; e->pixels && i < e->n_edges; i++)
        if (e->flags[i] & EL_DRAWN) all.add(e->pixels + 4 * i);
    all.store(e->box);
    e->boxes_known = 1;
}

// 1 when the box (empty with x0 beyond x1) meets the rectangle.
static bool box_meets(const int16_t* b, const int32_t* r)
{
    return b[0] <= b[2] && b[2] >= r[0] && b[0] <= r[2] && b[3] >= r[1] && b[1] <= r[3];
}

static bool solid_box_meets(EdgeList* e, const int32_t* r)
{
    if (!e->boxes_known) find_boxes(e);
    return box_meets(e->box, r);
}

// Takes window pixels with y counted downwards. The first edge that meets the pick rectangle wins,
// in list order, not the closest one. With a pick size of 10 and the pointer at (100, 80) the
// rectangle is 95,75 to 105,85. Without a hit the result is -1 and *solid is null.
int sol_edge_at_pixel(SolidRecord** solid, int x, int y, int snap_rule)
{
    int h = sol_pick_size() / 2;
    int32_t rect[4] = {x - h, y - h, x + h, y + h};
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!pickable(s) || !s->edges->pixels || !solid_box_meets(s->edges, rect)) continue;
        const EdgeList* e = s->edges;
        for (int i = 0; i < e->n_edges; i++) {
            uint8_t f = e->flags[i];
            if (!(f & EL_DRAWN)) continue;
            // Skipping the edge rather than ending the search lets another edge in the same
            // rectangle still be found.
            if (snap_rule == 1 && (f & EL_SNAP_ONLY) && !(f & EL_SNAP_OK)) continue;
            if (seg_hits(e->pixels + 4 * i, rect)) {
                *solid = s;
                return i;
            }
        }
    }
    *solid = nullptr;
    return -1;
}

// The side of (px, py) against the segment from (ax, ay) to (bx, by): the
// sign of the truncated distance plus 0.499, so that offsets between -1.499
// and 0.501 pixels count as on the line.
static int side_of(double ax, double ay, double bx, double by, double px, double py)
{
    // The distance is r * sin(B - A), signed by the side. For a segment from (0,0) to (10,0), the
    // point (5,1) gives trunc(1.499) = 1, (5,-1) gives trunc(-0.501) = 0 and (5,-2) gives
    // trunc(-1.501) = -1.
    double A = std::atan2(by - ay, bx - ax);
    double r = std::hypot(px - ax, py - ay), B = std::atan2(py - ay, px - ax);
    double v = std::trunc(r * std::sin(B - A) + 0.499);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Two faces that share an edge may run along it in opposite directions, so the reversed segment
// counts as the same.
static bool same_segment(const int16_t* a, const int16_t* b)
{
    return (a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]) ||
           (a[0] == b[2] && a[1] == b[3] && a[2] == b[0] && a[3] == b[1]);
}

// A face is picked by its outline: an outline segment must meet the rectangle, and then the side
// of the segment on which the pointer lies decides between the faces that share it. The first face
// hit without a decision becomes the candidate and fixes the segment and the root that later faces
// must match. A facing of 0 is towards the viewer, 1 away and 2 edge-on.
int sol_face_at_pixel(SolidRecord** solid, MeshFace** face, int x, int y)
{
    int sz = sol_pick_size();
    int32_t rect[4] = {x - sz, y - sz, x + sz, y + sz};
    struct {
        bool set;
        SolidRecord *s, *root;
        MeshFace* f;
        int index, facing, inside;
        int16_t seg[4];
    } c = {};
    // The root and segment come from the first candidate and stay, so later faces are all measured
    // against one edge. A back face that has the pointer inside it is not displaced by another
    // back face.
    auto candidate = [&](SolidRecord* s, int i, int facing, int inside, const int16_t* seg) {
        if (c.set && c.facing == 1 && c.inside == 1 && facing == 1) return;
        if (!c.set) {
            c.root = sol_root_of(s);
            memcpy(c.seg, seg, sizeof c.seg);
        }
        c.set = true, c.s = s, c.f = s->edges->faces[i].face, c.index = i, c.facing = facing, c.inside = inside;
    };
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!pickable(s)) continue;
        // Once there is a candidate, only parts of the same composite can improve on it.
        if (c.set && sol_root_of(s) != c.root) continue;
        EdgeList* e = s->edges;
        if (!solid_box_meets(e, rect)) continue;
        for (int i = 0; i < e->n_faces; i++) {
            FaceOutline& o = e->faces[i];
            if (!o.pixels || !o.states || o.n <= 0 || !box_meets(o.box, rect)) continue;
            int loop = -1, loop_first = 0, hit = -1, hit_loop = 0, hit_first = 0;
            // State bit 2 starts a new loop and bit 1 marks a drawn segment. The hit's loop number
            // and first segment are kept because the side test below needs its neighbours within
            // that loop and has to know whether it is the outer loop, number 0, or a hole.
            for (int k = 0; k < o.n; k++) {
                if (o.states[k] & 2) loop++, loop_first = k;
                if ((o.states[k] & 1) && seg_hits(o.pixels + 4 * k, rect)) {
                    hit = k, hit_loop = loop < 0 ? 0 : loop, hit_first = loop_first;
                    break;
                }
            }
            if (hit < 0) continue;
            const int16_t* seg = o.pixels + 4 * hit;
            // Seen edge-on, a face has no inside on the screen, so it serves only as a fallback
            // when nothing else has been found yet.
            if (o.facing == 2) {
                if (!c.set) candidate(s, i, 2, 0, seg);
                continue;
            }
            if (c.set) {
                if (!same_segment(seg, c.seg)) continue;
                // After an edge-on or back candidate, the face towards the viewer on the same
                // segment is taken at once, whichever side the pointer is on.
                if (c.facing != 0 && o.facing == 0) {
                    *solid = s, *face = o.face;
                    return i;
                }
            }
            int hit_last = hit_first;   // last segment of the hit's loop
            while (hit_last + 1 < o.n && !(o.states[hit_last + 1] & 2)) hit_last++;
            double ax = seg[0], ay = seg[1], bx = seg[2], by = seg[3];
            int I = side_of(ax, ay, bx, by, x, y);
            // With the pointer on the line itself the sides cannot decide, and the face towards
            // the viewer wins.
            if (o.facing == 0 && I == 0) {
                *solid = s, *face = o.face;
                return i;
            }
            double L = std::hypot(bx - ax, by - ay), r = std::hypot(x - ax, y - ay);
            double rx, ry;
            // The neighbour at the nearer end of the segment shows to which side the outline
            // turns. Neighbours wrap within the loop: if it holds segments 4 to 7 and 7 was hit,
            // the next one is 4.
            if (r >= L / 2) {
                int next = hit == hit_last ? hit_first : hit + 1;
                rx = o.pixels[4 * next + 2], ry = o.pixels[4 * next + 3];
            } else {
                int prev = hit == hit_first ? hit_last : hit - 1;
                rx = o.pixels[4 * prev], ry = o.pixels[4 * prev + 1];
            }
            int O = side_of(ax, ay, bx, by, rx, ry);
            if (o.facing == 0) {
                // The outer loop turns towards the face's inside, a hole's loop away from it. On a
                // square from (0,0) to (10,10), with the side (0,0) to (10,0) hit and the pointer
                // at (8,3), the next segment ends at (10,10). Pointer and neighbour both lie on
                // side 1, so the pointer is inside.
                bool inside = hit_loop == 0 ? I == O : I != O;
                if (inside) {
                    *solid = s, *face = o.face;
                    return i;
                }
                candidate(s, i, 0, 0, seg);
            } else {
                bool inside = hit_loop == 0 ? (I == O || I == 0) : I != O;
                // Behind an edge-on face the face towards the viewer may
                // still follow: the back face only waits as the candidate.
                if (inside && c.set && c.facing != 2) {
                    *solid = s, *face = o.face;
                    return i;
                }
                candidate(s, i, 1, inside ? 1 : 0, seg);
            }
        }
    }
    // No face was certain, so the last candidate is returned. This is how a pointer just outside
    // an outline still picks a face.
    if (c.set) {
        *solid = c.s, *face = c.f;
        return c.index;
    }
    *solid = nullptr, *face = nullptr;
    return -1;
}

// ------------------------------------------------------------ highlights

// The segments of one highlight.  Edges that lie on each other on the
// screen (the front and back edges of a box seen square on) are drawn once:
// in exclusive-or a second copy would wipe the first out.  Edges seen
// end-on are points and are left out.
static std::vector<std::array<int16_t, 4>> xor_batch;

// Each segment is stored with its smaller end first, so that (5,9) to (2,3) and (2,3) to (5,9)
// become equal and xor_flush can drop one of them.
static void xor_add(const int16_t* p)
{
    if (p[0] == p[2] && p[1] == p[3]) return;
    std::array<int16_t, 4> seg = {p[0], p[1], p[2], p[3]};
    if (std::make_pair(seg[2], seg[3]) < std::make_pair(seg[0], seg[1])) seg = {p[2], p[3], p[0], p[1]};
    xor_batch.push_back(seg);
}

static void xor_flush()
{
    // unique removes only neighbours that are equal, hence the sort. The batch must end empty, or
    // the next highlight would draw these lines a second time and wipe them out.
    std::sort(xor_batch.begin(), xor_batch.end());
    xor_batch.erase(std::unique(xor_batch.begin(), xor_batch.end()), xor_batch.end());
    for (const auto& g : xor_batch) xline(g[0], g[1], g[2], g[3]);
    xor_batch.clear();
    win_flush();
}

static void add_solid_edges(SolidRecord* s)
{
    if (!s || !s->edges || !s->edges->pixels || (s->state_flags & SOL_ST_HIDDEN)) return;
    const EdgeList* e = s->edges;
    for (int i = 0; i < e->n_edges; i++)
        if (e->flags[i] & EL_DRAWN) xor_add(e->pixels + 4 * i);
}

// The same call shows the edges and removes them again; the caller has to keep track of which
// state the screen is in.
void sol_draw_edges_xor(SolidRecord* s)
{
    add_solid_edges(s);
    xor_flush();
}

static void draw_chain(SolidRecord* root, bool marked_only)
{
    // With marked_only the 0x10 mark is taken off as each part is visited, so the marks serve one
    // drawing and must be set again before the erasing one.
    for (SolidRecord* p = root; p; p = p->next_part) {
        if (marked_only) {
            if (!(p->pick_flags & 0x10)) continue;
            p->pick_flags &= ~0x10;
        }
        add_solid_edges(p);
    }
}

void sol_mark_branch(SolidRecord* part, int mode)
{
    // Without the host's function only the part itself is marked, and the branch below it stays
    // out of the highlight.
    if (sol_host.mark_subtree) sol_host.mark_subtree(part, mode == 4 ? 1 : 0);
    else part->pick_flags |= 0x10;
}

void sol_hover_solid_mark(int keep)
{
    // Draws the highlight when there is none and erases it when there is one; keep only says which
    // state to record afterwards. sol_select_mode must be the same for both calls, since it
    // chooses the edges, and a different set would leave lines behind.
    SolidRecord* s = sol_hover.solid;
    if (!s) return;
    SolidRecord* root = sol_root_of(s);
    if (s->combo_work != 0) {
        sol_hover.combo_id = s->combo_work;
        switch (sol_select_mode & 7) {
        case 0: draw_chain(root, false); break;
        case 1: add_solid_edges(s); break;
        case 2:
        case 4:
            sol_mark_branch(s, sol_select_mode & 7);
            draw_chain(root, true);
            break;
        default: break;
        }
    } else {
        add_solid_edges(s);
    }
    // Bit 8 adds the other copies, 64 records at most. The root is left out because the mode above
    // has already decided how much of its chain is shown.
    if ((sol_select_mode & 8) && sol_host.copy_members) {
        SolidRecord* members[64];
        int n = sol_host.copy_members(root, members, 64);
        for (int k = 0; k < n; k++)
            if (members[k] != root) draw_chain(members[k], false);
    }
    // One flush for all parts and copies, so that edges which coincide between them are also drawn
    // once.
    xor_flush();
    if (keep) {
        sol_hover.shown = 1;
        shown_kind = HOVER_SOLID;
    } else {
        sol_hover.solid = nullptr;
        sol_hover.shown = 0;
        sol_hover.combo_id = 0;
    }
}

// Whether the window pixel (x, y) lies inside the face seen through its
// projected loops (even-odd over all loops, so a hole's inside is out),
// and its depth there (larger is nearer).  Only faces turned towards the
// viewer count: the shaded picture shows no other.
static bool face_under_pixel(const MeshFace* f, const Point3D* pv, int32_t nv, int x, int y, double* depth)
{
    // Faces seen edge-on are refused along with those turned away, which keeps rounding noise in
    // the normal from counting as a front.
    if (f->n_vertices < 3 || sol_xf_depth(f->normal.x, f->normal.y, f->normal.z, &v3d_view_xf) <= 1e-9) return false;
    const double px = x + 0.5, py = y + 0.5;
    bool inside = false;
    int at = 0;
    for (int l = 0; l < f->n_loops; l++) {
        int n = f->loop_sizes[l];
        for (int i = 0; i < n; i++) {
            int a = f->vertex_index[at + i], b = f->vertex_index[at + (i + 1) % n];
            if (a < 0 || b < 0 || a >= nv || b >= nv) return false;
            int32_t ax, ay, bx, by;
            if (!v3d_pixel_round(pv[a].x, pv[a].y, &ax, &ay) || !v3d_pixel_round(pv[b].x, pv[b].y, &bx, &by))
                return false;
            // Corners are whole pixels while py ends in .5, so no corner lies level with the test
            // point, none is counted twice and by - ay cannot be zero here. For pixel (12, 5) and
            // an edge from (10,0) to (20,10) the crossing is at 10 + 5.5 * 10 / 10 = 15.5, right
            // of 12.5, so inside flips.
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (double)(bx - ax) / (double)(by - ay)) inside = !inside;
        }
        at += n;
    }
    if (!inside) return false;
    // The plane of the outer loop in view coordinates (Newell's normal)
    // gives the depth under the pixel.
    double nx = 0, ny = 0, nz = 0;
    const int n0 = f->loop_sizes[0];
    for (int i = 0; i < n0; i++) {
        const Point3D& p = pv[f->vertex_index[i]];
        const Point3D& q = pv[f->vertex_index[(i + 1) % n0]];
        // The normal is left unscaled because the depth uses only its ratios to nz. Summing over
        // the whole loop also copes with corners that lie in one line.
        nx += (p.y - q.y) * (p.z + q.z);
        ny += (p.z - q.z) * (p.x + q.x);
        nz += (p.x - q.x) * (p.y + q.y);
    }
    const Point3D& o = pv[f->vertex_index[0]];
    // Turns the pixel centre back into view coordinates. Pixel rows count down from the top and
    // view y runs upwards, hence view_px_h - py. If the plane stands almost on edge, the first
    // corner's depth is used instead of dividing by a tiny nz.
    double vx = v3d_fit_window[0] + px / v3d_scale_x;
    double vy = v3d_fit_window[1] + ((double)view_px_h - py) / v3d_scale_y;
    *depth = std::fabs(nz) > 1e-12 ? o.z - (nx * (vx - o.x) + ny * (vy - o.y)) / nz : o.z;
    return true;
}

// The solid whose face the shaded picture shows at the window pixel: the
// nearest face under it among the solids that can be picked.
static SolidRecord* solid_shown_at(int x, int y)
{
    // Projected vertices belong to the root and are shared by its parts, so a part's face indices
    // are looked up there. The result is the part itself, and of two equal depths the first in the
    // list stays.
    SolidRecord* best = nullptr;
    double best_depth = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!pickable(s) || !s->faces) continue;
        const SolidRecord* root = sol_root_of(s);
        const Point3D* pv = root->proj_vertices;
        if (!pv) continue;
        for (const MeshFace* f = s->faces->next; f; f = f->next) {
            double depth;
            if (face_under_pixel(f, pv, root->vertex_count, x, y, &depth) && (!best || depth > best_depth))
                best = s, best_depth = depth;
        }
    }
    return best;
}

void sol_hover_solid(int x, int y)
{
    SolidRecord* s = nullptr;
    int edge = sol_edge_at_pixel(&s, x, y, 0);
    // Shaded, a solid shows by its faces: pointing anywhere on them picks it.
    if (!s && v3d_display_mode != 0) s = solid_shown_at(x, y);
    // The old highlight goes first, which also clears shown and so lets the new one be drawn
    // below. While the pointer stays on the same solid neither branch runs and nothing flickers.
    if (sol_hover.solid && s != sol_hover.solid) sol_hover_solid_mark(0);
    if (s && !sol_hover.shown) {
        sol_hover.solid = s;
        sol_hover.edge_index = edge;
        sol_hover_solid_mark(1);
    }
}

// First edge and code of the surface range that holds edge n.
static void edge_range(const EdgeList* e, int n, int* first, int* last, int* code, int* tag)
{
    *first = *last = n, *code = 0, *tag = 0;
    // Ranges lie one after another, each ending just before its end value. With ends 4 and 10 and
    // codes 0 and 1, edge 6 gives 4 to 9, while edge 2 lies in a range of code 0 and stays alone.
    for (int r = 0; r < e->n_surfaces; r++) {
        if (e->surfaces[r].end > n) {
            int start = r > 0 ? e->surfaces[r - 1].end : 0;
            if (e->surfaces[r].code != 0) {
                *first = start, *last = e->surfaces[r].end - 1;
                *code = e->surfaces[r].code, *tag = e->surfaces[r].tag;
            }
            return;
        }
    }
}

void sol_edge_range_of(const SolidRecord* s, int n, int* first, int* last, int* code, int* tag)
{
    edge_range(s->edges, n, first, last, code, tag);
}

static bool frame_pixel(const SolidRecord* s, int k, int32_t* px, int32_t* py)
{
    // On false the pixel is left unset, so callers must test the result before using it.
    if (!s->proj_frame_points || k < 0 || k >= s->frame_point_count) return false;
    v3d_to_pixel(s->proj_frame_points[k].x, s->proj_frame_points[k].y, px, py);
    return true;
}

static bool within(int32_t px, int32_t py, int x, int y, int s)
{
    return px >= x - s && px <= x + s && py >= y - s && py <= y + s;
}

// Action 0 erases and resets the hover, 1 draws, and 2 leaves the lit edge alone and only moves
// the snap tag. Kind 2 is a face, kind 1 an edge without a tag, any other kind an edge with one.
void sol_hover_mark(int action, int x, int y, int kind)
{
    SolidRecord* s = sol_hover.solid;
    if (kind == 2) {
        if (s && s->edges && sol_hover.face_index >= 0 && sol_hover.face_index < s->edges->n_faces) {
            const FaceOutline& o = s->edges->faces[sol_hover.face_index];
            for (int k = 0; o.pixels && k < o.n; k++)
                if (o.states[k] & 1) xor_add(o.pixels + 4 * k);
            xor_flush();
        }
        if (action == 0) {
            sol_hover.solid = nullptr, sol_hover.face = nullptr, sol_hover.face_index = -1, sol_hover.shown = 0;
        } else {
            sol_hover.shown = 1;
            shown_kind = HOVER_FACE;
        }
        return;
    }
    // An index that no longer fits the edge list draws nothing, but an erase still resets the
    // state so that the hover cannot stay stuck.
    if (!s || !s->edges || sol_hover.edge_index < 0 || sol_hover.edge_index >= s->edges->n_edges) {
        if (action == 0) {
            sol_hover.solid = nullptr, sol_hover.shown = 0, sol_hover.edge_index = -1;
            sol_hover.snap = Point3D{0, 0, 0}, sol_hover.tag_letter = 0;
        }
        return;
    }
    const EdgeList* e = s->edges;
    int n = sol_hover.edge_index, first, last, code, tag;
    edge_range(e, n, &first, &last, &code, &tag);
    if (action == 0 || action == 1) {
        // The tag comes off before the edges. Its saved pixels were copied with the edge already
        // lit, so putting them back after the exclusive-or would bring parts of the highlight
        // back.
        if (action == 0 && kind != 1 && sol_hover.tag_letter) v3d_draw_snap_tag(sol_hover.tag_x, sol_hover.tag_y, 0, 0);
        for (int i = first; i <= last; i++)
            if ((e->flags[i] & EL_DRAWN) && e->pixels) xor_add(e->pixels + 4 * i);
        xor_flush();
        if (action == 0) {
            sol_hover.solid = nullptr, sol_hover.shown = 0, sol_hover.edge_index = -1;
            sol_hover.snap = Point3D{0, 0, 0}, sol_hover.tag_letter = 0;
            return;
        }
    }
    // The magnetic snap point.
    int sz = sol_pick_size();
    uint8_t letter = 0;
    int32_t tx = 0, ty = 0;
    SolidRecord* root = sol_root_of(s);
    // On a surface range of code 1 the snap points are frame points found from the range's tag,
    // not the ends of its individual edges.
    if (code == 1) {
        int32_t px, py;
        if (frame_pixel(s, tag + 1, &px, &py) && within(px, py, x, y, sz)) {
            letter = 'E', tx = px, ty = py, sol_hover.snap = s->frame_points[tag + 1];
        } else if (frame_pixel(s, tag + 2, &px, &py) && within(px, py, x, y, sz)) {
            letter = 'M', tx = px, ty = py, sol_hover.snap = s->frame_points[tag + 2];
        }
    } else if (code == 0 && e->pixels && root->vertices) {
        // Reach is tested in pixels, but the snap point comes from the model's vertices and so
        // keeps full precision. Ends are tried before the middle, so a short edge gives E. When
        // nothing is in reach letter stays 0 and snap keeps its former value; it is valid only
        // while tag_letter is set.
        const int16_t* p = e->pixels + 4 * n;
        const Point3D& a = root->vertices[e->edges[n].from_vertex];
        const Point3D& b = root->vertices[e->edges[n].to_vertex];
        int mx = (p[0] + p[2]) / 2, my = (p[1] + p[3]) / 2;
        if (within(p[0], p[1], x, y, sz)) letter = 'E', tx = p[0], ty = p[1], sol_hover.snap = a;
        else if (within(p[2], p[3], x, y, sz)) letter = 'E', tx = p[2], ty = p[3], sol_hover.snap = b;
        else if (within(mx, my, x, y, sz))
            letter = 'M', tx = mx, ty = my, sol_hover.snap = Point3D{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    }
    if (kind != 1) {
        // The tag is redrawn only when its letter or place changes. The old one must be removed
        // first, because there is room for just one saved area.
        bool moved = letter != sol_hover.tag_letter || tx != sol_hover.tag_x || ty != sol_hover.tag_y;
        if (action == 2 && sol_hover.tag_letter && moved) v3d_draw_snap_tag(sol_hover.tag_x, sol_hover.tag_y, 0, 0);
        if (letter && (action == 1 || moved || !sol_hover.tag_letter)) v3d_draw_snap_tag(tx, ty, letter, 1);
    }
    sol_hover.tag_letter = letter;
    sol_hover.tag_x = tx, sol_hover.tag_y = ty;
    sol_hover.shown = 1;
    shown_kind = kind == 1 ? HOVER_EDGE : HOVER_EDGE_TAG;
}

void sol_hover_edge(int x, int y, int no_tag)
{
    SolidRecord* s = nullptr;
    int edge = sol_edge_at_pixel(&s, x, y, 1);
    // Erasing clears solid and shown, so a new edge falls through to the drawing branch below.
    // no_tag is passed on as the kind: 1 for the edge alone, 0 for the edge with its tag.
    if (sol_hover.solid && (!s || s != sol_hover.solid || edge != sol_hover.edge_index))
        sol_hover_mark(0, 0, 0, no_tag);
    if (s && s == sol_hover.solid && edge == sol_hover.edge_index && edge != -1) {
        sol_hover_mark(2, x, y, no_tag);
    } else if (s && !sol_hover.shown) {
        sol_hover.solid = s;
        sol_hover.edge_index = edge;
        sol_hover.tag_letter = 0;
        sol_hover_mark(1, x, y, no_tag);
    }
}

void sol_hover_face(int x, int y)
{
    SolidRecord* s = nullptr;
    MeshFace* f = nullptr;
    int index = sol_face_at_pixel(&s, &f, x, y);
    // Faces are compared by pointer, so moving between two faces of one solid also changes the
    // highlight.
    if (sol_hover.face && (!f || f != sol_hover.face)) sol_hover_mark(0, 0, 0, 2);
    if (f && !sol_hover.face) {
        sol_hover.solid = s, sol_hover.face = f, sol_hover.face_index = index;
        sol_hover_mark(1, 0, 0, 2);
    }
}

void sol_hover_clear()
{
    // The highlight is erased by the same routine that drew it, and only then is the state reset;
    // the reset alone would leave the lines on the screen.
    if (sol_hover.shown && sol_hover.solid) {
        if (sol_hover.face) sol_hover_mark(0, 0, 0, 2);
        else if (shown_kind == HOVER_SOLID) sol_hover_solid_mark(0);
        else sol_hover_mark(0, 0, 0, shown_kind == HOVER_EDGE ? 1 : 0);
    }
    sol_hover = HoverState{nullptr, nullptr, -1, {0, 0, 0}, 0, -1, 0, 0, 0, 0};
    shown_kind = -1;
}

// Drops the state without drawing, for a window from which the highlight has already gone. Erasing
// there in exclusive-or would paint it anew.
void sol_hover_forget()
{
    sol_hover = HoverState{nullptr, nullptr, -1, {0, 0, 0}, 0, -1, 0, 0, 0, 0};
    shown_kind = -1;
}

// ------------------------------------------------------------ snap tag

static XDrawableRec* tag_pixmap;
static int tag_saved, tag_sx, tag_sy;

// Showing first copies the area under the tag into the pixmap and then draws; hiding copies it
// back. With characters of 8 x 14 the area is 32 x 56: for a point at (100, 200) it covers columns
// 100 to 131 and rows 145 to 200, with the bend of the line at (104, 186) and the letter starting
// at x = 109.
void v3d_draw_snap_tag(int x, int y, int letter, int show)
{
    int cw = char_width > 0 ? char_width : 8, ch = char_height > 0 ? char_height : 14;
    int w = 4 * cw, h = 4 * ch;
    if (!show) {
        if (tag_saved && tag_pixmap && scr_x_drawable)
            XCopyArea(scr_x_display, tag_pixmap, scr_x_drawable, scr_gc_by_colour[1] ? scr_gc_by_colour[1] : sol_hilite_gc(),
                      0, 0, w, h, tag_sx, tag_sy);
        tag_saved = 0;
        win_flush();
        return;
    }
    if (!scr_x_drawable) return;
    int dx = x > view_px_w - 3 * cw ? -1 : 1;   // to the left near the right edge
    int dy = y < 3 * ch ? 1 : -1;               // below near the top edge
    int x1 = x + dx * cw / 2, y1 = y + dy * ch, x2 = x1 + dx * cw / 2;
    int left = dx > 0 ? x : x - w + 1, top = dy < 0 ? y - h + 1 : y;
    if (!tag_pixmap) tag_pixmap = XCreatePixmap(scr_x_display, scr_x_drawable, w, h, 24);
    if (tag_pixmap) {
        XCopyArea(scr_x_display, scr_x_drawable, tag_pixmap, scr_gc_by_colour[1] ? scr_gc_by_colour[1] : sol_hilite_gc(),
                  left, top, w, h, 0, 0);
        tag_saved = 1, tag_sx = left, tag_sy = top;
    }
    XGcRec* gc = scr_x_colour_gcs[1] ? scr_x_colour_gcs[1] : sol_hilite_gc();
    if (gc) {
        XDrawLine(scr_x_display, scr_x_drawable, gc, x, y, x1, y1);
        XDrawLine(scr_x_display, scr_x_drawable, gc, x1, y1, x2, y1);
    }
    if (scr_gc_label) {   // the label context carries the screen font
        char text[2] = {(char)letter, 0};
        int tx = dx > 0 ? x2 + 1 : x2 - cw - 1;
        int ty = dy < 0 ? y1 : y1 + ch - 2;
        XDrawString(scr_x_display, scr_x_drawable, scr_gc_label, tx, ty, text, 1);
    }
    win_flush();
}

// ------------------------------------------------------------ pointer input

static void remove_highlight(int kind)
{
    if (!sol_hover.solid) return;
    switch (kind) {
    case HOVER_SOLID: sol_hover_solid_mark(0); break;
    case HOVER_EDGE: sol_hover_mark(0, 0, 0, 1); break;
    case HOVER_FACE: sol_hover_mark(0, 0, 0, 2); break;
    default: sol_hover_mark(0, 0, 0, 0); break;
    }
}

// When set, it supplies positions and keys in place of evt_get_input, and the real pointer is not
// queried.
int (*v3d_input_source)(int* x, int* y, int* key);
int sol_beep_count;

void sol_beep()
{
    sol_beep_count++;
    scr_beep();
}

// Waits for a key or a chosen option item and keeps the highlight of the given kind under the
// pointer meanwhile. *y is returned counted upwards from the bottom: pixel row 200 in a view 800
// high gives 600. The last position is kept between calls, so only a real movement updates the
// hover.
int v3d_get_pointer(int* x, int* y, int* key, int kind)
{
    static int px = 0, py = 0;
    if (drawing_window && !v3d_input_source) evt_query_pointer(drawing_window, &px, &py);
    int mode = inp_drag_input ? 5 : 3;
    int result = 0, code = 0;
    for (;;) {
        int ex = px, ey = py, window = 0;
        code = 0;
        result = v3d_input_source ? v3d_input_source(&ex, &ey, &code) : evt_get_input(mode, &ex, &ey, &code, &window);
        if (result == 3 && code == 105) code = ' ';
        // Control and hot keys may lead to a redraw, so the highlight comes off before they are
        // returned. Printable keys, the space among them, leave it up, because the callers read
        // the picked solid or face from sol_hover.
        if (code && (code < 32 || code >= 127) && sol_hover.solid) {
            remove_highlight(kind);
            win_flush();
        }
        bool moved = ex != px || ey != py;
        px = ex, py = ey;
        // A movement that arrives with a control or hot key must not light up again what was just
        // removed.
        if (moved && (!code || (code >= 32 && code < 127))) {
            if (kind == HOVER_SOLID) sol_hover_solid(px, py);
            else if (kind == HOVER_EDGE) sol_hover_edge(px, py, 1);
            else if (kind == HOVER_FACE) sol_hover_face(px, py);
            else sol_hover_edge(px, py, 0);
        }
        // Movement alone goes round the loop. When the option item below ends it instead, the
        // caller receives key 0.
        if (code) break;
        // An option item or icon of the running input was chosen.
        if (cmd_pending_text[0] && strchr("{}~", cmd_pending_text[0])) break;
    }
    *x = px, *y = view_px_h - py, *key = code;
    v3d_pointer_px[0] = *x, v3d_pointer_px[1] = *y;
    inp_last_key_f7 = (code == 193 || code == 218) ? 1 : 0;
    return result;
}

// ------------------------------------------------------------ single pick

void sol_pick_prompt(const char* text)
{
    scr_prompt_clear();
    prompt_print(text);
    scr_prompt_cursor_off();
}

// The key is left pending for whoever runs next, while the current input ends as a break.
static void end_with_key(int code) { sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)code; }

// Kind 1 highlights and returns a single part, kind 2 returns the root of the composite, and bit 1
// of flags also lights up the copies. When the input is ended without a pick, *solid stays null
// and sys_go_on is 0. Each way out of the loop is a break, so the saved context and mode are
// always restored.
void sol_pick(const char* text, SolidRecord** solid, int kind, int flags)
{
    int kept_context = inp_context;
    inp_context = 105;
    inp_set_cursor_kind(2);
    int kept_mode = sol_select_mode;
    sol_select_mode = (kind == 1 ? 1 : 0) | ((flags & 1) ? 8 : 0);
    *solid = nullptr;
    sys_go_on = 1;
    for (;;) {
        sol_pick_prompt(text);
        int x, y, key;
        v3d_get_pointer(&x, &y, &key, HOVER_SOLID);
        if (key == 27) {
            sys_go_on = 0, inp_break = 1;
            break;
        }
        if (key == 127) {
            sys_go_on = 0, inp_back = 1;
            break;
        }
        if (key == 13 || key == 10) {
            // Enter is accepted only if the caller allowed it; the value 2 then tells that it was
            // used.
            if (inp_enter_ends) {
                inp_enter_ends = 2, sys_go_on = 0;
                break;
            }
            sol_beep();
            continue;
        }
        if (key == ' ') {
            SolidRecord* s = sol_hover.solid;
            if (!s) {
                // A pick without any movement before it has no hover yet, so the test is made now.
                // y is turned back to count from the top, as the hover functions expect: 600 in a
                // view 800 high is row 200.
                sol_hover_solid(x, view_px_h - y);
                s = sol_hover.solid;
            }
            // Removing the highlight also clears sol_hover.solid, which is why the solid was
            // copied to s first.
            sol_hover_solid_mark(0);
            if (!s) {
                sol_message(MSG(288), 0);
                if (!sys_go_on) break;
                continue;
            }
            *solid = s;
            break;
        }
        if (key < 32) {
            end_with_key(key);
            break;
        }
        if (key >= 128) {
            inp_run_hot_key(key);
            if (!sys_go_on) break;
            continue;
        }
        sol_beep();
    }
    // Does nothing if the highlight is already off. It has to come before sol_select_mode is
    // restored, or the erasing would use other edges than the drawing.
    sol_hover_solid_mark(0);
    inp_context = kept_context;
    sol_select_mode = kept_mode;
    inp_set_cursor_kind(0);
    if (sys_go_on && kind == 2 && *solid) *solid = sol_root_of(*solid);
}

void sol_face_prompt(int purpose)
{
    // Purposes 1 to 9 take consecutive messages, so purpose 3 is the third of them; 10 has a
    // message of its own and other values get the general one.
    int n = purpose >= 1 && purpose <= 9 ? MSG_SPAN(5141, 9) + purpose - 1 : purpose == 10 ? MSG(5846) : MSG(5139);
    scr_prompt_clear();
    prompt_print(msg_text(n));
    scr_prompt_cursor_off();
}

// Returns the face with its normal and the distance d for which normal * p + d = 0 on its plane: a
// normal of (0,0,1) through a corner at z = 5 gives -5. When the input is ended the result is null
// and neither output is written.
MeshFace* sol_pick_face(double* normal, double* distance, int purpose)
{
    sys_go_on = 1;
    for (;;) {
        sol_face_prompt(purpose);
        v3d_clear_first = 0;
        inp_set_cursor_kind(2);
        int x, y, key;
        v3d_get_pointer(&x, &y, &key, HOVER_FACE);
        inp_set_cursor_kind(0);
        // This item ends the wait with key 0, which would otherwise run down to end_with_key and
        // stop the pick. It is discarded with a beep and the question is asked again.
        if (cmd_pending_text[0] == '~') {
            cmd_pending_text[0] = 0;
            inp_break = 0, sys_go_on = 1;
            sol_beep();
            continue;
        }
        if (key == ' ') {
            MeshFace* f = sol_hover.face;
            SolidRecord* s = sol_hover.solid;
            if (!f) {
                sol_message(MSG(5140), 0);
                continue;
            }
            normal[0] = f->normal.x, normal[1] = f->normal.y, normal[2] = f->normal.z;
            // The corner is read from the root, which holds the vertices for all parts. Without
            // vertices the distance stays 0.
            SolidRecord* root = sol_root_of(s ? s : f->owner);
            *distance = 0;
            if (root && root->vertices && f->n_vertices > 0) {
                const Point3D& p = root->vertices[f->vertex_index[0]];
                *distance = -(f->normal.x * p.x + f->normal.y * p.y + f->normal.z * p.z);
            }
            sol_hover_mark(0, 0, 0, 2);
            return f;
        }
        if (key == 27) {
            sys_go_on = 0, inp_break = 1;
            break;
        }
        if (key == 127) {
            sys_go_on = 0, inp_back = 1;
            break;
        }
        if (key >= 128) {
            inp_run_hot_key(key);
            if (!sys_go_on) break;
            continue;
        }
        if (key >= 32) {
            sol_beep();
            continue;
        }
        end_with_key(key);
        break;
    }
    // Control keys have already taken the highlight off, but an option item ends the wait with it
    // still shown.
    if (sol_hover.face) sol_hover_mark(0, 0, 0, 2);
    return nullptr;
}

// ------------------------------------------------------------ option items

static int option_item_on(int kind, int options, int adding, char first, char letter)
{
    // Kind 0 turns all items off, kind 2 leaves only those marked with }, and kind 1 decides by
    // letter among those marked with {. With options 5 and adding 0, S is on through bit 1, while
    // B has its bit 4 but stays off because nothing is being added.
    if (kind == 0) return 0;
    if (kind == 2) return first == '}';
    if (first != '{') return 0;
    int groups = sol_any_named_or_attr();
    switch (letter) {
    case 'A': return (options & 2) != 0;
    case 'B': return (options & 4) && adding;
    case 'N': return (options & 8) && adding;
    case 'S': return (options & 1) != 0;
    case 'W': return (groups & 1) != 0;
    case 'E': return (groups & 2) != 0;
    case 'X': return sol_selected_count > 0;
    case 'T': return 1;
    case 'I':
    case 'O':
    case 'U':
    case 'R': return (options & 0x10) != 0;
    default: return 0;
    }
}

void sol_option_items(int kind, int options, int adding)
{
    if (kind < 0 || kind > 2) return;
    struct Ask {
        int kind, options, adding;
    } ask = {kind, options, adding};
    // ask lives on this function's stack, so the pointer given to the callback is good only until
    // this call returns.
    inp_set_option_items("\">?[`{}", [](void* c, char first, int second) {
        const Ask* a = (const Ask*)c;
        return option_item_on(a->kind, a->options, a->adding, first, (char)toupper(second));
    }, &ask);
}

// Switching on rebuilds the display of each auxiliary solid that is not hidden; switching off
// frees it again. picked is called first, while edges and projected points still exist, and it
// must not remove the solid, which is used again right after.
void sol_aux_pickable(int on, void (*picked)(SolidRecord* s))
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->solid_flags & SOL_AUXILIARY) || (s->state_flags & SOL_ST_HIDDEN)) continue;
        if (on) {
            s->solid_flags &= ~SOL_FL_SUPPRESSED;
            sol_update_display(s);
            continue;
        }
        if (picked && s->selected) picked(s);
        sol_free_edge_list(s);
        // The pointers are set to null after freeing because other code here, such as
        // solid_shown_at, takes null to mean that there is no projection.
        free(s->proj_vertices);
        s->proj_vertices = nullptr;
        free(s->proj_frame_points);
        s->proj_frame_points = nullptr;
        s->solid_flags |= SOL_FL_SUPPRESSED;
        s->display_flags &= ~SOL_DSP_PICKABLE;
    }
}
