// Booleans of operands that touch: a cut curve that partly runs along a
// face's own edges splits the face along its other stretches only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/msg_catalog.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/bool_shapes.h"
#include "solidops/tests/tools/mesh_triangles.h"

namespace {

using bool_test::Figures;
using bool_test::figures;
using solid_test::messages;
struct Touch : bool_test::Booleans {};

// The exact figures: a tool standing on the target is joined to it, but it
// takes nothing away: the difference is refused, both solids as they were.
TEST_F(Touch, ABoxStandingOnABox)
{
    struct {
        const char* name;
        int kind;
        double tool[6];
        double volume;   // 0: refused
    } cases[] = {
        // flush with one side of the lower box: the curve runs along three edges of its top
        {"flush side, difference", BOOL_DIFFERENCE, {0, 0, 10, 5, 10, 20}, 0},
        {"flush side, union", BOOL_UNION, {0, 0, 10, 5, 10, 20}, 1500},
        // flush with one edge only
        {"flush edge, difference", BOOL_DIFFERENCE, {0, 2, 10, 5, 8, 20}, 0},
        {"flush edge, union", BOOL_UNION, {0, 2, 10, 5, 8, 20}, 1300},
        // standing inside the top face, touching no edge
        {"inside the top, difference", BOOL_DIFFERENCE, {2, 2, 10, 5, 8, 20}, 0},
        {"against a side, difference", BOOL_DIFFERENCE, {10, 2, 2, 20, 8, 8}, 0},
        // sunk into the lower box along one side: a notch cut from its edge
        {"notch", BOOL_DIFFERENCE, {0, 2, 5, 5, 8, 20}, 1000 - 150},
        {"notch, union", BOOL_UNION, {0, 2, 5, 5, 8, 20}, 1000 + 300},
        // sunk into the top face: a pocket
        {"pocket", BOOL_DIFFERENCE, {2, 2, 5, 5, 8, 20}, 1000 - 90},
    };
    for (auto& c : cases) {
        SolidRecord* target = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
        const double* b = c.tool;
        SolidRecord* tool = bool_test::solid_of(bool_test::box(b[0], b[1], b[2], b[3], b[4], b[5]));
        int rc = bool_run(0, 0, nullptr, c.kind, tool, target);
        Figures g = figures(target);
        EXPECT_EQ(rc, c.volume ? 1 : 0) << c.name;
        EXPECT_NEAR(g.volume, c.volume ? c.volume : 1000, 1e-6) << c.name;
        EXPECT_TRUE(g.closed) << c.name;
        // Euler's formula with the holes of faces (the pocket's mouth).
        EXPECT_EQ(g.v - g.e + 2 * g.f - g.loops, 2) << c.name;
        if (!c.volume) {
            EXPECT_EQ(target->vertex_count, 8) << c.name;
            EXPECT_EQ(g.f, 6) << c.name;
            EXPECT_EQ(target->next_part, nullptr) << c.name;
            Figures t = figures(tool);
            EXPECT_NEAR(t.volume, (b[3] - b[0]) * (b[4] - b[1]) * (b[5] - b[2]), 1e-6) << c.name;
            EXPECT_TRUE(t.closed) << c.name;
        }
    }
}

// A second bore whose wall touches the first's along a line: each keeps its
// own wall, the faces they both open keep one boundary passing the touching
// corner twice, and the result is closed on copies of the corners on that line.
TEST_F(Touch, BoresTouchingAlongALine)
{
    // a 32-sided bore of radius r
    auto area = [](double r) { return 16 * r * r * std::sin(3.14159265358979323846 / 16); };
    struct {
        const char* name;
        double lo, hi;
        bool counterbore;
        double volume;
    } cases[] = {
        {"through", -0.1, 7.1, false, 1232 - 2 * 7 * area(3)},
        {"flush with both faces", 0, 7, false, 1232 - 2 * 7 * area(3)},
        // the walls touch above the floors, which meet at one point
        {"counterbores", -0.1, 7.1, true, 1232 - 2 * (3.1 * area(1.7) + 3.9 * area(3))},
    };
    for (auto& c : cases) {
        SolidRecord* target = bool_test::solid_of(bool_test::box(0, -4, 0, 22, 4, 7));
        SolidRecord* tool = nullptr;
        for (double x : {8.0, 14.0}) {
            tool = bool_test::solid_of(bool_test::cylinder(x, 0, c.counterbore ? 1.7 : 3, c.lo, c.hi, 32));
            if (c.counterbore) {
                SolidRecord* wide = bool_test::solid_of(bool_test::cylinder(x, 0, 3, 3.1, c.hi, 32));
                ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_UNION, wide, tool), 1) << c.name;
            }
            if (x == 8.0) ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, tool, target), 1) << c.name;
        }
        EXPECT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, tool, target), 1) << c.name;
        Figures g = figures(target);
        EXPECT_NEAR(g.volume, c.volume, 1e-6) << c.name;
        EXPECT_TRUE(g.closed) << c.name;
        // the top face: its outline and one boundary round both bores
        int top_loops = 0;
        for (SolidRecord* p = target; p; p = p->next_part)
            for (MeshFace* f = p->faces->next; f; f = f->next)
                if (f->normal.z > 0.5 && std::fabs(target->vertices[f->vertex_index[0]].z - 7) < 1e-9)
                    top_loops += f->n_loops;
        EXPECT_EQ(top_loops, 2) << c.name;
    }
}

// The shells of a result: its faces joined where they share a vertex, each
// with its volume, largest first.
std::vector<double> shell_volumes(SolidRecord* root)
{
    std::vector<MeshFace*> faces;
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces->next; f; f = f->next) faces.push_back(f);
    std::vector<int> up(faces.size());
    for (size_t i = 0; i < up.size(); i++) up[i] = (int)i;
    auto find = [&up](int x) {
        while (up[(size_t)x] != x) x = up[(size_t)x] = up[(size_t)up[(size_t)x]];
        return x;
    };
    std::map<int32_t, int> first;
    for (size_t i = 0; i < faces.size(); i++)
        for (int k = 0; k < faces[i]->n_vertices; k++) {
            auto [at, fresh] = first.emplace(faces[i]->vertex_index[k], (int)i);
            if (!fresh) up[(size_t)find(at->second)] = find((int)i);
        }
    std::map<int, double> volume;
    const Point3D* vx = root->vertices;
    for (size_t i = 0; i < faces.size(); i++) {
        const MeshFace* f = faces[i];
        int at = 0;
        double v = 0;
        for (int l = 0; l < f->n_loops; l++) {
            const int n = f->loop_sizes[l];
            const Point3D& p0 = vx[f->vertex_index[at]];
            const double d = p0.x * f->normal.x + p0.y * f->normal.y + p0.z * f->normal.z;
            v += (l == 0 ? 1 : -1) * d * std::fabs(bool_loop_along_normal(f, at, n, vx)) / 6;
            at += n;
        }
        volume[find((int)i)] += v;
    }
    std::vector<double> out;
    for (auto& [set, v] : volume) out.push_back(v);
    std::sort(out.rbegin(), out.rend());
    return out;
}

// A nut bored to a shaft (or a little narrower) standing in a ring whose
// bore corners step a little less than the shaft's, closed by a flat: the
// shaft touches the ring's bore along a line at their first corners, and the
// gaps between the bores beside it are pockets that the nut closes.  Joined,
// the two pockets beside the line are voids touching along it, kept apart as
// two shells whichever bore the nut has, as pieces of solid touching along a
// line are; cut from the ring, the nut takes its part.
TEST_F(Touch, ANutBoredToAShaftInARing)
{
    struct {
        const char* name;
        double bore;
        int kind;
        double volume;
        size_t shells;
    } cases[] = {
        {"bored to the shaft, joined", 10, BOOL_UNION, 5621.27251, 3},
        {"narrower, joined", 9.999, BOOL_UNION, 5621.27251, 3},
        {"bored to the shaft, cut", 10, BOOL_DIFFERENCE, 2699.599847, 1},
        {"narrower, cut", 9.999, BOOL_DIFFERENCE, 2699.225293, 1},
    };
    const double kept[] = {sol_tol_dist, geo_tol_point, geo_tol_coarse, geo_tol_zero};
    sol_tol_dist = 1e-4;
    geo_tol_point = 0.001;
    geo_tol_coarse = 0.01;
    geo_tol_zero = 1e-5;
    for (auto& c : cases) {
        using bool_test::cylinder;
        SolidRecord* nut = bool_test::solid_of(cylinder(0, 0, 16, 0.93, 6.93, 32));
        SolidRecord* ring = bool_test::solid_of(cylinder(0, 0, 13, -0.01, 0.99, 32));
        const struct {
            int kind;
            bool_test::Shape shape;
            SolidRecord* into;
        } steps[] = {
            {BOOL_DIFFERENCE, bool_test::bore_with_a_flat(10, -1, 2, 32), ring},
            {BOOL_UNION, cylinder(0, 0, 10.0004, -1, 0, 32), ring},
            {BOOL_UNION, cylinder(0, 0, 10, 0, 7, 32), ring},
            {BOOL_DIFFERENCE, cylinder(0, 0, c.bore, 0, 8, 32), nut},
        };
        for (auto& s : steps) ASSERT_EQ(bool_run(0, 0, nullptr, s.kind, bool_test::solid_of(s.shape), s.into), 1) << c.name;
        ASSERT_EQ(bool_run(0, 0, nullptr, c.kind, nut, ring), 1) << c.name;
        Figures g = figures(ring);
        EXPECT_TRUE(g.closed) << c.name;
        EXPECT_NEAR(g.volume, c.volume, 1e-5) << c.name;
        const std::vector<double> shells = shell_volumes(ring);
        ASSERT_EQ(shells.size(), c.shells) << c.name;
        // the pockets' two voids, of one size
        for (size_t k = 1; k < shells.size(); k++) EXPECT_NEAR(shells[k], -0.000297, 1e-6) << c.name;
    }
    sol_tol_dist = kept[0];
    geo_tol_point = kept[1];
    geo_tol_coarse = kept[2];
    geo_tol_zero = kept[3];
}

// A block standing through a box's floor, stepped back along part of its
// side: the floor keeps a tab whose corners line up with its side, and a
// face of the result has corners in a line.  Its triangles close the result
// too, the one of no area turned with the others.
TEST_F(Touch, AFloorWithATabInLineWithItsSide)
{
    for (int kind : {BOOL_DIFFERENCE, BOOL_UNION}) {
        SolidRecord* target = bool_test::solid_of(bool_test::box(0, 0, 0, 20, 10, 10));
        SolidRecord* tool = bool_test::solid_of(
            bool_test::prism({{7, -1}, {25, -1}, {25, 11}, {7, 11}, {7, 6}, {7.1, 6}, {7.1, 3}, {7, 3}}, -1, 2));
        ASSERT_EQ(bool_run(0, 0, nullptr, kind, tool, target), 1) << kind;
        Figures g = figures(target);
        EXPECT_TRUE(g.closed) << kind;
        std::map<std::pair<int, int>, int> directed;
        const std::vector<int> t = dump_test::triangles(target);
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            for (int k = 0; k < 3; k++) directed[{t[i + k], t[i + (k + 1) % 3]}]++;
        bool by_triangles = !t.empty();
        for (auto& [e, n] : directed)
            by_triangles = by_triangles && n == 1 && directed.count({e.second, e.first}) && directed.at({e.second, e.first}) == 1;
        EXPECT_TRUE(by_triangles) << kind;
    }
}

// A solid less itself leaves nothing: refused with the message, both solids
// as they were; a solid joined with itself is that solid.
TEST_F(Touch, ASolidWithItself)
{
    SolidRecord* target = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
    SolidRecord* tool = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
    EXPECT_EQ(bool_combine_pair(BoolRequest{target, tool, BOOL_DIFFERENCE}), -1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(MSG(3953)));
    for (SolidRecord* s : {target, tool}) {
        Figures g = figures(s);
        EXPECT_EQ(s->vertex_count, 8);
        EXPECT_EQ(s->next_part, nullptr);
        EXPECT_TRUE(g.closed);
        EXPECT_NEAR(g.volume, 1000, 1e-9);
        EXPECT_EQ(g.f, 6);
    }
    messages().clear();
    EXPECT_EQ(bool_combine_pair(BoolRequest{target, tool, BOOL_UNION}), 0);
    EXPECT_TRUE(messages().empty());
    Figures g = figures(target);
    EXPECT_TRUE(g.closed);
    EXPECT_NEAR(g.volume, 1000, 1e-9);
    EXPECT_EQ(g.v - g.e + g.f, 2);
    EXPECT_EQ(g.f, 6);
}

// A Boolean of solids that are not shown (the parts of a stored
// representation as it is built) gives the result a shown one gives, its
// parts left undrawn and no redraw left due.
TEST_F(Touch, ABooleanOfSolidsNotShownIsNotDrawn)
{
    SolidRecord* operands[2][2];
    for (int shown = 0; shown < 2; shown++) {
        SolidRecord* target = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
        SolidRecord* tool = bool_test::solid_of(bool_test::box(5, 5, 5, 15, 15, 15));
        operands[shown][0] = target, operands[shown][1] = tool;
        const BoolRequest r{target, tool, BOOL_UNION};
        ASSERT_EQ(shown ? bool_combine_pair(r) : bool_combine_unshown(r), 0);
    }
    SolidRecord* quiet = operands[0][0];
    SolidRecord* drawn = operands[1][0];
    ASSERT_EQ(quiet->vertex_count, drawn->vertex_count);
    for (int i = 0; i < quiet->vertex_count; i++) {
        EXPECT_EQ(quiet->vertices[i].x, drawn->vertices[i].x) << i;
        EXPECT_EQ(quiet->vertices[i].y, drawn->vertices[i].y) << i;
        EXPECT_EQ(quiet->vertices[i].z, drawn->vertices[i].z) << i;
    }
    auto faces_of = [](SolidRecord* root) {
        std::vector<std::vector<int32_t>> out;
        for (SolidRecord* p = root; p; p = p->next_part)
            for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
                out.emplace_back(f->vertex_index, f->vertex_index + f->n_vertices);
        return out;
    };
    EXPECT_EQ(faces_of(quiet), faces_of(drawn));
    EXPECT_NEAR(figures(quiet).volume, 1875, 1e-9);
    for (SolidRecord* p = quiet; p; p = p->next_part) {
        EXPECT_EQ(p->edges, nullptr);
        EXPECT_EQ(bool_work_flags(p) & (BW_DISPLAY_DUE | BW_QUEUED), 0);
    }
    EXPECT_EQ(quiet->proj_vertices, nullptr);
    EXPECT_NE(drawn->edges, nullptr);
}

}  // namespace

namespace {

// The drawn edges of a combined solid whose both ends lie at the height z:
// each as its two end points.
int drawn_edges_at(SolidRecord* root, double z)
{
    int n = 0;
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
            int at = 0;
            for (int l = 0; l < f->n_loops; l++) {
                const int size = f->loop_sizes[l];
                for (int i = 0; i < size; i++) {
                    const Point3D& a = root->vertices[f->vertex_index[at + i]];
                    const Point3D& b = root->vertices[f->vertex_index[at + (i + 1) % size]];
                    if ((f->edge_flags[at + i] & (EDGE_DRAWN | EDGE_QUARTER | EDGE_FINE)) && std::fabs(a.z - z) < 1e-9 && std::fabs(b.z - z) < 1e-9)
                        n++;
                }
                at += size;
            }
        }
    return n;
}

}  // namespace

// Two boxes joined on a face they share whole: the sides of the one go on
// in the sides of the other, no edge between them is drawn where the shared
// face was.  A smaller box on top keeps the edges of its foot and of the
// top it stands on.
TEST_F(Touch, AUnionOnAWholeSharedFaceDrawsNoEdgeWhereTheFaceWas)
{
    SolidRecord* target = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
    SolidRecord* tool = bool_test::solid_of(bool_test::box(0, 0, 10, 10, 10, 20));
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_UNION, tool, target), 1);
    EXPECT_NEAR(figures(target).volume, 2000, 1e-6);
    EXPECT_EQ(drawn_edges_at(target, 10), 0);

    SolidRecord* base = bool_test::solid_of(bool_test::box(0, 0, 0, 10, 10, 10));
    SolidRecord* small = bool_test::solid_of(bool_test::box(2, 2, 10, 8, 8, 20));
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_UNION, small, base), 1);
    EXPECT_GE(drawn_edges_at(base, 10), 8) << "the top's outline and the small box's foot";
}
