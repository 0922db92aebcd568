// Assembly links: the reload of linked solids from their part drawings with
// the failure list and its repairs, the write-back on saving, the hand-over
// of a link through a Boolean, the adoption of an inserted part drawing and
// commands 408 and 410.  The part drawings are stood in for by a table of
// files, so that what a reload does with a read's result is seen alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/sys_settings.h"
#include "files/formats/dwb_3d.h"
#include "model2d/drw_slots.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/link_groups.h"
#include "solidops/groups/link_part.h"
#include "solidops/tests/bool_figures.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_user.h"

namespace {

// A part drawing as the tests see it: what reading it gives, the block its
// part is, and what writing it back does.
struct FakePart {
    int read_result = 0;
    double x0 = 0, x1 = 1;   // the part: a block from x0 to x1, 1 deep and high
    int write_result = 0;
    int reads = 0, writes = 0;
};
std::map<std::string, FakePart>& parts()
{
    static std::map<std::string, FakePart> p;
    return p;
}

SolidRecord* block(double x0, double y0, double x1, double y1, double h)
{
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(x0, y0, x1, y1));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, h);
    if (!s) return nullptr;
    sol_xf_identity(&s->placement);
    sol_insert(s, 1);
    return s;
}

int solid_count()
{
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) ++n;
    return n;
}

bool in_list(const SolidRecord* s)
{
    for (SolidRecord* t = sol_list_head; t; t = t->next)
        if (t == s) return true;
    return false;
}

// A solid replaced is looked for by its number: the memory of one deleted
// may hold a solid read in its place.
bool id_in_list(int32_t id)
{
    for (SolidRecord* t = sol_list_head; t; t = t->next)
        if (t->id == id) return true;
    return false;
}

std::vector<SolidGroup*> groups_of(int kind)
{
    std::vector<SolidGroup*> out;
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (g->kind & kind) out.push_back(g);
    return out;
}

SolidRecord* only_member(const SolidGroup* g) { return g && g->member_count == 1 ? g->members->solid : nullptr; }

SolidGroup* part_group_for(SolidRecord* s, const char* path, const char* user)
{
    SolidGroup* g = link_group_new(s, path, 0);
    g->kind = (uint8_t)((g->kind & ~GRP_LINK) | GRP_PART);
    if (user) {
        g->link->drawings = (char(*)[LINK_NAME_SIZE])calloc(1, LINK_NAME_SIZE);
        snprintf(g->link->drawings[0], LINK_NAME_SIZE, "%s", user);
        g->link->drawing_count = 1;
    }
    return g;
}

Transform3D shifted(double dx, double dy, double dz) { return Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {dx, dy, dz}}; }

}  // namespace

// The part drawings of the table: reading one puts its part into the model
// with a part-definition group, as the drawing reader does.
int link_read_part(int from_file, int, const char* path, SolidRecord** content, SolidGroup** part_group)
{
    *content = nullptr;
    *part_group = nullptr;
    auto it = parts().find(from_file && path ? path : "");
    if (it == parts().end()) return LINK_READ_NO_FILE;
    FakePart& p = it->second;
    ++p.reads;
    if (p.read_result < 0) return p.read_result;
    *content = block(p.x0, 0, p.x1, 1, 1);
    *part_group = part_group_for(*content, path, "asm.dwb");
    return 0;
}

int link_write_part(const char* path, SolidRecord*, SolidGroup*)
{
    FakePart& p = parts()[path];
    ++p.writes;
    return p.write_result;
}

void link_save_new_part(SolidRecord*, const char* path, SolidGroup*) { ++parts()[path].writes; }

namespace {

// The solids the next picks give, in order; once they are used up a pick
// ends the command as Esc does.  What could be picked at the last pick.
std::vector<SolidRecord*>& picks_to_come()
{
    static std::vector<SolidRecord*> p;
    return p;
}
std::vector<SolidRecord*>& pickable_at_last_pick()
{
    static std::vector<SolidRecord*> p;
    return p;
}
int pick_next(const char*, SolidRecord** out)
{
    pickable_at_last_pick().clear();
    for (SolidRecord* t = sol_list_head; t; t = t->next)
        if (t->display_flags & SOL_DSP_PICKABLE) pickable_at_last_pick().push_back(t);
    std::vector<SolidRecord*>& picks = picks_to_come();
    if (picks.empty()) {
        sys_go_on = 0;
        inp_break = 1;
        return 0;
    }
    *out = picks.front();
    picks.erase(picks.begin());
    return 1;
}

struct Links : bool_test::Booleans {
    void SetUp() override
    {
        bool_test::Booleans::SetUp();
        grp_free_all();
        sol_undo_record(3, 0, nullptr);
        bool_host_install();
        link_host_install();
        input_timing_choice1 = 2;   // a click on a list entry picks it
        parts().clear();
        picks_to_come().clear();
        bool_pick_host.pick = pick_next;
        link_mode = 0;
        drw_modified = 0;
        inp_break = inp_back = inp_pending_key = 0;
        snprintf(drw_file_name, sizeof drw_file_name, "asm.dwb");
    }
    void TearDown() override
    {
        sol_undo_record(3, 0, nullptr);
        grp_free_all();
        parts().clear();
        bool_pick_host.pick = nullptr;
        link_mode = 0;
        bool_test::Booleans::TearDown();
    }
    // A linked block at x, its part drawing name.
    SolidRecord* linked(double x, const char* name, SolidGroup** g = nullptr)
    {
        SolidRecord* s = block(0, 0, 1, 1, 1);
        s->placement = shifted(x, 0, 0);
        SolidGroup* made = link_group_new(s, name, 1);
        if (g) *g = made;
        link_mode = 1;
        return s;
    }
};

TEST_F(Links, ANewLinkGroupListsTheDrawingAndMarksItsSolid)
{
    SolidRecord* s = block(0, 0, 1, 1, 1);
    SolidGroup* g = link_group_new(s, "C:\\parts\\a.dwb", 1);
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->name, "Ass");
    EXPECT_EQ(g->kind, GRP_LINK);
    EXPECT_EQ(g->number, grp_last_number);
    EXPECT_STREQ(g->link->file_name, "C:\\parts\\a.dwb");
    ASSERT_EQ(g->link->drawing_count, 1);
    EXPECT_STREQ(g->link->drawings[0], "asm.dwb");
    EXPECT_EQ(only_member(g), s);
    EXPECT_TRUE(s->group_flags & SOL_GRP_MEMBER);
    EXPECT_EQ(link_group_new(block(2, 0, 3, 1, 1), "b.dwb", 0)->link->drawing_count, 0);
}

// Three links, one file missing and one in other units: two entries with
// their letters, the third solid reloaded in its own placement.
TEST_F(Links, AReloadListsWhatItCouldNotReadAndReplacesTheRest)
{
    parts()["b.dwb"].read_result = LINK_READ_UNITS;
    parts()["c.dwb"] = FakePart{0, 0, 2};   // the part grew to two units long
    SolidGroup *ga, *gb, *gc;
    SolidRecord* a = linked(0, "a.dwb", &ga);
    SolidRecord* b = linked(5, "b.dwb", &gb);
    SolidRecord* c = linked(10, "c.dwb", &gc);
    SolidGroup* named = grp_new();
    snprintf(named->name, sizeof named->name, "Frame");
    named->kind = GRP_NAMED;
    grp_link_in(named, 1);
    grp_add_solid(c, named, 0, 1, 1);
    c->state_flags |= SOL_ST_HIDDEN;
    std::vector<std::string> shown;
    run_with_user([&] { link_reload_all(0, 0, "asm.dwb", nullptr); },
                  [&] {
                      DialogSeen d = await_item(msg(6008));
                      if (!d) return;
                      shown = rows(d);
                      press(d, msg(2853));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(shown, (std::vector<std::string>{"M  b.dwb", "F  a.dwb"}));   // newest group first
    EXPECT_EQ(only_member(ga), a);
    EXPECT_EQ(only_member(gb), b);
    SolidRecord* now = only_member(gc);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, c);
    EXPECT_FALSE(in_list(c)) << "the replaced solid is deleted for good";
    EXPECT_EQ(solid_count(), 3) << "the part read is deleted again";
    EXPECT_NEAR(now->placement.t.x, 10, 1e-9);
    EXPECT_TRUE(grp_member_of(now, named));
    EXPECT_TRUE(now->state_flags & SOL_ST_HIDDEN);
    EXPECT_TRUE(now->group_flags & SOL_GRP_MEMBER);
    EXPECT_TRUE(groups_of(GRP_PART).empty()) << "the part definition read is dropped";
    ASSERT_EQ(gc->link->drawing_count, 1);
    EXPECT_STREQ(gc->link->drawings[0], "asm.dwb");
    EXPECT_EQ(drw_modified, 2);
    EXPECT_EQ(link_mode, 1);
}

// Dropping an entry deletes its link group and reloads the rest again; an
// entry pointed at another file is read from there in the second run.
TEST_F(Links, RepairedFailuresReloadAgain)
{
    parts()["c.dwb"] = FakePart{0, 0, 1};
    SolidGroup *ga, *gb, *gc;
    linked(0, "a.dwb", &ga);
    SolidRecord* b = linked(5, "b.dwb", &gb);
    linked(10, "c.dwb", &gc);
    (void)b;
    std::vector<std::string> kept_after_back;
    run_with_user([&] { link_reload_all(0, 0, "asm.dwb", nullptr); },
                  [&] {
                      DialogSeen d = await_item(msg(6008));
                      if (!d) return;
                      pick(d, 1);   // "F  a.dwb": drop it
                      DialogSeen fix = await_item(msg(6039));
                      if (!fix) return;
                      click(fix, button_of(fix, msg(6039)));
                      settle(fix);
                      press(fix, msg(2853));
                      d = await_item(msg(6008));
                      if (!d) return;
                      eventually([&] { return rows(d).size() == 2 && rows(d)[1] == "F- a.dwb"; });
                      // Back in the repair dialog leaves the entry as it was,
                      // whatever was chosen in it.
                      pick(d, 1);
                      fix = await_item(msg(6038));
                      if (!fix) return;
                      click(fix, button_of(fix, msg(6038)));
                      settle(fix);
                      press(fix, msg(2839));
                      d = await_item(msg(6008));
                      if (!d) return;
                      settle(d);
                      kept_after_back = rows(d);
                      press(d, msg(2853));
                      // The second run lists b again.
                      DialogSeen again = await_item(msg(6008));
                      if (!again) return;
                      eventually([&] { return rows(again) == std::vector<std::string>{"F  b.dwb"}; });
                      press(again, msg(2853));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(kept_after_back, (std::vector<std::string>{"F  b.dwb", "F- a.dwb"}));
    std::vector<SolidGroup*> links = groups_of(GRP_LINK);
    EXPECT_EQ(links.size(), 2u);
    for (SolidGroup* g : links) EXPECT_STRNE(g->link->file_name, "a.dwb");
    EXPECT_EQ(parts()["c.dwb"].reads, 2) << "the reload ran again from the start";
    EXPECT_EQ(only_member(gb), b) << "an entry left as it was keeps its solid";
}

// An identical copy of a linked solid is replaced by the same read; a
// linked combination is replaced whole.
TEST_F(Links, CopiesAndCombinationsAreReplacedWhole)
{
    parts()["a.dwb"] = FakePart{};
    SolidGroup* ga;
    SolidRecord* s = linked(0, "a.dwb", &ga);
    SolidRecord* t = block(0, 0, 1, 1, 1);
    t->placement = shifted(0, 7, 0);
    SolidGroup* copies = grp_new_copy_group(s);
    grp_join_copy_group(t, copies);

    parts()["b.dwb"] = FakePart{};
    SolidRecord* base = block(20, 0, 22, 2, 1);
    SolidRecord* pin = block(20.5, 0.5, 21, 1, 3);
    ASSERT_EQ(bool_combine_pair({base, pin, BOOL_UNION}), 0);
    SolidRecord* root = base->root ? base->root : base;
    SolidGroup* gb = link_group_new(root, "b.dwb", 1);
    int before = solid_count();
    const int32_t old_ids[4] = {s->id, t->id, base->id, pin->id};

    link_reload_all(0, 0, "asm.dwb", nullptr);
    EXPECT_EQ(parts()["a.dwb"].reads, 1);
    SolidRecord* s2 = only_member(ga);
    ASSERT_NE(s2, nullptr);
    EXPECT_FALSE(id_in_list(old_ids[0]) || id_in_list(old_ids[1]));
    SolidGroup* k = grp_copy_group_of(s2);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->member_count, 2);
    std::vector<double> ys;
    for (GroupMember* m = k->members; m; m = m->next) ys.push_back(m->solid->placement.t.y);
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<double>{0, 7})) << "each copy keeps its placement";

    SolidRecord* r2 = only_member(gb);
    ASSERT_NE(r2, nullptr);
    EXPECT_FALSE(id_in_list(old_ids[2]) || id_in_list(old_ids[3])) << "every part of the combination goes";
    EXPECT_EQ(r2->next_part, nullptr) << "the part read was a single block";
    EXPECT_EQ(solid_count(), before - 1);
}

// An opened assembly keeps a linked solid changed since it was written back;
// an inserted one and a command reload replace it.
TEST_F(Links, ChangedSolidsAreKeptWhenAnAssemblyIsOpened)
{
    struct Case {
        const char* what;
        int inserted;
        bool kept;
    };
    const Case cases[] = {{"opened", 0, true}, {"inserted", 1, false}};
    for (const Case& c : cases) {
        parts().clear();
        grp_free_all();
        solid_test::free_all_solids();
        parts()["a.dwb"] = FakePart{};
        SolidGroup* g;
        SolidRecord* s = linked(0, "a.dwb", &g);
        s->group_flags |= SOL_GRP_CHANGED;
        ASSERT_NE(dwb_3d_link_host.reload_all, nullptr);
        dwb_3d_link_host.reload_all(c.inserted, "asm.dwb", nullptr);
        EXPECT_EQ(only_member(g) == s, c.kept) << c.what;
        EXPECT_EQ(solid_count(), 1) << c.what;
        EXPECT_TRUE(groups_of(GRP_PART).empty()) << c.what;
    }
}

TEST_F(Links, EmptyLinksAreDroppedAndTheModeFollows)
{
    SolidGroup* g = link_group_new(nullptr, "a.dwb", 0);
    link_mode = 1;
    (void)g;
    link_reload_all(0, 0, "asm.dwb", nullptr);
    EXPECT_TRUE(groups_of(GRP_LINK).empty());
    EXPECT_EQ(link_mode, 0);
}

// A changed linked solid is written once; a failed write leaves it changed
// and lists the file.
TEST_F(Links, WriteBackOncePerChange)
{
    parts()["a.dwb"] = FakePart{};
    parts()["b.dwb"] = FakePart{};
    parts()["b.dwb"].write_result = -1;
    SolidRecord* a = linked(0, "a.dwb");
    SolidRecord* b = linked(5, "b.dwb");
    SolidRecord* same = linked(9, "c.dwb");
    a->group_flags |= SOL_GRP_CHANGED;
    b->group_flags |= SOL_GRP_CHANGED;
    std::vector<std::string> listed, asked;
    run_with_user([&] { EXPECT_EQ(link_save_parts(), 1); },
                  [&] {
                      DialogSeen q = await_box(msg(7800));
                      if (!q) return;
                      asked = list_entries(q);
                      press(q, msg(2854));
                      DialogSeen d = await_item(msg(6010));
                      if (!d) return;
                      listed = rows(d);
                      press(d, msg(2853));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"a.dwb", "b.dwb"})) << "one question names both first";
    EXPECT_EQ(listed, std::vector<std::string>{"b.dwb"});
    EXPECT_EQ(parts()["a.dwb"].writes, 1);
    EXPECT_EQ(parts()["c.dwb"].writes, 0) << "unchanged: not written";
    EXPECT_FALSE(a->group_flags & SOL_GRP_CHANGED);
    EXPECT_TRUE(b->group_flags & SOL_GRP_CHANGED);
    EXPECT_FALSE(same->group_flags & SOL_GRP_CHANGED);

    parts()["b.dwb"].write_result = 0;
    run_with_user([&] { link_save_parts(); },
                  [&] {
                      DialogSeen q = await_box(msg(7800));
                      if (!q) return;
                      asked = list_entries(q);
                      press(q, msg(2854));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_EQ(asked, std::vector<std::string>{"b.dwb"});
    link_save_parts();
    EXPECT_EQ(parts()["a.dwb"].writes, 1) << "no change since: nothing written";
    EXPECT_EQ(parts()["b.dwb"].writes, 2) << "written again after the failure, once";
}

// A Boolean whose tool is linked takes the tool out of its link; in a part
// drawing the part definition moves to the result unless it has variants.
TEST_F(Links, ABooleanHandsTheLinkOver)
{
    struct Case {
        const char* what;
        int mode;
        bool variants;
        bool moves;
    };
    const Case cases[] = {
        {"assembly", 1, false, false},
        {"part drawing", 2, false, true},
        {"part drawing, result with variants", 2, true, false},
    };
    SolidVariants v = {};
    for (const Case& c : cases) {
        grp_free_all();
        solid_test::free_all_solids();
        SolidRecord* target = block(0, 0, 2, 2, 1);
        SolidRecord* tool = block(0.5, 0.5, 1, 1, 3);
        SolidGroup* g = link_group_new(tool, "a.dwb", 1);
        if (c.mode == 2) g->kind = GRP_PART;
        link_mode = c.mode;
        SolidRecord other = {};
        if (c.variants) {
            v.chain[0] = &other;
            target->variants = &v;
        }
        EXPECT_EQ(link_hand_over(target, tool), 0) << c.what;
        target->variants = nullptr;
        EXPECT_FALSE(grp_member_of(tool, g)) << c.what;
        EXPECT_EQ(grp_member_of(target, g) != nullptr, c.moves) << c.what;
        EXPECT_EQ(groups_of(GRP_LINK | GRP_PART).size(), 1u) << c.what << ": the group stays";
        EXPECT_EQ(link_hand_over(target, block(5, 0, 6, 1, 1)), -1) << c.what;
    }
    // Through a real union in an assembly: the tool's link goes, the
    // changed result is marked for writing back.
    grp_free_all();
    solid_test::free_all_solids();
    link_mode = 1;
    SolidRecord* target = block(0, 0, 2, 2, 1);
    SolidRecord* tool = block(0.5, 0.5, 1, 1, 3);
    SolidGroup* gt = link_group_new(target, "t.dwb", 1);
    SolidGroup* g = link_group_new(tool, "a.dwb", 1);
    ASSERT_EQ(bool_combine_pair({target, tool, BOOL_UNION}), 0);
    EXPECT_EQ(g->member_count, 0);
    SolidRecord* root = only_member(gt);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->group_flags & SOL_GRP_CHANGED);
}

// An inserted part drawing becomes a link of this drawing, an identical
// copy of a solid already linked to the same file, or nothing in a part
// drawing.
TEST_F(Links, AnInsertedPartDrawingIsAdopted)
{
    // A new link.
    SolidGroup* before = grp_head;
    SolidRecord* s = block(0, 0, 1, 1, 1);
    SolidGroup* read = part_group_for(s, "a.dwb", "other.dwb");
    link_adopt_loaded(before, "a.dwb");
    EXPECT_EQ(read->kind, GRP_LINK);
    EXPECT_EQ(link_mode, 1);
    ASSERT_EQ(read->link->drawing_count, 2);
    EXPECT_STREQ(read->link->drawings[1], "asm.dwb");
    EXPECT_TRUE(s->group_flags & SOL_GRP_MEMBER);

    // The same file again: an identical copy, not a second link.
    before = grp_head;
    SolidRecord* t = block(0, 0, 1, 1, 1);
    part_group_for(t, "a.dwb", "other.dwb");
    link_adopt_loaded(before, "a.dwb");
    EXPECT_EQ(groups_of(GRP_LINK).size(), 1u);
    EXPECT_TRUE(groups_of(GRP_PART).empty());
    SolidGroup* k = grp_copy_group_of(s);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(grp_copy_group_of(t), k);
    EXPECT_EQ(link_group_of(t), nullptr);
    EXPECT_EQ(only_member(read), s);

    // A link left without members takes the inserted solid itself.
    grp_free_all();
    SolidGroup* empty = link_group_new(nullptr, "e.dwb", 1);
    before = grp_head;
    SolidRecord* u = block(0, 0, 1, 1, 1);
    part_group_for(u, "e.dwb", nullptr);
    link_adopt_loaded(before, "e.dwb");
    EXPECT_EQ(groups_of(GRP_LINK | GRP_PART), std::vector<SolidGroup*>{empty});
    EXPECT_EQ(only_member(empty), u);
    EXPECT_TRUE(u->group_flags & SOL_GRP_MEMBER);

    // In a part drawing the inserted part definition is dropped.
    grp_free_all();
    link_mode = 2;
    SolidGroup* own = part_group_for(block(5, 0, 6, 1, 1), "p.dwb", nullptr);
    before = grp_head;
    part_group_for(block(8, 0, 9, 1, 1), "q.dwb", nullptr);
    link_adopt_loaded(before, "q.dwb");
    EXPECT_EQ(groups_of(GRP_PART), std::vector<SolidGroup*>{own});
    EXPECT_EQ(link_mode, 2);
}

// 402 on an existing part drawing offers to link it as it is; a second
// solid linked to the same file is refused with 6053.
TEST_F(Links, LinkingToAnExistingPartDrawing)
{
    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof dir, dir);
    const std::string part = std::string(dir) + "\\linked_part.dwb";
    FILE* f = fopen(part.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("part", f);
    fclose(f);
    snprintf(drw_file_name, sizeof drw_file_name, "%s\\asm.dwb", dir);
    SolidRecord* s = block(0, 0, 1, 1, 1);
    SolidRecord* t = block(3, 0, 4, 1, 1);
    std::vector<SolidRecord*>& picks = picks_to_come();
    picks = {s};
    bool preselected = false;
    run_with_user([] { link_create_cmd(); },
                  [&] {
                      DialogSeen d = await_item(msg(2848));
                      if (!d) return;
                      type(d, field_of(d, msg(2848)), "linked_part.dwb");
                      DialogSeen exists = await_item(msg(6025));
                      if (!exists) return;
                      preselected = checked(exists, button_of(exists, msg(6025))) &&
                                    !checked(exists, button_of(exists, msg(6024)));
                      press(exists, msg(2853));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_TRUE(preselected);
    ASSERT_EQ(groups_of(GRP_LINK).size(), 1u);
    SolidGroup* g = groups_of(GRP_LINK)[0];
    EXPECT_EQ(only_member(g), s);
    EXPECT_STRCASEEQ(g->link->file_name, part.c_str());
    EXPECT_EQ(parts()[g->link->file_name].writes, 0) << "linked unchanged: not written";
    EXPECT_EQ(link_mode, 1);
    EXPECT_EQ(drw_modified, 1);

    picks = {t};
    bool refused = false;
    run_with_user([] { link_create_cmd(); },
                  [&] {
                      DialogSeen d = await_item(msg(2848));
                      if (!d) return;
                      type(d, field_of(d, msg(2848)), "linked_part.dwb");
                      DialogSeen box = await_box(msg(6053));
                      refused = (bool)box;
                      if (box) press(box, msg(2853));
                      d = await_item(msg(2848));
                      if (d) press(d, msg(2837));
                  });
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
    EXPECT_TRUE(refused);
    EXPECT_EQ(groups_of(GRP_LINK).size(), 1u);
    EXPECT_EQ(link_group_of(t), nullptr);
    remove(part.c_str());
}

// Each command refuses the drawing's wrong link mode with its message and
// changes nothing.
TEST_F(Links, CommandsRefuseTheWrongMode)
{
    struct Case {
        const char* what;
        void (*command)();
        int mode;
        bool part_group;
        int message;
    };
    const Case cases[] = {
        {"402 in a part drawing", link_create_cmd, 2, true, 6011},
        {"403 in a part drawing", link_define_part_cmd, 2, true, 6017},
        {"403 in an assembly", link_define_part_cmd, 1, false, 6018},
        {"404 without part drawing", link_undefine_part_cmd, 0, false, 6020},
        {"404 without part definition", link_undefine_part_cmd, 2, false, 6022},
        {"405 without links", link_open_part_cmd, 0, false, 6026},
        {"406 without links", link_break_cmd, 0, false, 6026},
        {"407 in an assembly", link_reassign_part_cmd, 1, false, 6020},
        {"408 without links", link_break_all_cmd, 0, false, 6026},
        {"409 in a part drawing", link_reload_cmd, 2, true, 6026},
    };
    for (const Case& c : cases) {
        grp_free_all();
        if (c.part_group) part_group_for(block(0, 0, 1, 1, 1), "p.dwb", nullptr);
        link_mode = c.mode;
        drw_modified = 0;
        const size_t groups = groups_of(0xFF).size();
        bool said = false;
        run_with_user([&] { c.command(); },
                      [&] {
                          DialogSeen box = await_box(msg(c.message));
                          said = (bool)box;
                          if (box) press(box, msg(2853));
                      });
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{}) << c.what;
        EXPECT_TRUE(said) << c.what;
        EXPECT_EQ(link_mode, c.mode) << c.what;
        EXPECT_EQ(groups_of(0xFF).size(), groups) << c.what;
        EXPECT_EQ(drw_modified, 0) << c.what;
    }
}

// 403 makes the picked solid this drawing's part; 406 breaks one link at a
// time and the drawing stops being an assembly with the last.
TEST_F(Links, DefiningAPartAndBreakingLinks)
{
    std::vector<SolidRecord*>& picks = picks_to_come();
    const std::vector<SolidRecord*>& pickable = pickable_at_last_pick();
    SolidRecord* s = block(0, 0, 1, 1, 1);
    picks = {s};
    link_define_part_cmd();
    std::vector<SolidGroup*> defined = groups_of(GRP_PART);
    ASSERT_EQ(defined.size(), 1u);
    EXPECT_EQ(only_member(defined[0]), s);
    EXPECT_STREQ(defined[0]->link->file_name, "asm.dwb");
    EXPECT_EQ(defined[0]->link->drawing_count, 0);
    EXPECT_EQ(link_mode, 2);

    grp_free_all();
    link_mode = 0;
    SolidRecord* a = linked(0, "a.dwb");
    SolidRecord* b = linked(5, "b.dwb");
    SolidRecord* plain = block(9, 0, 10, 1, 1);
    for (SolidRecord* t : {a, b, plain}) t->display_flags |= SOL_DSP_PICKABLE;
    picks = {a};
    link_break_cmd();   // the pick after a ends the command
    EXPECT_EQ(link_group_of(a), nullptr);
    EXPECT_NE(link_group_of(b), nullptr);
    EXPECT_EQ(link_mode, 1);
    EXPECT_EQ(pickable, std::vector<SolidRecord*>{b}) << "only linked solids can be picked";
    for (SolidRecord* t : {a, b, plain})
        EXPECT_EQ(t->display_flags & (SOL_DSP_PICKABLE | SOL_DSP_EXCLUDED), SOL_DSP_PICKABLE)
            << "pickability is given back after the pick";
    picks = {b};
    link_break_cmd();
    EXPECT_TRUE(groups_of(GRP_LINK).empty());
    EXPECT_EQ(link_mode, 0);
}

// 408: "no" keeps the assembly and its links; "yes" breaks them all.
TEST_F(Links, BreakingAllLinksOnlyWhenConfirmed)
{
    linked(0, "a.dwb");
    linked(5, "b.dwb");
    for (const char* answer : {"no", "yes"}) {
        const bool yes = std::string(answer) == "yes";
        run_with_user([] { link_break_all_cmd(); },
                      [&] {
                          DialogSeen d = await_box(msg(6031));
                          if (d) press(d, msg(yes ? 2854 : 2855));
                      });
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{}) << answer;
        EXPECT_EQ(link_mode, yes ? 0 : 1) << answer;
        EXPECT_EQ(groups_of(GRP_LINK).size(), yes ? 0u : 2u) << answer;
    }
}

// 410: each box keeps its two bits equal; OK stores them, Cancel does not.
TEST_F(Links, TheOptionsDialogKeepsItsBitsInPairs)
{
    struct Case {
        const char* what;
        int before;
        std::vector<int> clicked;   // 0 parts, 1 assemblies, 2 notice
        int button;
        int after;
    };
    const Case cases[] = {
        {"start values, assemblies on", 7, {1}, 2853, 0x1F},
        {"parts off, notice off", 0x1F, {0, 2}, 2853, 0x18},
        {"a half pair is made whole", 0x1 | 0x10, {}, 2853, 0x3},
        {"cancel discards", 7, {0, 1}, 2837, 7},
    };
    for (const Case& c : cases) {
        link_options = c.before;
        std::vector<bool> ticked;
        run_with_user([] { link_options_dlg(); },
                      [&] {
                          DialogSeen d = await_item(msg(6048));
                          if (!d) return;
                          const int boxes[3] = {button_of(d, msg(6094)), button_of(d, msg(6095)),
                                                button_of(d, msg(6051))};
                          for (int b : boxes) ticked.push_back(checked(d, b));
                          for (int k : c.clicked) click(d, boxes[k]);
                          settle(d);
                          press(d, msg(c.button));
                      });
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(ticked, (std::vector<bool>{(c.before & 1) != 0, (c.before & 8) != 0, (c.before & 4) != 0}))
            << c.what;
        EXPECT_EQ(link_options, c.after) << c.what;
    }
    link_options = 7;
}

}  // namespace
