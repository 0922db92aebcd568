// The triangles of a solid's faces for the dumps that other programs check:
// the tessellation of every face of the root's chain, by vertex index into
// the root's pool, each face's triangles turned together to agree with its
// normal (a triangle of no area to speak of cannot tell its own way round).
#pragma once
#include <utility>
#include <vector>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/mesh_tess.h"

namespace dump_test {

struct Tri {
    std::vector<int>* out;
    const Point3D* v;
    Point3D n;
    double turn = 0;   // the triangles' summed turn about n
};

inline void add_tri(void* ctx, int a, int b, int c)
{
    Tri* t = (Tri*)ctx;
    const Point3D &p = t->v[a], &q = t->v[b], &r = t->v[c];
    double nx = (q.y - p.y) * (r.z - p.z) - (q.z - p.z) * (r.y - p.y);
    double ny = (q.z - p.z) * (r.x - p.x) - (q.x - p.x) * (r.z - p.z);
    double nz = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    t->turn += nx * t->n.x + ny * t->n.y + nz * t->n.z;
    t->out->insert(t->out->end(), {a, b, c});
}

// One face's triangles, appended to out.
inline void face_triangles(const MeshFace* f, const Point3D* v, std::vector<int>* out)
{
    const size_t from = out->size();
    Tri t = {out, v, f->normal};
    mesh_face_triangles(f, add_tri, &t);
    if (t.turn < 0)
        for (size_t i = from; i < out->size(); i += 3) std::swap((*out)[i + 1], (*out)[i + 2]);
}

inline std::vector<int> triangles(SolidRecord* root)
{
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
            f->flags = (uint8_t)(f->flags & ~FACE_TESS_DONE);
    mesh_tessellate_all(root);
    std::vector<int> tris;
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) face_triangles(f, root->vertices, &tris);
    return tris;
}

}  // namespace dump_test
