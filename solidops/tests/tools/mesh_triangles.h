// The triangles of a solid's faces for the dumps that other programs check:
// the tessellation of every face of the root's chain, by vertex index into
// the root's pool, each triangle turned to agree with its face's normal.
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
};

inline void add_tri(void* ctx, int a, int b, int c)
{
    Tri* t = (Tri*)ctx;
    const Point3D &p = t->v[a], &q = t->v[b], &r = t->v[c];
    double nx = (q.y - p.y) * (r.z - p.z) - (q.z - p.z) * (r.y - p.y);
    double ny = (q.z - p.z) * (r.x - p.x) - (q.x - p.x) * (r.z - p.z);
    double nz = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    if (nx * t->n.x + ny * t->n.y + nz * t->n.z < 0) std::swap(b, c);
    t->out->insert(t->out->end(), {a, b, c});
}

inline std::vector<int> triangles(SolidRecord* root)
{
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
            f->flags = (uint8_t)(f->flags & ~FACE_TESS_DONE);
    mesh_tessellate_all(root);
    std::vector<int> tris;
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            Tri t = {&tris, root->vertices, f->normal};
            mesh_face_triangles(f, add_tri, &t);
        }
    return tris;
}

}  // namespace dump_test
