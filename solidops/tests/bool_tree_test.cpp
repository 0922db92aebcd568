// Combined solids: replaying a construction tree, relinking it from its ids,
// trees that cannot be evaluated, rounding parts that vanish, dissolving,
// copying combinations, marking and pruning; the Boolean command's undo and
// its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_mirror.h"
#include "solid3d/input/sol_move.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_edit.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/tests/bool_figures.h"
#include "solidops/tests/bool_shapes.h"

namespace {

using solid_test::messages;

// An extruded box [x0, x1] x [y0, y1] x [0, h]: it regenerates from its profile.
SolidRecord* block(double x0, double y0, double x1, double y1, double h)
{
    // The profile is a plain rectangle swept to the height h. If the build fails the caller gets
    // null and nothing is inserted in the solid list, so a test that goes on with the result
    // relies on the build having succeeded.
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(x0, y0, x1, y1));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, h);
    if (s) sol_insert(s, 1);
    return s;
}

// What a combined solid looks like from outside: the coordinates, the corner indices of each face,
// and the ids of the parts in chain order. Two evaluations can be compared with it although the
// meshes themselves have been freed and built again in between.
struct Snapshot {
    std::vector<Point3D> vertices;
    std::vector<std::vector<int32_t>> faces;
    std::vector<int32_t> chain;
};

// The vertices come from the root alone, because the faces of the later parts in the chain index
// into the root's vertex array too. The face list of a part starts with a head node that is no
// face, hence the start at faces->next; a part without a list adds its id and no faces.
Snapshot snapshot(SolidRecord* root)
{
    Snapshot s;
    s.vertices.assign(root->vertices, root->vertices + root->vertex_count);
    for (SolidRecord* p = root; p; p = p->next_part) {
        s.chain.push_back(p->id);
        for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
            s.faces.emplace_back(f->vertex_index, f->vertex_index + f->n_vertices);
    }
    return s;
}

bool same(const Snapshot& a, const Snapshot& b)
{
    // The sizes are compared first, so the loop below can index both arrays with one counter.
    // Faces and chain must agree in their order as well, not just as sets.
    if (a.vertices.size() != b.vertices.size() || a.faces != b.faces || a.chain != b.chain) return false;
    // Coordinates are compared for exact equality, without a tolerance: a replay has to do the
    // same arithmetic in the same order as the first evaluation, and a difference in the last bit
    // counts as a change.
    for (size_t i = 0; i < a.vertices.size(); i++)
        if (a.vertices[i].x != b.vertices[i].x || a.vertices[i].y != b.vertices[i].y ||
            a.vertices[i].z != b.vertices[i].z)
            return false;
    return true;
}

// Everything of the model a refused command must leave as it was.
std::string model_dump()
{
    // One text for the whole list, so that a single string comparison finds a change in a solid,
    // in its links or combination ids, in the selection, or in the order of the list. Coordinates
    // are written with nine significant digits, so smaller differences do not show.
    std::string out;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        char line[200];
        snprintf(line, sizeof line, "%d k%d v%d l%d c%d/%d r%d/%d n%d sel%d|", s->id, s->kind, s->vertex_count,
                 s->link_count, s->combo, s->combo_work, s->root_id, s->root_id_work,
                 s->next_part ? s->next_part->id : 0, s->selected);
        out += line;
        for (int i = 0; i < s->vertex_count; i++) {
            snprintf(line, sizeof line, "%.9g,%.9g,%.9g;", s->vertices[i].x, s->vertices[i].y, s->vertices[i].z);
            out += line;
        }
    }
    // The tail holds the undo list's head and the counters, so a refused command that opened a
    // step or used up an id shows as a difference even when the solids are unchanged. solids_of
    // cuts the text at the word "undo ", so that word must stay at the start of the tail and out
    // of the lines above.
    char tail[80];
    snprintf(tail, sizeof tail, "undo %p step %d next %d combo %d", (void*)sol_undo_list, sol_undo_step, sol_next_id,
             sol_next_combo);
    return out + tail;
}

// The solids that the next command will "pick", in the order it asks for them: the tests queue the
// tool first and the target second. The queue is reached through a function because the pick
// callback set in SetUp captures nothing.
std::deque<SolidRecord*>& picks()
{
    static std::deque<SolidRecord*> q;
    return q;
}

// Fixture for combinations made from extruded blocks. It replaces the interactive pick by the
// queue of picks(), and clears the queue for each test so that a solid left over from one test is
// not handed to the next.
struct Tree : bool_test::Booleans {
    void SetUp() override
    {
        bool_test::Booleans::SetUp();
        picks().clear();
        sol_undo_record(3, 0, nullptr);
        bool_pick_host = {};
        bool_pick_host.pick = [](const char*, SolidRecord** out) {
            if (picks().empty()) {
                // An empty queue stands for a user who breaks off: the answer is 0 and the go-on
                // flag is cleared, so a command that asks for more solids than the test queued
                // ends instead of waiting for input.
                sys_go_on = 0;
                return 0;
            }
            *out = picks().front();
            picks().pop_front();
            return 1;
        };
        bool_host_install();
    }
    void TearDown() override
    {
        // The pick host is reset before the base fixture is torn down, so the callback of this
        // fixture does not stay installed for tests of other fixtures.
        bool_pick_host = {};
        sol_undo_record(3, 0, nullptr);
        bool_test::Booleans::TearDown();
    }
    // Three blocks in a row joined: the middle one bridges the outer two,
    // which do not meet without it.
    bool bridged(SolidRecord** left, SolidRecord** middle, SolidRecord** right)
    {
        *left = block(0, 0, 10, 10, 10);
        *middle = block(8, 0, 22, 10, 10);
        *right = block(20, 0, 30, 10, 10);
        // The order matters: the left block ends at x = 10 and the right one starts at 20, so the
        // right one can be joined only after the middle block, 8 to 22, has become part of the
        // left. The left block is the root of the result, 30 x 10 x 10 = 3000 in volume, and the
        // && leaves out the second union if the first fails.
        return bool_combine_pair({*left, *middle, BOOL_UNION}) == 0 && bool_combine_pair({*left, *right, BOOL_UNION}) == 0;
    }
    // A plate minus two pins, made by the call by request.
    SolidRecord* plate_with_two_holes(SolidRecord** pins)
    {
        // The volumes the tests count with: the plate is 30 x 10 x 5 = 1500, the first pin 2 x 2 x
        // 5 = 20 and the second 4 x 4 x 5 = 80, so 1400 remains. The pins are as high as the plate
        // and go right through it. A failed Boolean is noted with EXPECT and not ASSERT, because
        // ASSERT cannot be used in a function that returns a value.
        SolidRecord* plate = block(0, 0, 30, 10, 5);
        pins[0] = block(4, 4, 6, 6, 5);
        pins[1] = block(20, 3, 24, 7, 5);
        for (int k = 0; k < 2; k++) EXPECT_EQ(bool_combine_pair({plate, pins[k], BOOL_DIFFERENCE}), 0);
        return plate;
    }
};

TEST_F(Tree, AReplayGivesTheMeshOfTheBooleansAndTheirChainOrder)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    ASSERT_NE(plate->combo, 0);
    Snapshot first = snapshot(plate);
    EXPECT_EQ(first.chain, (std::vector<int32_t>{plate->id, pins[0]->id, pins[1]->id}));
    EXPECT_NEAR(bool_test::figures(plate).volume, 30 * 10 * 5 - 2 * 2 * 5 - 4 * 4 * 5, 1e-6);
    // A value the call has no reason to produce: if it is still 7 afterwards, the replay did not
    // write to the argument.
    int merge = 7;
    EXPECT_EQ(bool_rebuild_solid(plate, plate->combo, 1, 0, 1, &merge), 1);
    EXPECT_EQ(merge, 7);
    // The comparison is exact, so the replay must give the same vertices in the same order, the
    // same faces and the same chain as the two separate Booleans did.
    EXPECT_TRUE(same(first, snapshot(plate)));
    // The links: the root names both pins as operand subtrees, each pin its partner.
    ASSERT_EQ(plate->link_count, 2);
    EXPECT_EQ(plate->links[0].flags, BOOL_DIFFERENCE | BL_SUBTREE);
    EXPECT_EQ(plate->links[1].operand_id, pins[1]->id);
    EXPECT_EQ(pins[0]->links[0].flags, BOOL_DIFFERENCE);
    EXPECT_EQ(pins[0]->links[0].operand_id, plate->id);
    for (SolidRecord* p : {plate, pins[0], pins[1]}) {
        EXPECT_EQ(p->root, plate);
        EXPECT_EQ(p->root_id, plate->id);
        EXPECT_EQ(p->combo_work, plate->combo);
    }
}

// Strips a finished combination down to its stored ids, then brings it back in two stages: first
// the pointers and the chain from the ids, then the meshes by evaluating the whole model.
TEST_F(Tree, ADrawingReadWithoutChainIsRelinkedFromItsIds)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    Snapshot first = snapshot(plate);
    // As read: the ids and links stored, no chain, no pointers.
    for (SolidRecord* p : {plate, pins[0], pins[1]}) {
        p->next_part = nullptr;
        p->root = p;
        // The flag is cleared along with the operand pointers set to null below. Left set, it
        // would claim resolved links whose pointers are gone.
        bool_work_flags(p) &= ~BW_RESOLVED;
        for (int i = 0; i < p->link_count; i++) p->links[i].operand = nullptr;
    }
    EXPECT_EQ(bool_relink_chain(plate), 1);
    EXPECT_EQ(snapshot(plate).chain, first.chain);
    EXPECT_EQ(plate->links[0].operand, pins[0]);
    EXPECT_EQ(pins[1]->links[0].operand, plate);
    EXPECT_EQ(pins[1]->root, plate);
    // A solid that belongs to no combination has nothing to relink, and the answer is 0 where the
    // plate gave 1.
    EXPECT_EQ(bool_relink_chain(block(50, 50, 51, 51, 1)), 0);
    // Read back as the readers do: the whole model evaluated again.
    for (SolidRecord* p : {plate, pins[0], pins[1]}) sol_regen(p);
    bool_rebuild_all(nullptr, nullptr, 0, 0);
    EXPECT_TRUE(same(first, snapshot(plate)));
    EXPECT_TRUE(messages().empty());
}

// Damages one combination step by step. Each damage must end in -1 with its own message, and the
// last call shows what becomes of a part whose tree is beyond repair.
TEST_F(Tree, TreesThatCannotBeEvaluated)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    // The combination's id is noted now, because the rebuild further down still needs it when the
    // plate has left the model.
    int32_t tree = plate->combo;
    // Removing the root leaves the pins with a root id that names no solid in the list. The
    // evaluation started from a pin must notice this and stop.
    sol_remove(plate, 1);
    BoolEvalRequest q = {pins[0], 0, 0, 0};
    EXPECT_EQ(bool_eval_tree(&q), -1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Internal error v3_4");
    messages().clear();
    // The second damage is a part of a combination that names no root at all. It gets a different
    // message from a root that cannot be found, and the evaluation also drops the part's links.
    pins[1]->root_id = 0;
    q.part = pins[1];
    EXPECT_EQ(bool_eval_tree(&q), -1);
    EXPECT_EQ(messages().at(0), "Internal error v3_3");
    EXPECT_EQ(pins[1]->link_count, 0);
    // Rebuilding what is left dissolves it with message 19.
    messages().clear();
    // Dissolving must leave a usable solid: the pin is out of the combination and has no links,
    // yet it still has a mesh of its own.
    EXPECT_EQ(bool_rebuild_solid(pins[0], tree, 1, 0, 0, nullptr), -1);
    EXPECT_EQ(pins[0]->combo, 0);
    EXPECT_EQ(pins[0]->link_count, 0);
    EXPECT_GT(pins[0]->vertex_count, 0);
    EXPECT_EQ(messages().back(), msg_text(MSG(19)));
}

TEST_F(Tree, LinksThatLeadRoundInACircleFailTheEvaluation)
{
    // As a damaged file can give them: the pin names the plate as its
    // operand subtree too, so the plate and the pin lead to each other.
    SolidRecord* plate = block(0, 0, 30, 10, 5);
    SolidRecord* pin = block(4, 4, 6, 6, 5);
    ASSERT_EQ(bool_combine_pair({plate, pin, BOOL_DIFFERENCE}), 0);
    // This guards the access to links[0] in the next line, which would read past the links if the
    // Boolean had left none.
    ASSERT_EQ(pin->link_count, 1);
    // The plate's link to the pin carries this flag already, as the replay test shows. With it set
    // on the way back too, a walk through subtrees goes from plate to pin to plate without end, so
    // the evaluation has to detect the circle and return -1.
    pin->links[0].flags |= BL_SUBTREE;
    BoolEvalRequest q = {plate, 0, 0, 0};
    EXPECT_EQ(bool_eval_tree(&q), -1);
}

TEST_F(Tree, ARoundingPartThatCannotBeRebuiltVanishesUndoably)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    Snapshot with_pins = snapshot(plate);
    // A rounding tool body joined to the plate with a single link.
    SolidRecord* tool = bool_test::solid_of(bool_test::box(1, 1, 4, 2, 2, 6));
    // Only the kind is changed: the body is a plain box mesh with nothing of a rounding behind it,
    // so an attempt to rebuild it as a rounding must fail. The box reaches from z = 4 to 6 and so
    // overlaps the top layer of the plate, whose height is 5.
    tool->kind = SOL_KIND_ROUNDING;
    ASSERT_EQ(bool_run(0, 0, nullptr, BOOL_JOIN, tool, plate), 1);
    // bool_run combined the meshes; the construction is entered separately here. It gives the
    // plate its third link, the one that must vanish with the part and come back with undo.
    bool_add_links(BOOL_DIFFERENCE, 0, nullptr, plate, tool);
    int32_t before = sol_undo_step;
    BoolEvalRequest q = {plate, 0, 0, 1};
    // The three blocks get their own meshes back before the evaluation. The rounding part is left
    // out on purpose, since rebuilding it is the step that has to fail.
    for (SolidRecord* p : {plate, pins[0], pins[1]}) sol_regen(p);
    // The answer 2 tells a tree evaluated with a part dropped from a plain success or a failure.
    // The result must equal the plate as it was before the part was joined, down to the last bit.
    EXPECT_EQ(bool_eval_tree(&q), 2);
    EXPECT_EQ(bool_find_solid_by_id(tool->id), nullptr);
    EXPECT_EQ(plate->link_count, 2);
    EXPECT_TRUE(same(with_pins, snapshot(plate)));
    // Dropping the part counts as exactly one undo step of its own, so a single undo below can
    // bring it back.
    EXPECT_EQ(sol_undo_step, before + 1);
    // The journal alone gives the part back (a replay would drop it again
    // while its rounding cannot be rebuilt).
    sol_host.rebuild_solid = nullptr;
    sol_undo_redo(0);
    EXPECT_EQ(bool_find_solid_by_id(tool->id), tool);
    EXPECT_EQ(plate->link_count, 3);
}

TEST_F(Tree, DissolvingGivesStandAloneSolids)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    // The call is given a pin and not the root, and the whole combination must still come apart.
    // Each part then has the 8 corners of its own box again, and the plate its full 1500.
    bool_dissolve(pins[1]);
    for (SolidRecord* p : {plate, pins[0], pins[1]}) {
        EXPECT_EQ(p->combo, 0);
        EXPECT_EQ(p->combo_work, 0);
        EXPECT_EQ(p->root_id, 0);
        EXPECT_EQ(p->link_count, 0);
        EXPECT_EQ(p->root, p);
        EXPECT_EQ(p->next_part, nullptr);
        EXPECT_EQ(p->vertex_count, 8);
    }
    EXPECT_NEAR(bool_test::figures(plate).volume, 1500, 1e-6);
}

TEST_F(Tree, CopiesOfACombination)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    // Both values are taken before the copy is made: ids from this number upward can belong only
    // to new solids, and the old combination id shows whether the copies got one of their own.
    int32_t tree = plate->combo, ids = sol_next_id;
    // With mode 0 the whole combination is copied, in chain order and under a new combination id.
    // Links, root pointers and root ids have to lead to the copies; one link still leading to an
    // original would tie the two combinations together.
    SolidRecord* c = bool_copy_solid(plate, 0, 0);
    ASSERT_NE(c, nullptr);
    std::vector<SolidRecord*> parts;
    for (SolidRecord* p = c; p; p = p->next_part) parts.push_back(p);
    ASSERT_EQ(parts.size(), 3u);
    for (int k = 0; k < 3; k++) {
        EXPECT_GE(parts[k]->id, ids);
        EXPECT_NE(parts[k]->combo, tree);
        EXPECT_EQ(parts[k]->combo, c->combo);
        EXPECT_EQ(parts[k]->root, c);
        EXPECT_EQ(parts[k]->root_id, c->id);
    }
    EXPECT_EQ(c->links[0].operand, parts[1]);
    EXPECT_EQ(c->links[1].operand_id, parts[2]->id);
    EXPECT_EQ(parts[2]->links[0].operand, c);
    // The copy replays on its own and gives the same solid.
    EXPECT_EQ(bool_rebuild_solid(c, c->combo, 0, 0, 0, nullptr), 1);
    EXPECT_NEAR(bool_test::figures(c).volume, bool_test::figures(plate).volume, 1e-6);
    // Copying must not relink the originals: the plate is still followed by its own first pin.
    EXPECT_EQ(plate->next_part, pins[0]);

    // Mode 1 copies the one part and keeps its ties: the copy has the same combination id, root id
    // and operand as the original, so it is a further record naming the old tree and not a solid
    // of its own.
    SolidRecord* one = bool_copy_solid(pins[0], 1, 0);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->combo, tree);
    EXPECT_EQ(one->root_id, plate->id);
    EXPECT_EQ(one->link_count, 1);
    EXPECT_EQ(one->links[0].operand_id, plate->id);

    // Mode 2 gives a stand-alone solid: no combination, no root, no links, and the mesh of the
    // uncut pin with 8 corners and volume 20, although the original is part of a difference.
    SolidRecord* alone = bool_copy_solid(pins[0], 2, 0);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->combo, 0);
    EXPECT_EQ(alone->root_id, 0);
    EXPECT_EQ(alone->link_count, 0);
    EXPECT_EQ(alone->vertex_count, 8);
    EXPECT_NEAR(bool_test::figures(alone).volume, 20, 1e-6);

    // A part flagged like this cannot be copied as a stand-alone solid, so callers of mode 2 have
    // to be ready for null.
    pins[0]->edit_flags |= SOL_ED_REDUCED;
    EXPECT_EQ(bool_copy_solid(pins[0], 2, 0), nullptr);
}

TEST_F(Tree, MarkingAndPruning)
{
    // A root with one union operand and one difference operand.
    SolidRecord* base = block(0, 0, 10, 10, 10);
    SolidRecord* added = block(8, 2, 14, 8, 10);
    SolidRecord* hole = block(3, 3, 5, 5, 10);
    ASSERT_EQ(bool_combine_pair({base, added, BOOL_UNION}), 0);
    ASSERT_EQ(bool_combine_pair({base, hole, BOOL_DIFFERENCE}), 0);
    // With 0 as second argument the marking follows the difference and passes over the union
    // operand; bool_mark_subtree afterwards takes in the union operand as well. The order of the
    // two calls matters here, since marks set by the wider one would hide what the narrower one
    // skips.
    bool_mark_subtree_ex(base, 0);
    EXPECT_TRUE(bool_work_flags(base) & BW_MARKED);
    EXPECT_TRUE(bool_work_flags(hole) & BW_MARKED);
    EXPECT_FALSE(bool_work_flags(added) & BW_MARKED);
    bool_mark_subtree(base);
    EXPECT_TRUE(bool_work_flags(added) & BW_MARKED);

    // At this point the base and both operands are marked, so no link of the base survives the
    // pruning. The operands become solids of their own and are flagged as left alone, while the
    // base, the solid the call was made for, loses its links without that flag.
    base->selected = 1;
    int bits = 0;
    bool_keep_unmarked_links(base, &bits, 0);
    for (SolidRecord* p : {added, hole}) {
        EXPECT_EQ(p->link_count, 0);
        EXPECT_EQ(p->combo, 0);
        EXPECT_EQ(p->root, p);
        EXPECT_EQ(p->tree_flags & BT_LEFT_ALONE, (uint32_t)BT_LEFT_ALONE);
    }
    EXPECT_EQ(base->link_count, 0);
    EXPECT_EQ(base->tree_flags & BT_LEFT_ALONE, 0u);
}

// Runs the command through the queued picks and steps over it with undo and redo. Volumes show
// that the meshes are right, and links and ids show that the construction behind them is restored
// too.
TEST_F(Tree, TheDifferenceCommandUndoAndRedo)
{
    SolidRecord* target = block(0, 0, 10, 10, 10);
    SolidRecord* tool = block(3, 3, 7, 7, 10);
    // Placed solids, as the move tool leaves them.
    for (SolidRecord* s : {target, tool}) {
        // Rotation by the identity and no shift: the solid stays where its profile puts it, but
        // now has a placement from which sol_regen and the undo can rebuild it.
        s->placement = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
        sol_regen(s);
    }
    picks() = {tool, target};
    // The first argument selects the operation: 0 is a difference here, 1 a union in the failed
    // Boolean below, and 2 a difference that keeps the tool. The tool is 4 x 4 x 10 = 160, so 840
    // of the target's 1000 is left.
    bool_command(0, 0);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(target->next_part, tool);
    double cut = bool_test::figures(target).volume;
    EXPECT_NEAR(cut, 1000 - 160, 1e-6);
    sol_undo_redo(0);
    EXPECT_EQ(target->link_count, 0);
    EXPECT_EQ(tool->link_count, 0);
    EXPECT_EQ(target->next_part, nullptr);
    EXPECT_NEAR(bool_test::figures(target).volume, 1000, 1e-6);
    EXPECT_NEAR(bool_test::figures(tool).volume, 160, 1e-6);
    sol_undo_redo(1);
    EXPECT_EQ(target->next_part, tool);
    EXPECT_NEAR(bool_test::figures(target).volume, cut, 1e-6);
    // The construction is back too: what a drawing file keeps of it.
    EXPECT_EQ(target->link_count, 1);
    EXPECT_EQ(tool->link_count, 1);
    EXPECT_NE(target->combo, 0);
    EXPECT_EQ(tool->combo, target->combo);
    EXPECT_EQ(tool->root_id, target->id);
}

// The slanted outline's cut ties a loop vertex of one face to a cut vertex
// of another; freeing the first face's chains left it pointing at freed
// memory, which the next face read (heap damage, at times a page fault).
TEST_F(Tree, UndoAndRedoOfOutlinesPlacedByTheirReferencePoints)
{
    // Builds an extrusion whose coordinates count from the reference point. The target, drawn from
    // (100, 100), then spans x 0 to 100 and y 0 to 50; the tool, drawn from (260, 125) with its
    // reference at (210, 100), spans x 50 to 150 and y 25 to 75. As drawn the two lie apart, and
    // only measured from their reference points do they overlap.
    auto outline = [](std::vector<Pt2> pts, double rx, double ry) {
        solid_test::Elems e;
        solid_test::add_polygon(&e, pts);
        ProfileSolidParams p = solid_test::params_for(SOL_KIND_EXTRUDE, 20);
        p.ref_point = Pt2{rx, ry};
        p.dir_point = Pt2{rx + 10, ry};
        SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 20, nullptr, &p);
        s->placement = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
        sol_insert(s, 1);
        sol_regen(s);
        return s;
    };
    SolidRecord* target = outline({{100, 100}, {200, 100}, {190, 150}, {110, 150}}, 100, 100);
    SolidRecord* tool = outline({{260, 125}, {360, 125}, {360, 175}, {260, 175}}, 210, 100);
    double a = bool_test::figures(target).volume, b = bool_test::figures(tool).volume;
    picks() = {tool, target};
    bool_command(0, 0);
    ASSERT_EQ(target->next_part, tool);
    double cut = bool_test::figures(target).volume;
    EXPECT_LT(cut, a);
    // The second round undoes a result that was itself made by redo, so what redo leaves behind
    // must be as complete as what the command left.
    for (int round = 0; round < 2; round++) {
        sol_undo_redo(0);
        EXPECT_NEAR(bool_test::figures(target).volume, a, 1e-6);
        EXPECT_NEAR(bool_test::figures(tool).volume, b, 1e-6);
        sol_undo_redo(1);
        ASSERT_EQ(target->next_part, tool);
        EXPECT_NEAR(bool_test::figures(target).volume, cut, 1e-6);
    }
}

// The tool itself goes into the combination and a copy stays behind as the tool the user keeps.
// Both belong to one step, so one undo takes the copy away again.
TEST_F(Tree, KeepingTheToolLeavesACopyRecordedForUndo)
{
    SolidRecord* target = block(0, 0, 10, 10, 10);
    SolidRecord* tool = block(3, 3, 7, 7, 10);
    picks() = {tool, target};
    bool_command(2, 0);
    ASSERT_EQ(target->next_part, tool);
    // The copy is found at the head of the solid list; the two checks below make sure that it is
    // neither of the operands before anything is concluded from it.
    SolidRecord* kept = sol_list_head;
    ASSERT_NE(kept, target);
    ASSERT_NE(kept, tool);
    EXPECT_EQ(kept->link_count, 0);
    EXPECT_NEAR(bool_test::figures(kept).volume, 160, 1e-6);
    sol_undo_redo(0);
    EXPECT_EQ(bool_find_solid_by_id(kept->id), nullptr);
}

TEST_F(Tree, RefusalsLeaveTheModelAsItWas)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    SolidRecord* other = block(40, 0, 45, 5, 5);
    // The tool has variants, one of them marked for a difference.
    SolidRecord* variant = block(60, 0, 61, 1, 1);
    variant->solid_flags |= 0x20;
    // The block is zeroed, so the entries not set here are null. The test owns it and takes it off
    // the solid again at its end.
    other->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    other->variants->chain[0] = variant;
    struct {
        SolidRecord *tool, *target;
        int message;
    } cases[] = {{other, other, 3994}, {pins[0], pins[1], 3993}, {plate, pins[1], 3993}};
    for (auto& c : cases) {
        // The dump is taken again for each case, just before the command. It includes the undo
        // list's head and the id counters, so a refusal must come before a step is opened or a
        // number is given out.
        std::string before = model_dump();
        messages().clear();
        picks() = {c.tool, c.target};
        bool_command(0, 0);
        ASSERT_EQ(messages().size(), 1u) << c.message;
        EXPECT_EQ(messages()[0], msg_text(c.message));
        EXPECT_EQ(model_dump(), before) << c.message;
    }
    free(other->variants);
    other->variants = nullptr;
}

TEST_F(Tree, AFailedBooleanDropsItsStep)
{
    // The blocks lie 10 apart, so their union has no common part to join on and the Boolean fails
    // only after the command has started its work.
    SolidRecord* a = block(0, 0, 10, 10, 10);
    SolidRecord* b = block(20, 0, 30, 10, 10);
    std::string before = model_dump();
    picks() = {b, a};
    bool_command(1, 0);
    EXPECT_EQ(messages().at(0), msg_text(MSG(3953)));
    EXPECT_EQ(a->link_count, 0);
    // No older step lies behind the head of the undo list, so the step of the failed command has
    // been taken off again. The direct call below fails on the same pair with -1.
    EXPECT_EQ(sol_undo_list->older, nullptr);
    EXPECT_EQ(bool_combine_pair({a, b, BOOL_UNION}), -1);
}

// An edit of a part after which its combination cannot be evaluated: the
// old definition comes back, the combination with it.
TEST_F(Tree, AnEditTheCombinationCannotTakePutsTheOldDefinitionBack)
{
    SolidRecord* box = block(0, 0, 10, 10, 10);
    SolidRecord* part = block(5, 0, 15, 10, 10);
    ASSERT_EQ(bool_combine_pair({box, part, BOOL_UNION}), 0);
    ASSERT_NEAR(bool_test::figures(box).volume, 1500, 1e-6);
    // The contour words and the id of the first profile element are copied by value, since the
    // edit replaces the arrays they come from. They are the yardstick for the definition that
    // comes back.
    std::vector<int32_t> words(part->contours, part->contours + part->contour_len);
    int32_t first_element = part->profile_elems ? part->profile_elems->id : -1;
    SolEditKept kept;
    // The definition has to be kept before the part is changed; sol_edit_reevaluate is given this
    // copy to fall back on.
    sol_edit_keep(&kept, part);
    // Edited to lie apart: a union of solids that do not meet fails.
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(40, 0, 50, 10));
    // This solid only lends its profile, contours and parameters. It is not put into the solid
    // list, which is why the test has to free it by hand further down.
    SolidRecord* apart = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 10);
    ASSERT_NE(apart, nullptr);
    // The part owns its element list, so the old one is freed and the pointer cleared before the
    // copy is made; the lender keeps its own list and both can be freed separately.
    prof_elems_free(part->profile_elems);
    part->profile_elems = nullptr;
    prof_elems_copy(&part->profile_elems, apart->profile_elems);
    sol_reprofile(part, apart->contours, apart->contour_len, &apart->profile_params, 0);
    messages().clear();
    // Cleared so that the check below can tell whether the call marks the drawing as changed. An
    // edit that was put back leaves nothing to save, so the flag must still be 0.
    drw_modified = 0;
    // The answer 1 means that the old definition was put back, with one message for the user; 0,
    // as in the last part of this test, means that the edit stands.
    EXPECT_EQ(sol_edit_reevaluate(part, &kept, 0, 0, 0), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], msg_text(MSG(4906)));
    EXPECT_EQ(std::vector<int32_t>(part->contours, part->contours + part->contour_len), words);
    EXPECT_EQ(part->profile_elems ? part->profile_elems->id : -1, first_element);
    EXPECT_EQ(box->next_part, part);
    EXPECT_NEAR(bool_test::figures(box).volume, 1500, 1e-6);
    EXPECT_EQ(drw_modified, 0);
    sol_edit_kept_free(&kept);
    // First what the record holds, then the record itself: the solid was never inserted, so no
    // clean-up of the list would reach it.
    sol_free_geometry(apart, 1);
    free(apart);
    // An edit the combination takes is kept.
    sol_edit_keep(&kept, part);
    EXPECT_EQ(sol_edit_reevaluate(part, &kept, 0, 0, 0), 0);
    sol_edit_kept_free(&kept);
}

// Deleting single parts of combinations: what the delete command does with
// the selection (the cut, then the selected parts removed) in one step.
struct DeletingParts : Tree {
    int failed = 0, note = 0;
    // The order of the steps matters: select, open the undo step, let bool_delete_parts cut the
    // parts out of their combinations, and only then remove what is still selected. A part whose
    // cut was refused must therefore come back unselected, or the loop would remove it from a
    // combination that still needs it.
    void delete_selected(std::initializer_list<SolidRecord*> parts)
    {
        for (SolidRecord* p : parts) p->selected = 1;
        // The step stays open until the loop is done, so the new evaluation and the removals are
        // recorded together and one undo reverses both.
        sol_undo_open = ++sol_undo_step;
        failed = bool_delete_parts(&note);
        for (SolidRecord* s = sol_list_head; s;) {
            // The successor is read first, because sol_remove takes the solid out of the list
            // being walked.
            SolidRecord* next = s->next;
            if (s->selected) s->selected = 0, sol_remove(s, 0);
            s = next;
        }
        sol_undo_open = 0;
    }
    bool listed(SolidRecord* s)
    {
        // Only addresses are compared and the solid itself is not read, so the question can also
        // be asked about one that has been removed.
        for (SolidRecord* t = sol_list_head; t; t = t->next)
            if (t == s) return true;
        return false;
    }
};

TEST_F(DeletingParts, OneOfTwoCutsGoesAndUndoBringsItBack)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    ASSERT_NEAR(bool_test::figures(plate).volume, 1500 - 20 - 80, 1e-6);
    delete_selected({pins[0]});
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(listed(pins[0]));
    EXPECT_EQ(plate->next_part, pins[1]);
    EXPECT_EQ(pins[1]->next_part, nullptr);
    EXPECT_NEAR(bool_test::figures(plate).volume, 1500 - 80, 1e-6);
    // The working mark on the tree state must be gone from the solids that remain; deletion leaves
    // no trace of itself on them.
    for (SolidRecord* s = sol_list_head; s; s = s->next) EXPECT_EQ(s->tree_flags & SOL_TREE_STATE_TAKEN, 0u);
    sol_undo_redo(0);
    EXPECT_TRUE(listed(pins[0]));
    EXPECT_NEAR(bool_test::figures(plate).volume, 1500 - 20 - 80, 1e-6);
    sol_undo_redo(1);
    EXPECT_FALSE(listed(pins[0]));
    EXPECT_NEAR(bool_test::figures(plate).volume, 1500 - 80, 1e-6);
}

// With its one operand deleted, the plate has nothing left to be combined with. It leaves the
// combination altogether, with no links and no combination id, instead of staying a tree of one
// part.
TEST_F(DeletingParts, TheLastOperandLeavesTheOtherPartAlone)
{
    SolidRecord* plate = block(0, 0, 30, 10, 5);
    SolidRecord* pin = block(4, 4, 6, 6, 5);
    ASSERT_EQ(bool_combine_pair({plate, pin, BOOL_DIFFERENCE}), 0);
    delete_selected({pin});
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(listed(pin));
    EXPECT_EQ(plate->link_count, 0);
    EXPECT_EQ(plate->combo, 0);
    EXPECT_EQ(plate->next_part, nullptr);
    EXPECT_NEAR(bool_test::figures(plate).volume, 1500, 1e-6);
}

// Without the middle block the outer two are 10 apart and cannot be joined, so the deletion has to
// be given up. The part stays in the list, the solid keeps its volume of 3000, and its parts are
// flagged as failed in evaluation.
TEST_F(DeletingParts, ATreeThatCannotBeEvaluatedWithoutThePartStaysWhole)
{
    SolidRecord *left, *middle, *right;
    ASSERT_TRUE(bridged(&left, &middle, &right));
    double whole = bool_test::figures(left).volume;
    ASSERT_NEAR(whole, 3000, 1e-6);
    delete_selected({middle});
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(listed(middle));
    EXPECT_NEAR(bool_test::figures(left).volume, whole, 1e-6);
    for (SolidRecord* p = left; p; p = p->next_part) {
        EXPECT_TRUE(p->state_flags & SOL_ST_EVAL_FAILED);
        EXPECT_EQ(p->tree_flags & SOL_TREE_STATE_TAKEN, 0u);
    }
}

// A part of a combination moved alone: a stand-in moves in its place, the
// commit moves the part and evaluates the combination again.
struct MovingParts : Tree {
    int listed_count()
    {
        int n = 0;
        for (SolidRecord* t = sol_list_head; t; t = t->next) n++;
        return n;
    }
    // The selected parts moved by dx and committed under one step.
    void move_alone(std::initializer_list<SolidRecord*> parts, double dx)
    {
        for (SolidRecord* p : parts) p->selected = 1, sol_selected_count++;
        MoveEntry* list = nullptr;
        int count = 0;
        SolidRecord* ref = nullptr;
        ASSERT_EQ(sol_move_collect(&list, &count, &ref, 1, 1), 1);
        ASSERT_EQ(count, (int)parts.size());
        // Each entry ties the part of the model, source, to the record that is moved in its place,
        // solid. They must differ here: the part itself stays put until the commit.
        EXPECT_EQ(list[0].source, *parts.begin());
        EXPECT_NE(list[0].solid, *parts.begin());
        shift_and_commit(list, count, ref, dx);
    }
    // The working list shifted by dx and committed under one step, then
    // ended and freed.
    static void shift_and_commit(MoveEntry* list, int count, SolidRecord* ref, double dx)
    {
        // The goal is the reference's own origin plus dx, so moving the reference to that point
        // shifts the entries by dx along x whatever the origin is.
        Point3D o = sol_move_origin(ref);
        Point3D to = {o.x + dx, o.y, o.z};
        sol_move_apply(MOVE_TO_POINT, list, count, ref, &to, 0, nullptr, nullptr, nullptr, 0, 1);
        // The step is opened only after the shift of the working list, around the commit that
        // changes the model. The finish comes after the commit and the list is freed last, because
        // both calls still read its entries.
        sol_undo_open = ++sol_undo_step;
        sol_move_commit(0, list, count, 0, nullptr, 0);
        sol_undo_open = 0;
        sol_move_finish(list, count, 0, 0);
        free(list);
    }
};

TEST_F(MovingParts, AHoleMovedAloneMovesInItsPlateAndUndoPutsItBack)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    for (SolidRecord* p = plate; p; p = p->next_part) p->placement = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    // The placements were set by hand, so the combination is evaluated once with them before the
    // move is tested. The result -1 would mean that the starting state is already broken.
    ASSERT_NE(bool_rebuild_solid(plate, plate->combo, 0, 0, 0, nullptr), -1);
    int before = listed_count();
    move_alone({pins[0]}, 10);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(listed_count(), before);   // the stand-in is gone
    EXPECT_NEAR(pins[0]->placement.t.x, 10, 1e-9);
    EXPECT_EQ(plate->next_part, pins[0]);
    // The pin moves from x 4..6 to 14..16, still inside the plate and clear of the other hole at
    // 20..24. The volume must therefore stay at 1400, which also means that it cannot prove the
    // move; the corner searched for below does that.
    EXPECT_NEAR(bool_test::figures(plate).volume, 1500 - 20 - 80, 1e-6);
    // The hole went with the pin: the plate's mesh has the pin's corners
    // 10 further on.
    bool moved = false;
    for (int k = 0; k < plate->vertex_count; k++)
        moved = moved || (std::fabs(plate->vertices[k].x - 14) < 1e-9 && std::fabs(plate->vertices[k].y - 4) < 1e-9);
    EXPECT_TRUE(moved);
    sol_undo_redo(0);
    EXPECT_NEAR(pins[0]->placement.t.x, 0, 1e-9);
    EXPECT_NEAR(bool_test::figures(plate).volume, 1500 - 20 - 80, 1e-6);
}

TEST_F(MovingParts, AMoveTheCombinationCannotTakeLeavesItAsItWas)
{
    SolidRecord *left, *middle, *right;
    ASSERT_TRUE(bridged(&left, &middle, &right));
    for (SolidRecord* p = left; p; p = p->next_part) p->placement = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    ASSERT_NE(bool_rebuild_solid(left, left->combo, 0, 0, 0, nullptr), -1);
    move_alone({right}, 100);   // far from the others: the union fails
    // The right block would lie at x 120 to 130. The part's placement must return to 0 together
    // with the old mesh, or the next evaluation would fail again.
    EXPECT_NEAR(right->placement.t.x, 0, 1e-9);
    EXPECT_EQ(left->next_part, middle);
    EXPECT_NEAR(bool_test::figures(left).volume, 3000, 1e-6);
}

// The entry of the working list whose source is part.
MoveEntry* entry_of(MoveEntry* list, int count, SolidRecord* part)
{
    // The entries are searched by their source so that the tests need not rely on the order of the
    // list. The caller must check for null.
    for (int i = 0; i < count; i++)
        if (list[i].source == part) return &list[i];
    return nullptr;
}

// The solids of model_dump, without the counters that copies advance.
std::string solids_of(const std::string& dump) { return dump.substr(0, dump.find("undo ")); }

TEST_F(MovingParts, PartsMovedWithoutTheRestAreShownAsACombinationOfTheirOwn)
{
    // Moves the plate with one of its two pins. The test looks at three states in turn: the copies
    // shown during the move, the combination meanwhile, and the model after the commit and after
    // undo.
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    for (SolidRecord* p = plate; p; p = p->next_part) p->placement = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    ASSERT_NE(bool_rebuild_solid(plate, plate->combo, 0, 0, 0, nullptr), -1);
    const Snapshot whole = snapshot(plate);
    const int listed = listed_count();
    // The selection numbers give the order of picking. The plate is number 1, and its copy is the
    // one expected as the reference below.
    plate->selected = 1, pins[0]->selected = 2, sol_selected_count = 2;
    MoveEntry* list = nullptr;
    int count = 0;
    SolidRecord* ref = nullptr;
    ASSERT_EQ(sol_move_collect(&list, &count, &ref, 1, 1), 1);
    ASSERT_EQ(count, 2);
    MoveEntry *plate_entry = entry_of(list, count, plate), *pin_entry = entry_of(list, count, pins[0]);
    ASSERT_TRUE(plate_entry && pin_entry);
    SolidRecord *shown = plate_entry->solid, *pin_shown = pin_entry->solid;
    // The plate is shown with the hole of the pin that moves with it, not
    // with the other one; the copies are a combination of their own.
    EXPECT_NEAR(bool_test::figures(shown).volume, 1500 - 20, 1e-6);
    EXPECT_EQ(shown->next_part, pin_shown);
    EXPECT_EQ(pin_shown->root, shown);
    EXPECT_NE(shown->combo, plate->combo);
    EXPECT_EQ(shown->link_count, 1);
    for (SolidRecord* c : {shown, pin_shown})
        for (int i = 0; i < c->link_count; i++) {
            // Pointer and id of a link have to agree and lead to one of the two copies. A link to
            // the pin that stays behind, or to an original, would bring the wrong solid into the
            // evaluation of the copies.
            EXPECT_TRUE(c->links[i].operand == shown || c->links[i].operand == pin_shown);
            EXPECT_EQ(c->links[i].operand_id, c->links[i].operand->id);
        }
    EXPECT_EQ(ref, shown) << "the copy of the reference stands for it";
    // Meanwhile the combination itself is as it was.
    EXPECT_TRUE(same(snapshot(plate), whole));
    EXPECT_EQ(plate->link_count, 2);
    for (SolidRecord* p : {plate, pins[0], pins[1]}) {
        EXPECT_EQ(p->root, plate);
        EXPECT_EQ(p->root_id, plate->id);
        EXPECT_EQ(p->combo, plate->combo);
        EXPECT_EQ(p->backtree_state, 0);
        EXPECT_EQ(p->tree_flags & SOL_TREE_STATE_TAKEN, 0u);
    }
    shift_and_commit(list, count, ref, 10);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(listed_count(), listed) << "the copies are gone";
    EXPECT_NEAR(plate->placement.t.x, 10, 1e-9);
    EXPECT_NEAR(pins[0]->placement.t.x, 10, 1e-9);
    EXPECT_NEAR(pins[1]->placement.t.x, 0, 1e-9);
    // The plate now spans x 10 to 40 and its moved hole 14 to 16. The other pin has stayed at 20
    // to 24, which is still inside the plate, so both holes count and the volume is 1400 as
    // before.
    EXPECT_NEAR(bool_test::figures(plate).volume, 1500 - 20 - 80, 1e-6);
    sol_undo_redo(0);
    EXPECT_NEAR(plate->placement.t.x, 0, 1e-9);
    EXPECT_TRUE(same(snapshot(plate), whole));
}

TEST_F(MovingParts, ADamagedTreeStopsTheMoveWithItsMessageAndLeavesTheModelAsItWas)
{
    // A damage and the way to take it back. The kept number carries what mend needs from one to
    // the other: the old root id in the first case, the index of the changed link in the second.
    struct Case {
        const char* text;
        // Damages the plate of the pins (a stray solid at hand), and mends it.
        void (*damage)(SolidRecord* plate, SolidRecord** pins, SolidRecord* stray, int32_t* kept);
        void (*mend)(SolidRecord* plate, SolidRecord** pins, SolidRecord* stray, int32_t kept);
    } cases[] = {
        {"internal error l3_3",   // a part names another part as its root
         [](SolidRecord*, SolidRecord** pins, SolidRecord*, int32_t* kept) {
             *kept = pins[0]->root_id;
             // The other pin is a part of the same combination but not its root, so the id can be
             // found and is still wrong.
             pins[0]->root_id = pins[1]->id;
         },
         [](SolidRecord*, SolidRecord** pins, SolidRecord*, int32_t kept) { pins[0]->root_id = kept; }},
        {"internal error l3_4",   // an operand outside the combination
         [](SolidRecord* plate, SolidRecord** pins, SolidRecord* stray, int32_t* kept) {
             for (int i = 0; i < plate->link_count; i++)
                 if (plate->links[i].operand_id == pins[0]->id) *kept = i, plate->links[i].operand_id = stray->id;
             // With the flag cleared the changed id has to be looked up again; otherwise the
             // pointer from before the damage would go on hiding it.
             bool_work_flags(plate) &= ~BW_RESOLVED;
         },
         [](SolidRecord* plate, SolidRecord** pins, SolidRecord*, int32_t kept) {
             plate->links[kept].operand_id = pins[0]->id;
             bool_work_flags(plate) &= ~BW_RESOLVED;
             // The link gets its pointer back from the mended id, so the combination is whole
             // again before the solids are freed.
             bool_resolve_links(plate);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SolidRecord* pins[2];
        SolidRecord* plate = plate_with_two_holes(pins);
        SolidRecord* stray = block(50, 0, 52, 2, 5);
        int32_t kept = 0;
        c.damage(plate, pins, stray, &kept);
        plate->selected = 1, pins[0]->selected = 2, stray->selected = 3, sol_selected_count = 3;
        // Snapshot and dump are taken after the damage and the selection, so they describe the
        // damaged model: the refused move must neither repair nor worsen it. The counters are cut
        // off, since copies made and thrown away again may use up ids.
        const Snapshot whole = snapshot(plate);
        const std::string before = solids_of(model_dump());
        const int listed = listed_count();
        messages().clear();
        MoveEntry* list = nullptr;
        int count = 0;
        SolidRecord* ref = nullptr;
        // The failure comes while the copies are being made, so those already in the list have to
        // be taken out again before the call returns.
        EXPECT_EQ(sol_move_collect(&list, &count, &ref, 1, 1), -1);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], c.text);
        EXPECT_EQ(listed_count(), listed) << "no copy is left";
        EXPECT_EQ(solids_of(model_dump()), before);
        EXPECT_TRUE(same(snapshot(plate), whole));
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            // These marks belong to a running move. One left behind would make a solid look as if
            // it were still being moved.
            EXPECT_EQ(s->backtree_state, 0);
            EXPECT_EQ(s->group_flags & (SOL_GRP_MOVE_REFERENCE | SOL_GRP_FRAME_SHOWN), 0u);
        }
        // The tree is mended and the selection cleared before the solids are freed, so each case
        // begins with an empty model and no count left from the one before.
        c.mend(plate, pins, stray, kept);
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0;
        sol_selected_count = 0;
        solid_test::free_all_solids();
    }
}

// Mirror images: the copies of the selected solids mirrored across the
// plane x = -5, in one step; the originals stay.
struct Mirroring : Tree {
    void placed(SolidRecord* root)
    {
        for (SolidRecord* p = root; p; p = p->next_part) {
            p->placement = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
            sol_regen(p);
        }
        // sol_regen has given each part its uncut mesh, so a combination must be evaluated again
        // afterwards. A solid alone is finished without it.
        if (root->next_part) bool_rebuild_solid(root, root->combo, 0, 0, 0, nullptr);
    }
    SolidRecord* mirror(SolidRecord* s)
    {
        // The points with 1 * x + 5 = 0, that is x = -5. A point at x is mirrored to -10 - x.
        Plane3D plane = {{1, 0, 0}, 5};
        // New solids are put in front of the old head, so the loop below walks from the new head
        // up to this one and meets the copies alone. It keeps the one that is its own root; for a
        // combination that is the root copy, and without any copy the result is null.
        SolidRecord* head = sol_list_head;
        s->selected = 1, sol_selected_count = 1;
        sol_undo_open = ++sol_undo_step;
        EXPECT_EQ(sol_mirror_selected(&plane), 1);
        sol_undo_open = 0;
        SolidRecord* copy = nullptr;
        for (SolidRecord* n = sol_list_head; n && n != head; n = n->next)
            if (sol_root_of(n) == n) copy = n;
        // The selection is cleared after each mirroring, so the next call starts with just the
        // solid it is given.
        sol_clear_marks(1);
        return copy;
    }
    static void x_range(SolidRecord* root, double* lo, double* hi)
    {
        *lo = 1e9, *hi = -1e9;
        for (SolidRecord* p = root; p; p = p->next_part)
            for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
                for (int k = 0; k < f->n_vertices; k++) {
                    // The range is taken over corners that faces use, read from the root's array,
                    // so a vertex without a face does not count. Negative indices are skipped
                    // because they cannot index the array.
                    int v = f->vertex_index[k];
                    if (v < 0) continue;
                    *lo = std::fmin(*lo, root->vertices[v].x), *hi = std::fmax(*hi, root->vertices[v].x);
                }
    }
};

TEST_F(Mirroring, ACombinationIsCopiedAsItsMirrorImageAndTwiceGivesItBack)
{
    SolidRecord* pins[2];
    SolidRecord* plate = plate_with_two_holes(pins);
    placed(plate);
    double volume = bool_test::figures(plate).volume;
    ASSERT_NEAR(volume, 1400, 1e-6);
    SolidRecord* copy = mirror(pins[1]);   // a part takes its whole combination
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(messages().empty());
    ASSERT_NE(copy->next_part, nullptr);
    EXPECT_TRUE(copy->solid_flags & SOL_FL_MIRRORED);
    EXPECT_FALSE(plate->solid_flags & SOL_FL_MIRRORED);
    EXPECT_NEAR(bool_test::figures(copy).volume, volume, 1e-6);
    double lo, hi;
    x_range(copy, &lo, &hi);
    // The plate spans x 0 to 30, and -10 - x turns that into -10 down to -40. The original must
    // keep its own range.
    EXPECT_NEAR(lo, -40, 1e-9);
    EXPECT_NEAR(hi, -10, 1e-9);
    x_range(plate, &lo, &hi);
    EXPECT_NEAR(lo, 0, 1e-9);
    // The pin that was at x 20..24 cuts the copy at -34..-30.
    bool cut = false;
    for (int k = 0; k < copy->vertex_count; k++)
        cut = cut || (std::fabs(copy->vertices[k].x + 34) < 1e-9 && std::fabs(copy->vertices[k].y - 3) < 1e-9);
    EXPECT_TRUE(cut);
    SolidRecord* again = mirror(copy);
    ASSERT_NE(again, nullptr);
    // The flag is switched and not just set: the mirror image of a mirror image is an unmirrored
    // solid again, and its range is back at 0 to 30.
    EXPECT_FALSE(again->solid_flags & SOL_FL_MIRRORED);
    x_range(again, &lo, &hi);
    EXPECT_NEAR(lo, 0, 1e-9);
    EXPECT_NEAR(hi, 30, 1e-9);
    EXPECT_NEAR(bool_test::figures(again).volume, volume, 1e-6);
    // One undo takes the last copy away.
    sol_undo_redo(0);
    for (SolidRecord* t = sol_list_head; t; t = t->next) EXPECT_NE(t, again);
}

TEST_F(Mirroring, PlanePointsAndTheFlatPlaneSolid)
{
    Plane3D plane = {{0, 0, 2}, -4};   // z = 2, its normal not of unit length
    Point3D p[2] = {{1, 2, 5}, {0, 0, 2}};
    sol_mirror_points(p, &plane, 2);
    // The plane is 2z - 4 = 0. At z = 5 the left side is 6, and the mirrored height is 5 - 2 * 6 *
    // 2 / 4 = -1. The 4 is the squared length of the normal; left out, the result would be -19.
    // The second point lies on the plane and stays.
    EXPECT_NEAR(p[0].z, -1, 1e-12);
    EXPECT_NEAR(p[0].x, 1, 1e-12);
    EXPECT_NEAR(p[1].z, 2, 1e-12);
    Point3D a = {0, 0, 0}, b = {10, 0, 0}, c = {0, 5, 0};
    SolidRecord* w = sol_new_plane_solid(nullptr, &a, &b, &c);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, SOL_KIND_MESH);
    ASSERT_EQ(w->vertex_count, 5);
    // The three points give one corner and its two neighbours; the corner opposite is b + c - a =
    // (10, 5, 0).
    EXPECT_DOUBLE_EQ(w->vertices[2].x, 10);
    EXPECT_DOUBLE_EQ(w->vertices[2].y, 5);
    EXPECT_TRUE(sol_is_kind(w, SOL_MESH_ONLY));
}

// A solid placed on another one, as the primitives on a solid are: the
// move commits, and the Boolean of the placement cuts the base in the same
// undo step; a Boolean that fails takes the placed solid away.
struct Placing : Tree {
    // The tool made for the placement, moved by (dx, dy) and committed
    // with combine onto target under one step; what the commit answered.
    int place(SolidRecord* tool, SolidRecord* target, double dx, double dy, int combine)
    {
        for (SolidRecord* s : {tool, target}) {   // placed, as the move tool leaves them
            s->placement = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
            sol_regen(s);
        }
        sol_undo_open = ++sol_undo_step;
        // The tool's creation is recorded in the same step and before the move. Undo runs the step
        // backwards, so it takes back the cut, then the move, and the tool itself last.
        sol_undo_record(1, UNDO_CREATED, tool);
        tool->selected = 1, sol_selected_count = 1;
        MoveEntry* list = nullptr;
        int count = 0;
        SolidRecord* ref = nullptr;
        EXPECT_EQ(sol_move_collect(&list, &count, &ref, 1, 1), 0);
        Point3D o = sol_move_origin(ref);
        Point3D to = {o.x + dx, o.y + dy, o.z};
        sol_move_apply(MOVE_TO_POINT, list, count, ref, &to, 0, nullptr, nullptr, nullptr, 0, 1);
        // The combine value decides what happens after the move: the tests use 0x401 for a cut and
        // 0x402 for a union with the target. The step is still open at this point, so the Boolean
        // is recorded along with the placement.
        int r = sol_move_commit(0, list, count, combine, target, 0);
        free(list);
        sol_undo_open = 0;
        return r;
    }
};

TEST_F(Placing, APlacementOnASolidCutsItAndOneUndoTakesTheCutAndTheToolBack)
{
    SolidRecord* base = block(0, 0, 10, 10, 10);
    SolidRecord* pin = block(23, 3, 27, 7, 10);   // beside the base until placed
    // The pin starts at x 23 to 27 and ends at 3 to 7, inside the base. It removes 4 x 4 x 10 =
    // 160, which it could not do from where it stood before the move.
    place(pin, base, -20, 0, 0x401);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(base->next_part, pin);
    EXPECT_NEAR(bool_test::figures(base).volume, 1000 - 160, 1e-6);
    EXPECT_EQ(pin->tree_flags & 0x10000u, 0u);
    sol_undo_redo(0);
    EXPECT_EQ(base->next_part, nullptr);
    EXPECT_NEAR(bool_test::figures(base).volume, 1000, 1e-6);
    for (SolidRecord* s = sol_list_head; s; s = s->next) EXPECT_NE(s, pin);
    sol_undo_redo(1);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(base->next_part, pin);
    EXPECT_NEAR(bool_test::figures(base).volume, 1000 - 160, 1e-6);
}

TEST_F(Placing, AFailedBooleanOfThePlacementRemovesThePlacedSolid)
{
    SolidRecord* base = block(0, 0, 10, 10, 10);
    SolidRecord* apart = block(40, 0, 50, 10, 10);
    // The solid lands at x 45 to 55, still far from the base that ends at 10. The failed Boolean
    // must take the placed solid out of the list and leave the base without links and with its
    // full volume.
    place(apart, base, 5, 0, 0x402);   // a union of solids that do not meet
    EXPECT_EQ(messages().at(0), msg_text(MSG(3953)));
    for (SolidRecord* s = sol_list_head; s; s = s->next) EXPECT_NE(s, apart);
    EXPECT_EQ(base->link_count, 0);
    EXPECT_NEAR(bool_test::figures(base).volume, 1000, 1e-6);
    // Only what the placement itself recorded is left in its step: undo
    // brings the solid back where it stood.
    for (UndoStep3D* u = sol_undo_list; u && u->older; u = u->older)
        EXPECT_TRUE(u->kind == UNDO_CREATED || u->kind == UNDO_PART_PLACEMENT || u->kind == UNDO_DELETED)
            << u->kind;
}

}  // namespace
