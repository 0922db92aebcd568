// Whole Booleans on hand-built boxes: the result's volume, its closure by
// vertex index, its Euler characteristic, holes from curves inside a face,
// joins, and refusals that leave both operands as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/bool_driver.h"
#include "solidops/bool_run.h"
#include "solidops/kernel/bool_kernel.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/bool_shapes.h"

namespace {

SolidRecord* box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return bool_test::solid_of(bool_test::box(x0, y0, z0, x1, y1, z1));
}

using bool_test::Figures;
using bool_test::figures;
struct Run : bool_test::Booleans {};

TEST_F(Run, CubeMinusAndUnionCube)
{
    struct {
        int kind;
        double volume;
    } cases[] = {{BOOL_DIFFERENCE, 875}, {BOOL_UNION, 1875}};
    for (auto& c : cases) {
        SolidRecord* target = box(0, 0, 0, 10, 10, 10);
        SolidRecord* tool = box(5, 5, 5, 15, 15, 15);
        ASSERT_EQ(bool_run(0, 0, nullptr, c.kind, tool, target), 1) << c.kind;
        Figures g = figures(target);
        EXPECT_NEAR(g.volume, c.volume, 1e-6) << c.kind;
        EXPECT_TRUE(g.closed) << c.kind;
        EXPECT_EQ(g.v - g.e + g.f, 2) << c.kind;
        EXPECT_EQ(tool->root, target);
        EXPECT_EQ(target->next_part, tool);
        EXPECT_EQ(tool->vertex_count, 0);
        EXPECT_EQ(tool->combo, target->combo);
        EXPECT_NE(target->combo, 0);
        EXPECT_EQ(sol_tol_dist, 1e-4);
        for (SolidRecord* p = target; p; p = p->next_part)
            for (MeshFace* f = p->faces->next; f; f = f->next) EXPECT_EQ(f->bool_state, 0);
    }
}

TEST_F(Run, ACurveInsideAFaceMakesAHole)
{
    SolidRecord* target = box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = box(3, 3, 5, 7, 7, 15);
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, tool, target), 1);
    Figures g = figures(target);
    EXPECT_NEAR(g.volume, 1000 - 80, 1e-6);
    EXPECT_TRUE(g.closed);
    int holed = 0;
    for (MeshFace* f = target->faces->next; f; f = f->next) holed += f->n_loops == 2;
    EXPECT_EQ(holed, 1);
}

TEST_F(Run, BarMinusSlabLeavesTwoPieces)
{
    SolidRecord* bar = box(0, 0, 0, 30, 10, 10);
    SolidRecord* slab = box(10, -5, -5, 20, 15, 15);
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, slab, bar), 1);
    Figures g = figures(bar);
    EXPECT_NEAR(g.volume, 2000, 1e-6);
    EXPECT_TRUE(g.closed);
}

TEST_F(Run, AFeaturePointKeepsOnePiece)
{
    struct {
        Point3D point;
        double volume;
    } cases[] = {{{5, 5, 10}, 1000}, {{29, 1, 1}, 1000}};
    for (auto& c : cases) {
        SolidRecord* bar = box(0, 0, 0, 30, 10, 10);
        SolidRecord* slab = box(10, -5, -5, 20, 15, 15);
        ASSERT_EQ(bool_run(0, 1, &c.point, BOOL_DIFFERENCE, slab, bar), 1);
        Figures g = figures(bar);
        EXPECT_NEAR(g.volume, c.volume, 1e-6);
        EXPECT_TRUE(g.closed);
        EXPECT_EQ(g.v - g.e + g.f, 2);
        EXPECT_EQ(bar->bool_loops, nullptr);
        EXPECT_EQ(sol_tol_dist, 1e-4);
        // the kept piece is the one near the point
        double lo = 1e9, hi = -1e9;
        for (MeshFace* f = bar->faces->next; f; f = f->next)
            for (int i = 0; i < f->n_vertices; i++) {
                lo = std::min(lo, bar->vertices[f->vertex_index[i]].x);
                hi = std::max(hi, bar->vertices[f->vertex_index[i]].x);
            }
        EXPECT_EQ(c.point.x < 15 ? hi : lo, c.point.x < 15 ? 10 : 20);
    }
}

TEST_F(Run, ALargeCapLosesABiteAtItsRim)
{
    // The cap face has 5,000 vertices: its trace is longer than any fixed guard.
    const int segs = 5000;
    SolidRecord* cyl = bool_test::solid_of(bool_test::cylinder(0, 0, 20, 0, 10, segs));
    SolidRecord* bite = box(19.5, -0.5, 9, 20.5, 0.5, 11);
    double before = figures(cyl).volume;
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, bite, cyl), 1);
    Figures g = figures(cyl);
    EXPECT_TRUE(g.closed);
    EXPECT_EQ(g.v - g.e + g.f, 2);
    EXPECT_LT(g.volume, before - 0.4);
    EXPECT_GT(g.volume, before - 0.6);
}

TEST_F(Run, ANothingResultIsRefused)
{
    SolidRecord* target = box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = box(0, 0, 0, 10, 10, 10);
    EXPECT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, tool, target), 0);
    Figures g = figures(target);
    EXPECT_NEAR(g.volume, 1000, 1e-9);
    EXPECT_EQ(target->vertex_count, 8);
    EXPECT_EQ(tool->vertex_count, 8);
    EXPECT_EQ(target->next_part, nullptr);
}

TEST_F(Run, LinksRecordTheBoolean)
{
    SolidRecord* target = box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = box(5, 5, 5, 15, 15, 15);
    Point3D p = {1, 2, 3};
    ASSERT_EQ(bool_add_links(BOOL_UNION, 1, &p, target, tool), 0);
    ASSERT_EQ(bool_add_links(BOOL_DIFFERENCE, 0, &p, target, tool), 0);
    ASSERT_EQ(target->link_count, 2);
    EXPECT_EQ(target->links[0].flags, 0x41);
    EXPECT_EQ(target->links[0].operand_id, tool->id);
    EXPECT_EQ(target->links[0].operand, tool);
    EXPECT_EQ(target->links[0].point.x, 0);
    EXPECT_EQ(tool->links[0].flags, 1);
    EXPECT_EQ(tool->links[0].word3, 1);
    EXPECT_EQ(tool->links[0].point.z, 3);
    EXPECT_EQ(tool->links[1].point.z, 0);   // no point without bit 0
    EXPECT_EQ(tool->links[1].operand, target);
    EXPECT_TRUE(target->op_word4 & 0x4);
    EXPECT_TRUE(tool->op_word4 & 0x4);
}

TEST_F(Run, ShellsNoCurveTouchesAreKeptOrDroppedByWhereTheyLie)
{
    // The tool: a box crossing the target joined with a second box lying
    // inside the target or apart from it.
    struct {
        int kind;
        double second[6];
        double volume;
    } cases[] = {
        {BOOL_DIFFERENCE, {2, 2, 2, 4, 4, 4}, 875 - 8},   // a cavity
        {BOOL_DIFFERENCE, {20, 0, 0, 22, 2, 2}, 875},     // dropped
        {BOOL_UNION, {2, 2, 2, 4, 4, 4}, 1875},           // dropped
        {BOOL_UNION, {20, 0, 0, 22, 2, 2}, 1875 + 8},     // a shell of its own
    };
    for (auto& c : cases) {
        SolidRecord* target = box(0, 0, 0, 10, 10, 10);
        SolidRecord* tool = box(5, 5, 5, 15, 15, 15);
        SolidRecord* second = box(c.second[0], c.second[1], c.second[2], c.second[3], c.second[4], c.second[5]);
        ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_JOIN, second, tool), 1);
        ASSERT_EQ(bool_run(0, 0, nullptr, c.kind, tool, target), 1);
        Figures g = figures(target);
        EXPECT_NEAR(g.volume, c.volume, 1e-6) << c.kind << " " << c.second[0];
        EXPECT_TRUE(g.closed);
    }
}

// One solid of several shapes, their faces dealt out in turn so that the
// faces of each shell lie apart in the face list.
bool_test::Shape interleaved(const std::vector<bool_test::Shape>& parts)
{
    bool_test::Shape s;
    std::vector<int> base;
    for (const bool_test::Shape& p : parts) {
        base.push_back((int)s.v.size());
        s.v.insert(s.v.end(), p.v.begin(), p.v.end());
    }
    for (size_t f = 0;; f++) {
        bool any = false;
        for (size_t k = 0; k < parts.size(); k++) {
            if (f >= parts[k].loops.size()) continue;
            any = true;
            auto loops = parts[k].loops[f];
            for (auto& l : loops)
                for (int& v : l) v += base[k];
            s.loops.push_back(loops);
            s.n.push_back(parts[k].n[f]);
        }
        if (!any) break;
    }
    return s;
}

TEST_F(Run, ManyUntouchedShellsOfBothOperandsArePlacedEachByItself)
{
    // The target: a box the tool crosses, one apart from the tool and one
    // inside it, in one solid whose shells' faces alternate; the tool: a box
    // joined with one inside the target and one apart from both.
    struct {
        int kind;
        double volume;
    } cases[] = {
        {BOOL_DIFFERENCE, 875 + 8 - 8},   // the apart box kept, a cavity
        {BOOL_UNION, 1875 + 8 + 8},       // both apart boxes kept
    };
    for (auto& c : cases) {
        SolidRecord* target = bool_test::solid_of(interleaved({bool_test::box(20, 0, 0, 22, 2, 2),
                                                              bool_test::box(0, 0, 0, 10, 10, 10),
                                                              bool_test::box(12, 12, 12, 14, 14, 14)}));
        SolidRecord* tool = box(5, 5, 5, 15, 15, 15);
        ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_JOIN, box(30, 0, 0, 32, 2, 2), tool), 1);
        ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_JOIN, box(2, 2, 2, 4, 4, 4), tool), 1);
        ASSERT_EQ(bool_run(0, 0, nullptr, c.kind, tool, target), 1) << c.kind;
        Figures g = figures(target);
        EXPECT_NEAR(g.volume, c.volume, 1e-6) << c.kind;
        EXPECT_TRUE(g.closed) << c.kind;
    }
}

TEST_F(Run, ANewHoleSwallowsAnOldOne)
{
    // A block with a square tunnel; the tool's hole in the top face takes in
    // the tunnel's mouth.
    bool_test::Shape s;
    s.v = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10},
           {4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}, {4, 4, 10}, {6, 4, 10}, {6, 6, 10}, {4, 6, 10}};
    s.loops = {{{0, 3, 2, 1}, {8, 9, 10, 11}}, {{4, 5, 6, 7}, {12, 15, 14, 13}}, {{0, 1, 5, 4}}, {{1, 2, 6, 5}},
               {{2, 3, 7, 6}}, {{3, 0, 4, 7}}, {{9, 8, 12, 13}}, {{11, 10, 14, 15}}, {{8, 11, 15, 12}},
               {{10, 9, 13, 14}}};
    s.n = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0},
           {-1, 0, 0}};
    SolidRecord* target = bool_test::solid_of(s);
    Figures before = figures(target);
    ASSERT_NEAR(before.volume, 960, 1e-9);
    ASSERT_TRUE(before.closed);
    SolidRecord* tool = box(3, 3, 5, 7, 7, 15);
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, tool, target), 1);
    Figures g = figures(target);
    EXPECT_NEAR(g.volume, 900, 1e-6);
    EXPECT_TRUE(g.closed);
    // no face of the result is the top face at z = 10 holding the old mouth
    for (SolidRecord* p = target; p; p = p->next_part)
        for (MeshFace* f = p->faces->next; f; f = f->next)
            if (f->normal.z > 0.5 && target->vertices[f->vertex_index[0]].z > 9.5) EXPECT_EQ(f->n_loops, 2);
}

TEST_F(Run, ApartOperandsAreRefusedUnchanged)
{
    SolidRecord* target = box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = box(10.001, 0, 0, 20, 10, 10);
    for (int kind : {0, 1}) EXPECT_EQ(bool_run(0, 0, nullptr, kind, tool, target), 0);
    EXPECT_EQ(target->vertex_count, 8);
    EXPECT_EQ(tool->vertex_count, 8);
    EXPECT_EQ(target->next_part, nullptr);
}

// The faces round each vertex of a pool's index, as lists.
std::vector<std::vector<MeshFace*>> lists_of(SolidRecord* root)
{
    std::vector<std::vector<MeshFace*>> out((size_t)root->vertex_count);
    for (int32_t v = 0; v < root->vertex_count; v++) {
        const BoolWork& w = root->bool_work[v];
        out[(size_t)v].assign(w.faces, w.faces + w.count);
    }
    return out;
}

// A pass's index leaves out the target's faces away from the common box and
// answers for the vertices near it with the lists a whole index has; asked
// about a vertex further out it becomes the whole index.
TEST_F(Run, APassIndexAnswersAsAWholeOne)
{
    bool_test::Shape two = bool_test::box(0, 0, 0, 10, 10, 10), far = bool_test::box(100, 0, 0, 110, 10, 10);
    const int offset = (int)two.v.size();
    two.v.insert(two.v.end(), far.v.begin(), far.v.end());
    for (auto& face : far.loops) {
        for (auto& loop : face)
            for (int& v : loop) v += offset;
        two.loops.push_back(face);
    }
    two.n.insert(two.n.end(), far.n.begin(), far.n.end());
    SolidRecord* target = bool_test::solid_of(two);
    SolidRecord* tool = box(5, 5, 5, 15, 15, 15);
    double common[6];
    ASSERT_EQ(bool_common_box(target, tool, common), 1);
    ASSERT_EQ(bool_share_pool(target, tool), 0);
    auto whole = [&] {
        EXPECT_EQ(bool_index_faces(target, nullptr), 0);
        EXPECT_EQ(bool_index_faces(tool, target), 0);
        return lists_of(target);
    };
    const std::vector<std::vector<MeshFace*>> expected = whole();
    const std::vector<uint8_t> in_use(target->vertex_marks, target->vertex_marks + target->vertex_count);
    ASSERT_EQ(bool_index_pass(target, tool, common), 0);
    const uint8_t* near = bool_index_near(target);
    ASSERT_NE(near, nullptr);
    const std::vector<std::vector<MeshFace*>> partial = lists_of(target);
    // The corner (10, 10, 10) of the near box lies in the common box; the far
    // box's corners lie away from it, and none of its faces is in the index.
    EXPECT_TRUE(near[6]);
    for (int32_t v = 0; v < target->vertex_count; v++) {
        EXPECT_EQ(target->vertex_marks[v] & BV_IN_USE, in_use[(size_t)v] & BV_IN_USE) << v;
        if (v >= offset && v < bool_pool_base(target)) {
            EXPECT_FALSE(near[v]) << v;
            EXPECT_TRUE(partial[(size_t)v].empty()) << v;
        }
        if (v >= bool_pool_base(target) || near[v]) EXPECT_EQ(partial[(size_t)v], expected[(size_t)v]) << v;
    }
    // A far vertex asked for: the lists of every vertex are the whole ones,
    // and the pool's arrays, which the pass's steps hold, stay where they are.
    const Point3D* vertices = target->vertices;
    const uint8_t* marks = target->vertex_marks;
    ASSERT_NE(bool_faces_round(target, offset), nullptr);
    EXPECT_EQ(bool_index_near(target), nullptr);
    EXPECT_EQ(target->vertices, vertices);
    EXPECT_EQ(target->vertex_marks, marks);
    EXPECT_EQ(lists_of(target), expected);
    bool_free_work_lists(target);
}

TEST_F(Run, JoinChainsWithoutGeometry)
{
    SolidRecord* target = box(0, 0, 0, 10, 10, 10);
    SolidRecord* tool = box(20, 0, 0, 30, 10, 10);
    int32_t counter = sol_next_combo;
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_JOIN, tool, target), 1);
    EXPECT_EQ(target->combo, counter + 1);
    EXPECT_EQ(tool->combo, counter + 1);
    EXPECT_EQ(sol_next_combo, counter + 2);
    EXPECT_EQ(target->next_part, tool);
    EXPECT_EQ(tool->root, target);
    EXPECT_EQ(target->vertex_count, 16);
    Figures g = figures(target);
    EXPECT_NEAR(g.volume, 2000, 1e-9);
    EXPECT_EQ(g.f, 12);
}

}  // namespace
