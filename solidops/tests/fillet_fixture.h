// Solids and picks of the rounding tests: boxes and cylinders built as the
// profile commands build them, edges found by their end points, and a pick
// grown, counted and ordered as the pick loop does it.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_run.h"
#include "solidops/fillet/fillet.h"
#include "solidops/tests/bool_figures.h"

namespace fillet_test {

inline void free_all() { solid_test::free_all_solids(); }

// The profile extruded from z0 to z1, in the solid list.
inline SolidRecord* standing(const solid_test::Elems& el, double z0, double z1)
{
    SolidRecord* s = solid_test::build_solid(2, el, z1 - z0);
    if (!s) return nullptr;
    sol_insert(s, 1);
    if (z0 != 0) {
        ViewAngles a = {0, 0, 0, {0, 0, z0}};
        sol_xf_from_angles(&a, &s->placement);
        sol_apply_transform(s);
    }
    return s;
}

// An extruded rectangle: z from z0 to z1.
inline SolidRecord* make_box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    solid_test::Elems el;
    solid_test::add_polygon(&el, solid_test::rect(x0, y0, x1, y1));
    return standing(el, z0, z1);
}

// An extruded circle about the z axis through (cx, cy).
inline SolidRecord* make_cylinder(double cx, double cy, double r, double z0, double z1)
{
    solid_test::Elems el;
    solid_test::add_circle(&el, cx, cy, r);
    return standing(el, z0, z1);
}

inline bool at(const Point3D& p, const Point3D& q) { return std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z) < 1e-6; }

// The mesh edge of the solid's combination from p to q (either way).
inline bool find_edge(SolidRecord* s, Point3D p, Point3D q, int* a, int* b)
{
    SolidRecord* root = sol_root_of(s);
    for (SolidRecord* part = root; part; part = part->next_part)
        for (MeshFace* f = part->faces->next; f; f = f->next) {
            int off = 0;
            for (int l = 0; l < f->n_loops; l++) {
                int n = f->loop_sizes[l];
                for (int i = 0; i < n; i++) {
                    int u = f->vertex_index[off + i], v = f->vertex_index[off + (i + 1) % n];
                    if (at(root->vertices[u], p) && at(root->vertices[v], q)) return *a = u, *b = v, true;
                    if (at(root->vertices[u], q) && at(root->vertices[v], p)) return *a = v, *b = u, true;
                }
                off += n;
            }
        }
    return false;
}

// One facet edge of the circle at height z of a cylinder standing on z.
inline bool circle_edge(SolidRecord* s, double z, int* a, int* b)
{
    SolidRecord* root = sol_root_of(s);
    for (MeshFace* f = s->faces->next; f; f = f->next) {
        if (!(f->flags & FACE_PLANE) || std::fabs(std::fabs(f->normal.z) - 1) > 1e-9) continue;
        int u = f->vertex_index[0], v = f->vertex_index[1];
        if (std::fabs(root->vertices[u].z - z) < 1e-9) return *a = u, *b = v, true;
    }
    return false;
}

inline double prism_volume(double r, int n, double h) { return 0.5 * n * r * r * std::sin(2 * 3.14159265358979323846 / n) * h; }

struct Fillets : bool_test::Booleans {
    FilletWork* work(int variant, double size, int colour = 3)
    {
        FilletWork* w = (FilletWork*)calloc(1, sizeof(FilletWork));
        w->variant = variant;
        w->size = size;
        w->colour = colour;
        return w;
    }
    // A pick of one edge as the pick loop makes it, ordered into a path with
    // its end faces recorded.
    int pick(FilletWork* w, SolidRecord* s, int a, int b)
    {
        int rc = fillet_add_edge_at(w, s, a, b);
        if (rc) return rc;
        w->chain_count++;
        if (fillet_order_chains(w) != 0) return -1;
        fillet_end_faces(w);
        return 0;
    }
    // The built tool applied as the command applies it: the index of the
    // target dropped first.
    int apply(FilletWork* w)
    {
        fillet_drop_index(w);
        BoolToolWork bw = {w->flags, w->convexity, w->ref_point, w->tool, w->target};
        return bool_apply_tool(&bw);
    }
};

}  // namespace fillet_test
