// Groups of solids the user makes: merged groups cutting their members while
// switched on, their refusals, taking and giving back the merged solid; the
// name checks and member removal of named groups; hiding, shading,
// suppressing and showing the solids of named groups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/msg_format.h"
#include "solid3d/input/sol_move.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_manager.h"
#include "solidops/groups/grp_merged.h"
#include "solidops/groups/grp_visibility.h"
#include "solidops/tests/bool_figures.h"

namespace {

using solid_test::messages;

// An extruded box [x0, x1] x [y0, y1] x [0, h]: it regenerates from its profile.
SolidRecord* block(double x0, double y0, double x1, double y1, double h)
{
    // No placement is set here. The one test that moves solids gives its blocks an identity
    // placement itself and regenerates them before it starts.
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(x0, y0, x1, y1));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, h);
    // A failed build inserts nothing and hands back null, so a caller that uses the result
    // unchecked relies on a valid rectangle and height.
    if (s) sol_insert(s, 1);
    return s;
}

// The volume of a solid with the faces its counterparts cut into it: they
// stay with the counterparts, on the member's vertices.
double volume(SolidRecord* s)
{
    // Every group is asked for an entry of this solid, because one solid can be cut by several
    // groups at once. A box of 1000 cut by two groups that take 200 each is measured as 600, and
    // with no entries the solid is measured as it stands.
    std::vector<SolidRecord*> cuts;
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (MergeCounterpart* e = g->merge ? grp_merge_entry_of(g->merge, s) : nullptr) cuts.push_back(e->counterpart);
    // A solid in a combination already has further parts on its chain, so the cuts must go behind
    // the last of them. Must not be called between grp_merge_attach(1) and grp_merge_attach(0):
    // the counterpart would then already be the last part and would be linked to itself, and the
    // chain would never end.
    SolidRecord* last = s;
    while (last->next_part) last = last->next_part;
    // The old end of the chain is remembered before last moves on, since it is the place where the
    // borrowed counterparts are cut off again.
    SolidRecord* end = last;
    for (SolidRecord* c : cuts) {
        last->next_part = c;
        last = c;
    }
    double v = bool_test::figures(s).volume;
    // The chain is put back as it was, because the tests check that a member's next_part stays
    // null while its group is on. Clearing next_part of the counterparts as well takes each of
    // them to be a single part.
    end->next_part = nullptr;
    for (SolidRecord* c : cuts) c->next_part = nullptr;
    return v;
}

// The expected text comes from the same message table as the text shown, so the tests depend on
// message numbers and not on wording. A name is passed only for a message that has one to fill in.
std::string text_of(int number, const char* name = nullptr)
{
    char t[400];
    if (name) msg_format(t, sizeof t, number, "s*", name);
    else snprintf(t, sizeof t, "%s", msg_text(number));
    return t;
}

// Makes a group directly, without the manager's commands and so without their name check, which
// lets a test set up any kind. A name longer than the field is cut short by snprintf.
SolidGroup* new_group(uint8_t kind, const char* name)
{
    SolidGroup* g = grp_new();
    snprintf(g->name, sizeof g->name, "%s", name);
    g->kind = kind;
    // The zeroed record means switched off, no merged solid and no counterparts. Loops over the
    // groups use a null merge to skip the other kinds.
    if (kind == GRP_MERGED) g->merge = (MergeRecord*)calloc(1, sizeof(MergeRecord));
    // Counting up grp_last_number itself keeps the numbers of one test distinct; tests look groups
    // up by number. The 0 given to grp_link_in leaves this number in place.
    g->number = ++grp_last_number;
    grp_link_in(g, 0);
    return g;
}

// Looks at solid_flags only; bits of state_flags and group_flags are tested directly. With a mask
// of several bits, one set bit is enough for true.
bool has_bit(const SolidRecord* s, int32_t bit) { return (s->solid_flags & bit) != 0; }

// Fixture for groups a user makes. It begins with an empty group list on top of the Boolean
// fixture and, at the end, takes the groups down before the base class clears the solids.
struct UserGroups : bool_test::Booleans {
    void SetUp() override
    {
        bool_test::Booleans::SetUp();
        grp_free_all();
        bool_host_install();
    }
    void TearDown() override
    {
        // The groups go first, while the solids that their member entries and merge records point
        // at still exist.
        grp_free_all();
        // Merged solids are auxiliary: the store keeps those; the test frees them.
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->solid_flags &= ~SOL_AUXILIARY;
        sol_undo_record(3, 0, nullptr);
        bool_test::Booleans::TearDown();
    }
    // A merged group whose merged solid is taken from a new block.
    SolidGroup* merged_group(const char* name, double x0, double y0, double x1, double y1)
    {
        // The tool block is 10 high, like the boxes used as members, so a cut goes through their
        // full height and volumes follow from the x range alone.
        SolidGroup* g = new_group(GRP_MERGED, name);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_EQ(grp_merge_take(g, block(x0, y0, x1, y1, 10)), 1);
        return g;
    }
};

// ------------------------------------------------------------ merged groups

TEST_F(UserGroups, SwitchingOnCutsAStandAloneMemberAndSwitchingOffMakesItWholeAgain)
{
    // The box holds 1000. The merged solid spans x 5 to 15 and reaches 2 past the box on both y
    // sides, so it takes away x 5 to 10 in full: 5 * 10 * 10 = 500 is left.
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidGroup* g = merged_group("half", 5, -2, 15, 12);
    SolidRecord* merged = g->merge->result;
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(has_bit(merged, SOL_AUXILIARY) && has_bit(merged, SOL_FL_SUPPRESSED));
    EXPECT_TRUE(merged->state_flags & SOL_ST_HIDDEN);
    grp_add_solid(box, g, 0, 1, 1);
    // Building the group has changed the drawing already; the reset lets the last check speak for
    // the switching alone.
    drw_modified = 0;

    EXPECT_EQ(grp_merge_switch(g), 1);
    EXPECT_TRUE(g->merge->state & GRP_MERGE_ON);
    EXPECT_TRUE(has_bit(box, SOL_FL_MERGED));
    EXPECT_NEAR(volume(box), 500, 1e-6);
    ASSERT_NE(g->merge->counterparts, nullptr);
    // With one member that is met there is one entry, so the head of the list is the box's
    // counterpart. The pointer must not be used after the switch-off below, which empties the
    // list.
    SolidRecord* c = g->merge->counterparts->counterpart;
    EXPECT_EQ(g->merge->counterparts->member, box);
    EXPECT_TRUE(has_bit(c, SOL_AUXILIARY) && has_bit(c, SOL_FL_SUPPRESSED));
    EXPECT_TRUE(c->group_flags & SOL_GRP_NOT_SAVED) << "a counterpart is never written";
    EXPECT_EQ(c->root, c);
    EXPECT_EQ(box->next_part, nullptr) << "the counterpart does not stay on the member's chain";
    EXPECT_EQ(grp_merge_count(1, 0, box), 1);
    EXPECT_EQ(grp_merge_count(0, 0, nullptr), 1);
    EXPECT_EQ(grp_in_active_merge(box, g), 1);

    // The same call turns the group off again and answers 1 both ways, so the result says that the
    // switch worked and not which state it led to; that is in GRP_MERGE_ON.
    EXPECT_EQ(grp_merge_switch(g), 1);
    EXPECT_FALSE(g->merge->state & GRP_MERGE_ON);
    EXPECT_FALSE(has_bit(box, SOL_FL_MERGED));
    EXPECT_EQ(g->merge->counterparts, nullptr);
    EXPECT_NEAR(volume(box), 1000, 1e-6);
    EXPECT_EQ(grp_in_active_merge(box, g), 0);
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        EXPECT_TRUE(s == box || s == merged) << "no counterpart is left in the solid list";
    EXPECT_EQ(drw_modified, 1);
}

TEST_F(UserGroups, AMergedSolidMeetingNoMemberLeavesTheGroupOffWithItsMessage)
{
    // The box ends at x 10 and the merged solid begins at 50, so nothing can be cut. The refusal
    // has to leave no trace: no flag on the box, no counterpart and the volume unchanged.
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidGroup* g = merged_group("far", 50, 50, 60, 60);
    grp_add_solid(box, g, 0, 1, 1);
    EXPECT_EQ(grp_merge_switch(g), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], text_of(MSG(6084)));
    EXPECT_FALSE(g->merge->state & GRP_MERGE_ON);
    EXPECT_FALSE(has_bit(box, SOL_FL_MERGED));
    EXPECT_EQ(g->merge->counterparts, nullptr);
    EXPECT_NEAR(volume(box), 1000, 1e-6);
}

TEST_F(UserGroups, ASolidInTwoGroupsThatAreOnShowsBothCutsAndKeepsTheOtherWhenOneGoesOff)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    // The two tools take x 8 to 10 and x 0 to 2, 200 each, and do not overlap. So the volume tells
    // which cuts are in place: 600 with both, 800 with b alone, 1000 with none.
    SolidGroup* a = merged_group("a", 8, -2, 15, 12);
    SolidGroup* b = merged_group("b", -5, -2, 2, 12);
    grp_add_solid(box, a, 0, 1, 1);
    grp_add_solid(box, b, 0, 1, 1);
    EXPECT_EQ(grp_merge_switch(a), 1);
    EXPECT_EQ(grp_merge_switch(b), 1);
    EXPECT_NEAR(volume(box), 600, 1e-6);
    EXPECT_EQ(grp_merge_count(1, 0, box), 2);
    EXPECT_EQ(grp_merge_switch(a), 1);
    EXPECT_TRUE(has_bit(box, SOL_FL_MERGED)) << "still a member of b, which is on";
    EXPECT_NEAR(volume(box), 800, 1e-6);
    EXPECT_EQ(grp_merge_switch(b), 1);
    EXPECT_NEAR(volume(box), 1000, 1e-6);
}

TEST_F(UserGroups, TheActionsOfCommand411RefuseWithTheirMessages)
{
    // The order of the calls matters throughout this test, since the messages are compared as one
    // list at the end.
    SolidRecord* box = block(0, 0, 10, 10, 10);
    // An ordinary block that is made a copy only by entering it in a GRP_COPIES group further
    // down; the refusal is decided by membership and not by shape.
    SolidRecord* copy = block(20, 0, 30, 10, 10);
    SolidRecord* grouped = block(40, 0, 50, 10, 10);
    SolidGroup* named = new_group(GRP_NAMED, "n");
    grp_add_solid(grouped, named, 0, 1, 1);
    SolidGroup* empty = new_group(GRP_MERGED, "empty");

    // No merged solid yet: switching and giving back refuse.
    EXPECT_EQ(grp_merge_switch(empty), 0);
    EXPECT_EQ(grp_merge_give_back(empty), 0);
    // A solid that belongs to a group cannot become the merged solid.
    EXPECT_EQ(grp_merge_take(empty, grouped), 0);
    EXPECT_EQ(empty->merge->result, nullptr);
    // A merged solid but no member.
    EXPECT_EQ(grp_merge_take(empty, block(5, -2, 15, 12, 10)), 1);
    // Taking a second solid while the group holds one answers -1, apart from the 0 given for a
    // solid that may not be taken.
    EXPECT_EQ(grp_merge_take(empty, block(5, -2, 15, 12, 10)), -1);
    EXPECT_EQ(grp_merge_switch(empty), 0);

    // Now the group has both a merged solid and a member, the two things whose absence made the
    // switches above refuse.
    grp_add_solid(box, empty, 0, 1, 1);
    ASSERT_EQ(grp_merge_switch(empty), 1);
    // Deleting the group or giving its solid back while it is on.
    EXPECT_EQ(grp_merge_delete(empty), 0);
    EXPECT_EQ(grp_merge_give_back(empty), 0);

    // A member of a group that is on, and an identical copy of one, are
    // refused for Booleans.
    SolidGroup* copies = new_group(GRP_COPIES, "Id");
    // Box is in the merged group that is on and also in the copy group, so its fellow copy must be
    // refused through it, with a message of its own. The last two calls add no message: a second
    // argument of 1 refuses silently, and a solid of a named group is not refused.
    grp_add_solid(box, copies, 0, 1, 1);
    grp_add_solid(copy, copies, 0, 1, 1);
    EXPECT_EQ(grp_refuse_if_merged(box, 0), 1);
    EXPECT_EQ(grp_refuse_if_merged(copy, 0), 1);
    EXPECT_EQ(grp_refuse_if_merged(copy, 1), 1);
    EXPECT_EQ(grp_refuse_if_merged(grouped, 0), 0);

    // In call order: switching and giving back without a merged solid, taking the grouped solid,
    // taking a second solid, switching without a member, deleting and giving back while on, then
    // the Boolean refusals for the member and for its copy.
    std::vector<std::string> want = {text_of(MSG(6079)), text_of(MSG(6079)), text_of(MSG(6077)),
                                     text_of(MSG(6075)), text_of(MSG(6081)), text_of(MSG(6080)),
                                     text_of(MSG(6080)), text_of(MSG(6056)), text_of(MSG(6057))};
    EXPECT_EQ(messages(), want);
    EXPECT_EQ(grp_in_active_merge(box, empty), 1);
    EXPECT_NE(grp_by_number(empty->number), nullptr) << "the group that is on stays";
}

TEST_F(UserGroups, TakingAndGivingBackTheMergedSolid)
{
    SolidRecord* tool = block(5, -2, 15, 12, 10);
    // The id is read before the take, which moves the tool out of the solid list; the lookup below
    // then shows that no live solid carries it.
    const int32_t id = tool->id;
    SolidGroup* g = new_group(GRP_MERGED, "g");
    ASSERT_EQ(grp_merge_take(g, tool), 1);
    SolidRecord* merged = g->merge->result;
    EXPECT_NE(merged, tool);
    EXPECT_EQ(bool_find_solid_by_id(id), nullptr) << "the picked solid left the model";
    EXPECT_EQ(sol_deleted_head, tool) << "kept for undo";
    EXPECT_EQ(g->merge->result_id, merged->id);

    ASSERT_EQ(grp_merge_give_back(g), 1);
    EXPECT_EQ(g->merge->result, nullptr);
    // Giving back is judged by shape and not by pointer or id, since the solid that returns need
    // not be the record that was picked. Its volume is 10 * 14 * 10 = 1400, and exactly one solid
    // must have it.
    int plain = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        EXPECT_FALSE(has_bit(s, SOL_AUXILIARY));
        EXPECT_FALSE(s->state_flags & SOL_ST_HIDDEN);
        if (std::fabs(volume(s) - 1400) < 1e-6) plain++;
    }
    EXPECT_EQ(plain, 1) << "the solid is back as an ordinary solid";
    EXPECT_TRUE(messages().empty());
}

TEST_F(UserGroups, SelectedMembersCarryTheirCutsIntoAProjectionAndGiveThemBackAfter)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidRecord* other = block(20, 0, 30, 10, 10);
    // Spans x 5 to 35 and so meets both boxes, which gives each a counterpart. That is needed to
    // show that only the selected member gets its cut attached.
    SolidGroup* g = merged_group("g", 5, -2, 35, 12);
    grp_add_solid(box, g, 0, 1, 1);
    grp_add_solid(other, g, 0, 1, 1);
    ASSERT_EQ(grp_merge_switch(g), 1);
    SolidRecord* cut = grp_merge_entry_of(g->merge, box)->counterpart;
    box->selected = 1;
    EXPECT_EQ(grp_merge_attach(1), 1);
    EXPECT_EQ(box->next_part, cut);
    EXPECT_EQ(cut->selected, 1);
    EXPECT_EQ(cut->next_part, nullptr);
    EXPECT_EQ(other->next_part, nullptr) << "an unselected member keeps its chain";
    EXPECT_TRUE(g->aux_flags & GRP_AUX_ATTACHED);
    // The counterpart is only lent to the member's chain, so attaching has to be paired with this
    // call. It answers 0 although it had something to detach.
    EXPECT_EQ(grp_merge_attach(0), 0);
    EXPECT_EQ(box->next_part, nullptr);
    EXPECT_FALSE(g->aux_flags & GRP_AUX_ATTACHED);
    box->selected = 0;
    EXPECT_EQ(grp_merge_attach(1), 0) << "nothing selected";
}

TEST_F(UserGroups, CounterpartsFollowTheirMembersHiddenAndWireStatesThroughTheModellersHooks)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidGroup* g = merged_group("g", 5, -2, 15, 12);
    grp_add_solid(box, g, 0, 1, 1);
    ASSERT_EQ(grp_merge_switch(g), 1);
    SolidRecord* cut = grp_merge_entry_of(g->merge, box)->counterpart;
    // The hooks are function pointers, so they are checked before the calls below; a null one
    // would crash the test instead of failing it.
    ASSERT_TRUE(sol_host.merge_set_flag && sol_host.merge_set_wire);
    // The box's own flag is not touched here. The counterpart takes its state from the value
    // passed in, for the member passed in.
    sol_host.merge_set_flag(box, 1);
    EXPECT_TRUE(cut->state_flags & SOL_ST_HIDDEN);
    sol_host.merge_set_wire(box, 1);
    EXPECT_TRUE(has_bit(cut, SOL_FL_SHADED_EDGES));
    sol_host.merge_set_flag(box, 0);
    sol_host.merge_set_wire(box, 0);
    EXPECT_FALSE(cut->state_flags & SOL_ST_HIDDEN);
    EXPECT_FALSE(has_bit(cut, SOL_FL_SHADED_EDGES));
    // Switched on again, a hidden member's cut is hidden with it.
    ASSERT_EQ(grp_merge_switch(g), 1);
    // Set on the box directly, past the hook, while the group is off and has no counterpart. The
    // new one can learn of it only from its member when the group is switched on.
    box->state_flags |= SOL_ST_HIDDEN;
    ASSERT_EQ(grp_merge_switch(g), 1);
    EXPECT_TRUE(grp_merge_entry_of(g->merge, box)->counterpart->state_flags & SOL_ST_HIDDEN);
}

TEST_F(UserGroups, DeletingTheLastLiveMemberSwitchesTheGroupOff)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidRecord* other = block(20, 0, 30, 10, 10);
    SolidGroup* g = merged_group("g", 5, -2, 35, 12);
    grp_add_solid(box, g, 0, 1, 1);
    grp_add_solid(other, g, 0, 1, 1);
    ASSERT_EQ(grp_merge_switch(g), 1);
    ASSERT_TRUE(sol_host.merge_after_delete);
    // Removing a solid does not switch the group by itself; the hook does that afterwards. It gets
    // no argument, so it has to find the groups without live members on its own.
    sol_remove(box, 0);
    sol_host.merge_after_delete();
    EXPECT_TRUE(g->merge->state & GRP_MERGE_ON) << "one member is left";
    sol_remove(other, 0);
    sol_host.merge_after_delete();
    EXPECT_FALSE(g->merge->state & GRP_MERGE_ON);
    EXPECT_EQ(g->merge->counterparts, nullptr);
    // Both records are read after their removal, so this relies on sol_remove with 0 keeping them
    // in memory.
    EXPECT_FALSE(has_bit(box, SOL_FL_MERGED) || has_bit(other, SOL_FL_MERGED));
}

TEST_F(UserGroups, DeletingAMergedGroupTakesItsMergedSolidAndCounterpartsWithIt)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidGroup* g = merged_group("g", 5, -2, 15, 12);
    grp_add_solid(box, g, 0, 1, 1);
    ASSERT_EQ(grp_merge_switch(g), 1);
    // Switched off first, because deleting a group that is on is refused.
    ASSERT_EQ(grp_merge_switch(g), 1);
    EXPECT_EQ(grp_merge_delete(g), 1);
    EXPECT_EQ(grp_head, nullptr);
    // The box is the only solid left, which shows that the hidden merged solid went with its
    // group, and the box itself has no membership entry any more.
    EXPECT_EQ(sol_list_head, box);
    EXPECT_EQ(box->next, nullptr);
    EXPECT_EQ(box->groups, nullptr);
}

TEST_F(UserGroups, LeavingTheMergedGroupsDropsTheCutsOfTheSolid)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidGroup* g = merged_group("g", 5, -2, 15, 12);
    SolidGroup* named = new_group(GRP_NAMED, "n");
    grp_add_solid(box, g, 0, 1, 1);
    grp_add_solid(box, named, 0, 1, 1);
    ASSERT_EQ(grp_merge_switch(g), 1);
    // Called while the group is on: the solid's counterpart must go together with its entry, or a
    // cut would remain for a solid that is no member.
    grp_leave_merged_groups(box);
    EXPECT_EQ(g->merge->counterparts, nullptr);
    ASSERT_NE(box->groups, nullptr);
    EXPECT_EQ(box->groups->group, named) << "other groups are kept";
    EXPECT_EQ(box->groups->next, nullptr);
    // Null starts at the head of the list, and the named group is passed over. The second argument
    // is a group to leave out, so leaving out the one merged group finds nothing.
    EXPECT_EQ(grp_next_merged(nullptr, nullptr), g);
    EXPECT_EQ(grp_next_merged(g, nullptr), nullptr);
    EXPECT_EQ(grp_next_merged(nullptr, g), nullptr);
}

// ------------------------------------------------------------ named groups

// The selected solids moved by dx (copy mode as given) and committed under
// one step; the number of entries of the working list.
int move_selected(double dx, int copy_mode = 0)
{
    MoveEntry* list = nullptr;
    int count = 0;
    SolidRecord* ref = nullptr;
    // Collecting may add solids that are not selected: a member of a merged group brings the
    // merged solid, so one selected box gives a count of 2. Without a reference solid there is
    // nothing to move and the answer is 0.
    EXPECT_EQ(sol_move_collect(&list, &count, &ref, 1, 1), 0);
    if (!ref) return 0;
    Point3D o = sol_move_origin(ref);
    // The target is the reference solid's origin shifted by dx, so the whole list moves by dx
    // wherever it stands.
    Point3D to = {o.x + dx, o.y, o.z};
    sol_move_apply(MOVE_TO_POINT, list, count, ref, &to, 0, nullptr, nullptr, nullptr, 0, 1);
    // A fresh step is open during the commit so that all its records fall under one number, and
    // closed right after it. That is why one sol_undo_redo(0) takes back the member and the merged
    // solid together.
    sol_undo_open = ++sol_undo_step;
    sol_move_commit(copy_mode, list, count, 0, nullptr, 0);
    sol_undo_open = 0;
    sol_move_finish(list, count, 0, 0);
    free(list);
    return count;
}

double low_x(const SolidRecord* s)
{
    // A start value far beyond the blocks used here; a solid without vertices would give it back.
    // The tests need a position because a volume stays the same in a move.
    double lo = 1e9;
    for (int k = 0; k < s->vertex_count; k++) lo = std::fmin(lo, s->vertices[k].x);
    return lo;
}

// Auxiliary solids that neither a merged group nor one of its cuts holds.
int stray_auxiliary()
{
    // Goes through all the groups for each solid. A count above 0 means that a copy of a merged
    // solid or a dropped counterpart was left in the model, hidden and owned by nobody.
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        bool held = false;
        for (SolidGroup* g = grp_head; g && !held; g = g->next) {
            if (!g->merge) continue;
            held = g->merge->result == s;
            for (MergeCounterpart* c = g->merge->counterparts; c && !held; c = c->next) held = c->counterpart == s;
        }
        // The condition counts as 0 or 1.
        n += has_bit(s, SOL_AUXILIARY) && !held;
    }
    return n;
}

TEST_F(UserGroups, AMovedMemberTakesTheMergedSolidAlongAndUndoBringsBothBack)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidRecord* apart = block(40, 0, 50, 10, 10);
    SolidGroup* g = merged_group("half", 5, -2, 15, 12);
    SolidRecord* merged = g->merge->result;
    for (SolidRecord* s : {box, apart, merged}) {   // placed, as the move tool leaves them
        s->placement = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
        sol_regen(s);
    }
    grp_add_solid(box, g, 0, 1, 1);
    ASSERT_EQ(grp_merge_switch(g), 1);
    ASSERT_NEAR(volume(box), 500, 1e-6);

    // A solid of no merged group moves alone.
    apart->selected = 1, sol_selected_count = 1;
    // One entry, and the merged solid stays at x 5: a group that is on does not pull its merged
    // solid along with a stranger.
    EXPECT_EQ(move_selected(5), 1);
    EXPECT_NEAR(low_x(merged), 5, 1e-9);

    box->selected = 1, sol_selected_count = 1;
    // Two entries for one selected box. The box goes from x 0 to 20 and the merged solid from 5 to
    // 25, so their overlap stays half the box.
    EXPECT_EQ(move_selected(20), 2);
    EXPECT_NEAR(low_x(box), 20, 1e-9);
    EXPECT_NEAR(low_x(merged), 25, 1e-9);
    EXPECT_TRUE(has_bit(merged, SOL_AUXILIARY) && (merged->state_flags & SOL_ST_HIDDEN)) << "still hidden";
    EXPECT_NEAR(volume(box), 500, 1e-6);
    // Made again with the cut it keeps: that is made where the merged
    // solid is now.
    sol_regen(box);
    // Regenerating makes the box anew from its profile, so the cut has to be applied again after
    // it and not before.
    grp_merge_rebuild(0, box);
    EXPECT_NEAR(volume(box), 500, 1e-6);
    // Cut afresh from the merged solid where it is now: the same half.
    ASSERT_EQ(grp_merge_switch(g), 1);
    ASSERT_EQ(grp_merge_switch(g), 1);
    EXPECT_NEAR(volume(box), 500, 1e-6);

    // Copied, the member leaves its copy behind; the merged solid goes on
    // with the member and is not copied.
    box->selected = 1, sol_selected_count = 1;
    // With copy mode 1 the box moves on from x 20 by 30, and the merged solid from 25 to 55. A
    // copied merged solid would show up as a stray auxiliary one.
    EXPECT_EQ(move_selected(30, 1), 2);
    EXPECT_NEAR(low_x(merged), 55, 1e-9);
    EXPECT_EQ(stray_auxiliary(), 0);
    sol_undo_redo(0);
    EXPECT_NEAR(low_x(merged), 25, 1e-9);

    // The first undo took back the move by 30, and this one reaches the move by 20. The two
    // switches in between add no undo step of their own, or this call would take back one of those
    // instead.
    sol_undo_redo(0);
    EXPECT_NEAR(low_x(box), 0, 1e-9);
    EXPECT_NEAR(low_x(merged), 5, 1e-9);
    sol_regen(box);
    grp_merge_rebuild(0, box);
    EXPECT_NEAR(volume(box), 500, 1e-6);
    EXPECT_TRUE(messages().empty());
}

TEST_F(UserGroups, NamesAreCheckedAgainstTheGroupsOfTheirOwnKind)
{
    // The last column is the message number of the refusal, or 0 when the name is accepted. Giving
    // the group itself as self lets it keep its own name, and the same text is free for a group of
    // the other kind.
    SolidGroup* a = new_group(GRP_NAMED, "bolts");
    SolidGroup* m = new_group(GRP_MERGED, "cut");
    struct Case {
        uint8_t kind;
        const SolidGroup* self;
        const char* text;
        int refused;
    } cases[] = {
        {GRP_NAMED, nullptr, "bolts", MSG(5897)}, {GRP_NAMED, a, "bolts", 0},     {GRP_NAMED, nullptr, "", MSG(5896)},
        {GRP_NAMED, nullptr, "cut", 0},           {GRP_MERGED, nullptr, "cut", MSG(6066)},
        {GRP_MERGED, m, "cut", 0},                {GRP_MERGED, nullptr, "bolts", 0},
        {GRP_MERGED, nullptr, "", MSG(6068)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grp_name_check(c.kind, c.self, c.text), c.refused) << c.text << " kind " << (int)c.kind;
}

TEST_F(UserGroups, RemovingAllMembersOfAGroupWithoutLiveMembersChangesNothing)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidGroup* g = new_group(GRP_NAMED, "gone");
    grp_add_solid(box, g, 0, 1, 1);
    // This marks the box's entry as excluded but leaves it in the group, as for a deleted solid.
    // The group then has an entry but no live member, which is why removal refuses and must not
    // drop the entry.
    grp_solid_leave_all(box, 0, 1);
    EXPECT_EQ(grp_remove_all_members(g), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], text_of(MSG(5903), "gone"));
    EXPECT_NE(g->members, nullptr);
    grp_solid_leave_all(box, 0, 0);
    EXPECT_EQ(grp_remove_all_members(g), 1);
    EXPECT_EQ(g->members, nullptr);
    EXPECT_EQ(box->groups, nullptr);
}

// ------------------------------------------------------------ visibility

struct GroupVisibility : UserGroups {
    // The plate with the pin cut from it forms one combination. The other block belongs neither to
    // it nor to the group, so a command that reaches too far shows up on it.
    SolidRecord* plate = nullptr;
    SolidRecord* pin = nullptr;
    SolidRecord* other = nullptr;
    SolidGroup* g = nullptr;
    void SetUp() override
    {
        UserGroups::SetUp();
        plate = block(0, 0, 30, 10, 5);
        pin = block(4, 4, 6, 6, 5);
        ASSERT_EQ(bool_combine_pair({plate, pin, BOOL_DIFFERENCE}), 0);
        other = block(40, 0, 50, 10, 5);
        g = new_group(GRP_NAMED, "pins");
        // Only one part of the combination is a member.
        grp_add_solid(pin, g, 0, 1, 1);
    }
    // Runs one command on the group's members. Action 2 sets the state and 1 takes it back; the
    // answer tells whether a solid changed. The marks are set before each run because a run clears
    // them.
    bool apply(int command, int action)
    {
        for (GroupMember* m = g->members; m; m = m->next) bool_work_flags(m->solid) |= GW_SHOW_MARK;
        return grp_apply_visibility(command, action);
    }
};

TEST_F(GroupVisibility, HidingAGroupHidesTheWholeCombinationOfItsMemberAndShowingBringsItBack)
{
    const int32_t step = sol_undo_step;
    EXPECT_TRUE(apply(GRP_VIS_HIDE, 2));
    EXPECT_TRUE(plate->state_flags & SOL_ST_HIDDEN);
    EXPECT_TRUE(pin->state_flags & SOL_ST_HIDDEN);
    EXPECT_FALSE(other->state_flags & SOL_ST_HIDDEN);
    EXPECT_EQ(sol_undo_step, step + 1) << "one undo step";
    EXPECT_FALSE(apply(GRP_VIS_HIDE, 2)) << "hidden already";
    EXPECT_TRUE(apply(GRP_VIS_HIDE, 1));
    EXPECT_FALSE(plate->state_flags & SOL_ST_HIDDEN);
    EXPECT_FALSE(pin->state_flags & SOL_ST_HIDDEN);
    // A mark left behind would make the next command act on solids nobody chose, so the whole list
    // is checked and not just the group.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        EXPECT_FALSE(bool_work_flags(s) & GW_SHOW_MARK);
        EXPECT_FALSE(s->tree_flags & 0x400);
    }
}

TEST_F(GroupVisibility, WireAndSuppressWorkOnWholeCombinationsAndChangeNothingTwice)
{
    EXPECT_TRUE(apply(GRP_VIS_WIRE, 2));
    // Only the pin was marked; the plate follows as the other part of its combination.
    EXPECT_TRUE(has_bit(plate, SOL_FL_SHADED_EDGES) && has_bit(pin, SOL_FL_SHADED_EDGES));
    EXPECT_FALSE(apply(GRP_VIS_WIRE, 2)) << "all wire already";
    EXPECT_TRUE(apply(GRP_VIS_WIRE, 1));
    EXPECT_FALSE(has_bit(plate, SOL_FL_SHADED_EDGES) || has_bit(pin, SOL_FL_SHADED_EDGES));

    EXPECT_TRUE(apply(GRP_VIS_SUPPRESS, 2));
    EXPECT_TRUE(has_bit(plate, SOL_FL_SUPPRESSED) && has_bit(pin, SOL_FL_SUPPRESSED));
    EXPECT_FALSE(has_bit(other, SOL_FL_SUPPRESSED));
    EXPECT_FALSE(apply(GRP_VIS_SUPPRESS, 2));
    EXPECT_TRUE(apply(GRP_VIS_SUPPRESS, 1));
    EXPECT_FALSE(has_bit(plate, SOL_FL_SUPPRESSED));
    EXPECT_TRUE(plate->state_flags & SOL_ST_PICKED_PART) << "freed solids are highlighted while 400 runs";
}

TEST_F(GroupVisibility, AChangeMarksTheDrawingChangedAndNoChangeLeavesTheMark)
{
    // Hidden, wire and suppressed solids are saved so: quitting must ask.
    const struct {
        // The rows run on one model and depend on their order. Each command sets its state, sets
        // it again with no effect and takes it back, so the next command starts from the first
        // state.
        int command, action;
        bool changes;
    } steps[] = {
        {GRP_VIS_HIDE, 2, true},     {GRP_VIS_HIDE, 2, false},     {GRP_VIS_HIDE, 1, true},
        {GRP_VIS_WIRE, 2, true},     {GRP_VIS_WIRE, 2, false},     {GRP_VIS_WIRE, 1, true},
        {GRP_VIS_SUPPRESS, 2, true}, {GRP_VIS_SUPPRESS, 2, false}, {GRP_VIS_SUPPRESS, 1, true},
    };
    for (const auto& st : steps) {
        // Reset for each row, so that the mark left by one change cannot hide that the next row
        // made none.
        drw_modified = 0;
        EXPECT_EQ(apply(st.command, st.action), st.changes) << st.command << " " << st.action;
        EXPECT_EQ(drw_modified, st.changes ? 1 : 0) << st.command << " " << st.action;
    }
    // Showing the hidden solids again (command 284) likewise.
    EXPECT_TRUE(apply(GRP_VIS_HIDE, 2));
    drw_modified = 0;
    EXPECT_EQ(grp_show_marked(1), 1);
    EXPECT_EQ(drw_modified, 1);
    drw_modified = 0;
    EXPECT_EQ(grp_show_marked(1), 0);
    EXPECT_EQ(drw_modified, 0);
}

TEST_F(GroupVisibility, ShowingHiddenSolidsLeavesAuxiliarySolidsAlone)
{
    // The group is never switched on and has no member; it is here only for its merged solid,
    // which is hidden and auxiliary from the moment it is taken.
    SolidGroup* m = merged_group("m", 45, -2, 55, 12);
    SolidRecord* merged = m->merge->result;
    // Only the hidden merged solid: command 284 has nothing to show.
    grp_unhide_cmd();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], text_of(MSG(3651)));
    EXPECT_EQ(grp_show_marked(1), 0);
    EXPECT_TRUE(merged->state_flags & SOL_ST_HIDDEN);

    EXPECT_TRUE(apply(GRP_VIS_HIDE, 2));
    // Hidden directly and without a mark, to tell the two modes apart: 0 shows only what is
    // marked, 1 shows hidden solids whether marked or not, except auxiliary ones.
    other->state_flags |= SOL_ST_HIDDEN;
    // The marked ones: the group's combination, not the other solid.
    for (GroupMember* e = g->members; e; e = e->next) bool_work_flags(e->solid) |= GW_SHOW_MARK;
    EXPECT_EQ(grp_show_marked(0), 1);
    EXPECT_FALSE(plate->state_flags & SOL_ST_HIDDEN);
    EXPECT_FALSE(pin->state_flags & SOL_ST_HIDDEN);
    EXPECT_TRUE(other->state_flags & SOL_ST_HIDDEN);
    EXPECT_EQ(grp_show_marked(1), 1);
    EXPECT_FALSE(other->state_flags & SOL_ST_HIDDEN);
    EXPECT_TRUE(merged->state_flags & SOL_ST_HIDDEN);
}

}  // namespace
