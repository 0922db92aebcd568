// The split of pinched result vertices against the split by pairs of
// corners: on meshes of many kinds of vertex (fans of four, of more than the
// split's own sets of corners hold, two and three fans at one point, corners
// of replaced faces, ends out of the pool) every vertex gets the same copies
// and every corner the same vertex.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/kernel/bool_kernel.h"
#include "solidops/tests/bool_shapes.h"

namespace {

// The split by pairs: the corners of each vertex in the order of the faces,
// joined when two share the other end of an edge; each fan after the first
// is given a new vertex, in the order of the vertices and of their fans'
// first corners.
void split_by_pairs(SolidRecord* root)
{
    struct Corner {
        MeshFace* face;
        int at;
        int32_t before, after;
    };
    const int32_t n = root->vertex_count;
    std::vector<std::vector<Corner>> by(n);
    for (MeshFace* f = root->faces->next; f; f = f->next) {
        if ((f->bool_state & 7) == BF_REPLACED) continue;
        int at = 0;
        for (int l = 0; l < f->n_loops; l++) {
            const int k = f->loop_sizes[l];
            for (int i = 0; i < k; i++) {
                const int32_t v = f->vertex_index[at + i];
                if (v >= 0 && v < n)
                    by[v].push_back({f, at + i, f->vertex_index[at + (i + k - 1) % k], f->vertex_index[at + (i + 1) % k]});
            }
            at += k;
        }
    }
    for (int32_t v = 0; v < n; v++) {
        std::vector<Corner>& cs = by[v];
        const size_t m = cs.size();
        if (m < 4) continue;
        std::vector<size_t> up(m);
        std::iota(up.begin(), up.end(), 0);
        auto root_of = [&up](size_t x) {
            while (up[x] != x) x = up[x];
            return x;
        };
        for (size_t i = 0; i < m; i++)
            for (size_t j = i + 1; j < m; j++)
                if (cs[i].before == cs[j].before || cs[i].before == cs[j].after || cs[i].after == cs[j].before ||
                    cs[i].after == cs[j].after)
                    up[root_of(j)] = root_of(i);
        std::vector<std::pair<size_t, int32_t>> fans;
        for (size_t i = 0; i < m; i++) {
            size_t k = 0;
            while (k < fans.size() && fans[k].first != root_of(i)) k++;
            if (k == fans.size()) {
                Point3D q = root->vertices[v];
                fans.push_back({root_of(i), fans.empty() ? v : bool_vertex_add(&q, root)});
            }
            if (fans[k].second != v) cs[i].face->vertex_index[cs[i].at] = fans[k].second;
        }
    }
}

struct Pinch : solid_test::Solids {};

// Every face's corners after the split, face by face, and the pool's size.
std::vector<int32_t> corners_of(SolidRecord* s)
{
    std::vector<int32_t> out{s->vertex_count};
    for (MeshFace* f = s->faces->next; f; f = f->next) {
        int all = 0;
        for (int l = 0; l < f->n_loops; l++) all += f->loop_sizes[l];
        out.insert(out.end(), f->vertex_index, f->vertex_index + all);
        out.push_back(-100);
    }
    return out;
}

// A cone of the given sides over the points round it from first on, its tip
// at vertex tip (faces only, as the mesh they are added to has its own
// points): the tip has one fan of as many corners as sides.
void add_cone(bool_test::Shape& s, int tip, int first, int sides)
{
    for (int i = 0; i < sides; i++) {
        s.loops.push_back({{tip, first + i, first + (i + 1) % sides}});
        s.n.push_back({0, 0, 1});
    }
}

TEST_F(Pinch, EveryVertexGetsTheCopiesAndCornersOfTheSplitByPairs)
{
    struct Case {
        const char* what;
        bool_test::Shape shape;
    };
    std::vector<Case> cases;
    // A grid of quads: every inner vertex one fan of four.
    {
        bool_test::Shape s;
        const int k = 6;
        for (int i = 0; i <= k; i++)
            for (int j = 0; j <= k; j++) s.v.push_back({(double)i, (double)j, 0});
        for (int i = 0; i < k; i++)
            for (int j = 0; j < k; j++) {
                const int a = i * (k + 1) + j;
                s.loops.push_back({{a, a + k + 1, a + k + 2, a + 1}});
                s.n.push_back({0, 0, 1});
            }
        cases.push_back({"a grid of quads", s});
    }
    // Two pairs of quads touching at one corner: four corners in two fans.
    {
        bool_test::Shape s;
        for (int i = 0; i < 11; i++) s.v.push_back({(double)i, 0, 0});
        s.loops = {{{0, 1, 2, 3}}, {{0, 3, 4, 5}}, {{0, 6, 7, 8}}, {{0, 8, 9, 10}}};
        s.n.assign(4, {0, 0, 1});
        cases.push_back({"four corners in two fans", s});
        s.loops = {{{0, 1, 2, 3}}, {{0, 6, 7, 8}}, {{0, 3, 4, 5}}, {{0, 8, 9, 10}}};
        cases.push_back({"four corners in two fans, mixed in order", s});
        s.loops = {{{0, 1, 2, 3}}, {{0, 3, 4, 5}}, {{0, 5, 6, 7}}, {{0, 8, 9, 10}}};
        cases.push_back({"three corners in a fan and one alone", s});
    }
    // Cones tip to tip: more corners than one set of bits holds, in one fan
    // and in two; a double cone of 32 and 32, of 8 and 8, and three of 5.
    for (const std::vector<int>& sides : std::vector<std::vector<int>>{
             {70}, {64}, {40, 35}, {32, 32}, {8, 8}, {5, 5, 5}, {3, 9}, {2, 2}}) {
        bool_test::Shape s;
        s.v.push_back({0, 0, 0});
        for (int c : sides) {
            const int first = (int)s.v.size();
            for (int i = 0; i < c; i++) s.v.push_back({(double)i, (double)c, 1});
            add_cone(s, 0, first, c);
        }
        cases.push_back({"cones tip to tip", s});
    }
    // Faces of random corners over few points, some of two loops and some
    // with a point twice: vertices of every number of corners and fans.
    std::mt19937 random(7);
    for (int round = 0; round < 60; round++) {
        bool_test::Shape s;
        const int points = 6 + round % 10;
        for (int i = 0; i < points; i++) s.v.push_back({(double)i, (double)round, 0});
        const int faces = 3 + (int)(random() % 30);
        for (int f = 0; f < faces; f++) {
            std::vector<std::vector<int>> loops;
            const int n_loops = random() % 5 == 0 ? 2 : 1;
            for (int l = 0; l < n_loops; l++) {
                std::vector<int> loop;
                const int size = 3 + (int)(random() % 4);
                for (int i = 0; i < size; i++) loop.push_back((int)(random() % (unsigned)points));
                loops.push_back(loop);
            }
            s.loops.push_back(loops);
            s.n.push_back({0, 0, 1});
        }
        cases.push_back({"random faces", s});
    }
    int32_t copies = 0, split = 0;
    for (size_t c = 0; c < cases.size(); c++) {
        SCOPED_TRACE(testing::Message() << cases[c].what << " " << c);
        SolidRecord* mine = bool_test::solid_of(cases[c].shape);
        SolidRecord* theirs = bool_test::solid_of(cases[c].shape);
        // The pools have the room that vertices are added to.
        ASSERT_EQ(bool_pool_reserve(mine, mine->vertex_count), 0);
        ASSERT_EQ(bool_pool_reserve(theirs, theirs->vertex_count), 0);
        // Every fifth face replaced, and a corner out of the pool, in both.
        int k = 0;
        for (MeshFace *f = mine->faces->next, *g = theirs->faces->next; f; f = f->next, g = g->next, k++) {
            if (c >= 12 && k % 5 == 4) f->bool_state = g->bool_state = BF_REPLACED;
            if (c >= 12 && k % 7 == 3) f->vertex_index[1] = g->vertex_index[1] = k % 2 ? -1 : 1000;
        }
        const int32_t before = mine->vertex_count;
        bool_split_pinched_vertices(mine);
        split_by_pairs(theirs);
        copies += mine->vertex_count - before;
        split += mine->vertex_count > before;
        EXPECT_EQ(corners_of(mine), corners_of(theirs));
        for (int32_t v = before; v < mine->vertex_count && v < theirs->vertex_count; v++) {
            EXPECT_EQ(mine->vertices[v].x, theirs->vertices[v].x);
            EXPECT_EQ(mine->vertices[v].y, theirs->vertices[v].y);
        }
    }
    // The meshes had vertices to split, not all of them.
    EXPECT_GT(copies, 60);
    EXPECT_GT(split, 20);
    EXPECT_LT(split, (int32_t)cases.size() - 5);
}

}  // namespace
