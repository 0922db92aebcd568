// Figures of a Boolean result for the in-process tests: the volume by the
// divergence theorem, closure by vertex index and the counts for V - E + F;
// and the fixture the Boolean tests run in.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/kernel/bool_kernel.h"

namespace bool_test {

struct Figures {
    double volume = 0;
    bool closed = true;
    int v = 0, e = 0, f = 0, loops = 0;
};

// Volume by the divergence theorem over the faces of every part, each loop
// oriented about its face's stored normal.
inline Figures figures(SolidRecord* root)
{
    Figures r;
    const Point3D* vx = root->vertices;
    std::map<std::pair<int, int>, int> directed;
    std::set<int> used;
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces->next; f; f = f->next) {
            r.f++;
            int at = 0;
            for (int l = 0; l < f->n_loops; l++) {
                r.loops++;
                int n = f->loop_sizes[l];
                double along = bool_loop_along_normal(f, at, n, vx);
                bool flip = (l == 0) ? along < 0 : along > 0;
                const Point3D& p0 = vx[f->vertex_index[at]];
                double d = p0.x * f->normal.x + p0.y * f->normal.y + p0.z * f->normal.z;
                double area = std::fabs(along) / 2;
                r.volume += (l == 0 ? 1 : -1) * d * area / 3;
                for (int i = 0; i < n; i++) {
                    int a = f->vertex_index[at + i], b = f->vertex_index[at + (i + 1) % n];
                    if (flip) std::swap(a, b);
                    directed[{a, b}]++;
                    used.insert(a);
                }
                at += n;
            }
        }
    std::set<std::pair<int, int>> undirected;
    for (auto& [k, c] : directed) {
        if (c != 1 || directed.count({k.second, k.first}) != 1 || directed.at({k.second, k.first}) != 1)
            r.closed = false;
        undirected.insert({std::min(k.first, k.second), std::max(k.first, k.second)});
    }
    r.v = (int)used.size();
    r.e = (int)undirected.size();
    return r;
}

struct Booleans : solid_test::Solids {
    void SetUp() override
    {
        solid_test::Solids::SetUp();
        sol_int_scale = 10000;
        sol_next_combo = 1;
    }
};

}  // namespace bool_test
