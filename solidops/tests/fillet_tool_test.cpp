// Rounding and chamfering of solid edges: an edge grown into its chain,
// classified, laid with cross-sections and made into a tool body, and the
// tool applied to the solid by the Boolean.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "solid3d/mesh/sol_xform.h"
#include "solid3d/tests/profile_build.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_driver.h"
#include "solidops/bool_run.h"
#include "solidops/fillet/fillet.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/fillet_fixture.h"

namespace {

using fillet_test::Fillets;
using fillet_test::find_edge;
using fillet_test::make_box;
using fillet_test::make_cylinder;

const double kPi = 3.14159265358979323846;
// The same figures are written in programs/tests/quorlin_fillet_boss_test.py.
const double kBossRounded10 = 1101552.238574433, kBossRounded6 = 1098938.013775507;

// The figures a reviewer checks on a 90 degree box edge rounded with r 5.
TEST_F(Fillets, ABoxEdgeRoundedWithFiveHasFourArcSegmentsAndTwelveVertices)
{
    SolidRecord* box = make_box(0, 0, 0, 20, 20, 20);
    FilletWork& w = *work(0, 5);
    int a, b;
    ASSERT_TRUE(find_edge(box, {20, 20, 0}, {20, 20, 20}, &a, &b));
    ASSERT_EQ(pick(&w, box, a, b), 0);
    FilletChain* c = w.first_chain;
    EXPECT_EQ(c->kind, FK_PLANES);
    EXPECT_EQ(w.convexity, 0);
    EXPECT_NEAR(c->angle, kPi / 2, 1e-9);
    EXPECT_EQ(c->start_flags & FE_FREE, FE_FREE);
    EXPECT_EQ(c->end_flags & FE_FREE, FE_FREE);
    ASSERT_EQ(fillet_build_tool(&w), 0);
    EXPECT_EQ(w.segments, 4);
    EXPECT_NEAR(w.step_angle, 22.5, 1e-9);
    SolidRecord* t = w.tool;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, 64);
    EXPECT_EQ(t->vertex_count, 12);
    for (int i = 0; i < t->vertex_count; i++) EXPECT_EQ(t->vertex_marks[i], 1);
    std::map<int, int> groups;
    for (MeshFace* f = t->faces->next; f; f = f->next) {
        groups[f->group]++;
        if (f->group >= 4) {
            EXPECT_EQ(f->n_vertices, 6);
            EXPECT_EQ(f->origin, nullptr);
        } else {
            ASSERT_TRUE(f->origin);
            EXPECT_EQ(f->origin->solid_a, box->id);
        }
    }
    EXPECT_EQ(groups, (std::map<int, int>{{1, 4}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    // The section: centre 5 inside both faces, tangent points 5 from the edge.
    FilletSection* s = c->first_node->section_a;
    EXPECT_NEAR(s->centre.x, 15, 1e-9);
    EXPECT_NEAR(s->centre.y, 15, 1e-9);
    EXPECT_NEAR(s->angle, kPi / 2, 1e-9);
    // The tangent lines carry 64, the quarter line falls at 45 degrees.
    int tangent = 0, quarter = 0;
    for (MeshFace* f = t->faces->next; f; f = f->next)
        if (f->group == 1) {
            if (f->edge_flags[0] == 64) tangent++;
            if (f->edge_flags[2] == 64) tangent++;
            if (f->edge_flags[0] & 2) quarter++;
        }
    EXPECT_EQ(tangent, 2);
    EXPECT_EQ(quarter, 1);
    fillet_work_free(&w);
}

// The exact mesh volume of a 20 mm cube less its rounded or chamfered edge.
TEST_F(Fillets, ACubeLosesWhatTheRoundingOrChamferTakesOff)
{
    struct Case {
        int variant;
        double volume;
    } cases[] = {{0, 8000 - 20 * 25 * (1 - 2 * std::sin(kPi / 8))}, {1, 7750}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.variant);
        fillet_test::free_all();
        SolidRecord* box = make_box(0, 0, 0, 20, 20, 20);
        FilletWork& w = *work(k.variant, 5);
        int a, b;
        ASSERT_TRUE(find_edge(box, {20, 0, 20}, {20, 20, 20}, &a, &b));
        ASSERT_EQ(pick(&w, box, a, b), 0);
        ASSERT_EQ(fillet_build_tool(&w), 0);
        EXPECT_TRUE(bool_test::figures(w.tool).closed);
        ASSERT_EQ(apply(&w), 0);
        fillet_work_free(&w);
        bool_test::Figures fg = bool_test::figures(sol_root_of(box));
        EXPECT_TRUE(fg.closed);
        EXPECT_NEAR(fg.volume, k.volume, 1e-6);
    }
}

// Refused and accepted picks: the end circle of a cylinder is one closed
// chain; the same edge twice is refused; a rounding larger than the circle
// is code 2.
TEST_F(Fillets, ACylinderEndCircleIsOneClosedChain)
{
    SolidRecord* cyl = make_cylinder(0, 0, 3, 0, 10);
    FilletWork& w = *work(0, 5);
    int a, b;
    ASSERT_TRUE(fillet_test::circle_edge(cyl, 10, &a, &b));
    ASSERT_EQ(fillet_add_edge_at(&w, cyl, a, b), 0);
    w.chain_count++;
    EXPECT_EQ(fillet_add_edge_at(&w, cyl, b, a), 3);
    ASSERT_EQ(fillet_order_chains(&w), 0);
    EXPECT_TRUE(w.flags & FW_CLOSED);
    FilletChain* c = w.first_chain;
    EXPECT_EQ(c->kind, FK_CYLINDER);
    EXPECT_EQ(c->start_vertex, c->end_vertex);
    int nodes = 0;
    for (FilletChainNode* n = c->first_node; n; n = n->next) nodes++;
    EXPECT_EQ(nodes, 32);
    EXPECT_NEAR(c->centre.z, 10, 1e-9);
    EXPECT_NEAR(c->centre.x, 0, 1e-9);
    EXPECT_EQ(fillet_build_tool(&w), -1);
    EXPECT_EQ(w.error, 2);
    fillet_discard_tool(&w);
    fillet_work_free(&w);
    // A smaller rounding of the same circle: n x z vertices, no caps.
    FilletWork& v = *work(0, 1);
    ASSERT_EQ(pick(&v, cyl, a, b), 0);
    ASSERT_EQ(fillet_build_tool(&v), 0);
    EXPECT_EQ(v.tool->vertex_count, 32 * (v.segments + 2));
    for (MeshFace* f = v.tool->faces->next; f; f = f->next) EXPECT_LT(f->group, 4);
    bool_test::Figures tf = bool_test::figures(v.tool);
    EXPECT_TRUE(tf.closed);
    EXPECT_GT(tf.volume, 0);
    // A closed loop is applied whole, without a feature point.
    ASSERT_EQ(apply(&v), 0);
    fillet_work_free(&v);
    bool_test::Figures fg = bool_test::figures(sol_root_of(cyl));
    EXPECT_TRUE(fg.closed);
    EXPECT_NEAR(fg.volume, fillet_test::prism_volume(3, 32, 10) - tf.volume, 1e-6);
}

}  // namespace

namespace {

// The edge of the root's mesh with both ends at height z and radius r from
// the axis through (cx, cy).
bool ring_edge(SolidRecord* root, double cx, double cy, double r, double z, int* a, int* b)
{
    for (SolidRecord* p = root; p; p = p->next_part)
        for (MeshFace* f = p->faces->next; f; f = f->next) {
            if (f->flags & FACE_PLANE) continue;
            for (int i = 0; i < f->loop_sizes[0]; i++) {
                int u = f->vertex_index[i], v = f->vertex_index[(i + 1) % f->loop_sizes[0]];
                const Point3D& p0 = root->vertices[u];
                const Point3D& p1 = root->vertices[v];
                auto on = [&](const Point3D& q) {
                    return std::fabs(q.z - z) < 1e-9 && std::fabs(std::hypot(q.x - cx, q.y - cy) - r) < 1e-6;
                };
                if (on(p0) && on(p1)) return *a = u, *b = v, true;
            }
        }
    return false;
}

// The foot circle of a boss sunk into a plate by a union is concave: the
// rounding is added, and the result stays closed.
TEST_F(Fillets, TheFootCircleOfABossIsRoundedByAddingTheTool)
{
    SolidRecord* plate = make_box(0, 0, 0, 40, 40, 5);
    SolidRecord* boss = make_cylinder(20, 20, 5, 2, 15);
    ASSERT_EQ(bool_combine_pair({plate, boss, BOOL_UNION}), 0);
    SolidRecord* root = sol_root_of(plate);
    double before = bool_test::figures(root).volume;
    int a, b;
    ASSERT_TRUE(ring_edge(root, 20, 20, 5, 5, &a, &b));
    FilletWork& w = *work(0, 2);
    ASSERT_EQ(pick(&w, plate, a, b), 0);
    EXPECT_EQ(w.convexity, 1);
    EXPECT_EQ(w.first_chain->kind, FK_CYLINDER);
    EXPECT_TRUE(w.flags & FW_CLOSED);
    ASSERT_EQ(fillet_build_tool(&w), 0);
    double tool = bool_test::figures(w.tool).volume;
    EXPECT_GT(tool, 0);
    ASSERT_EQ(apply(&w), 0);
    fillet_work_free(&w);
    bool_test::Figures fg = bool_test::figures(sol_root_of(plate));
    EXPECT_TRUE(fg.closed);
    EXPECT_NEAR(fg.volume, before + tool, 1e-6);
}

// A boss of radius 25 sunk from z 10 into a 200 mm plate 25 thick, its foot
// rounded: the volumes the end-to-end run of quorlin.exe expects of the
// same solids made, united and rounded by a user (and the radius edited).
TEST_F(Fillets, TheRoundedFootOfALargerBossHoldsItsVolume)
{
    struct Case {
        double radius, volume;
    } cases[] = {{10, kBossRounded10}, {6, kBossRounded6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.radius);
        fillet_test::free_all();
        SolidRecord* plate = make_box(-100, -100, 0, 100, 100, 25);
        SolidRecord* boss = make_cylinder(0, 0, 25, 10, 75);
        ASSERT_EQ(bool_combine_pair({plate, boss, BOOL_UNION}), 0);
        SolidRecord* root = sol_root_of(plate);
        int a, b;
        ASSERT_TRUE(ring_edge(root, 0, 0, 25, 25, &a, &b));
        FilletWork& w = *work(0, k.radius);
        ASSERT_EQ(pick(&w, plate, a, b), 0);
        EXPECT_EQ(w.convexity, 1);
        ASSERT_EQ(fillet_build_tool(&w), 0);
        ASSERT_EQ(apply(&w), 0);
        fillet_work_free(&w);
        bool_test::Figures fg = bool_test::figures(sol_root_of(plate));
        EXPECT_TRUE(fg.closed);
        EXPECT_NEAR(fg.volume, k.volume, 1e-6);
    }
}

// A straight top edge of a quarter-round block and its arc meet at a right
// angle: a corner between a straight and a curved chain has no mitre plane.
TEST_F(Fillets, AStraightChainMeetingACircularOneAtACornerIsRefused)
{
    solid_test::Elems el;
    el.push_back(prof_chain_line(0, 0, 10, 0));
    ArcGeom arc = {0, 0, 10, 0, 90};
    el.push_back(prof_chain_arc(&arc));
    el.push_back(prof_chain_line(0, 10, 0, 0));
    SolidRecord* s = fillet_test::standing(el, 0, 5);
    ASSERT_TRUE(s);
    int a, b, c, d;
    ASSERT_TRUE(find_edge(s, {0, 0, 5}, {10, 0, 5}, &a, &b));
    ASSERT_TRUE(ring_edge(s, 0, 0, 10, 5, &c, &d));
    FilletWork& w = *work(0, 1);
    ASSERT_EQ(fillet_add_edge_at(&w, s, a, b), 0);
    w.chain_count++;
    ASSERT_EQ(fillet_add_edge_at(&w, s, c, d), 0);
    w.chain_count++;
    ASSERT_EQ(fillet_order_chains(&w), 0);
    EXPECT_EQ(fillet_build_tool(&w), -1);
    EXPECT_EQ(w.error, 4);
    fillet_discard_tool(&w);
    fillet_work_free(&w);
}

}  // namespace

#include "solidops/kernel/bool_kernel.h"

namespace {

// The seam step leaves every chain as it is when one of them is open, and
// a closed chain without seam contacts.
TEST_F(Fillets, TheSeamStepRunsOnlyOnClosedChainsWithSeamContacts)
{
    SolidRecord* box = make_box(0, 0, 0, 10, 10, 10);
    BoolFaceSet a = {}, b = {};
    IsectChain head = {};
    IsectChain* c = (IsectChain*)calloc(1, sizeof(IsectChain));
    IsectSegment* s[3];
    for (int i = 0; i < 3; i++) {
        s[i] = (IsectSegment*)calloc(1, sizeof(IsectSegment));
        s[i]->start_vertex = i;
        s[i]->end_vertex = (i + 1) % 3;
    }
    for (int i = 0; i < 3; i++) {
        s[i]->next = s[(i + 1) % 3];
        s[i]->prev = s[(i + 2) % 3];
    }
    c->first = s[0];
    c->last = s[2];
    head.next = c;
    // Open: nothing runs, even with seam contacts.
    for (IsectSegment* x : s) x->flags |= SG_TOOL_40 | SG_CONTACT;
    c->closed = 0;
    EXPECT_EQ(bool_seam_faces(0, &a, &b, box, &head), 0);
    EXPECT_EQ(c->first, s[0]);
    // Closed without seam contacts: nothing to replace.
    for (IsectSegment* x : s) x->flags &= ~SG_TOOL_40;
    c->closed = 1;
    EXPECT_EQ(bool_seam_faces(0, &a, &b, box, &head), 0);
    EXPECT_EQ(c->first, s[0]);
    EXPECT_EQ(c->last, s[2]);
    // A run whose segments lack the face along the seam is left alone.
    for (IsectSegment* x : s) x->flags |= SG_TOOL_40;
    EXPECT_EQ(bool_seam_faces(0, &a, &b, box, &head), 0);
    EXPECT_EQ(c->first->next, s[1]);
    bool_chains_free(&head);
}

}  // namespace

#include <string>

#include "core/msg_catalog.h"

namespace {

// What the pick loop shows for a refused edge, and the command for a pass
// that failed.
TEST_F(Fillets, RefusedPicksAndFailedPassesSayWhy)
{
    char text[400];
    struct Row {
        int variant, code;
        std::string want;
    } rows[] = {
        {0, 3, msg_text(MSG(6627))},
        {1, 4, std::string(msg_text(MSG(6628))) + " " + msg_text(MSG(6633))},
        {0, 1, std::string(msg_text(MSG(6619))) + " " + msg_text(MSG(6625))},
        {1, 8, std::string(msg_text(MSG(6620))) + " " + msg_text(MSG(6636))},
        {0, 9, msg_text(MSG(6657))},
        {0, 32, std::string(msg_text(MSG(6619))) + " "},
    };
    for (const Row& r : rows) {
        fillet_reason_text(text, sizeof text, r.variant, r.code);
        EXPECT_EQ(std::string(text), r.want) << r.code;
        EXPECT_FALSE(r.want.empty() || r.want == " ") << r.code;
    }
}

}  // namespace
