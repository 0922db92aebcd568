// The representation levels of inserted parts: which stored level a switch
// takes, what passes from one representation to the other, the switch of
// all or of picked parts as one undo step, and identical copies switched
// together.  The parts are chains of level roots linked by hand the way a
// drawing file or a copy leaves them: the root in the list names the first
// root of each way, every stored root the one after it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "mech/library/lib_repr.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/v3d_fixture.h"
#include "solid3d/tests/v3d_script.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_merged.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/groups/grp_groups.h"
#include "ui/inp_state.h"

namespace {

using view_test::events;
using view_test::key;

SolidRecord* block(double x0, double y0, double side, int colour = 1)
{
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(x0, y0, x0 + side, y0 + side));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 4);
    if (!s) return nullptr;
    s->colour = colour;
    sol_insert(s, 1);
    return s;
}

bool in_list(const SolidRecord* s)
{
    for (const SolidRecord* t = sol_list_head; t; t = t->next)
        if (t == s) return true;
    return false;
}

int level_of(const SolidRecord* s) { return s->solid_flags & SOL_FL_VARIANT_BITS; }

// One inserted part: a root per level code (4, 8, 16, 32), each a square
// block at x whose side grows with the level, with a second part beside it
// when asked; the root of in_model stays in the solid list, the others are
// taken out and reduced.
struct Part {
    std::vector<SolidRecord*> roots;   // by level, lowest first

    SolidRecord* of(int code) const
    {
        for (SolidRecord* r : roots)
            if (level_of(r) == code) return r;
        return nullptr;
    }
    // The root of the part in the solid list; null when none or several.
    SolidRecord* shown() const
    {
        SolidRecord* found = nullptr;
        for (SolidRecord* r : roots)
            if (in_list(r)) {
                if (found) return nullptr;
                found = r;
            }
        return found;
    }
};

void take_out(SolidRecord* s)
{
    if (s->prev) s->prev->next = s->next;
    else sol_list_head = s->next;
    if (s->next) s->next->prev = s->prev;
    else sol_list_tail = s->prev;
    s->next = s->prev = nullptr;
    sol_remove(s, 4);
}

Part make_part(double x, std::vector<int> codes, int in_model, int parts = 1)
{
    Part p;
    std::sort(codes.begin(), codes.end());
    for (size_t i = 0; i < codes.size(); ++i) {
        SolidRecord* r = block(x, 0, 1 + (double)i);
        r->solid_flags |= codes[i];
        if (parts > 1) {
            SolidRecord* second = block(x, 5, 1);
            r->next_part = second;
            second->root = r;
            second->root_id = r->id;
        }
        r->root_id = r->id;
        p.roots.push_back(r);
    }
    size_t centre = std::find(codes.begin(), codes.end(), in_model) - codes.begin();
    for (size_t i = 0; i < p.roots.size(); ++i) {
        SolidRecord* r = p.roots[i];
        r->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
        if (i == centre) {
            r->variants->chain[0] = i + 1 < p.roots.size() ? p.roots[i + 1] : nullptr;
            r->variants->chain[1] = i > 0 ? p.roots[i - 1] : nullptr;
        } else {
            r->variants->next = i > centre ? (i + 1 < p.roots.size() ? p.roots[i + 1] : nullptr)
                                           : (i > 0 ? p.roots[i - 1] : nullptr);
            for (SolidRecord* q = r; q; q = q->next_part) take_out(q);
        }
    }
    return p;
}

// A part at x in the model at level 1 (one block of side 2), whose stored
// level 4 is a combination: the union of two such blocks 1 apart (volume
// 24).
Part combined_part(double x)
{
    Part p;
    SolidRecord* low = block(x, 0, 2);
    low->solid_flags |= 4;
    low->root_id = low->id;
    SolidRecord* high = block(x, 0, 2);
    EXPECT_EQ(bool_combine_pair({high, block(x + 1, 0, 2), BOOL_UNION}), 0);
    high = sol_root_of(high);
    high->solid_flags |= 16;
    low->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    low->variants->chain[0] = high;
    high->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    std::vector<SolidRecord*> chain;
    for (SolidRecord* q = high; q; q = q->next_part) chain.push_back(q);
    for (SolidRecord* q : chain) take_out(q);
    p.roots = {low, high};
    return p;
}

int entries_of_step(int32_t step)
{
    int n = 0;
    for (UndoStep3D* e = sol_undo_list; e; e = e->older) n += e->step == step && e->kind == UNDO_VARIANT;
    return n;
}

struct Repr : view_test::View {
    // The drawing area of the tests that follow (the fixture takes 600 x 600).
    int32_t kept_w = 0, kept_h = 0;
    void SetUp() override
    {
        kept_w = view_px_w, kept_h = view_px_h;
        View::SetUp();
        grp_free_all();
        bool_host_install();
        lib_repr_host_install();
        events().clear();
        v3d_input_source = view_test::scripted;
        sol_hover_forget();
        sol_selected_count = 0;
        sol_select_mode = 0;
        inp_break = inp_back = inp_pending_key = 0;
    }
    void TearDown() override
    {
        v3d_input_source = nullptr;
        sol_undo_record(3, 0, nullptr);
        grp_free_all();
        // A merged solid is auxiliary: the store keeps those; the test frees them.
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->solid_flags &= ~SOL_AUXILIARY;
        solid_test::free_all_solids();
        grp_free_all();
        View::TearDown();
        view_set_area(kept_w, kept_h);
    }
    // One switch of one part inside an undo step of its own.
    void pick(SolidRecord* root, int code)
    {
        sol_undo_open = ++sol_undo_step;
        lib_pick_variant(root, code);
        sol_undo_open = 0;
    }
};

TEST_F(Repr, ASwitchTakesTheRequestedLevelOrTheHighestStoredBelowIt)
{
    struct Case {
        std::vector<int> levels;
        int shown, request, expect;
    } cases[] = {
        {{4, 16}, 16, 8, 4},          // level 2 of a part at 1 and 4 gives 1
        {{4, 16}, 4, 8, 4},           // already the best below: unchanged
        {{8, 16}, 16, 4, 16},         // no lower level: unchanged
        {{4, 8, 16}, 4, 16, 16},
        {{4, 8, 16}, 16, 8, 8},
        {{4, 8, 16, 32}, 16, 4, 4},
        {{4, 16, 32}, 4, 16, 16},
        {{4, 32}, 4, 16, 4},          // the level 8 form is never taken
        {{8, 32}, 8, 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " request " << c.request);
        Part p = make_part(0, c.levels, c.shown, 2);
        SolidRecord* before = p.of(c.shown);
        pick(before, c.request);
        SolidRecord* now = p.shown();
        ASSERT_NE(now, nullptr);   // exactly one level in the model
        EXPECT_EQ(level_of(now), c.expect);
        EXPECT_EQ(entries_of_step(sol_undo_step), now == before ? 0 : 1);
        for (SolidRecord* r : p.roots)
            for (SolidRecord* q = r; q; q = q->next_part) {
                EXPECT_EQ(in_list(q), r == now);
                EXPECT_EQ((q->edit_flags & SOL_ED_REDUCED) != 0, r != now);
                EXPECT_EQ(q->vertex_count > 0, r == now);
                if (r != now) {
                    EXPECT_TRUE(q->next == nullptr && q->prev == nullptr);
                }
            }
        // Every level stays reachable from the root in the model.
        if (now != before) {
            pick(now, c.shown);
            EXPECT_EQ(p.shown(), before);
        }
        solid_test::free_all_solids();
    }
    // A root without stored levels loses its level bits and stays.
    SolidRecord* single = block(0, 0, 1);
    single->solid_flags |= 16;
    pick(single, 4);
    EXPECT_EQ(level_of(single), 0);
    EXPECT_TRUE(in_list(single));
}

TEST_F(Repr, TheModelKeepsGroupsAttributesAndAColourTheUserGave)
{
    Part p = make_part(0, {4, 16}, 4, 2);
    Part other = make_part(10, {4, 16}, 4);
    SolidRecord* low = p.of(4);
    SolidRecord* high = p.of(16);
    SolidGroup* copies = grp_new_copy_group(low);
    grp_join_copy_group(other.of(4), copies);
    SolidGroup* named = grp_new();
    named->kind = GRP_NAMED;
    grp_link_in(named, 1);
    grp_add_solid(low, named, 0, 0, 1);
    grp_add_solid(low->next_part, named, 0, 0, 1);
    SolidGroup* merged = grp_new();
    merged->kind = GRP_MERGED;
    grp_link_in(merged, 1);
    grp_add_solid(low, merged, 0, 0, 1);
    low->solid_flags |= SOL_FL_MERGED;
    SolidAttribute a = {};
    std::strcpy(a.name, "Name");
    a.text = (char*)"Ball bearing 10";
    sol_attr_append(low, &a);
    for (SolidRecord* q = low; q; q = q->next_part) q->colour = 7;   // recoloured by the user

    pick(low, 16);
    ASSERT_EQ(p.shown(), high);
    EXPECT_EQ(grp_copy_group_of(high), copies);
    EXPECT_NE(grp_member_of(high, named), nullptr);
    EXPECT_NE(grp_member_of(high, merged), nullptr);
    EXPECT_TRUE(high->solid_flags & SOL_FL_MERGED);
    EXPECT_TRUE(high->solid_flags & SOL_FL_COPY_MEMBER);
    EXPECT_EQ(low->groups, nullptr);
    EXPECT_EQ(low->group_count, 0);
    EXPECT_EQ(low->solid_flags & (SOL_FL_MERGED | SOL_FL_COPY_MEMBER), 0);
    EXPECT_EQ(copies->member_count, 2);
    // The stored level's second part is left out of its named group.
    GroupMember* kept = grp_member_of(low->next_part, named);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->state & GRP_MEMBER_EXCLUDED);
    ASSERT_NE(high->attributes, nullptr);
    EXPECT_STREQ(high->attributes->text, "Ball bearing 10");
    EXPECT_TRUE(high->solid_flags & SOL_FL_ATTRIBUTES);
    EXPECT_EQ(low->attributes, nullptr);
    EXPECT_FALSE(low->solid_flags & SOL_FL_ATTRIBUTES);
    for (SolidRecord* q = high; q; q = q->next_part) EXPECT_EQ(q->colour, 7);
    EXPECT_TRUE(high->param_flags & 2);

    // Back again: the second part takes its place in the group again.
    pick(high, 4);
    ASSERT_EQ(p.shown(), low);
    EXPECT_FALSE(kept->state & GRP_MEMBER_EXCLUDED);
    EXPECT_NE(grp_member_of(low, named), nullptr);
    ASSERT_NE(low->attributes, nullptr);
    for (SolidRecord* q = low; q; q = q->next_part) EXPECT_EQ(q->colour, 7);

    // A part whose parts differ in colour gives no colour to the other level.
    low->colour = 5;
    low->next_part->colour = 3;
    pick(low, 16);
    for (SolidRecord* q = high; q; q = q->next_part) EXPECT_EQ(q->colour, 7);
}

TEST_F(Repr, SwitchingAllPartsIsOneStepThatUndoAndRedoReverse)
{
    Part a = make_part(0, {4, 8, 16}, 4);
    Part b = make_part(6, {4, 16, 32}, 16);
    SolidRecord* plain = block(12, 0, 2);
    SolidAttribute at = {};
    std::strcpy(at.name, "Name");
    at.text = (char*)"b";
    sol_attr_append(b.of(16), &at);
    int32_t step = sol_undo_step;

    lib_switch_variants(1, 1);   // level 2
    EXPECT_EQ(sol_undo_step, step + 1);
    EXPECT_EQ(sol_undo_open, 0);
    EXPECT_EQ(entries_of_step(sol_undo_step), 2);
    EXPECT_EQ(a.shown(), a.of(8));
    EXPECT_EQ(b.shown(), b.of(4));
    EXPECT_TRUE(in_list(plain));
    EXPECT_NE(b.of(4)->attributes, nullptr);
    EXPECT_EQ(sol_selected_count, 0);
    for (SolidRecord* s = sol_list_head; s; s = s->next) EXPECT_EQ(s->selected, 0);

    sol_undo_redo(0);
    EXPECT_EQ(a.shown(), a.of(4));
    EXPECT_EQ(b.shown(), b.of(16));
    EXPECT_NE(b.of(16)->attributes, nullptr);
    EXPECT_EQ(b.of(4)->attributes, nullptr);
    sol_undo_redo(1);
    EXPECT_EQ(a.shown(), a.of(8));
    EXPECT_EQ(b.shown(), b.of(4));
    sol_undo_redo(0);
    EXPECT_EQ(a.shown(), a.of(4));
    EXPECT_EQ(b.shown(), b.of(16));
}

TEST_F(Repr, PickingOneIdenticalCopySwitchesEveryCopyAndEscSwitchesNothing)
{
    Part copy[3] = {make_part(0, {4, 16}, 4), make_part(6, {4, 16}, 4), make_part(12, {4, 16}, 4)};
    SolidGroup* g = grp_new_copy_group(copy[0].of(4));
    grp_join_copy_group(copy[1].of(4), g);
    grp_join_copy_group(copy[2].of(4), g);
    Part alone = make_part(22, {4, 16}, 4);
    SolidRecord* plain = block(17, 0, 2);
    v3d_project_all();
    v3d_redraw(1, 1);

    // Esc: nothing switched, nothing marked, every solid pickable again.
    view_test::snap(17, 1, ' ');
    key(27);
    lib_switch_variants(2, 2);
    EXPECT_EQ(sys_go_on, 0);
    for (Part& p : copy) EXPECT_EQ(p.shown(), p.of(4));
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        EXPECT_EQ(s->selected, 0);
        EXPECT_EQ(s->display_flags & (SOL_DSP_EXCLUDED | 0x4000), 0);
    }
    EXPECT_TRUE(plain->display_flags & SOL_DSP_PICKABLE);

    // The plain solid cannot be picked; one copy stands for all three.
    sys_go_on = 1;
    solid_test::messages().clear();
    view_test::snap(17, 1, ' ');
    view_test::snap(12, 0.5, ' ');
    key(13);
    lib_switch_variants(2, 2);
    EXPECT_EQ(solid_test::messages().size(), 1u);   // nothing under the pointer
    for (Part& p : copy) EXPECT_EQ(p.shown(), p.of(16));
    EXPECT_EQ(alone.shown(), alone.of(4));
    EXPECT_EQ(entries_of_step(sol_undo_step), 3);
    EXPECT_EQ(g->member_count, 3);
    for (Part& p : copy) EXPECT_EQ(grp_copy_group_of(p.of(16)), g);
    EXPECT_TRUE(plain->display_flags & SOL_DSP_PICKABLE);
}

TEST_F(Repr, ASwitchEvaluatesTheSwitchedPartsAndLeavesEveryOtherSolidAsItWas)
{
    Part a = combined_part(0), b = combined_part(10);
    // Another combination and a member of a merged group that is on.
    SolidRecord* other = block(20, 0, 2);
    ASSERT_EQ(bool_combine_pair({other, block(21, 0, 2), BOOL_UNION}), 0);
    other = sol_root_of(other);
    SolidRecord* member = block(40, 0, 4);
    SolidGroup* g = grp_new();
    g->kind = GRP_MERGED;
    g->merge = (MergeRecord*)calloc(1, sizeof(MergeRecord));
    g->number = ++grp_last_number;
    grp_link_in(g, 0);
    ASSERT_EQ(grp_merge_take(g, block(42, -1, 6)), 1);
    grp_add_solid(member, g, 0, 1, 1);
    ASSERT_EQ(grp_merge_switch(g), 1);
    MergeCounterpart* cut = grp_merge_entry_of(g->merge, member);
    ASSERT_NE(cut, nullptr);
    SolidRecord* counterpart = cut->counterpart;
    const Point3D* other_mesh = other->vertices;
    const int other_vertices = other->vertex_count;
    const double other_volume = bool_test::figures(other).volume;
    EXPECT_NEAR(other_volume, 24, 1e-9);

    lib_switch_variants(1, 2);
    for (Part* p : {&a, &b}) {
        SolidRecord* shown = p->shown();
        ASSERT_EQ(shown, p->of(16));
        bool_test::Figures f = bool_test::figures(shown);
        EXPECT_TRUE(f.closed);
        EXPECT_NEAR(f.volume, 24, 1e-9) << "the switched combination is evaluated";
    }
    // Neither evaluated again nor cut again: the same meshes, the same cut.
    EXPECT_EQ(other->vertices, other_mesh);
    EXPECT_EQ(other->vertex_count, other_vertices);
    EXPECT_NEAR(bool_test::figures(other).volume, other_volume, 1e-9);
    cut = grp_merge_entry_of(g->merge, member);
    ASSERT_NE(cut, nullptr) << "a member of a merged group that was not switched keeps its cut";
    EXPECT_EQ(cut->counterpart, counterpart);
    EXPECT_TRUE(member->solid_flags & SOL_FL_MERGED);

    // And back: the plain level again, the others still as they were.
    lib_switch_variants(1, 0);
    for (Part* p : {&a, &b}) EXPECT_EQ(p->shown(), p->of(4));
    EXPECT_EQ(other->vertices, other_mesh);
    ASSERT_NE(grp_merge_entry_of(g->merge, member), nullptr);
    EXPECT_EQ(grp_merge_entry_of(g->merge, member)->counterpart, counterpart);
}

}  // namespace
