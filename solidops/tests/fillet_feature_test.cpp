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

// A rounded solid stored with variants, copied without them (the tool kept
// by a difference) and with them: the copy's rounding names the copy's own
// chain, not the parts of the source's variants, and is made again there
// once invalidated.
TEST_F(Feature, ACopyWithoutTheVariantsRoundsItsOwnChain)
{
    for (int mode : {32, 64}) {
        SCOPED_TRACE(mode);
        fillet_test::free_all();
        SolidRecord* tool;
        SolidRecord* box = rounded_cube(0, &tool);
        // Two variants in the first direction, out of the solid list.
        SolidRecord* head = sol_list_head;
        SolidRecord* tail = sol_list_tail;
        SolidRecord* variant[2];
        for (int k = 0; k < 2; k++) {
            sol_list_head = sol_list_tail = nullptr;
            variant[k] = make_box(40 + 30 * k, 0, 0, 60 + 30 * k, 20, 20);
            variant[k]->next = variant[k]->prev = nullptr;
            variant[k]->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
        }
        sol_list_head = head;
        sol_list_tail = tail;
        variant[0]->variants->next = variant[1];
        box->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
        box->variants->chain[0] = variant[0];

        SolidRecord* copy = bool_copy_solid(box, 0, mode);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->variants != nullptr, mode == 64);
        SolidRecord* copied_tool = nullptr;
        for (SolidRecord* p = copy; p; p = p->next_part)
            if (p->kind == 64) copied_tool = p;
        ASSERT_TRUE(copied_tool && copied_tool->rounding && copied_tool->rounding->n_records == 1);
        const int32_t* now = copied_tool->rounding->records;
        for (int k : {FR_SEARCH_PART, FR_PART1, FR_PART2}) {
            SCOPED_TRACE(k);
            EXPECT_EQ(now[k], copy->id);
        }
        fillet_invalidate(copied_tool, 0);
        EXPECT_EQ(bool_rebuild_solid(copy, copy->combo, 1, 0, 0, nullptr), 1);
        bool_test::Figures fg = bool_test::figures(copy);
        EXPECT_TRUE(fg.closed);
        EXPECT_NEAR(fg.volume, kRounded, 1e-6);
        EXPECT_TRUE(solid_test::messages().empty());

        box->variants->chain[0] = nullptr;
        for (SolidRecord* v : variant) {
            free(v->variants);
            v->variants = nullptr;
            sol_remove(v, 3);
        }
        if (copy->variants) {
            for (SolidRecord* v = copy->variants->chain[0]; v;) {
                SolidRecord* next = v->variants ? v->variants->next : nullptr;
                free(v->variants);
                v->variants = nullptr;
                sol_remove(v, 3);
                v = next;
            }
            free(copy->variants);
            copy->variants = nullptr;
        }
        free(box->variants);
        box->variants = nullptr;
    }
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

#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/profile/prim_cmds.h"
#include "solid3d/profile/prim_params.h"
#include "solid3d/profile/prof_elems.h"
#include "solid3d/profile/prof_solid.h"

namespace {

// Primitives rounded and then given new sizes, as the solid edit command
// gives them: the profile made again from the new values, the combination
// evaluated again with its roundings found on the new edges.
struct RoundedPrimitives : fillet_test::Fillets {
    void SetUp() override
    {
        fillet_test::Fillets::SetUp();
        bool_host_install();
        ent_host = {};
        ent_store_start();
        drw_clear_model(0);
        prim_defaults_start();
    }
    void TearDown() override
    {
        sol_undo_record(3, 0, nullptr);
        drw_clear_model(0);
        fillet_test::Fillets::TearDown();
    }
    // The profile of the type with the values: its elements, contour words
    // and parameters; false when none came.
    static bool profile(int type, const std::vector<double>& values, ProfileSolidParams* pp, ProfileElement** elems,
                        int32_t** contours, int32_t* words, int* kind)
    {
        PrimitiveParams p;
        prim_params_init(&p, type);
        for (size_t k = 0; k < values.size(); k++) p.params[k].value = values[k];
        *kind = p.solid_kind;
        bool ok = prim_make_profile(&p, 1) == 0;
        int32_t kind6 = 0;
        if (ok) prof_build_solid(0, p.solid_kind, elems, contours, words, pp, &kind6, 0);
        prim_make_profile(nullptr, 0);
        prim_profile_extent(&p, pp);
        prim_params_free(&p);
        return ok && *contours;
    }
    static SolidRecord* make(int type, const std::vector<double>& values)
    {
        ProfileSolidParams pp = {};
        ProfileElement* elems = nullptr;
        int32_t* contours = nullptr;
        int32_t words = 0;
        int kind = 0;
        if (!profile(type, values, &pp, &elems, &contours, &words, &kind)) return nullptr;
        SolidRecord* s = sol_new_from_profile(elems, kind, 0, contours, words, &pp, 1);
        free(contours);
        if (!s) return nullptr;
        s->primitive = type + 1;
        sol_insert(s, 1);
        return s;
    }
    // The new values taken as the edit takes them; the evaluation's answer.
    static int resize(SolidRecord* s, int type, const std::vector<double>& values)
    {
        sol_undo_step++;
        sol_undo_open = sol_undo_step;
        fillet_invalidate_refs(1, 0, s);
        sol_undo_open = 0;
        ProfileSolidParams pp = s->profile_params;
        ProfileElement* elems = nullptr;
        int32_t* contours = nullptr;
        int32_t words = 0;
        int kind = 0;
        if (!profile(type, values, &pp, &elems, &contours, &words, &kind)) return -2;
        prof_elems_free(s->profile_elems);
        s->profile_elems = elems;
        sol_reprofile(s, contours, words, &pp, 0);
        free(contours);
        s->tree_flags |= 0x1000;
        int rc = bool_rebuild_solid(s, s->combo, 1, 0, 0, nullptr);
        s->tree_flags &= ~0x1000u;
        return rc;
    }
    // The first edge of the combination that a rounding of r takes: picked,
    // built and applied as the command does it.  Whether one was found.
    bool round_some_edge(SolidRecord* s, double r)
    {
        SolidRecord* root = sol_root_of(s);
        for (SolidRecord* part = root; part; part = part->next_part)
            for (MeshFace* f = part->faces->next; f; f = f->next) {
                int off = 0;
                for (int l = 0; l < f->n_loops; l++) {
                    int n = f->loop_sizes[l];
                    for (int i = 0; i < n; i++) {
                        FilletWork* w = work(0, r);
                        int a = f->vertex_index[off + i], b = f->vertex_index[off + (i + 1) % n];
                        bool ok = pick(w, root, a, b) == 0 && fillet_build_tool(w) == 0;
                        if (ok) {
                            fillet_store_geometry(w);
                            fillet_drop_index(w);
                            fillet_store_refs(w);
                            bool_test::Figures before = bool_test::figures(root);
                            ok = apply(w) == 0;
                            bool_test::Figures after = bool_test::figures(root);
                            if (ok && !(after.closed && after.volume < before.volume - 1e-6)) ok = false;
                        }
                        if (!ok && w->tool && w->tool_is_new && sol_root_of(w->tool) == w->tool) {
                            sol_free_geometry(w->tool, 1);
                            free(w->tool);
                            w->tool = nullptr;
                        }
                        fillet_work_free(w);
                        solid_test::messages().clear();
                        if (ok) return true;
                    }
                    off += n;
                }
            }
        return false;
    }
};

// Each primitive kind with one and with two of its edges rounded, made
// larger and smaller again: the larger solid is closed and has lost to its
// roundings about as much as before (no more than its growth allows), and
// the old size gives the old solid back exactly.
TEST_F(RoundedPrimitives, EachKindKeepsItsRoundingsThroughASizeEdit)
{
    struct Case {
        const char* name;
        int type;
        std::vector<double> values, larger;
        double growth;   // the largest ratio of new to old lengths
    } cases[] = {
        {"box", PRIM_BOX, {30, 50, 40}, {30, 80, 40}, 1.6},
        {"box, higher", PRIM_BOX, {30, 50, 40}, {45, 50, 40}, 1.5},
        {"cylinder", PRIM_CYLINDER, {40, 30}, {70, 30}, 1.75},
        {"rectangular loft", PRIM_RECT_LOFT, {30, 40, 30, 20, 15, 0, 0}, {30, 64, 30, 20, 15, 0, 0}, 1.6},
        {"tube", PRIM_TUBE, {40, 30, 20}, {64, 30, 20}, 1.6},
        {"conical tube", PRIM_CONE_TUBE, {40, 30, 20, 24}, {64, 30, 20, 24}, 1.6},
        {"cone", PRIM_CONE, {40, 30, 16}, {64, 30, 16}, 1.6},
        {"shaft", PRIM_SHAFT, {30, 60, 0, 0, 0, 0, 0, 0, 0.1}, {30, 96, 0, 0, 0, 0, 0, 0, 0.1}, 1.6},
    };
    for (const Case& c : cases) {
        for (int roundings = 1; roundings <= 2; roundings++) {
            SCOPED_TRACE(std::string(c.name) + (roundings == 1 ? ", one rounding" : ", two roundings"));
            fillet_test::free_all();
            SolidRecord* s = make(c.type, c.values);
            ASSERT_TRUE(s);
            const double plain = bool_test::figures(s).volume;
            for (int k = 0; k < roundings; k++) ASSERT_TRUE(round_some_edge(s, 2));
            bool_test::Figures rounded = bool_test::figures(s);
            ASSERT_TRUE(rounded.closed);
            const double taken = plain - rounded.volume;

            SolidRecord* bigger = make(c.type, c.larger);
            ASSERT_TRUE(bigger);
            const double plain_larger = bool_test::figures(bigger).volume;
            sol_remove(bigger, 1);

            EXPECT_EQ(resize(s, c.type, c.larger), 1);
            SolidRecord* root = sol_root_of(s);
            int parts = 0;
            for (SolidRecord* p = root; p; p = p->next_part) parts++;
            EXPECT_EQ(parts, 1 + roundings) << "the roundings stay parts of the solid";
            bool_test::Figures larger = bool_test::figures(root);
            EXPECT_TRUE(larger.closed);
            EXPECT_GT(plain_larger - larger.volume, 0.5 * taken);
            EXPECT_LT(plain_larger - larger.volume, c.growth * taken + 1e-6);

            EXPECT_EQ(resize(s, c.type, c.values), 1);
            bool_test::Figures back = bool_test::figures(sol_root_of(s));
            EXPECT_TRUE(back.closed);
            EXPECT_NEAR(back.volume, rounded.volume, 1e-6 * rounded.volume);
            EXPECT_TRUE(solid_test::messages().empty());
        }
    }
}

// The box of the size edit made by hand: 50 long, a vertical edge rounded
// with 8 and two top edges meeting at a corner with 3, then 80 long.  Only
// the top edge along the box grows: by 30 times the box's cross-section
// less the rounding's, r^2 (1 - n/2 sin(pi / 2n)) with n = 4 segments.
TEST_F(Feature, ALongerEdgeKeepsItsRoundingAlongTheWholeEdge)
{
    struct Case {
        const char* name;
        bool chain;
    } cases[] = {{"one top edge", false}, {"two top edges meeting at a corner", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillet_test::free_all();
        SolidRecord* box = make_box(-25, -20, 0, 25, 20, 30);
        auto round = [&](std::vector<std::pair<Point3D, Point3D>> edges, double r) {
            FilletWork* w = work(0, r);
            for (auto& e : edges) {
                int a, b;
                ASSERT_TRUE(find_edge(box, e.first, e.second, &a, &b));
                ASSERT_EQ(fillet_add_edge_at(w, box, a, b), 0);
                w->chain_count++;
            }
            ASSERT_EQ(fillet_order_chains(w), 0);
            fillet_end_faces(w);
            ASSERT_EQ(fillet_build_tool(w), 0);
            fillet_store_geometry(w);
            fillet_drop_index(w);
            fillet_store_refs(w);
            EXPECT_EQ(apply(w), 0);
            fillet_work_free(w);
        };
        round({{{25, -20, 0}, {25, -20, 30}}}, 8);
        if (c.chain) round({{{-25, 20, 30}, {25, 20, 30}}, {{-25, -20, 30}, {-25, 20, 30}}}, 3);
        else round({{{-25, 20, 30}, {25, 20, 30}}}, 3);
        bool_test::Figures before = bool_test::figures(box);
        ASSERT_TRUE(before.closed);
        sol_undo_step++;
        sol_undo_open = sol_undo_step;
        fillet_invalidate_refs(1, 0, box);
        sol_undo_open = 0;
        solid_test::Elems el;
        solid_test::add_polygon(&el, solid_test::rect(-40, -20, 40, 20));
        ProfileSolidParams pp = box->profile_params;
        int count = 0;
        ContourChain* chains = solid_test::chains_of(2, el, &pp, &count);
        ProfileElement* elems = nullptr;
        int32_t* contours = nullptr;
        int32_t words = 0;
        prof_contours_from_chains(chains, &elems, &contours, &words);
        prof_chains_free(chains);
        prof_elems_free(box->profile_elems);
        box->profile_elems = elems;
        sol_reprofile(box, contours, words, &pp, 0);
        free(contours);
        EXPECT_EQ(bool_rebuild_solid(box, box->combo, 1, 0, 0, nullptr), 1);
        bool_test::Figures after = bool_test::figures(box);
        EXPECT_TRUE(after.closed);
        const double section = 9 * (1 - 2 * std::sin(kPi / 8));
        EXPECT_NEAR(after.volume - before.volume, 30 * (40 * 30 - section), 1e-6);
        EXPECT_TRUE(solid_test::messages().empty());
    }
}

}  // namespace
