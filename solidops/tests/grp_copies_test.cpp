// Groups of solids: the two-way membership entries and their counts, and
// identical copies that take a Boolean made on one of them in their own
// placement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <set>
#include <vector>

#include "core/con_reader.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_commands.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/tests/bool_figures.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"

namespace {

SolidRecord* block(double x0, double y0, double x1, double y1, double h)
{
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(x0, y0, x1, y1));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, h);
    if (!s) return nullptr;
    sol_xf_identity(&s->placement);   // as the profile command places it
    sol_insert(s, 1);
    return s;
}

// A quarter turn about z and a shift: moves a stand-alone solid and its
// placement together.
Transform3D quarter_turn(double dx, double dy, double dz)
{
    return Transform3D{{0, -1, 0, 1, 0, 0, 0, 0, 1}, {dx, dy, dz}};
}

void move(SolidRecord* s, const Transform3D& xf)
{
    sol_transform_by(s, &xf);
    const double* a = xf.m;
    const double* b = s->placement.m;
    Transform3D out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.m[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
    const Point3D& t = s->placement.t;
    out.t = {a[0] * t.x + a[1] * t.y + a[2] * t.z + xf.t.x, a[3] * t.x + a[4] * t.y + a[5] * t.z + xf.t.y,
             a[6] * t.x + a[7] * t.y + a[8] * t.z + xf.t.z};
    s->placement = out;
}

std::vector<Point3D> placed(const SolidRecord* s, const Transform3D& xf)
{
    std::vector<Point3D> v(s->vertices, s->vertices + s->vertex_count);
    sol_xf_apply(v.data(), &xf, (int)v.size());
    return v;
}

int parts(const SolidRecord* s)
{
    int n = 0;
    for (const SolidRecord* p = s; p; p = p->next_part) ++n;
    return n;
}

SolidGroup* named(const char* name, int number)
{
    SolidGroup* g = grp_new();
    std::snprintf(g->name, sizeof g->name, "%s", name);
    g->kind = GRP_NAMED;
    g->number = number;
    grp_link_in(g, 0);
    return g;
}

struct Groups : bool_test::Booleans {
    void SetUp() override
    {
        bool_test::Booleans::SetUp();
        grp_free_all();
        sol_undo_record(3, 0, nullptr);
        bool_host_install();
    }
    void TearDown() override
    {
        sol_undo_record(3, 0, nullptr);
        grp_free_all();
        bool_test::Booleans::TearDown();
    }
};

TEST_F(Groups, AddingAndRemovingKeepBothEntriesAndTheirCounts)
{
    SolidRecord* a = block(0, 0, 1, 1, 1);
    SolidRecord* b = block(2, 0, 3, 1, 1);
    SolidGroup* g = named("Bolts", 4);
    SolidGroup* outside = grp_new();   // never linked in
    struct Case {
        const char* what;
        SolidGroup* group;
        int32_t number;
        int unique;
        int result;
        int members_after;
    };
    const Case cases[] = {
        {"first by pointer", g, 0, 1, 1, 1},
        {"again with unique", g, 0, 1, 0, 1},
        {"again by number with unique", nullptr, 4, 1, 0, 1},
        {"again without unique", g, 0, 0, 1, 2},
        {"a number no group has", nullptr, 99, 0, 0, 2},
        {"a group not in the list, checked", outside, -1, 0, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grp_add_solid(a, c.group, c.number, c.unique, 1), c.result) << c.what;
        EXPECT_EQ(g->member_count, c.members_after) << c.what;
        EXPECT_EQ(a->group_count, c.members_after) << c.what;
    }
    // Newest first, each entry pointing at its partner.
    ASSERT_EQ(grp_add_solid(b, g, 0, 1, 1), 1);
    EXPECT_EQ(g->members->solid, b);
    for (GroupMember* m = g->members; m; m = m->next) {
        EXPECT_EQ(m->membership->member, m);
        EXPECT_EQ(m->membership->group, g);
        EXPECT_EQ(m->membership->group_number, 4);
        EXPECT_EQ(m->solid_id, m->solid->id);
    }
    // A named group sets no link bit; a link group does and takes it back.
    EXPECT_FALSE(a->group_flags & SOL_GRP_MEMBER);
    grp_remove_solid(b, outside);   // not a member: nothing
    EXPECT_EQ(g->member_count, 3);
    grp_remove_solid(a, g);
    grp_remove_solid(a, g);
    EXPECT_EQ(a->group_count, 0);
    EXPECT_EQ(a->groups, nullptr);
    grp_remove_solid(b, g);
    EXPECT_EQ(g->member_count, 0);
    EXPECT_EQ(g->members, nullptr);
    EXPECT_EQ(grp_head, g);   // an empty group stays
    free(outside);

    grp_last_number = 4;
    SolidGroup* link = grp_new();
    link->kind = GRP_LINK;
    grp_link_in(link, 1);
    EXPECT_EQ(link->number, 5);
    EXPECT_EQ(grp_last_number, 5);
    grp_add_solid(a, link, 0, 1, 1);
    EXPECT_TRUE(a->group_flags & SOL_GRP_MEMBER);
    a->group_flags |= SOL_GRP_CHANGED;
    grp_remove_solid(a, link);
    EXPECT_FALSE(a->group_flags & (SOL_GRP_MEMBER | SOL_GRP_CHANGED));
}

TEST_F(Groups, ClearingLeavingAndPurgingFollowTheCounts)
{
    SolidRecord* a = block(0, 0, 1, 1, 1);
    SolidRecord* b = block(2, 0, 3, 1, 1);
    SolidGroup* g = named("Nuts", 1);
    SolidGroup* h = named("Pins", 2);
    for (SolidRecord* s : {a, b}) {
        grp_add_solid(s, g, 0, 1, 1);
        grp_add_solid(s, h, 0, 1, 1);
    }
    grp_clear_members(g);
    EXPECT_EQ(g->member_count, 0);
    EXPECT_EQ(g->members, nullptr);
    EXPECT_EQ(a->group_count, 1);
    EXPECT_EQ(b->group_count, 1);
    // Excluded entries stay where they are; leaving all drops them.
    grp_solid_leave_all(a, 0, 1);
    EXPECT_TRUE(grp_member_of(a, h)->state & GRP_MEMBER_EXCLUDED);
    grp_solid_leave_all(a, 0, 0);
    EXPECT_FALSE(grp_member_of(a, h)->state & GRP_MEMBER_EXCLUDED);
    grp_solid_leave_all(a, 1, 0);
    EXPECT_EQ(a->groups, nullptr);
    EXPECT_EQ(a->group_count, 0);
    EXPECT_EQ(h->member_count, 1);
    EXPECT_EQ(h->members->solid, b);
    // A copy group of one member lives until the purge.
    SolidGroup* copies = grp_new_copy_group(a);
    ASSERT_NE(copies, nullptr);
    EXPECT_STREQ(copies->name, "Id");
    EXPECT_TRUE(a->solid_flags & SOL_FL_COPY_MEMBER);
    EXPECT_EQ(grp_copy_group_of(a), copies);
    grp_purge_copy_groups();
    EXPECT_EQ(grp_copy_group_of(a), nullptr);
    for (SolidGroup* k = grp_head; k; k = k->next) EXPECT_NE(k->kind, GRP_COPIES);
    // Its bits outlive it until they are found stale; a sync then answers -1.
    EXPECT_TRUE(a->solid_flags & SOL_FL_COPY_MEMBER);
    EXPECT_EQ(grp_sync_copies(a), -1);
    EXPECT_FALSE(a->solid_flags & SOL_FL_COPY_MEMBER);
}

// The keys the solid selection offers for groups (W) and attributes (E):
// a named group counts only with a member that is not excluded, and
// attributes only on a solid that is stand-alone or a combination root.
TEST_F(Groups, TheSelectionOffersGroupsAndAttributesThatAUserCanPick)
{
    SolidRecord* a = block(0, 0, 10, 10, 5);
    SolidRecord* pin = block(2, 2, 4, 4, 5);
    EXPECT_EQ(sol_any_named_or_attr(), 0);
    SolidGroup* g = named("Nuts", 1);
    EXPECT_EQ(sol_any_named_or_attr(), 0);   // an empty group
    grp_add_solid(a, g, 0, 1, 1);
    EXPECT_EQ(sol_any_named_or_attr(), 1);
    grp_solid_leave_all(a, 0, 1);             // its one entry excluded
    EXPECT_TRUE(grp_member_of(a, g)->state & GRP_MEMBER_EXCLUDED);
    EXPECT_EQ(sol_any_named_or_attr(), 0);
    grp_solid_leave_all(a, 0, 0);
    EXPECT_EQ(sol_any_named_or_attr(), 1);
    grp_solid_leave_all(a, 1, 0);

    SolidAttribute attr = {};
    std::snprintf(attr.name, sizeof attr.name, "%s", "Material");
    attr.type = SOL_ATTR_INTEGER;
    ASSERT_EQ(bool_combine_pair({a, pin, BOOL_DIFFERENCE}), 0);
    ASSERT_EQ(pin->root, a);
    ASSERT_EQ(sol_attr_append(pin, &attr), 0);   // on a part inside the combination
    EXPECT_EQ(sol_any_named_or_attr(), 0);
    ASSERT_EQ(sol_attr_append(a, &attr), 0);     // on its root
    EXPECT_EQ(sol_any_named_or_attr(), 2);
    sol_attr_free(pin);
    sol_attr_free(a);
}

// A part stored at other levels: the copy bits found stale on its root go
// from every level, up and down, with all their parts.
TEST_F(Groups, StaleCopyBitsGoFromEveryStoredLevel)
{
    auto stored = [](int32_t level_bit) {
        SolidRecord* s = sol_record_new();
        s->solid_flags = level_bit | SOL_FL_COPY_MEMBER;
        s->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
        return s;
    };
    // Placed at level 2; levels 4 and 8 (two parts) above it, level 1 below.
    SolidRecord* root = block(0, 0, 1, 1, 1);
    root->solid_flags |= 8 | SOL_FL_COPY_MEMBER;
    root->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    SolidRecord *four = stored(16), *eight = stored(32), *one = stored(4);
    SolidRecord* eight_part = sol_record_new();
    eight_part->solid_flags = 32 | SOL_FL_COPY_MEMBER;
    eight->next_part = eight_part;
    root->variants->chain[0] = four;
    four->variants->next = eight;
    root->variants->chain[1] = one;
    grp_clear_stale_copy_bits();
    for (SolidRecord* s : {root, four, eight, eight_part, one}) {
        EXPECT_FALSE(s->solid_flags & SOL_FL_COPY_MEMBER) << (s->solid_flags & SOL_FL_VARIANT_BITS);
        EXPECT_NE(s->solid_flags & SOL_FL_VARIANT_BITS, 0);
    }
}

TEST_F(Groups, TheGroupListCountsAsAChangeExceptWhileADrawingIsRead)
{
    drw_modified = 0;
    SolidGroup* g = named("Washers", 3);
    EXPECT_EQ(drw_modified, 1);
    drw_modified = 0;
    grp_reading = 1;
    SolidGroup* h = named("Screws", 4);
    grp_delete(h);
    EXPECT_EQ(drw_modified, 0);
    grp_reading = 0;
    grp_delete(g);
    EXPECT_EQ(drw_modified, 1);
    drw_modified = 0;
    named("Rings", 5);
    drw_modified = 0;
    grp_free_all();   // the model going away is no change of it
    EXPECT_EQ(drw_modified, 0);
}

// A plate with three identical copies, each in a placement of its own, one
// of them deleted (its entry excluded); a pin is cut from the plate.
struct Copies : Groups {
    SolidRecord* plate = nullptr;
    SolidRecord* copy[3] = {};
    Transform3D where[3];
    void SetUp() override
    {
        Groups::SetUp();
        plate = block(0, 0, 30, 10, 5);
        for (int k = 0; k < 3; ++k) {
            copy[k] = bool_copy_solid(plate, 0, 4);
            ASSERT_NE(copy[k], nullptr);
            where[k] = quarter_turn(100.0 * (k + 1), 7.0 * k, 3.0 * k);
            move(copy[k], where[k]);
        }
        grp_solid_leave_all(copy[2], 0, 1);
    }
};

TEST_F(Copies, ABooleanOnOneCopyIsCarriedOverToTheOtherLiveCopiesInTheirPlacements)
{
    SolidGroup* g = grp_copy_group_of(plate);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->member_count, 4);
    std::vector<Point3D> excluded_before(copy[2]->vertices, copy[2]->vertices + copy[2]->vertex_count);

    SolidRecord* pin = block(4, 4, 6, 6, 5);
    SolidRecord* pin_copy = bool_copy_solid(pin, 0, 4);   // the tool is a copy too
    ASSERT_NE(pin_copy, nullptr);
    PartSnapshot* saved = nullptr;
    grp_carry_over(0, plate, pin, &saved, 0, nullptr, BOOL_DIFFERENCE);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_DIFFERENCE, pin, plate), 1);
    bool_add_links(BOOL_DIFFERENCE, 0, nullptr, plate, pin);
    sol_next_combo = 40;
    PartSnapshot* list = saved;
    EXPECT_EQ(grp_carry_over(1, plate, pin, &list, 0, nullptr, BOOL_DIFFERENCE), 1);

    double volume = 30 * 10 * 5 - 2 * 2 * 5;
    EXPECT_NEAR(bool_test::figures(plate).volume, volume, 1e-6);
    // Each live copy: a tree root of its own with a new tree id, the same
    // shape in its own placement.
    std::set<int32_t> trees;
    for (int k = 0; k < 2; ++k) {
        SolidRecord* c = copy[k];
        EXPECT_EQ(parts(c), 2) << k;
        EXPECT_EQ(c->root, c);
        EXPECT_EQ(c->root_id, c->id);
        EXPECT_EQ(c->next_part->root, c);
        EXPECT_EQ(c->next_part->combo, c->combo);
        trees.insert(c->combo);
        bool_test::Figures f = bool_test::figures(c);
        EXPECT_NEAR(f.volume, volume, 1e-6) << k;
        EXPECT_TRUE(f.closed) << k;
        std::vector<Point3D> expected = placed(plate, where[k]);
        ASSERT_EQ(c->vertex_count, (int32_t)expected.size()) << k;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(c->vertices[i].x, expected[i].x, 1e-9) << k << ' ' << i;
            EXPECT_NEAR(c->vertices[i].y, expected[i].y, 1e-9) << k << ' ' << i;
            EXPECT_NEAR(c->vertices[i].z, expected[i].z, 1e-9) << k << ' ' << i;
        }
        EXPECT_TRUE(c->solid_flags & SOL_FL_COPY_MEMBER);
    }
    EXPECT_EQ(trees, (std::set<int32_t>{41, 43}));
    EXPECT_EQ(sol_next_combo, 44);
    // The deleted copy stays as it was.
    EXPECT_EQ(copy[2]->link_count, 0);
    EXPECT_EQ(copy[2]->next_part, nullptr);
    ASSERT_EQ(copy[2]->vertex_count, (int32_t)excluded_before.size());
    for (size_t i = 0; i < excluded_before.size(); ++i) EXPECT_EQ(copy[2]->vertices[i].x, excluded_before[i].x);
    // The tool left its own copy group, whose other member stays behind alone.
    EXPECT_EQ(pin->root, plate);
    EXPECT_EQ(grp_copy_group_of(pin), nullptr);
    SolidGroup* pins = grp_copy_group_of(pin_copy);
    ASSERT_NE(pins, nullptr);
    EXPECT_EQ(pins->member_count, 1);
    // The plate and its copies stay one group.
    EXPECT_EQ(grp_copy_group_of(copy[0]), g);
    EXPECT_EQ(g->member_count, 4);
}

TEST_F(Copies, TheBooleanCommandCarriesOverAndEvaluationKeepsTheCopiesAlike)
{
    SolidRecord* pin = block(4, 4, 6, 6, 5);
    ASSERT_EQ(bool_combine_pair({plate, pin, BOOL_DIFFERENCE}), 0);
    double volume = 30 * 10 * 5 - 2 * 2 * 5;
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(bool_test::figures(copy[k]).volume, volume, 1e-6) << k;
    // A second Boolean on a copy, not the original: the plate follows.
    SolidRecord* second = block(20, 3, 24, 7, 5);
    move(second, where[0]);
    ASSERT_EQ(bool_combine_pair({copy[0], second, BOOL_DIFFERENCE}), 0);
    volume -= 4 * 4 * 5;
    EXPECT_NEAR(bool_test::figures(copy[0]).volume, volume, 1e-6);
    EXPECT_NEAR(bool_test::figures(plate).volume, volume, 1e-6);
    EXPECT_NEAR(bool_test::figures(copy[1]).volume, volume, 1e-6);
    EXPECT_EQ(parts(plate), 3);
    // Re-evaluating the plate's tree gives every copy the same shape again.
    int merge = 0;
    EXPECT_EQ(bool_rebuild_solid(plate, plate->combo, 1, 0, 1, &merge), 1);
    for (SolidRecord* s : {plate, copy[0], copy[1]}) {
        bool_test::Figures f = bool_test::figures(s);
        EXPECT_NEAR(f.volume, volume, 1e-6);
        EXPECT_TRUE(f.closed);
    }
}

TEST_F(Copies, LeavingTheGroupEndsTheFollowing)
{
    SolidGroup* g = grp_copy_group_of(plate);
    EXPECT_EQ(grp_leave_copy_group(copy[0]), g);
    EXPECT_FALSE(copy[0]->solid_flags & SOL_FL_COPY_MEMBER);
    EXPECT_EQ(g->member_count, 3);
    SolidRecord* pin = block(4, 4, 6, 6, 5);
    ASSERT_EQ(bool_combine_pair({plate, pin, BOOL_DIFFERENCE}), 0);
    EXPECT_EQ(copy[0]->link_count, 0);
    EXPECT_NEAR(bool_test::figures(copy[0]).volume, 30 * 10 * 5, 1e-6);
    EXPECT_NEAR(bool_test::figures(copy[1]).volume, 30 * 10 * 5 - 20, 1e-6);
    // Two members left alive: the group outlives a purge; deleting it
    // clears every member's bits.
    grp_purge_copy_groups();
    EXPECT_EQ(grp_copy_group_of(plate), g);
    grp_delete_copy_group(g);
    for (SolidRecord* s : {plate, copy[1], copy[2]}) EXPECT_FALSE(s->solid_flags & SOL_FL_COPY_MEMBER);
}

// Command 395 picks among the identical copies only and asks before a copy
// leaves; the picks come from a list, the answers from played records.
struct UnlinkCommand : Groups {
    static std::deque<SolidRecord*>& picks()
    {
        static std::deque<SolidRecord*> q;
        return q;
    }
    // The solids pickable at each pick.
    static std::vector<std::set<SolidRecord*>>& pickable()
    {
        static std::vector<std::set<SolidRecord*>> seen;
        return seen;
    }
    void SetUp() override
    {
        Groups::SetUp();
        picks().clear();
        pickable().clear();
        dlg_macro_source_clear();
        bool_pick_host = {};
        bool_pick_host.pick = [](const char*, SolidRecord** out) {
            std::set<SolidRecord*> now;
            for (SolidRecord* s = sol_list_head; s; s = s->next)
                if (s->display_flags & SOL_DSP_PICKABLE) now.insert(s);
            pickable().push_back(now);
            if (picks().empty()) {
                sys_go_on = 0;
                return 0;
            }
            *out = picks().front();
            picks().pop_front();
            return 1;
        };
    }
    void TearDown() override
    {
        dlg_macro_source_clear();
        sys_go_on = 1;
        bool_pick_host = {};
        Groups::TearDown();
    }
    void answers(std::initializer_list<int32_t> yes_no)
    {
        for (int32_t v : yes_no) dlg_macro_source_add(8, &v, 4);
        dlg_macro_source_play();
    }
};

TEST_F(UnlinkCommand, TheCopyLeavesItsGroupWhichStaysWithOneMemberUntilTheDrawingIsReadAgain)
{
    SolidRecord* plate = block(0, 0, 30, 10, 5);
    SolidRecord* copy = bool_copy_solid(plate, 0, 4);
    SolidRecord* plain = block(50, 0, 60, 10, 5);
    ASSERT_NE(copy, nullptr);
    for (SolidRecord* s : {plate, copy, plain}) s->display_flags |= SOL_DSP_PICKABLE;
    SolidGroup* g = grp_copy_group_of(plate);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->member_count, 2);

    // No keeps the copy in its group and picks again; yes takes it out.
    picks() = {copy, copy};
    answers({0, 1});
    drw_modified = 0;
    grp_unlink_copy_cmd();
    // Only copies can be picked: both until the yes, then the plate alone.
    using Seen = std::set<SolidRecord*>;
    EXPECT_EQ(pickable(), (std::vector<Seen>{{plate, copy}, {plate, copy}, {plate}}));
    EXPECT_TRUE(plain->display_flags & SOL_DSP_PICKABLE) << "the others are pickable again afterwards";
    EXPECT_FALSE(plain->display_flags & SOL_DSP_EXCLUDED);
    EXPECT_EQ(grp_copy_group_of(copy), nullptr);
    EXPECT_FALSE(copy->solid_flags & SOL_FL_COPY_MEMBER);
    EXPECT_EQ(drw_modified, 1);
    // The group stays behind with its one member ...
    EXPECT_EQ(grp_by_number(g->number), g);
    EXPECT_EQ(g->member_count, 1);
    EXPECT_EQ(g->members->solid, plate);
    // ... and no Boolean on the copy reaches the plate any more.
    ASSERT_EQ(bool_combine_pair({copy, block(4, 4, 6, 6, 5), BOOL_DIFFERENCE}), 0);
    EXPECT_NEAR(bool_test::figures(plate).volume, 30 * 10 * 5, 1e-6);

    // Undo puts the copy back into its group.
    sol_undo_redo(0);   // the Boolean
    sol_undo_redo(0);   // the leaving
    EXPECT_EQ(grp_copy_group_of(copy), g);
    EXPECT_EQ(g->member_count, 2);
    sol_undo_redo(1);
    EXPECT_EQ(grp_copy_group_of(copy), nullptr);

    // Reading the drawing again purges the group of one member.
    int32_t number = g->number;
    grp_purge_copy_groups();
    EXPECT_EQ(grp_by_number(number), nullptr);
    EXPECT_EQ(grp_copy_group_of(plate), nullptr);
}

}  // namespace
