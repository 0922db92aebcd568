// Solids built from lists of lines and arcs the way the profile commands
// build them: the contour builder, the contour array and element list made
// from its chains, the solid record and its mesh.  Shared by the tests, the
// mesh dump and the benchmark.
#pragma once
#include <cmath>
#include <cstdlib>
#include <vector>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/profile/prof_chain.h"
#include "solid3d/profile/prof_pick.h"
#include "solid3d/view/mesh_tess.h"

namespace solid_test {

using Elems = std::vector<ChainElement>;

inline void add_polygon(Elems* out, const std::vector<Pt2>& pts)
{
    for (size_t i = 0; i < pts.size(); i++) {
        const Pt2& a = pts[i];
        const Pt2& b = pts[(i + 1) % pts.size()];
        out->push_back(prof_chain_line(a.x, a.y, b.x, b.y));
    }
}

inline std::vector<Pt2> rect(double x0, double y0, double x1, double y1, bool ccw = true)
{
    if (ccw) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

inline void add_circle(Elems* out, double cx, double cy, double r)
{
    ArcGeom a = {cx, cy, r, 0, 360};
    out->push_back(prof_chain_arc(&a));
}

// One closed polygon, one full circle: a profile of its own.
inline Elems polygon_elems(const std::vector<Pt2>& pts)
{
    Elems e;
    add_polygon(&e, pts);
    return e;
}

inline Elems circle_elems(double cx, double cy, double r)
{
    Elems e;
    add_circle(&e, cx, cy, r);
    return e;
}

inline ProfileSolidParams params_for(int kind, double extent)
{
    ProfileSolidParams p = {};
    p.ref_point = Pt2{0, 0};
    p.dir_point = Pt2{kind == 1 || kind == 3 ? 1.0 : 10.0, 0};
    p.extent = extent;
    return p;
}

// The chains of one profile (non-interactive), or null.
inline ContourChain* chains_of(int kind, const Elems& e, ProfileSolidParams* p, int* count)
{
    ContourChain* chains = nullptr;
    if (prof_chain_elements(kind, e.data(), (int)e.size(), count, &chains, p, 0, 0, 0) != 0) return nullptr;
    return chains;
}

// The contours of the second profile follow each contour of the first in
// turn.
inline ContourChain* interleave(ContourChain* first, ContourChain* second)
{
    return prof_chains_interleave(first, second);
}

// A solid of the kind from one profile (and a second one for kind 4);
// null when the builder refused the contours.
inline SolidRecord* build_solid(int kind, const Elems& e, double extent, const Elems* second = nullptr,
                                ProfileSolidParams* given = nullptr, int kind6_bits = 0)
{
    ProfileSolidParams p = given ? *given : params_for(kind, extent);
    int count = 0;
    ContourChain* chains = chains_of(kind, e, &p, &count);
    if (!chains) return nullptr;
    if (second) {
        ProfileSolidParams p2 = p;
        int n2 = 0;
        ContourChain* c2 = chains_of(kind, *second, &p2, &n2);
        if (!c2 || n2 != count) {
            prof_chains_free(chains);
            prof_chains_free(c2);
            return nullptr;
        }
        ContourChain* x = chains->next;
        for (ContourChain* y = c2->next; x && y; x = x->next, y = y->next)
            if (prof_contours_match(kind, x, y) != 0) {
                prof_chains_free(chains);
                prof_chains_free(c2);
                return nullptr;
            }
        chains = interleave(chains, c2);
    }
    ProfileElement* elems = nullptr;
    int32_t* contours = nullptr;
    int32_t words = 0;
    prof_contours_from_chains(chains, &elems, &contours, &words);
    prof_chains_free(chains);
    SolidRecord* s = sol_new_from_profile(elems, kind, kind6_bits, contours, words, &p, 1);
    if (!s) prof_elems_free(elems);
    free(contours);
    return s;
}

inline int face_count(const SolidRecord* s)
{
    int n = 0;
    for (const MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) n++;
    return n;
}

struct TriangleSink {
    const SolidRecord* solid;
    const MeshFace* face;
    std::vector<int> face_tris;   // the face's triangles as the tessellation gives them
    std::vector<int> tris;        // turned to agree with their face's normal
};

inline void take_triangle(void* ctx, int a, int b, int c)
{
    TriangleSink* t = (TriangleSink*)ctx;
    t->face_tris.insert(t->face_tris.end(), {a, b, c});
}

// The face's triangles turned to agree with its normal.  A triangle of no
// area (points splitting a straight side) has no sense of its own: it keeps
// the sense the tessellation gave the face's other triangles.
inline void take_face(TriangleSink* t)
{
    const Point3D* v = t->solid->vertices;
    const Point3D& fn = t->face->normal;
    std::vector<double> d;
    double agree = 0;
    for (size_t i = 0; i + 2 < t->face_tris.size(); i += 3) {
        const Point3D &a = v[t->face_tris[i]], &b = v[t->face_tris[i + 1]], &c = v[t->face_tris[i + 2]];
        Point3D u = {b.x - a.x, b.y - a.y, b.z - a.z};
        Point3D w = {c.x - a.x, c.y - a.y, c.z - a.z};
        Point3D n = {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        double s = n.x * fn.x + n.y * fn.y + n.z * fn.z;
        double scale = (u.x * u.x + u.y * u.y + u.z * u.z) + (w.x * w.x + w.y * w.y + w.z * w.z);
        d.push_back(std::fabs(s) > 1e-9 * scale ? s : 0);
        agree += d.back();
    }
    for (size_t i = 0; i + 2 < t->face_tris.size(); i += 3) {
        double s = d[i / 3] != 0 ? d[i / 3] : agree;
        t->tris.push_back(t->face_tris[i]);
        if (s < 0) {
            t->tris.push_back(t->face_tris[i + 2]);
            t->tris.push_back(t->face_tris[i + 1]);
        } else {
            t->tris.push_back(t->face_tris[i + 1]);
            t->tris.push_back(t->face_tris[i + 2]);
        }
    }
    t->face_tris.clear();
}

// Every triangle of the solid (tessellated first), agreeing with its face.
inline std::vector<int> triangles_of(SolidRecord* s)
{
    mesh_tessellate_all(s);
    TriangleSink sink = {s, nullptr, {}, {}};
    for (const MeshFace* f = s->faces ? s->faces->next : nullptr; f; f = f->next) {
        sink.face = f;
        mesh_face_triangles(f, take_triangle, &sink);
        take_face(&sink);
    }
    return sink.tris;
}

// Volume by the divergence theorem over the triangles.
inline double volume_of(SolidRecord* s)
{
    std::vector<int> t = triangles_of(s);
    const Point3D* v = s->vertices;
    double sum = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Point3D &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
        sum += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return sum / 6;
}

inline void free_solid(SolidRecord* s)
{
    if (s) sol_remove(s, 3);
}

// The extent in x of a solid's profile.
inline double width_of(const SolidRecord* s)
{
    double lo = 1e300, hi = -1e300;
    for (const ProfileElement* e = s->profile_elems; e; e = e->next)
        for (int i = 0; e->points && i < e->n_points; ++i) {
            lo = e->points[i].x < lo ? e->points[i].x : lo;
            hi = e->points[i].x > hi ? e->points[i].x : hi;
        }
    return hi - lo;
}

}  // namespace solid_test
