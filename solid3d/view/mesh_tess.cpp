#include "solid3d/view/mesh_tess.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "core/sys_start.h"
#include "solid3d/mesh/mesh_convex.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"

int mesh_tess_failed;

enum { TESS_STEP = 1024 };

// The array being built by one tessellation.
static int32_t* tess_array;
static int tess_pos, tess_cap;

static bool tess_room(int need)
{
    if (!tess_array) return false;
    if (tess_pos + need < tess_cap) return true;
    int32_t* grown = (int32_t*)realloc(tess_array, (size_t)(tess_cap + TESS_STEP) * sizeof(int32_t));
    if (!grown) return false;
    tess_array = grown;
    tess_cap += TESS_STEP;
    return true;
}

static int primitive_code(GLenum type)
{
    switch (type) {
    case GL_TRIANGLES: return TRI_TRIANGLES;
    case GL_TRIANGLE_STRIP: return TRI_STRIP;
    case GL_TRIANGLE_FAN: return TRI_FAN;
    case GL_POLYGON: return TRI_POLYGON;
    case GL_QUADS: return TRI_QUADS;
    case GL_QUAD_STRIP: return TRI_QUAD_STRIP;
    default: return TRI_OTHER;
    }
}

static void CALLBACK mesh_tess_begin(GLenum type)
{
    if (!tess_room(4)) return;
    tess_array[tess_pos++] = primitive_code(type);
}

static void CALLBACK mesh_tess_vertex(void* data)
{
    if (!tess_room(4)) return;
    tess_array[tess_pos++] = *(const int32_t*)data;
}

static void CALLBACK mesh_tess_end()
{
    if (!tess_room(8)) return;
    tess_array[tess_pos] = -1;
    tess_array[tess_pos + 1] = 0;
    tess_array[tess_pos + 2] = 0;
    tess_pos++;
}

static void CALLBACK mesh_tess_error(GLenum code)
{
    const GLubyte* text = gluErrorString(code);
    sys_log("TESS error: %d %s\n", (int)code, text ? (const char*)text : "");
    mesh_tess_end();
    mesh_tess_failed = 1;
}

typedef void(CALLBACK* TessCallback)();

// Two vertices of a face at one point: the tessellator merges vertices that
// only rounding tells apart.
static bool same_point(const Point3D& p, const Point3D& q)
{
    const double tol = 1e-12 * (1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z));
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
}

static void collect_triangle(void* ctx, int a, int b, int c)
{
    std::vector<int32_t>* t = (std::vector<int32_t>*)ctx;
    t->insert(t->end(), {a, b, c});
}

// A boundary that passes one point on two copies of a vertex and runs on
// each time into the other piece of the face there (where two solids that
// touch along a line are capped at its end) leaves, once the tessellator has
// merged the copies, each piece's corner on one copy while its two edges are
// on different ones.  Each such corner gets a triangle of no area between
// the two copies, so that the triangles run along the boundary's edges by
// index.
static void bridge_copies(const MeshFace* face, const Point3D* vx, std::vector<int32_t>* tris)
{
    const Point3D& nn = face->normal;
    auto turn = [&](int a, int b, int c) {
        const Point3D &p = vx[a], &q = vx[b], &r = vx[c];
        Point3D u = {q.x - p.x, q.y - p.y, q.z - p.z}, w = {r.x - p.x, r.y - p.y, r.z - p.z}, x;
        sol_vec_cross(&u, &w, &x);
        return x.x * nn.x + x.y * nn.y + x.z * nn.z;
    };
    // the triangles' way round against the normal, and their edges that
    // way: each edge with the number of times it runs so, less the other way
    double way = 0;
    for (size_t t = 0; t < tris->size(); t += 3) way += turn((*tris)[t], (*tris)[t + 1], (*tris)[t + 2]);
    const bool reversed = way < 0;
    std::map<std::pair<int32_t, int32_t>, int> open;
    auto add = [&open](int32_t a, int32_t b, int k) {
        if (a > b) std::swap(a, b), k = -k;
        open[{a, b}] += k;
    };
    for (size_t t = 0; t < tris->size(); t += 3)
        for (int k = 0; k < 3; k++) {
            int32_t a = (*tris)[t + k], b = (*tris)[t + (k + 1) % 3];
            if (reversed) std::swap(a, b);
            add(a, b, -1);
        }
    int at = 0;
    for (int l = 0; l < face->n_loops; l++) {
        const int k = face->loop_sizes[l];
        double along = 0;
        for (int i = 1; i + 1 < k; i++)
            along += turn(face->vertex_index[at], face->vertex_index[at + i], face->vertex_index[at + i + 1]);
        const bool back = l == 0 ? along < 0 : along > 0;
        for (int i = 0; i < k; i++) {
            int32_t a = face->vertex_index[at + i], b = face->vertex_index[at + (i + 1) % k];
            if (back) std::swap(a, b);
            add(a, b, 1);
        }
        at += k;
    }
    // the edges that triangles must still run along: each a to b where the
    // boundary has a to b or the triangles b to a unmatched
    std::vector<std::pair<int32_t, int32_t>> need;
    for (auto& [e, k] : open)
        for (int i = 0; i < std::abs(k); i++) need.push_back(k > 0 ? e : std::make_pair(e.second, e.first));
    if (need.empty()) return;
    auto same = [vx](int32_t a, int32_t b) { return a != b && same_point(vx[a], vx[b]); };
    // a to b and c back to a, c a copy of b: the triangle a, b, c of no area
    std::vector<int32_t> made;
    std::vector<bool> used(need.size(), false);
    for (size_t i = 0; i < need.size(); i++) {
        if (used[i]) continue;
        const int32_t a = need[i].first, b = need[i].second;
        size_t j = 0;
        while (j < need.size() && (used[j] || j == i || need[j].second != a || !same(need[j].first, b))) j++;
        if (j == need.size()) continue;
        used[i] = used[j] = true;
        made.insert(made.end(), {a, b, need[j].first});
    }
    if (std::find(used.begin(), used.end(), false) != used.end()) return;
    for (size_t t = 0; t < made.size(); t += 3) {
        if (reversed) std::swap(made[t + 1], made[t + 2]);
        tris->insert(tris->end(), {made[t], made[t + 1], made[t + 2]});
    }
}

// A boundary may pass one point twice on two copies of a vertex (where a
// Boolean's result is pinched); the tessellator merges the two, so each
// triangle at that point is given the copy of the corner it lies in.
static void sort_pinched_corners(MeshFace* face, const Point3D* vx)
{
    const int n = face->n_vertices;
    std::vector<int> order((size_t)n), same;   // same: corners whose point another index shares
    for (int i = 0; i < n; i++) order[(size_t)i] = i;
    auto point = [&](int i) {
        const Point3D& p = vx[face->vertex_index[i]];
        return std::make_pair(std::make_pair(p.x, p.y), p.z);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return point(a) < point(b); });
    for (int i = 0; i < n;) {
        int j = i;
        bool two = false;
        const Point3D& first = vx[face->vertex_index[order[(size_t)i]]];
        while (j < n && same_point(vx[face->vertex_index[order[(size_t)j]]], first)) {
            two = two || face->vertex_index[order[(size_t)j]] != face->vertex_index[order[(size_t)i]];
            j++;
        }
        if (two)
            for (int k = i; k < j; k++) same.push_back(order[(size_t)k]);
        i = j;
    }
    if (same.empty()) return;
    // Each corner's neighbours, the face to the left as its loop runs.
    std::vector<int> prev((size_t)n), next((size_t)n);
    int at = 0;
    for (int l = 0; l < face->n_loops; l++) {
        int k = face->loop_sizes[l];
        double area = 0;
        for (int i = 0; i < k; i++) {
            const Point3D &p = vx[face->vertex_index[at + i]], &q = vx[face->vertex_index[at + (i + 1) % k]];
            area += face->normal.x * (p.y * q.z - p.z * q.y) + face->normal.y * (p.z * q.x - p.x * q.z) +
                    face->normal.z * (p.x * q.y - p.y * q.x);
        }
        bool turned = l == 0 ? area < 0 : area > 0;
        for (int i = 0; i < k; i++) {
            int a = at + (i + k - 1) % k, b = at + (i + 1) % k;
            prev[(size_t)(at + i)] = turned ? b : a;
            next[(size_t)(at + i)] = turned ? a : b;
        }
        at += k;
    }
    const Point3D& nn = face->normal;
    Point3D u = std::fabs(nn.x) < 0.9 ? Point3D{0, -nn.z, nn.y} : Point3D{nn.z, 0, -nn.x};
    double lu = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    u = {u.x / lu, u.y / lu, u.z / lu};
    Point3D w = {nn.y * u.z - nn.z * u.y, nn.z * u.x - nn.x * u.z, nn.x * u.y - nn.y * u.x};
    auto angle = [&](const Point3D& from, const Point3D& to) {
        Point3D d = {to.x - from.x, to.y - from.y, to.z - from.z};
        double a = std::atan2(d.x * w.x + d.y * w.y + d.z * w.z, d.x * u.x + d.y * u.y + d.z * u.z);
        return a < 0 ? a + 2 * 3.14159265358979323846 : a;
    };
    std::vector<int32_t> tris;
    mesh_face_triangles(face, collect_triangle, &tris);
    for (size_t t = 0; t < tris.size(); t += 3)
        for (int k = 0; k < 3; k++) {
            const Point3D& p = vx[tris[t + k]];
            const Point3D &b = vx[tris[t + (k + 1) % 3]], &c = vx[tris[t + (k + 2) % 3]];
            Point3D mid = {(b.x + c.x) / 2, (b.y + c.y) / 2, (b.z + c.z) / 2};
            for (int i : same) {
                const Point3D& q = vx[face->vertex_index[i]];
                if (!same_point(q, p)) continue;
                // a corner on an edge of no length has no wedge of its own
                const Point3D &qn = vx[face->vertex_index[next[(size_t)i]]], &qp = vx[face->vertex_index[prev[(size_t)i]]];
                if (same_point(qn, q) || same_point(qp, q)) continue;
                // the corner's material turns from its next edge to its previous one
                double from = angle(q, vx[face->vertex_index[next[(size_t)i]]]);
                double to = std::fmod(angle(q, vx[face->vertex_index[prev[(size_t)i]]]) - from + 8 * 3.14159265358979323846,
                                      2 * 3.14159265358979323846);
                double d = std::fmod(angle(q, mid) - from + 8 * 3.14159265358979323846, 2 * 3.14159265358979323846);
                if (d > 0 && d < to) {
                    tris[t + k] = face->vertex_index[i];
                    break;
                }
            }
        }
    bridge_copies(face, vx, &tris);
    int32_t* out = (int32_t*)malloc(sizeof(int32_t) * (tris.size() + 4));
    if (!out) return;
    out[0] = (int32_t)tris.size() + 4;
    out[1] = TRI_TRIANGLES;
    std::copy(tris.begin(), tris.end(), out + 2);
    out[tris.size() + 2] = -1;
    out[tris.size() + 3] = 0;
    free(face->triangles);
    face->triangles = out;
}

void mesh_tessellate_glu(MeshFace* face, const Point3D* vertices)
{
    tess_array = (int32_t*)calloc(TESS_STEP, sizeof(int32_t));
    tess_pos = 1;
    tess_cap = TESS_STEP;
    if (!tess_array) {
        tess_pos = tess_cap = 0;
        mesh_tess_failed = 1;
        return;
    }
    int n = face->n_vertices;
    std::vector<GLdouble> coords((size_t)3 * (n > 0 ? n : 1));
    std::vector<int32_t> index(face->vertex_index, face->vertex_index + (n > 0 ? n : 0));
    for (int i = 0; i < n; i++) {
        const Point3D& p = vertices[index[i]];
        coords[3 * i] = p.x;
        coords[3 * i + 1] = p.y;
        coords[3 * i + 2] = p.z;
    }
    GLUtesselator* tess = gluNewTess();
    if (tess) {
        gluTessCallback(tess, GLU_TESS_BEGIN, (TessCallback)mesh_tess_begin);
        gluTessCallback(tess, GLU_TESS_VERTEX, (TessCallback)mesh_tess_vertex);
        gluTessCallback(tess, GLU_TESS_END, (TessCallback)mesh_tess_end);
        gluTessCallback(tess, GLU_TESS_ERROR, (TessCallback)mesh_tess_error);
        gluTessBeginPolygon(tess, nullptr);
        int at = 0;
        for (int l = 0; l < face->n_loops; l++) {
            int size = face->loop_sizes[l];
            if (size < 0 || at + size > n) break;
            gluTessBeginContour(tess);
            for (int k = 0; k < size; k++, at++) gluTessVertex(tess, &coords[3 * at], &index[at]);
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
    } else {
        mesh_tess_failed = 1;
    }
    int len = tess_pos + 1;
    int32_t* done = (int32_t*)realloc(tess_array, (size_t)len * sizeof(int32_t));
    if (!done) done = tess_array;
    done[tess_pos] = 0;
    done[0] = len;
    free(face->triangles);
    face->triangles = done;
    face->flags = (uint8_t)((face->flags & ~FACE_TESS_TODO) | FACE_TESS_DONE);
    tess_array = nullptr;
    tess_pos = tess_cap = 0;
    sort_pinched_corners(face, vertices);
}

// Classifies a face and tessellates it when it needs the tessellator.
static void prepare_face(MeshFace* f, const Point3D* vertices)
{
    f->flags = (uint8_t)((f->flags | FACE_TESS_TODO) & ~FACE_TESS_DONE);
    mesh_face_classify(f, vertices);
    if ((f->flags & FACE_TESS_BITS) == FACE_TESS_BITS) {
        mesh_tessellate_glu(f, vertices);
    } else {
        free(f->triangles);
        f->triangles = nullptr;
    }
}

// 1 when the loops of b are an affine image of those of a, vertex by
// vertex (each loop of b taken backwards with reversed), so that a's
// triangles serve b; at[k] is b's vertex that stands for a's vertex k.
static int same_shape(const MeshFace* a, const MeshFace* b, const Point3D* v, int reversed,
                      std::vector<int32_t>* at)
{
    int n = a->n_vertices;
    if (n != b->n_vertices || a->n_loops != b->n_loops || n < 3) return 0;
    at->resize((size_t)n);
    for (int l = 0, start = 0; l < a->n_loops; l++) {
        int m = a->loop_sizes[l];
        if (m != b->loop_sizes[l] || m < 0 || start + m > n) return 0;
        for (int k = 0; k < m; k++) (*at)[start + k] = b->vertex_index[start + (reversed ? m - 1 - k : k)];
        start += m;
    }
    auto sub = [](const Point3D& p, const Point3D& q) { return Point3D{p.x - q.x, p.y - q.y, p.z - q.z}; };
    auto dot = [](const Point3D& p, const Point3D& q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
    const Point3D& a0 = v[a->vertex_index[0]];
    const Point3D& b0 = v[(*at)[0]];
    int i1 = 1;
    double span = 0;
    for (int k = 1; k < n; k++) {
        Point3D d = sub(v[a->vertex_index[k]], a0);
        if (dot(d, d) > span) span = dot(d, d), i1 = k;
    }
    Point3D e1 = sub(v[a->vertex_index[i1]], a0);
    int i2 = -1;
    double best = 0;
    for (int k = 1; k < n; k++) {
        Point3D d = sub(v[a->vertex_index[k]], a0), c;
        sol_vec_cross(&e1, &d, &c);
        if (dot(c, c) > best) best = dot(c, c), i2 = k;
    }
    if (i2 < 0 || !(best > 1e-12 * span * span)) return 0;
    Point3D e2 = sub(v[a->vertex_index[i2]], a0);
    Point3D f1 = sub(v[(*at)[i1]], b0), f2 = sub(v[(*at)[i2]], b0);
    double g11 = dot(e1, e1), g12 = dot(e1, e2), g22 = dot(e2, e2), det = g11 * g22 - g12 * g12;
    double tol = 1e-9 * std::sqrt(span);
    for (int k = 0; k < n; k++) {
        Point3D d = sub(v[a->vertex_index[k]], a0);
        double r1 = dot(d, e1), r2 = dot(d, e2);
        double s = (r1 * g22 - r2 * g12) / det, t = (r2 * g11 - r1 * g12) / det;
        Point3D off = {d.x - s * e1.x - t * e2.x, d.y - s * e1.y - t * e2.y, d.z - s * e1.z - t * e2.z};
        if (dot(off, off) > tol * tol) return 0;   // a not plane
        Point3D q = sub(v[(*at)[k]], b0);
        Point3D m = {q.x - s * f1.x - t * f2.x, q.y - s * f1.y - t * f2.y, q.z - s * f1.z - t * f2.z};
        if (dot(m, m) > tol * tol) return 0;
    }
    return 1;
}

// b takes a's triangles, each vertex replaced by the vertex of b that
// stands for it.
static int copy_triangles(const MeshFace* a, MeshFace* b, const std::vector<int32_t>& at)
{
    int len = a->triangles[0];
    int32_t* t = (int32_t*)malloc((size_t)len * sizeof(int32_t));
    if (!t) return 0;
    std::vector<std::pair<int32_t, int32_t>> to(a->n_vertices);
    for (int k = 0; k < a->n_vertices; k++) to[k] = {a->vertex_index[k], at[k]};
    std::sort(to.begin(), to.end());
    t[0] = len;
    int i = 1;
    while (i < len && a->triangles[i] > 0) {
        t[i] = a->triangles[i];
        i++;
        for (; i < len && a->triangles[i] != -1; i++) {
            auto it = std::lower_bound(to.begin(), to.end(), std::make_pair(a->triangles[i], INT32_MIN));
            if (it == to.end() || it->first != a->triangles[i]) {
                free(t);
                return 0;
            }
            t[i] = it->second;
        }
        if (i < len) t[i] = -1;
        i++;
    }
    for (; i < len; i++) t[i] = a->triangles[i];
    free(b->triangles);
    b->triangles = t;
    b->flags = (uint8_t)((b->flags & ~FACE_TESS_TODO) | FACE_TESS_DONE);
    return 1;
}

int mesh_tessellate_all(SolidRecord* solid)
{
    mesh_tess_failed = 0;
    SolidRecord* root = solid->root ? solid->root : solid;
    const Point3D* v = root->vertices;
    for (SolidRecord* p = root; p; p = p->next_part) {
        if (!p->faces || !v) continue;
        // The span cap of a sweep is the near one moved: it takes the near
        // cap's triangles instead of a second run of the tessellator.
        const MeshFace* last = nullptr;
        std::vector<int32_t> at;
        for (MeshFace* f = p->faces->next; f; f = f->next) {
            f->flags = (uint8_t)((f->flags | FACE_TESS_TODO) & ~FACE_TESS_DONE);
            mesh_face_classify(f, v);
            if ((f->flags & FACE_TESS_BITS) != FACE_TESS_BITS) {
                free(f->triangles);
                f->triangles = nullptr;
                continue;
            }
            int failed_before = mesh_tess_failed;
            if (last && (same_shape(last, f, v, 0, &at) || same_shape(last, f, v, 1, &at)) &&
                copy_triangles(last, f, at))
                continue;
            mesh_tess_failed = 0;
            mesh_tessellate_glu(f, v);
            last = mesh_tess_failed ? nullptr : f;
            mesh_tess_failed |= failed_before;
        }
    }
    int failed = mesh_tess_failed;
    mesh_tess_failed = 0;
    return failed ? -1 : 0;
}

void mesh_face_triangles(const MeshFace* f, void (*fn)(void* ctx, int a, int b, int c), void* ctx)
{
    const int32_t* t = f->triangles;
    if ((f->flags & FACE_TESS_BITS) == FACE_TESS_DONE && t) {
        int len = t[0];
        if (len < 2 || t[1] <= 0) return;
        int i = 1;
        while (i < len && t[i] > 0) {
            int code = t[i++];
            if (code != TRI_TRIANGLES && code != TRI_STRIP && code != TRI_FAN) return;
            int run = i;
            while (i < len && t[i] != -1) i++;
            int n = i - run;
            if (code == TRI_TRIANGLES) {
                for (int k = 0; k + 2 < n; k += 3) fn(ctx, t[run + k], t[run + k + 1], t[run + k + 2]);
            } else if (n >= 3) {
                // every second triangle of a strip runs against its
                // vertex order
                int a = t[run], b = t[run + 1];
                for (int k = 2; k < n; k++) {
                    int v = t[run + k];
                    if (code == TRI_STRIP && k % 2) fn(ctx, b, a, v);
                    else fn(ctx, a, b, v);
                    if (code == TRI_STRIP) a = b;
                    b = v;
                }
            }
            i++;   // past the -1
        }
        return;
    }
    int n = f->n_vertices;
    const int32_t* p = f->vertex_index;
    if (n < 3) return;
    if (n == 3) {
        fn(ctx, p[0], p[1], p[2]);
        return;
    }
    if (n == 4) {
        fn(ctx, p[0], p[1], p[2]);
        fn(ctx, p[0], p[2], p[3]);
        return;
    }
    // A zigzag from both ends of the list; each triangle's corners are
    // given in the list's order.
    int slot[3] = {0, 1, -1};
    int front = 2, back = n - 1, which = 2;
    bool take_front = true;
    while (back >= front) {
        slot[which] = take_front ? front++ : back--;
        int s[3] = {slot[0], slot[1], slot[2]};
        std::sort(s, s + 3);
        fn(ctx, p[s[0]], p[s[1]], p[s[2]]);
        which = which == 0 ? 2 : which - 1;
        take_front = !take_front;
    }
}

struct AreaSum {
    const Point3D* v;
    double sum;
};

static void add_area(void* ctx, int a, int b, int c)
{
    AreaSum* s = (AreaSum*)ctx;
    const Point3D &p = s->v[a], &q = s->v[b], &r = s->v[c];
    Point3D u = {q.x - p.x, q.y - p.y, q.z - p.z}, w = {r.x - p.x, r.y - p.y, r.z - p.z};
    Point3D x;
    sol_vec_cross(&u, &w, &x);
    s->sum += 0.5 * sol_vec_length(x.x, x.y, x.z);
}

double mesh_surface_area(SolidRecord* part)
{
    SolidRecord* root = part->root ? part->root : part;
    if (!part->faces || !root->vertices) return 0;
    AreaSum s = {root->vertices, 0};
    for (MeshFace* f = part->faces->next; f; f = f->next) {
        prepare_face(f, root->vertices);
        mesh_face_triangles(f, add_area, &s);
    }
    return s.sum;
}

struct Slice {
    const Point3D* v;
    const Point3D *a, *b, *c;
    void* acc;
};

static void slice_one(void* ctx, int i, int j, int k)
{
    Slice* s = (Slice*)ctx;
    Point3D tri[3] = {s->v[i], s->v[j], s->v[k]};
    if (sol_host.slice_triangle) sol_host.slice_triangle(s->a, s->b, s->c, tri, s->acc);
}

void mesh_slice_triangles(SolidRecord* solid, const Point3D* a, const Point3D* b, const Point3D* c,
                          void* accumulator)
{
    SolidRecord* root = solid->root ? solid->root : solid;
    if (!root->vertices) return;
    Slice s = {root->vertices, a, b, c, accumulator};
    for (SolidRecord* p = root; p; p = p->next_part) {
        if (!p->faces) continue;
        for (MeshFace* f = p->faces->next; f; f = f->next) {
            prepare_face(f, root->vertices);
            mesh_face_triangles(f, slice_one, &s);
        }
    }
}
