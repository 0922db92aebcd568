// A rounding as a feature of its solid: the cache the evaluation takes or
// recomputes, the cache following a moved tool, the references that find
// the edges again, and the copies of a feature body.
#include <gtest/gtest.h>

#include <cmath>

#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/bool_copy.h"
#include "solidops/fillet/fillet.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/fillet_fixture.h"

namespace {

using fillet_test::find_edge;
using fillet_test::make_box;

const double kPi = 3.14159265358979323846;

struct Feature : fillet_test::Fillets {
    void SetUp() override
    {
        fillet_test::Fillets::SetUp();
        bool_host_install();
    }
    void TearDown() override
    {
        sol_undo_record(3, 0, nullptr);
        fillet_test::Fillets::TearDown();
    }
    // A 20 mm cube with one top edge rounded (variant 0) or chamfered with 5.
    SolidRecord* rounded_cube(int variant, SolidRecord** tool)
    {
        SolidRecord* box = make_box(0, 0, 0, 20, 20, 20);
        FilletWork* w = work(variant, 5);
        int a, b;
        EXPECT_TRUE(find_edge(box, {20, 0, 20}, {20, 20, 20}, &a, &b));
        EXPECT_EQ(pick(w, box, a, b), 0);
        EXPECT_EQ(fillet_build_tool(w), 0);
        fillet_store_geometry(w);
        fillet_store_refs(w);
        EXPECT_EQ(apply(w), 0);
        *tool = w->tool;
        fillet_work_free(w);
        return box;
    }
};

const double kRounded = 8000 - 20 * 25 * (1 - 2 * std::sin(kPi / 8));

// Evaluated again with the setting unchanged, the cache is taken and the
// link keeps its stored flag and point; another circle-segment setting makes
// the feature recompute.
TEST_F(Feature, TheEvaluationTakesTheCacheUntilTheCircleSettingChanges)
{
    SolidRecord* tool;
    SolidRecord* box = rounded_cube(0, &tool);
    ASSERT_EQ(tool->root, box);
    ASSERT_TRUE(tool->rounding && (tool->rounding->flags & 1));
    EXPECT_EQ(tool->rounding->n_records, 1);
    ASSERT_GE(tool->link_count, 1);
    OperandLink before = tool->links[0];
    tool->links[0].point = {1, 2, 3};
    tool->tree_flags &= ~FILLET_RECOMPUTED;
    // The evaluation leaves the recompute marks for its caller to read.
    BoolEvalRequest q = {box, 0, 0, 0};
    auto evaluate = [&] {
        for (SolidRecord* p = box; p; p = p->next_part)
            if (p != tool) sol_regen(p);
        return bool_eval_tree(&q);
    };
    EXPECT_EQ(evaluate(), 1);
    EXPECT_FALSE(tool->tree_flags & FILLET_RECOMPUTED);
    EXPECT_EQ(tool->links[0].point.x, 1);
    EXPECT_EQ(tool->links[0].word3, before.word3);
    EXPECT_NEAR(bool_test::figures(box).volume, kRounded, 1e-6);
    mesh_circle_segs = 64;
    EXPECT_EQ(evaluate(), 1);
    EXPECT_TRUE(tool->tree_flags & FILLET_RECOMPUTED);
    EXPECT_EQ(tool->rounding->aux1, 64);
    EXPECT_NEAR(tool->links[0].point.x, before.point.x, 1e-9);
    EXPECT_NEAR(bool_test::figures(box).volume, kRounded, 1e-6);
    EXPECT_TRUE(bool_test::figures(box).closed);
    EXPECT_TRUE(solid_test::messages().empty());
}

// The references name the edge by its faces: a rounding whose faces are
// gone rebuilds to -1 and says nothing.
TEST_F(Feature, AFeatureWhoseEdgesAreGoneRebuildsToMinusOne)
{
    SolidRecord* tool;
    SolidRecord* box = rounded_cube(1, &tool);
    int32_t* r = tool->rounding->records;
    r[FR_GROUP1] = 99;
    fillet_invalidate(tool, 0);
    EXPECT_FALSE(tool->rounding->flags & 1);
    int open = 7;
    Point3D p = {0, 0, 0};
    EXPECT_EQ(fillet_rebuild(&open, &p, tool, box), -1);
    EXPECT_EQ(open, 7);
    EXPECT_EQ(tool->vertex_count, 0);
    EXPECT_TRUE(solid_test::messages().empty());
}

// A moved feature body takes its cache along: vertices moved, normals
// turned, a component past 1 by rounding clamped to exactly 1.
TEST_F(Feature, AMovedFeatureBodyMovesItsCache)
{
    SolidRecord* tool;
    rounded_cube(0, &tool);
    RoundingData* g = tool->rounding;
    Point3D first = g->points[0];
    Transform3D xf;
    sol_xf_identity(&xf);
    xf.m[0] = xf.m[1] = 0, xf.m[3] = 1, xf.m[4] = 0, xf.m[1] = -1;   // a quarter turn about z
    xf.t = {100, 0, 0};
    MeshFace* f = g->faces->next;
    f->normal = {1, 0, 0};
    fillet_transform(tool, xf);
    EXPECT_NEAR(g->points[0].x, 100 - first.y, 1e-9);
    EXPECT_NEAR(g->points[0].y, first.x, 1e-9);
    EXPECT_NEAR(f->normal.y, 1, 1e-12);
    Transform3D grow;
    sol_xf_identity(&grow);
    grow.m[4] = 1.0000001;
    fillet_transform(tool, grow);
    EXPECT_EQ(f->normal.y, 1.0);
}

// Copies and take-overs of the cache; the invalidation of the features
// that refer to a part, and of no other.
TEST_F(Feature, CopiesAndReferencesOfAFeatureBody)
{
    SolidRecord* tool;
    SolidRecord* box = rounded_cube(0, &tool);
    SolidRecord* copy = fillet_copy(tool);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->kind, 64);
    EXPECT_EQ(copy->rounding->flags & 1, 1);
    EXPECT_EQ(copy->rounding->n_points, tool->rounding->n_points);
    EXPECT_EQ(copy->rounding->n_records, 1);
    EXPECT_EQ(copy->rounding->faces->next->owner, copy);
    // Without cached vertices the copy's cache is invalid.
    copy->rounding->n_points = 0;
    SolidRecord* bare = fillet_copy(copy);
    EXPECT_EQ(bare->rounding->flags & 1, 0);
    fillet_take_geometry(bare, tool);
    EXPECT_EQ(bare->rounding->flags & 1, 1);
    EXPECT_EQ(bare->rounding->n_points, tool->rounding->n_points);
    for (SolidRecord* s : {copy, bare}) {
        sol_free_geometry(s, 1);
        free(s);
    }
    // A part the rounding does not refer to leaves it valid.
    SolidRecord other = {};
    other.id = 999;
    other.root = box;
    fillet_invalidate_refs(0, 0, &other);
    EXPECT_EQ(tool->rounding->flags & 1, 1);
    fillet_invalidate_refs(0, 0, box);
    EXPECT_EQ(tool->rounding->flags & 1, 0);
    // Deleting the cube takes the rounding along.
    box->selected = 1;
    fillet_invalidate_refs(0, 1, box);
    EXPECT_EQ(tool->selected, 1);
    box->selected = tool->selected = 0;
}

// A copy of a rounded solid rounds its own edges: its feature names the
// copy's parts, so that deleting the copied cube takes the copy's rounding
// along and leaves the source's alone.
TEST_F(Feature, ACopiedRoundingNamesTheCopysParts)
{
    SolidRecord* tool;
    SolidRecord* box = rounded_cube(0, &tool);
    SolidRecord* copy = bool_copy_solid(box, 0, 0);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, box);
    SolidRecord* copied_tool = nullptr;
    for (SolidRecord* p = copy; p; p = p->next_part)
        if (p->kind == 64) copied_tool = p;
    ASSERT_TRUE(copied_tool && copied_tool->rounding && copied_tool->rounding->n_records == 1);
    const int32_t* was = tool->rounding->records;
    const int32_t* now = copied_tool->rounding->records;
    for (int k : {FR_SEARCH_PART, FR_PART1, FR_PART2}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(was[k], box->id);
        EXPECT_EQ(now[k], copy->id);
    }
    for (MeshFace* f = copied_tool->rounding->faces->next; f; f = f->next)
        if (f->origin) EXPECT_NE(f->origin->solid_a, box->id);
    copy->selected = 1;
    fillet_invalidate_refs(0, 1, copy);
    EXPECT_EQ(copied_tool->selected, 1);
    EXPECT_EQ(tool->selected, 0);
}

}  // namespace

#include <cstdlib>
#include <string>

#include "files/formats/dwb_3d.h"
#include "files/formats/dwb_file.h"

namespace {

std::string saved_path(const char* name)
{
    const char* d = std::getenv("QUORLIN_TEST_DIR");
    return std::string(d ? d : ".") + "\\" + name;
}

// Saved and read again, the rounded and chamfered cube is evaluated from its
// tree into the same mesh, the cache and references read back as written.
TEST_F(Feature, ARoundedCubeSavedAndReadIsTheSame)
{
    // Variant 2: the rounded cube chamfered at a bottom edge as well.
    for (int variant = 0; variant < 3; variant++) {
        SCOPED_TRACE(variant);
        fillet_test::free_all();
        SolidRecord* tool;
        SolidRecord* box = rounded_cube(variant & 1, &tool);
        if (variant == 2) {
            FilletWork* w = work(1, 3);
            int a, b;
            ASSERT_TRUE(find_edge(box, {0, 0, 0}, {20, 0, 0}, &a, &b));
            ASSERT_EQ(pick(w, box, a, b), 0);
            ASSERT_EQ(fillet_build_tool(w), 0);
            fillet_store_geometry(w);
            fillet_store_refs(w);
            ASSERT_EQ(apply(w), 0);
            fillet_work_free(w);
            EXPECT_NEAR(bool_test::figures(box).volume, kRounded - 20 * 4.5, 1e-6);
        }
        double volume = bool_test::figures(box).volume;
        int records = tool->rounding->n_records, points = tool->rounding->n_points;
        const char* names[] = {"fillet_round.dwb", "fillet_chamfer.dwb", "fillet_both.dwb"};
        std::string name = saved_path(names[variant]);
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 1;
        ASSERT_EQ(dwb_write(DWB_WRITE_3D_ONLY, name.c_str(), 0, 0), 1);
        fillet_test::free_all();
        ASSERT_EQ(dwb_load_3d_only(name.c_str()), 0);
        // As the opening of a drawing evaluates it.
        for (SolidRecord* s = sol_list_head; s; s = s->next) sol_regen(s);
        bool_rebuild_all(nullptr, nullptr, 0, 0);
        SolidRecord* root = nullptr;
        SolidRecord* read = nullptr;
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (sol_is_kind(s, SOL_ROUNDING_TOOL)) {
                if (!read || s->id < read->id) read = s;
            } else {
                root = sol_root_of(s);
            }
        }
        ASSERT_TRUE(root && read);
        EXPECT_EQ(read->kind, 64 + (variant & 1));
        ASSERT_TRUE(read->rounding);
        EXPECT_EQ(read->rounding->n_records, records);
        EXPECT_EQ(read->rounding->n_points, points);
        EXPECT_EQ(sol_root_of(read), root);
        bool_test::Figures fg = bool_test::figures(root);
        EXPECT_TRUE(fg.closed);
        EXPECT_NEAR(fg.volume, volume, 1e-6);
        EXPECT_TRUE(solid_test::messages().empty()) << solid_test::messages().front();
    }
}

}  // namespace

namespace {

// The cube made 30 high: the rounding of its top edge is found again on
// the moved edge and built anew there, the chamfer of a bottom edge along
// the same edge; both keep their size.
TEST_F(Feature, TheRoundingFollowsTheSolidWhenItIsMadeLonger)
{
    for (int variant = 0; variant < 2; variant++) {
        SCOPED_TRACE(variant);
        fillet_test::free_all();
        SolidRecord* tool;
        SolidRecord* box = rounded_cube(variant, &tool);
        sol_undo_step++;
        sol_undo_open = sol_undo_step;
        fillet_invalidate_refs(1, 0, box);
        sol_undo_open = 0;
        EXPECT_FALSE(tool->rounding->flags & 1);
        box->profile_params.extent = 30;
        EXPECT_EQ(bool_rebuild_solid(box, box->combo, 1, 0, 0, nullptr), 1);
        EXPECT_EQ(sol_root_of(tool), box);
        bool_test::Figures fg = bool_test::figures(box);
        EXPECT_TRUE(fg.closed);
        double off = variant ? 12.5 : 25 * (1 - 2 * std::sin(kPi / 8));
        EXPECT_NEAR(fg.volume, 12000 - 20 * off, 1e-6);
        EXPECT_TRUE(solid_test::messages().empty());
    }
}

}  // namespace
