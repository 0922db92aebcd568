// The interference check on pairs of solids: crossing surfaces give curves
// and a locator point, a solid inside another an inside point, equal solids
// in one place an identical point; touching and fitting surfaces give
// nothing; the commands' refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "solid3d/model/sol_context.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_interf.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/kernel/bool_contact.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/bool_shapes.h"

namespace {

using solid_test::messages;

SolidRecord* box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return bool_test::solid_of(bool_test::box(x0, y0, z0, x1, y1, z1));
}

// Answers for the solid picks a test expects, one inner list per pick, taken from the front. The
// select function in SetUp captures nothing, so it reaches the queue through this function.
std::vector<std::vector<SolidRecord*>>& selections()
{
    static std::vector<std::vector<SolidRecord*>> q;
    return q;
}

// The interference state and the pick host are globals, so they are reset both before and after
// each test. TearDown does this before the base fixture's own clean-up.
struct Interference : bool_test::Booleans {
    void SetUp() override
    {
        bool_test::Booleans::SetUp();
        bool_interf_clear_sets();
        bool_interf_clear_results();
        selections().clear();
        bool_pick_host = {};
        bool_pick_host.select = [](const char*, int) {
            // An empty queue stands for a user who ends the pick: sys_go_on is cleared and -1
            // returned. A test that queues too few picks therefore sees the command end instead of
            // hanging.
            if (selections().empty()) {
                sys_go_on = 0;
                return -1;
            }
            std::vector<SolidRecord*> s = selections().front();
            selections().erase(selections().begin());
            // The commands find the picked solids by their selected mark, so the stub sets it as
            // well as returning the count.
            for (SolidRecord* x : s) x->selected = 1;
            return (int)s.size();
        };
        bool_host_install();
    }
    void TearDown() override
    {
        bool_interf_clear_sets();
        bool_interf_clear_results();
        bool_pick_host = {};
        bool_test::Booleans::TearDown();
    }
    // The check of a against b alone, as command 313 runs it.
    void check(SolidRecord* a, SolidRecord* b)
    {
        // The results of the previous check go first, so the counts read afterwards belong to this
        // pair alone. Only the sets are cleared at the end, as the callers still read the results.
        bool_interf_clear_results();
        bool_interf.second = (SolidRecord**)malloc(sizeof(SolidRecord*));
        bool_interf.second[0] = b;
        bool_interf.second_count = 1;
        EXPECT_EQ(bool_interf_pair(a, 0), 1);
        bool_interf_clear_sets();
    }
};

TEST_F(Interference, ThePairsOfTheCheck)
{
    // Expected counts for each pair. For the crossing cubes, each of a's faces x = 10, y = 10 and
    // z = 10 meets the two of b's faces x = 5, y = 5 and z = 5 that are not parallel to it, giving
    // 3 * 2 = 6 segments. Contact without common volume counts as nothing.
    struct Case {
        const char* name;
        double a[6], b[6];
        int segments, locators, inside, identical;
        int inner;   // 1: a, 2: b is the inner solid
    } cases[] = {
        {"crossing cubes", {0, 0, 0, 10, 10, 10}, {5, 5, 5, 15, 15, 15}, 6, 1, 0, 0, 0},
        {"equal cubes", {0, 0, 0, 10, 10, 10}, {0, 0, 0, 10, 10, 10}, 0, 0, 0, 1, 0},
        {"small inside big", {2, 3, 4, 5, 6, 7}, {0, 0, 0, 10, 10, 10}, 0, 0, 1, 0, 1},
        {"big around small", {0, 0, 0, 10, 10, 10}, {2, 3, 4, 5, 6, 7}, 0, 0, 1, 0, 2},
        {"apart", {0, 0, 0, 10, 10, 10}, {20, 0, 0, 30, 10, 10}, 0, 0, 0, 0, 0},
        {"face to face", {0, 0, 0, 10, 10, 10}, {10, 0, 0, 20, 10, 10}, 0, 0, 0, 0, 0},
        {"touching a face inside", {0, 0, 0, 10, 10, 10}, {10, 2, 2, 20, 8, 8}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SolidRecord* a = box(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5]);
        SolidRecord* b = box(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5]);
        int32_t va = a->vertex_count, vb = b->vertex_count;
        check(a, b);
        const InterferenceState& st = bool_interf;
        EXPECT_EQ(st.segment_count, c.segments) << c.name;
        EXPECT_EQ(st.locator_count, c.locators) << c.name;
        EXPECT_EQ(st.inside_count, c.inside) << c.name;
        EXPECT_EQ(st.identical_count, c.identical) << c.name;
        // The found flag must agree with the counts: set for a curve, an inside point or an
        // identical point, and zero for solids that are apart or only touch.
        EXPECT_EQ(st.found != 0, c.segments + c.inside + c.identical > 0) << c.name;
        // The id reported is that of the inner solid, whichever operand it was: a in "small inside
        // big", b when the two are swapped.
        if (c.inner) EXPECT_EQ(st.inside_ids[0], (c.inner == 1 ? a : b)->id) << c.name;
        if (c.identical) EXPECT_EQ(st.identical_ids[0], a->id) << c.name;
        // Nothing of either solid changed.
        EXPECT_EQ(a->vertex_count, va) << c.name;
        EXPECT_EQ(b->vertex_count, vb) << c.name;
        EXPECT_NEAR(bool_test::figures(a).volume, (c.a[3] - c.a[0]) * (c.a[4] - c.a[1]) * (c.a[5] - c.a[2]), 1e-9)
            << c.name;
        // The check must leave the distance tolerance at its normal value, or later operations
        // would compare with another one.
        EXPECT_EQ(sol_tol_dist, 1e-4) << c.name;
        sol_remove(a, 1);
        sol_remove(b, 1);
    }
    // The crossing cubes' curve is one closed loop on the cubes' surfaces.
    SolidRecord* a = box(0, 0, 0, 10, 10, 10);
    SolidRecord* b = box(5, 5, 5, 15, 15, 15);
    check(a, b);
    ASSERT_EQ(bool_interf.segment_count, 6);
    // Six segments are stored as twelve end points, two in a row for each. A point on both
    // surfaces has one coordinate at 10 from a and one at 5 from b, so at least two coordinates
    // must match; a corner such as (10, 5, 5) matches with all three.
    for (int k = 0; k < 12; k++) {
        const Point3D& p = bool_interf.segments[k];
        int on = 0;
        for (double v : {p.x, p.y, p.z}) on += std::fabs(v - 5) < 1e-9 || std::fabs(v - 10) < 1e-9;
        EXPECT_GE(on, 2) << k;
    }
}

TEST_F(Interference, AShaftInABoreOfTheSameRadiusDoesNotInterfere)
{
    solid_test::Elems plate, shaft;
    solid_test::add_polygon(&plate, solid_test::rect(-20, -20, 20, 20));
    solid_test::add_circle(&plate, 0, 0, 5);
    solid_test::add_circle(&shaft, 0, 0, 5);
    SolidRecord* p = solid_test::build_solid(SOL_KIND_EXTRUDE, plate, 10);
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, shaft, 10);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(s, nullptr);
    sol_insert(p, 1);
    sol_insert(s, 1);
    // The shaft's wall coincides with the bore's and both solids are 10 long, so their end faces
    // share planes too. Neither may yield a curve or an inside point.
    check(s, p);
    EXPECT_EQ(bool_interf.segment_count, 0);
    EXPECT_EQ(bool_interf.inside_count, 0);
    // A thicker shaft cuts the bore.
    solid_test::Elems thick;
    solid_test::add_circle(&thick, 0, 0, 6);
    SolidRecord* t = solid_test::build_solid(SOL_KIND_EXTRUDE, thick, 10);
    sol_insert(t, 1);
    // The wall of radius 6 runs in the plate's material, one unit outside the bore. The first
    // shaft is still in the model but takes no part, since check compares just the two solids it
    // is given.
    check(t, p);
    EXPECT_GT(bool_interf.segment_count, 0);
}

TEST_F(Interference, PointInFace)
{
    // A face with a square hole: inside, in the hole, on the hole's edge.
    bool_test::Shape sh;
    sh.v = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {3, 3, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0}};
    // The outer loop runs counter-clockwise about +z and the hole clockwise. The solid is this
    // single face, which is enough because the function is given the face and the vertices
    // directly.
    sh.loops = {{{0, 1, 2, 3}, {4, 5, 6, 7}}};
    sh.n = {{0, 0, 1}};
    SolidRecord* s = bool_test::solid_of(sh);
    MeshFace* f = s->faces->next;
    struct {
        Point3D p;
        int want;
    } cases[] = {{{1, 1, 0}, 1}, {{5, 5, 0}, 0}, {{3, 5, 0}, -1}, {{0, 5, 0}, -1}, {{12, 5, 0}, 0}};
    // 1 means inside the material, 0 outside the face or in its hole, and -1 on a boundary, the
    // hole's edge x = 3 as well as the outer edge x = 0.
    for (auto& c : cases) EXPECT_EQ(bool_point_in_face(f, s->vertices, &c.p, 0), c.want) << c.p.x << "," << c.p.y;
}

TEST_F(Interference, TheCommandsAnswers)
{
    // Argument 1 repeats the check with the sets kept from before, and there are none yet;
    // argument 0 asks for new ones.
    bool_interf_cmd(1);
    EXPECT_EQ(messages().at(0), msg_text(MSG(4660)));
    // Emptied before each command, because at(0) must be that command's first message.
    messages().clear();
    bool_interf_cmd(0);
    EXPECT_EQ(messages().at(0), msg_text(MSG(6694)));
    SolidRecord* a = box(0, 0, 0, 10, 10, 10);
    messages().clear();
    bool_interf_all_cmd(0);
    EXPECT_EQ(messages().at(0), msg_text(MSG(6695)));
    SolidRecord* b = box(20, 0, 0, 30, 10, 10);
    SolidRecord* c = box(40, 0, 0, 50, 10, 10);
    messages().clear();
    // Two picks: a is the first set, b and c the second. The repeat below finds the queue empty
    // and so must work from the kept sets.
    selections() = {{a}, {b, c}};
    bool_interf_cmd(0);
    EXPECT_EQ(messages().at(0), msg_text(MSG(4663)));
    EXPECT_EQ(bool_interf.first_count, 1);
    EXPECT_EQ(bool_interf.second_count, 2);
    messages().clear();
    bool_interf_cmd(1);
    EXPECT_EQ(messages().at(0), msg_text(MSG(4663)));
    // Another drawing opened and this one back: the sets came with it.
    void* kept = sol_host.ops_context(nullptr, 0);
    messages().clear();
    bool_interf_cmd(1);
    EXPECT_EQ(messages().at(0), msg_text(MSG(4660)));
    sol_host.ops_context(kept, 1);
    sol_host.ops_context_free(kept);
    messages().clear();
    bool_interf_cmd(1);
    EXPECT_EQ(messages().at(0), msg_text(MSG(4663)));
    // A solid removed from the model drops the sets.
    sol_remove(c, 1);
    messages().clear();
    bool_interf_cmd(1);
    EXPECT_EQ(messages().at(0), msg_text(MSG(4660)));
    messages().clear();
    bool_interf_all_cmd(0);
    EXPECT_EQ(messages().at(0), msg_text(MSG(6693)));
    // The check over all solids must leave no scan flags behind on any of them.
    for (SolidRecord* s = sol_list_head; s; s = s->next) EXPECT_EQ(bool_scan_flags(s), 0);
    // A model cleared (as before reading a drawing) drops them too.
    selections() = {{a}, {b}};
    bool_interf_cmd(0);
    EXPECT_TRUE(bool_interf.valid);
    sol_model_clear();
    messages().clear();
    bool_interf_cmd(1);
    EXPECT_EQ(messages().at(0), msg_text(MSG(4660)));
    // The clear took the earlier solids with it, so a is made anew before it is used again.
    a = box(0, 0, 0, 10, 10, 10);
    box(20, 0, 0, 30, 10, 10);
    // Type 3 with one selected solid.
    messages().clear();
    // The model holds two solids but only one is picked, so the answer is the same as for a model
    // of one solid. The selected mark set by the pick must be gone even after this refusal.
    selections() = {{a}};
    bool_interf_all_cmd(3);
    EXPECT_EQ(messages().at(0), msg_text(MSG(6695)));
    EXPECT_EQ(a->selected, 0);
}

}  // namespace
