// Several open drawings: opening, switching, closing and the deferred
// switch keep each drawing's entities, undo, levels, views and groups;
// entities copied into another drawing take its undo step and levels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model2d/asoc_groups.h"
#include "model2d/drw_slots.h"
#include "model2d/lev_table.h"
#include "model2d/view_cmds.h"
#include "store_fixture.h"

using namespace store_test;

namespace {

// The lambdas that SetUp installs capture nothing, so what they record and what they answer has to
// live at namespace scope. It outlives a test, which is why SetUp resets it each time.
std::vector<std::string> picked_lines;
int pick_answer = -1;
int beeps, ended, titles;

struct Slots : Store {
    void SetUp() override
    {
        Store::SetUp();
        lev_table_clear();
        lev_reset();
        drw_slot_host = {};
        drw_slot_host.pick_from_list = [](int, const char* const* lines, int n) {
            picked_lines.assign(lines, lines + n);
            return pick_answer;
        };
        drw_slot_host.beep = [] { beeps++; };
        drw_slot_host.end_input = [] { ended++; };
        drw_slot_host.set_title = [](const char*) { titles++; };
        picked_lines.clear();
        pick_answer = -1;
        beeps = ended = titles = 0;
        cmd_switch_mode = 0;
        drw_slot_pending = -1;
        snprintf(drw_file_name, sizeof drw_file_name, "D0");
        snprintf(drw_prev_name, sizeof drw_prev_name, "D0");
    }
    // The target handed to op 4 has to be a slot other than the current one: 1 when slot 0 is
    // current, otherwise 0. The loop ends because each round lowers drw_slot_last. The hooks stay
    // installed until the last extra drawing is closed.
    void TearDown() override
    {
        // Close down to one drawing, then free it.
        while (drw_slot_last > 0) drw_slot_op(4, drw_slot_current == 0 ? 1 : 0, 0);
        drw_slot_host = {};
        Store::TearDown();
    }
    // Opens a drawing of that name holding n lines, one more level and a
    // view memory of its own.
    void open(const char* name, int lines)
    {
        // Op 0 names the new drawing after drw_prev_name, so the name must be in place before the
        // call.
        snprintf(drw_prev_name, sizeof drw_prev_name, "%s", name);
        drw_slot_op(0, 0, 0);
        lev_reset();
        for (int i = 0; i < lines; i++) store(line(i, 0, i, 10));
        ent_undo_step = lines;
        // The undo step and the view's x0 both repeat the line count, so a test can tell from
        // either whose state is loaded: open("D1", 3) leaves 3 in both.
        lev_add(name, 3, 1, -1);
        view_memories[1].x0 = lines;
        // Cleared last, so that a star in the drawing list comes only from a test that sets the
        // flag itself.
        drw_modified = 0;
    }
};

int entity_count() { return list_length(ent_list_head); }

TEST_F(Slots, SecondDrawingOpenedAndClosedLeavesNoSlotRecords)
{
    store(line(0, 0, 1, 1));
    EXPECT_EQ(drw_slot_last, 0);
    // A lone drawing lives in the globals and has no slot record; closing back down to one must
    // restore that state.
    EXPECT_EQ(drw_slots[0], nullptr);
    open("D1", 2);
    EXPECT_EQ(drw_slot_last, 1);
    EXPECT_EQ(drw_slot_current, 1);
    EXPECT_STREQ(drw_file_name, "D1");
    EXPECT_EQ(entity_count(), 2);
    drw_slot_op(2, 0, 0);
    EXPECT_EQ(drw_slot_last, 0);
    EXPECT_EQ(drw_slot_current, 0);
    for (auto* s : drw_slots) EXPECT_EQ(s, nullptr);
    for (auto* c : drw_slot_contexts) EXPECT_EQ(c, nullptr);
    EXPECT_STREQ(drw_file_name, "D0");
    EXPECT_EQ(entity_count(), 1);
}

TEST_F(Slots, EachDrawingKeepsItsEntitiesUndoLevelsViewsAndGroups)
{
    store(line(0, 0, 1, 1));
    // 7 here and -3 below differ from the 3 that open("D1", 3) sets, so a value left over from the
    // other drawing would show.
    ent_undo_step = 7;
    ParamGroup g = {};
    g.id = 5;
    asoc_group_store(&g, 0);
    view_memories[1].x0 = -3;
    open("D1", 3);
    EXPECT_EQ(asoc_group_count, 0);
    drw_slot_op(1, 0, 0);
    EXPECT_STREQ(drw_file_name, "D0");
    EXPECT_EQ(entity_count(), 1);
    EXPECT_EQ(ent_undo_step, 7);
    EXPECT_EQ(lev_count(), 1);
    EXPECT_EQ(asoc_group_count, 1);
    EXPECT_EQ(view_memories[1].x0, -3);
    drw_slot_op(1, 1, 0);
    EXPECT_EQ(entity_count(), 3);
    EXPECT_EQ(ent_undo_step, 3);
    EXPECT_EQ(lev_count(), 2);
    EXPECT_STREQ(lev_table[1].name, "D1");
    EXPECT_EQ(asoc_group_count, 0);
    EXPECT_EQ(view_memories[1].x0, 3);
    // Out of range and the current slot change nothing.
    drw_slot_op(1, 5, 0);
    drw_slot_op(1, -1, 0);
    drw_slot_op(1, 1, 0);
    EXPECT_EQ(drw_slot_current, 1);
    EXPECT_EQ(entity_count(), 3);
}

TEST_F(Slots, ClosingBelowTheTargetShiftsItDown)
{
    for (int i = 1; i <= 3; i++) open(("D" + std::to_string(i)).c_str(), i);
    drw_slot_op(1, 1, 0);
    // Op 2 closes the current slot 1 and goes to slot 3. D2 and D3 each move down one, so the
    // target ends up as slot 2, still D3 with its three lines.
    drw_slot_op(2, 3, 0);
    EXPECT_EQ(drw_slot_last, 2);
    EXPECT_EQ(drw_slot_current, 2);
    EXPECT_STREQ(drw_file_name, "D3");
    EXPECT_EQ(entity_count(), 3);
    EXPECT_STREQ(drw_slots[0]->file_name, "D0");
    EXPECT_STREQ(drw_slots[1]->file_name, "D2");
    EXPECT_EQ(drw_slots[3], nullptr);
    drw_slot_op(1, 1, 0);
    EXPECT_EQ(entity_count(), 2);
}

TEST_F(Slots, UpToThirtyTwoDrawings)
{
    // Slot 0 is D0, so D31 takes the last slot and the rounds for 32 to 39 open nothing. The rest
    // of open() still runs in those rounds and adds to D31, so only the slot index and the name
    // are checked.
    for (int i = 1; i < 40; i++) open(("D" + std::to_string(i)).c_str(), 1);
    EXPECT_EQ(drw_slot_last, DRW_SLOT_MAX - 1);
    EXPECT_STREQ(drw_file_name, "D31");
}

TEST_F(Slots, ListsTellDrawingsApartByIndex)
{
    open("SAME", 1);
    snprintf(drw_prev_name, sizeof drw_prev_name, "SAME");
    open("SAME", 1);
    drw_modified = 1;
    pick_answer = 0;
    EXPECT_EQ(drw_list_slots(), 0);
    ASSERT_EQ(picked_lines.size(), 3u);
    // The list marks the current drawing with ">" and a modified one with "*".
    EXPECT_EQ(picked_lines[0], "   D0");
    EXPECT_EQ(picked_lines[1], "   SAME");
    EXPECT_EQ(picked_lines[2], "> *SAME");
    // The other drawing of the same name can be chosen.
    pick_answer = 1;
    EXPECT_EQ(drw_choose_slot(), 1);
    // The current drawing, slot 2, is left out of this list, so rows 0 and 1 are slots 0 and 1.
    ASSERT_EQ(picked_lines.size(), 2u);
    EXPECT_EQ(picked_lines[1], "   SAME");
    pick_answer = -1;
    EXPECT_EQ(drw_choose_slot(), 0);
    // Both counts run from SetUp, so they also show that the two earlier picks neither beeped nor
    // ended the input.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(Slots, SwitchCommandAtOnceDeferredOrRefused)
{
    drw_switch_cmd();   // one drawing: a beep
    EXPECT_EQ(beeps, 1);
    open("D1", 1);
    open("D2", 2);
    pick_answer = 0;
    drw_switch_cmd();
    EXPECT_EQ(drw_slot_current, 0);
    EXPECT_EQ(cmd_switch_mode, 0);
    // A command that allows the switch at its end.
    cmd_switch_mode = -1;
    // Row 2 is slot 2 although slot 0 is current: this list counts the current drawing too.
    pick_answer = 2;
    drw_switch_cmd();
    EXPECT_EQ(drw_slot_current, 0);
    EXPECT_EQ(drw_slot_pending, 2);
    EXPECT_EQ(cmd_switch_mode, 2);
    // Still 1 after two commands: the immediate switch did not end the input, the deferred one
    // did.
    EXPECT_EQ(ended, 1);
    drw_switch_pending();
    EXPECT_EQ(drw_slot_current, 2);
    EXPECT_EQ(drw_slot_pending, -1);
    EXPECT_EQ(cmd_switch_mode, 0);
    // A command that refuses it.
    cmd_switch_mode = -8;
    drw_switch_cmd();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(drw_slot_current, 2);
}

TEST_F(Slots, PreviewScopeKeepsTheListsAndLevels)
{
    store(line(0, 0, 1, 1));
    std::vector<char> record(drw_slot_record_size);
    view_zoom_req.x0 = 11;
    // The second argument 0 saves and 1 restores; the third, 2, limits the record to the preview's
    // scope. The buffer must hold drw_slot_record_size bytes.
    drw_slot_save_restore(record.data(), 0, 2);
    EntityNode* head = ent_list_head;
    view_zoom_req.x0 = 99;
    // Stored between save and restore, this line must survive: the zoom request goes back to 11,
    // but the list keeps its new head and both entities.
    store(line(0, 0, 2, 2));
    drw_slot_save_restore(record.data(), 1, 2);
    EXPECT_EQ(view_zoom_req.x0, 11);
    EXPECT_NE(ent_list_head, head);   // the lists stay where they are
    EXPECT_EQ(entity_count(), 2);
}

}  // namespace
