// Edge lists of the solids and the wireframe drawing of the 3D view.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/sys_settings.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_gl.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Turns each solid's faces into a flat edge list grouped by surface record, caches the pixel ends
// of those edges, and draws them as lines in the 3D view. Building fills the list from the mesh,
// the display update adds pixels and drops EL_DRAWN from edges that don't map, and drawing
// projects the root's vertices to pixels again and sends the lines with a pen chosen by flags and
// colour. Parts share their root's projected vertices, so these must exist before anything is
// drawn. Batched lines need a flush after them. When OpenGL draws the lines, the list drawing is
// bypassed.
enum {
    EL_DRAWN = 0x01, EL_FIRST_PEN = 0x02, EL_SURFACE_LINE = 0x04, EL_GROUP_ONLY = 0x08,
};

namespace {

// A growing run of edges of one surface record (or of the plain edges).
struct Bucket {
    EdgePair* edges;
    uint8_t* flags;
    int count, capacity, step;
    uint8_t code;
};

bool bucket_add(Bucket* b, int from, int to, uint8_t flags)
{
    // Grows while at least eight places are still free. With a step of 40 the first edge makes
    // room for 40, and the edge added at count 32 raises that to 80.
    if (b->count + 8 >= b->capacity) {
        int cap = b->capacity + b->step;
        EdgePair* e = (EdgePair*)realloc(b->edges, (size_t)cap * sizeof(EdgePair));
        if (!e) return false;
        b->edges = e;
        // The capacity is raised only once both arrays have grown. If this second call fails, the
        // larger edge array is already stored, the old capacity still holds for both, and the edge
        // is not added.
        uint8_t* f = (uint8_t*)realloc(b->flags, (size_t)cap);
        if (!f) return false;
        b->flags = f;
        b->capacity = cap;
    }
    b->edges[b->count] = EdgePair{(uint16_t)from, (uint16_t)to};
    b->flags[b->count] = flags;
    b->count++;
    return true;
}

// The edge bit that counts as a surface line for the current v3d_edge_kind. The list is built with
// it and sol_face_of_edge reads it again, so both must run under the same kind to agree.
int surface_line_bit() { return v3d_edge_kind ? EDGE_FINE : EDGE_QUARTER; }

// Calls fn(face, from, to, edge byte, surface) for every boundary edge of the face.
template <typename Fn> void each_face_edge(const MeshFace* f, Fn fn)
{
    int at = 0;
    for (int l = 0; l < f->n_loops; l++) {
        int n = f->loop_sizes[l];
        for (int i = 0; i < n; i++) {
            // k indexes the face's boundary arrays across all loops, and next wraps inside its own
            // loop. With loops of 4 and 3 corners, the last edge of the second runs from index 6
            // back to 4. The callback's final argument is true at the first edge of each loop.
            int k = at + i, next = at + (i + 1) % n;
            fn(k, f->vertex_index[k], f->vertex_index[next], f->edge_flags[k], f->edge_surface[k], i == 0);
        }
        at += n;
    }
}

SolidRecord* root_of(SolidRecord* s) { return s->root ? s->root : s; }

// Half-width of the band round zero in which sol_update_display takes a face normal as edge-on:
// 0.01, or about 0.00039 when the units header is not 1.
double near_tolerance() { return drw_header[DRW_HDR_UNITS] == 1 ? 0.01 : 0.01 / 25.4; }

// The pixels of a solid's projected vertices by one of the two mappings,
// each worked out at its first use in a pass: every vertex ends several
// edges.
template <int (*pixel)(double, double, int32_t*, int32_t*)> struct VertexPixels {
    enum { UNKNOWN, FITS, OUTSIDE };
    // Borrowed, not copied: at() reads the points on demand, so they must stay valid until the
    // pass ends.
    const Point3D* pv = nullptr;
    int32_t* xy = nullptr;   // x, y per vertex
    uint8_t* state = nullptr;
    int n = 0, room = 0;
    void start(const Point3D* points, int count)
    {
        if (count > room) {
            // The old pixels belong to an earlier pass, so the buffers are replaced without
            // copying. They are kept between passes and replaced only for a larger count.
            free(xy);
            free(state);
            xy = (int32_t*)malloc((size_t)count * 2 * sizeof(int32_t));
            state = (uint8_t*)malloc((size_t)count);
            // If either allocation fails, room becomes 0, so n is 0 and every lookup in this pass
            // fails. The next start with vertices tries again and frees the buffer that did
            // succeed.
            room = xy && state ? count : 0;
        }
        pv = points;
        n = std::min(count, room);
        if (n > 0) memset(state, UNKNOWN, (size_t)n);
    }
    bool at(int v, int32_t* x, int32_t* y)
    {
        if (v < 0 || v >= n) return false;
        // OUTSIDE is remembered as well as FITS, so a vertex that fails is not mapped again for
        // its other edges.
        if (state[v] == UNKNOWN) state[v] = pixel(pv[v].x, pv[v].y, &xy[2 * v], &xy[2 * v + 1]) ? FITS : OUTSIDE;
        if (state[v] != FITS) return false;
        *x = xy[2 * v], *y = xy[2 * v + 1];
        return true;
    }
    // Every vertex at once, for a pass that meets nearly all of them: the
    // loop of the mapping alone, without a test of each vertex's state.
    void fill(const Point3D* points, int count)
    {
        start(points, count);
        for (int v = 0; v < n; v++) state[v] = pixel(pv[v].x, pv[v].y, &xy[2 * v], &xy[2 * v + 1]) ? FITS : OUTSIDE;
    }
    // Writes x0, y0, x1, y1 only when both ends fit; on false, out keeps its old contents.
    bool pair(int from, int to, int16_t* out)
    {
        int32_t x0, y0, x1, y1;
        if (!at(from, &x0, &y0) || !at(to, &x1, &y1)) return false;
        out[0] = (int16_t)x0;
        out[1] = (int16_t)y0;
        out[2] = (int16_t)x1;
        out[3] = (int16_t)y1;
        return true;
    }
};

// The rounded pixels are the ones stored by sol_update_display, the truncated ones are drawn by
// sol_draw_edges. Both caches serve all solids in turn, so a pass must call start or fill with its
// own points first.
VertexPixels<v3d_pixel_round> rounded;
VertexPixels<v3d_pixel_trunc> truncated;

// A batched line needs scr_batch_col_flush from the caller later. An unbatched one is skipped when
// its pen has no graphics context or there is no drawable.
void send_line(int batched, int pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (batched) scr_batch_col_add(pen, x0, y0, x1, y1);
    else if (scr_x_colour_gcs[pen] && scr_x_drawable)
        XDrawLine(scr_x_display, scr_x_drawable, scr_x_colour_gcs[pen], x0, y0, x1, y1);
}

}  // namespace

int sol_build_wire_edges(SolidRecord* s)
{
    if (s->kind != SOL_KIND_MESH && s->kind != SOL_KIND_WIRE) return 0;
    sol_free_edge_list(s);
    EdgeList* e = (EdgeList*)calloc(1, sizeof(EdgeList));
    if (!e) return 0;
    s->edges = e;
    int n = s->vertex_count;
    // A mesh kind is one chain through its vertices, a wire kind separate pairs. Five vertices
    // give the edges 0-1, 1-2, 2-3, 3-4 for the first, and 0-1, 2-3 for the second, where the
    // fifth is left out.
    int count = s->kind == SOL_KIND_MESH ? (n > 1 ? n - 1 : 0) : n / 2;
    if (count > 0) {
        e->edges = (EdgePair*)malloc((size_t)count * sizeof(EdgePair));
        e->flags = (uint8_t*)malloc((size_t)count);
        if (!e->edges || !e->flags) {
            free(e->edges);
            free(e->flags);
            e->edges = nullptr;
            e->flags = nullptr;
            // Without memory the solid keeps a valid but empty list; the loop below then does
            // nothing.
            count = 0;
        }
        for (int i = 0; i < count; i++) {
            e->edges[i] = s->kind == SOL_KIND_MESH ? EdgePair{(uint16_t)i, (uint16_t)(i + 1)}
                                                   : EdgePair{(uint16_t)(2 * i), (uint16_t)(2 * i + 1)};
            e->flags[i] = EL_DRAWN;
        }
    }
    e->n_edges = (int16_t)count;
    // Replaces all display flags, so a caller that needs the old ones must read them beforehand.
    s->display_flags = SOL_DSP_EDGES_BUILT;
    return 0;
}

// Collects the edges in one bucket per surface record plus one for the rest, then joins the
// buckets so that each record's edges form one run. It returns 0 on failure too; the outcome shows
// only in the solid's list and flags.
int sol_build_edge_list(SolidRecord* s)
{
    if (s->edit_flags & SOL_ED_REDUCED) return 0;
    if (s->kind == SOL_KIND_MESH || s->kind == SOL_KIND_WIRE) return sol_build_wire_edges(s);
    sol_free_edge_list(s);
    EdgeList* e = (EdgeList*)calloc(1, sizeof(EdgeList));
    if (!e) return 0;
    s->edges = e;
    const int w = surface_line_bit();
    const int segs = mesh_circle_segs > 0 ? mesh_circle_segs : 32;
    int ns = s->surface_count > 0 ? s->surface_count : 0;
    Bucket* buckets = (Bucket*)calloc((size_t)ns + 1, sizeof(Bucket));
    if (!buckets) return 0;
    for (int i = 0; i < ns; i++) buckets[i].step = segs + 8;
    Bucket& plain = buckets[ns];
    plain.step = 4 * (segs + 8);

    int face_cap = 0;
    // The first face record is skipped, as in the other walks over a solid's faces.
    for (MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) {
        if (f->flags & FACE_PLANE) {
            if (e->n_faces >= face_cap) {
                int cap = face_cap ? face_cap + 4 : 8;
                FaceOutline* o = (FaceOutline*)realloc(e->faces, (size_t)cap * sizeof(FaceOutline));
                if (o) {
                    e->faces = o;
                    face_cap = cap;
                }
            }
            // When the outline array could not grow, the face gets no outline, but its edges are
            // still collected below.
            if (e->n_faces < face_cap) {
                memset(&e->faces[e->n_faces], 0, sizeof(FaceOutline));
                e->faces[e->n_faces++].face = f;
            }
        }
        each_face_edge(f, [&](int, int from, int to, int flag, int surf, bool) {
            if (!(flag & (w | EDGE_DRAWN))) return;
            // Record 0 never receives edges: those naming it or a number out of range go to the
            // plain bucket.
            if (surf >= 1 && surf < ns) {
                // 7 is EL_DRAWN, EL_FIRST_PEN and EL_SURFACE_LINE together; 1 is EL_DRAWN alone.
                // An edge with the group mark but without EDGE_DRAWN got here through its surface
                // line bit, so it ends as 15.
                uint8_t fl = (flag & w) ? 7 : 1;
                if ((flag & EDGE_GROUP_MARK) && !(flag & EDGE_DRAWN)) fl |= EL_GROUP_ONLY;
                bucket_add(&buckets[surf], from, to, fl);
                buckets[surf].code = (uint8_t)(s->surfaces[surf] & 0xff);
            } else {
                // 3 gives a plain edge the first pen without marking it as a surface line.
                bucket_add(&plain, from, to, (flag & w) ? 3 : 1);
            }
        });
    }

    int total = 0;
    for (int i = 0; i <= ns; i++) total += buckets[i].count;
    if (total > 32767) total = 32767;   // the list counts in 16 bits
    if (total > 0) {
        e->edges = (EdgePair*)malloc((size_t)total * sizeof(EdgePair));
        e->flags = (uint8_t*)malloc((size_t)total);
    }
    if (ns > 0) e->surfaces = (SurfaceEdgeRange*)calloc((size_t)ns, sizeof(SurfaceEdgeRange));
    int at = 0;
    if (e->edges && e->flags) {
        for (int i = 0; i <= ns; i++) {
            int n = buckets[i].count;
            // Trims the bucket that crosses the limit: at 32760 with 20 edges, 7 are kept and
            // later buckets get none. The plain edges come last, so they are cut first.
            if (at + n > total) n = total - at;
            if (n > 0) {
                memcpy(e->edges + at, buckets[i].edges, (size_t)n * sizeof(EdgePair));
                memcpy(e->flags + at, buckets[i].flags, (size_t)n);
            }
            at += n;
            if (i < ns && e->surfaces) {
                // Ranges have no start field; each begins where the one before ends. Buckets of 0,
                // 4 and 3 edges give the ends 0, 4 and 7, and the plain edges follow from 7.
                e->surfaces[i].end = (int16_t)at;
                e->surfaces[i].code = buckets[i].code;
                e->surfaces[i].tag = (int16_t)mesh_surface_tag(s->surfaces[i]);
            }
        }
    }
    for (int i = 0; i <= ns; i++) {
        free(buckets[i].edges);
        free(buckets[i].flags);
    }
    free(buckets);
    e->n_edges = (int16_t)at;
    e->n_surfaces = (int16_t)ns;
    // With no edges or no range array the count is zeroed too, so it never promises ranges that
    // are not there.
    if (at == 0 || !e->surfaces) {
        free(e->surfaces);
        e->surfaces = nullptr;
        e->n_surfaces = 0;
    }
    if (e->n_faces == 0) {
        free(e->faces);
        e->faces = nullptr;
    } else if (e->n_faces < face_cap) {
        FaceOutline* o = (FaceOutline*)realloc(e->faces, (size_t)e->n_faces * sizeof(FaceOutline));
        if (o) e->faces = o;
    }
    s->display_flags = (s->display_flags & ~SOL_DSP_LOW_BITS) | SOL_DSP_EDGES_BUILT;
    return 0;
}

void sol_alloc_edge_pixels(SolidRecord* s)
{
    EdgeList* e = s->edges;
    if (!e) return;
    free(e->pixels);
    // The new values are unset. EL_DRAWN tells which edges have valid pixels once
    // sol_update_display has filled them.
    e->pixels = e->n_edges > 0 ? (int16_t*)malloc((size_t)e->n_edges * 4 * sizeof(int16_t)) : nullptr;
}

void sol_update_display(SolidRecord* s)
{
    if (s->edit_flags & SOL_ED_REDUCED) return;
    if ((s->solid_flags & SOL_FL_SUPPRESSED) && (s->solid_flags & SOL_AUXILIARY)) return;
    if (s->state_flags & SOL_ST_HIDDEN) return;
    SolidRecord* root = root_of(s);
    // A part is skipped along with its hidden root, unless it is auxiliary.
    if (root != s && (root->state_flags & SOL_ST_HIDDEN) && !(s->solid_flags & SOL_AUXILIARY)) return;
    // Read before the list is built, since building may overwrite the display flags.
    int kept = s->display_flags & (SOL_DSP_KEEP_A | SOL_DSP_KEEP_B | SOL_DSP_EXCLUDED);
    if (!root->proj_vertices) sol_project(root);
    if (!(s->display_flags & SOL_DSP_LOW_BITS)) sol_build_edge_list(s);
    EdgeList* e = s->edges;
    if (!e) return;
    if (!(s->display_flags & SOL_DSP_PICKABLE) || !e->pixels) sol_alloc_edge_pixels(s);
    e->boxes_known = 0;
    const Point3D* pv = root->proj_vertices;
    if (pv) rounded.start(pv, root->vertex_count);
    const double tol = near_tolerance();
    for (int i = 0; i < e->n_faces; i++) {
        FaceOutline& o = e->faces[i];
        const MeshFace* f = o.face;
        double z = sol_xf_depth(f->normal.x, f->normal.y, f->normal.z, &v3d_view_xf);
        o.facing = z > tol ? 0 : z < -tol ? 1 : 2;
        // The outline buffers are reused while the face's vertex count is unchanged. A count of 0
        // or a failed allocation leaves n at 0 and both pointers null.
        if (o.n != f->n_vertices || !o.pixels || !o.states) {
            free(o.pixels);
            free(o.states);
            o.n = f->n_vertices;
            o.pixels = o.n > 0 ? (int16_t*)malloc((size_t)o.n * 4 * sizeof(int16_t)) : nullptr;
            o.states = o.n > 0 ? (uint8_t*)malloc((size_t)o.n) : nullptr;
            if (!o.pixels || !o.states) {
                free(o.pixels);
                free(o.states);
                o.pixels = nullptr;
                o.states = nullptr;
                o.n = 0;
                continue;
            }
        }
        memset(o.states, 0, (size_t)o.n);
        if (!pv) continue;
        each_face_edge(f, [&](int k, int from, int to, int, int, bool first) {
            if (k >= o.n) return;
            // Bit 1 says that the segment's four pixel values are valid, bit 2 that it starts a
            // loop. A first segment that fits has state 3.
            if (rounded.pair(from, to, o.pixels + 4 * k)) o.states[k] |= 1;
            if (first) o.states[k] |= 2;
        });
    }
    for (int i = 0; i < e->n_edges; i++) {
        bool ok = pv && e->pixels && rounded.pair(e->edges[i].from_vertex, e->edges[i].to_vertex, e->pixels + 4 * i);
        // From here on EL_DRAWN means that both ends have pixels; it is set again when an edge
        // comes back into range.
        if (ok) e->flags[i] |= EL_DRAWN;
        else e->flags[i] &= ~EL_DRAWN;
    }
    int d = s->display_flags | SOL_DSP_PICKABLE;
    if (kept & SOL_DSP_KEEP_A) d |= SOL_DSP_PICKABLE | SOL_DSP_KEEP_A;
    // The order matters: KEEP_B and exclusion are applied after KEEP_A, so they take away the
    // pickable bit that it sets.
    if (kept & SOL_DSP_KEEP_B) d = (d & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED | SOL_DSP_KEEP_B;
    if ((kept & SOL_DSP_EXCLUDED) || (s->solid_flags & SOL_FL_SUPPRESSED)) d = (d & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
    s->display_flags = d;
    // For this kind the flags worked out above are dropped and only the built mark stays.
    if (s->kind == SOL_KIND_MESH) s->display_flags = SOL_DSP_EDGES_BUILT;
}

int sol_draw_edges(SolidRecord* s, int batched)
{
    if ((s->edit_flags & SOL_ED_REDUCED) || (s->state_flags & SOL_ST_HIDDEN)) return 0;
    if (!(s->display_flags & SOL_DSP_LOW_BITS)) sol_build_edge_list(s);
    EdgeList* e = s->edges;
    SolidRecord* root = root_of(s);
    const Point3D* pv = root->proj_vertices;
    if (!e || !pv) return 0;
    int c = v3d_colour_by_root ? root->colour : s->colour;
    // Colours outside 1 to 9 fall back to 1, which keeps the pens below between 2 and 19.
    if (c < 1 || c > 9) c = 1;
    bool marked = (s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART)) != 0;
    bool wide = (s->kind == SOL_KIND_MESH || s->kind == SOL_KIND_WIRE) && v3d_display_mode >= 1 &&
                v3d_display_mode <= 4;
    // The width of one pixel in the units of the projected vertices: a window 200 wide over 800
    // pixels gives 0.25.
    double shift = view_px_w > 0 ? (v3d_fit_window[2] - v3d_fit_window[0]) / view_px_w : 0;
    if (!wide) {
        truncated.fill(pv, root->vertex_count);
        const int n = truncated.n;
        const int32_t* xy = truncated.xy;
        const uint8_t* fits = truncated.state;
        const EdgePair* edges = e->edges;
        const uint8_t* flags = e->flags;
        for (int i = 0; i < e->n_edges; i++) {
            const uint8_t fl = flags[i];
            if (!(fl & EL_DRAWN)) continue;
            const int a = edges[i].from_vertex, b = edges[i].to_vertex;
            if (a >= n || b >= n || fits[a] != truncated.FITS || fits[b] != truncated.FITS) continue;
            // Pen 0 is for selected solids or picked parts. Otherwise each colour has two pens:
            // colour 3 uses 6 for first-pen edges and 7 for the others.
            int pen = marked ? 0 : (fl & EL_FIRST_PEN) ? 2 * c : 2 * c + 1;
            send_line(batched, pen, xy[2 * a], xy[2 * a + 1], xy[2 * b], xy[2 * b + 1]);
        }
        return 0;
    }
    for (int i = 0; i < e->n_edges; i++) {
        if (!(e->flags[i] & EL_DRAWN)) continue;
        int pen = marked ? 0 : (e->flags[i] & EL_FIRST_PEN) ? 2 * c : 2 * c + 1;
        const Point3D &a = pv[e->edges[i].from_vertex], &b = pv[e->edges[i].to_vertex];
        const int copies = 3;
        double ang = std::atan2(b.y - a.y, b.x - a.x);
        // A wide line is the edge itself plus a copy one pixel to either side, at 90 and 270
        // degrees to its direction. For a horizontal edge these lie at plus and minus shift in y.
        for (int k = 0; k < copies; k++) {
            double dx = 0, dy = 0;
            if (k > 0) {
                double side = ang + (k == 1 ? 1.5707963267948966 : 4.71238898038469);
                dx = shift * std::cos(side);
                dy = shift * std::sin(side);
            }
            int32_t x0, y0, x1, y1;
            // Each copy is mapped by itself, as its shifted ends are not in the vertex cache. One
            // that does not fit is left out while the others are still drawn.
            if (!v3d_pixel_trunc(a.x + dx, a.y + dy, &x0, &y0) || !v3d_pixel_trunc(b.x + dx, b.y + dy, &x1, &y1))
                continue;
            send_line(batched, pen, x0, y0, x1, y1);
        }
    }
    return 0;
}

void v3d_draw_solid(SolidRecord* s)
{
    if (v3d_gl_draws_lines()) {
        v3d_gl_draw_solid(s);
        return;
    }
    sol_draw_edges(s, 1);
    scr_batch_col_flush();
}

void v3d_draw_all_wire()
{
    if ((v3d_gl_flags & 3) == 3 && v3d_gl_usable()) {
        v3d_gl_draw_wire();
        return;
    }
    // Two passes, each flushed at its end: first the ordinary solids, then the mesh and wire
    // kinds, so the latter are drawn over them. The markers come last.
    for (int wire = 0; wire < 2; wire++) {
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (s->state_flags & SOL_ST_HIDDEN) continue;
            bool is_wire = s->kind == SOL_KIND_MESH || s->kind == SOL_KIND_WIRE;
            if (is_wire != (wire == 1)) continue;
            sol_draw_edges(s, 1);
            if (s->group_flags & SOL_GRP_FRAME_SHOWN) sol_draw_frame(s);
        }
        scr_batch_col_flush();
    }
    for (Marker3D* m = v3d_markers; m; m = m->next) v3d_marker_draw(m);
}

// Finds the first face whose displayed boundary runs along edge n in the same direction. An edge 4
// to 7 does not match a face that runs 7 to 4, which tells two neighbours apart when they run
// their common edge opposite ways. Null means a bad index, no list or no match.
MeshFace* sol_face_of_edge(SolidRecord* s, int n)
{
    EdgeList* e = s->edges;
    if (!e || n < 0 || n >= e->n_edges) return nullptr;
    int a = e->edges[n].from_vertex, b = e->edges[n].to_vertex;
    const int w = surface_line_bit();
    for (MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) {
        bool found = false;
        each_face_edge(f, [&](int, int from, int to, int flag, int, bool) {
            if ((flag & (w | EDGE_DRAWN)) && from == a && to == b) found = true;
        });
        if (found) return f;
    }
    return nullptr;
}

void v3d_set_colours()
{
    if (!x_display) return;
    // Goes from colour slot to palette cell to pixel value, with both indices masked to 0 to 255.
    auto pixel = [](int slot) { return (int)pal_pixel_of_cell[pal_cell_of_colour[slot & 0xff] & 0xff]; };
    if (scr_gc_by_colour[0]) XSetForeground(x_display, scr_gc_by_colour[0], pixel(29));
    if (scr_gc_by_colour[1]) XSetForeground(x_display, scr_gc_by_colour[1], pixel(28));
    for (int c = 1; c <= 9; c++) {
        // This is already a palette cell, so it skips the slot lookup. For colour 4, entry 8 gets
        // this shade and entry 9 the plain colour, the same 2c and 2c + 1 layout as the pens in
        // sol_draw_edges.
        int cell = pal_shade_mid_cell[c];
        if (scr_gc_by_colour[2 * c]) XSetForeground(x_display, scr_gc_by_colour[2 * c], (int)pal_pixel_of_cell[cell & 0xff]);
        if (scr_gc_by_colour[2 * c + 1]) XSetForeground(x_display, scr_gc_by_colour[2 * c + 1], pixel(c));
    }
}
