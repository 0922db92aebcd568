// The primitive dialogs and commands and the small 3D view commands on the
// real drawing window: the user (a thread of its own) fills the fields,
// ticks the option boxes and answers the messages; the values, the solid,
// its undo step and the view are checked after.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/model/sol_view_cmds.h"
#include "solid3d/profile/prim_cmds.h"
#include "solid3d/profile/prim_params.h"
#include "solid3d/tests/screen/screen_user.h"
#include "solid3d/tests/screen/solid_commands.h"
#include "solid3d/view/v3d_view.h"
#include "ui/prompt.h"
#include "ui/dlg_internal.h"
#include "ui/tests/dlg_support.h"

namespace {

using namespace screen_user;

// Reads the bit from the item itself, so it tells the state the dialog keeps, and the index has to
// come from item_of on the same form.
bool disabled(DialogForm* f, int index) { return (dlg_item_at(f, index)->flags & DLG_F_DISABLED) != 0; }

// Serves the primitive tests and, under the alias ViewCommandsOnScreen, the tests of the view
// commands further down.
class PrimitiveCommands : public SolidCommands {
protected:
    void SetUp() override
    {
        SolidCommands::SetUp();
        // The remembered dialog values must start afresh: the first test expects empty fields,
        // then finds 30, 20 and 2.5 proposed, which values kept from an earlier test would upset.
        prim_defaults_start();
    }
};

TEST_F(PrimitiveCommands, ABoxFromItsDialogIsPlacedAndTheValuesAreProposedAgain)
{
    bool first_empty = false;
    std::string rewritten;
    {
        // The user is made before the command is called, because prim_cmd_create works on the
        // test's own thread and cannot get past its dialog until someone answers it. The captured
        // locals are checked after the block, when the user object is gone.
        User user([&] {
            Shown d = dialogs_open(1);
            // Read before anything is typed; z, x and y is also the order of params[0] to
            // params[2].
            first_empty = field_shown(d.form, "z").empty() && field_shown(d.form, "x").empty() &&
                          field_shown(d.form, "y").empty();
            ::enter(d, "z", "30");
            ::enter(d, "x", "20");
            ::enter(d, "y", "10/4");
            // The field replaces the expression by its value, 10/4 by 2.5. The text is fetched
            // again after the wait, so that a timeout still leaves what the field really held for
            // the failure report.
            eventually([&] { return field_shown(d.form, "y") == "2.5"; });
            rewritten = field_shown(d.form, "y");
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            // Enter is sent only once the move prompt stands; sent earlier, it could arrive before
            // the command is ready for it.
            eventually([] { return prompt_shows(m(3657)); });
            enter();   // the move tool: the place shown is taken
        });
        prim_cmd_create(PRIM_BOX);
    }
    EXPECT_TRUE(first_empty);
    EXPECT_EQ(rewritten, "2.5");
    ASSERT_EQ(solids(), 1);
    SolidRecord* s = sol_list_head;
    // The type is stored plus one, which leaves 0 for a solid that is no primitive, as the
    // extrusion test of the profile commands expects.
    EXPECT_EQ(s->primitive, PRIM_BOX + 1);
    EXPECT_EQ(s->kind, SOL_KIND_EXTRUDE);
    ASSERT_EQ(s->param_count, 3);
    EXPECT_EQ(s->params[0], 30);
    EXPECT_EQ(s->params[1], 20);
    EXPECT_EQ(s->params[2], 2.5);
    // A box is an extrusion along z, so its first value, 30, is also the length of the profile.
    EXPECT_DOUBLE_EQ(s->profile_params.extent, 30);
    EXPECT_EQ(ent_list_head, nullptr);   // no temporary entity is left in the drawing
    EXPECT_TRUE(drw_modified);

    // One undo step takes it back.
    next_command();
    // The argument 0 undoes and 1 brings the step back; the count goes 1, 0, 1.
    sol_undo_redo(0);
    EXPECT_EQ(solids(), 0);
    sol_undo_redo(1);
    EXPECT_EQ(solids(), 1);

    // The next box proposes the values; Cancel leaves without a solid.
    next_command();
    std::vector<std::string> proposed;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            for (const char* l : {"z", "x", "y"}) proposed.push_back(field_shown(d.form, l));
            press(d, m(2837));
            eventually([] { return dlg_count() == 0; });
        });
        prim_cmd_create(PRIM_BOX);
    }
    // The proposals come as the shortest text of each value, and 10/4 returns as 2.5, not as the
    // expression typed.
    EXPECT_EQ(proposed, (std::vector<std::string>{"30", "20", "2.5"}));
    EXPECT_EQ(solids(), 1);
    // Cancel is told by these two globals together: go-on is cleared and break is set, while an
    // accepted dialog leaves sys_go_on at 1.
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
}

TEST_F(PrimitiveCommands, PairwiseChecksAndRangesKeepTheDialogOpen)
{
    PrimitiveParams p;
    prim_params_init(&p, PRIM_RING_SWEEP);
    std::string equal, angle;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, "a", "360");
            // The 360 is refused as soon as it is entered, before any button is pressed, and its
            // message has to be answered before the next field can be filled.
            angle = answer_message();
            ::enter(d, "a", "90");
            ::enter(d, "d1", "20");
            ::enter(d, "d2", "20");
            ::enter(d, "d", "100");
            // Both diameters are 20, each acceptable alone; the comparison between them is made
            // only when the dialog is to be closed.
            press(d, m(2853));
            equal = answer_message();
            ::enter(d, "d2", "10");
            // The dialog stayed open with its other values in place, so correcting d2 alone is
            // enough for the second press.
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        // Called directly, without a create command around it, so only the values are filled and
        // no solid is built.
        EXPECT_EQ(prim_dialog(&p, 0, 0, nullptr, nullptr), 0);
    }
    EXPECT_NE(angle.find(m(4923)), std::string::npos) << angle;
    EXPECT_NE(equal.find("d2 must be smaller than d1"), std::string::npos) << equal;
    // Index 0 is a and index 2 is d2: the corrected values are stored, not the refused 360 and 20.
    EXPECT_EQ(p.params[0].value, 90);
    EXPECT_EQ(p.params[2].value, 10);
    EXPECT_TRUE(p.params[3].has_value);
    EXPECT_EQ(sys_go_on, 1);
    // The parameters own storage that is released here, before the same variable is set up for the
    // loft.
    prim_params_free(&p);

    // The loft takes negative offsets.
    next_command();
    prim_params_init(&p, PRIM_RECT_LOFT);
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // The pairs stand in the order of the parameters, h at 0 up to f at 6, which is why e
            // and f are checked at 5 and 6.
            const char* values[][2] = {{"h", "10"}, {"a", "40"}, {"b", "20"}, {"c", "20"},
                                       {"d", "10"}, {"e", "-5"}, {"f", "-3"}};
            for (auto& v : values) ::enter(d, v[0], v[1]);
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        prim_dialog(&p, 0, 0, nullptr, nullptr);
    }
    EXPECT_EQ(p.params[5].value, -5);
    EXPECT_EQ(p.params[6].value, -3);
    prim_params_free(&p);
}

TEST_F(PrimitiveCommands, TheShaftsBoxesOfOneEndExcludeEachOther)
{
    PrimitiveParams p;
    prim_params_init(&p, PRIM_SHAFT);
    bool chamfer_fields = false, fillet_swaps = false, too_long = false;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // Items are looked up by kind and label once; the indices serve for as long as this
            // dialog is open.
            int chamfer = item_of(d.form, DLG_CHECK, m(5911));
            int fillet = item_of(d.form, DLG_CHECK, m(5912));
            int x1 = item_of(d.form, DLG_FIELD, "x1"), r1 = item_of(d.form, DLG_FIELD, "r1");
            // No box is ticked yet, so the size fields of both must be disabled at the start.
            bool before = disabled(d.form, x1) && disabled(d.form, r1);
            click_item(d, chamfer);
            // The order of the terms matters: r1 is looked at only after x1 has become enabled,
            // when the click has surely been handled.
            chamfer_fields = before && eventually([&] { return !disabled(d.form, x1); }) && disabled(d.form, r1);
            click_item(d, fillet);
            // Ticking the fillet must do three things to the chamfer of the same end: disable its
            // field, untick its box and empty the field.
            fillet_swaps = eventually([&] { return disabled(d.form, x1) && !disabled(d.form, r1); }) &&
                           !(dlg_item_at(d.form, chamfer)->flags & DLG_F_CHECKED) &&
                           field_shown(d.form, "x1").empty();
            ::enter(d, "d", "20");
            ::enter(d, "l", "50");
            ::enter(d, "r1", "11");   // more than the radius
            // With d at 20 the radius is 10, so 11 is too much; the refusal comes at the button,
            // since it depends on two fields.
            press(d, m(2853));
            too_long = answer_message().find(m(5915)) != std::string::npos;
            ::enter(d, "r1", "2");
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        prim_dialog(&p, 0, 0, nullptr, nullptr);
    }
    EXPECT_TRUE(chamfer_fields);
    EXPECT_TRUE(fillet_swaps);
    EXPECT_TRUE(too_long);
    EXPECT_EQ(prim_option_bits(&p), PRIM_SHAFT_FILLET_START);
    EXPECT_DOUBLE_EQ(p.params[8].value, 2.1);
    // The parameters follow the labels d, l, x1 to x4, r1, r2, so index 6 is r1 and index 2 below
    // is x1.
    EXPECT_EQ(p.params[6].value, 2);
    EXPECT_FALSE(p.params[2].has_value);   // a disabled field stores nothing
    prim_params_free(&p);
}

// The shaft's fields stand under each other, their boxes on one line
// whatever the lengths of their labels, and no item covers another.
TEST_F(PrimitiveCommands, TheShaftsFieldsLineUpAndNoItemCoversAnother)
{
    PrimitiveParams p;
    prim_params_init(&p, PRIM_SHAFT);
    std::vector<int> lefts;
    // Starts as a text that cannot pass, so the test fails if the user never gets as far as the
    // layout check.
    std::string faults = "not seen";
    {
        User user([&] {
            Shown d = dialogs_open(1);
            for (const char* label : {"d", "l", "x1", "x2", "x3", "x4", "r1", "r2"}) {
                // A label that is not found gives -1 instead of an access with a bad index, and
                // then differs from the edges of the fields that were found.
                const int k = item_of(d.form, DLG_FIELD, label);
                lefts.push_back(k < 0 ? -1 : dlg_as<DlgField>(dlg_item_at(d.form, k))->box.x0);
            }
            // Measured while the dialog is still open, because the check needs the live window as
            // well as the form.
            faults = dlg_layout_faults(d.window, d.form);
            press(d, m(2837));
            eventually([] { return dlg_count() == 0; });
        });
        prim_dialog(&p, 0, 0, nullptr, nullptr);
    }
    // Fatal on purpose, since the loop below reads lefts[0].
    ASSERT_EQ(lefts.size(), 8u);
    for (int x : lefts) EXPECT_EQ(x, lefts[0]);
    EXPECT_EQ(faults, "");
    prim_params_free(&p);
}

TEST_F(PrimitiveCommands, EditingAPrimitiveOffersItsValuesAndRebuildsIt)
{
    PrimitiveParams p;
    prim_params_init(&p, PRIM_BOX);
    const double values[3] = {10, 20, 30};
    for (int k = 0; k < 3; k++) p.params[k].value = values[k];
    bool retry;
    // The solid is built without a dialog or a move, then given by hand the primitive data that
    // prim_edit reads: values, count, type and flags.
    SolidRecord* s = prim_build_solid(&p, nullptr, &retry);
    prim_params_free(&p);
    ASSERT_NE(s, nullptr);
    // The record gets a heap copy of its own, because prim_edit changes the values in place.
    s->params = (double*)calloc(3, sizeof(double));
    memcpy(s->params, values, sizeof values);
    s->param_count = 3;
    s->primitive = PRIM_BOX + 1;
    s->param_flags = 1;   // as after an earlier profile edit
    sol_insert(s, 1);
    // Another height must not change the number of corners, so the count is kept to compare with
    // the rebuilt solid.
    const int vertices = s->vertex_count;
    std::vector<std::string> offered;
    // The starting values differ from the expected results, so a call that sets neither action nor
    // cancel is noticed.
    double change = -1, cancel_change = 0;
    int action = -1, cancel = -1;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            for (const char* l : {"z", "x", "y"}) offered.push_back(field_shown(d.form, l));
            ::enter(d, "z", "25");
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        EXPECT_EQ(prim_edit(s, 1, &change, &action, &cancel), 0);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(action, 0);   // a box is tied to no other solid
    EXPECT_EQ(s->params[0], 25);
    EXPECT_DOUBLE_EQ(s->profile_params.extent, 25);
    // The bit set above must be cleared, as the solid has been rebuilt from its values again.
    EXPECT_EQ(s->param_flags & 1, 0);
    EXPECT_EQ(s->vertex_count, vertices);
    EXPECT_EQ(solids(), 1);   // the copy shown meanwhile is gone
    // The profile button closes the dialog with 1; Cancel leaves it all.
    next_command();
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(4925));
            eventually([] { return dlg_count() == 0; });
        });
        EXPECT_EQ(prim_edit(s, 2, &cancel_change, &action, &cancel), 1);
    }
    next_command();
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, "z", "40");
            press(d, m(2837));
            eventually([] { return dlg_count() == 0; });
        });
        EXPECT_EQ(prim_edit(s, 1, &cancel_change, &action, &cancel), 0);
    }
    // Cancel is told through this argument, because the return value is 0 as after an accepted
    // dialog. The 40 is dropped and the 25 of the first edit stays.
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(s->params[0], 25);
}

using ViewCommandsOnScreen = PrimitiveCommands;

TEST_F(ViewCommandsOnScreen, CentringAnEmptyModelSaysSoAndKeepsTheView)
{
    // A copy of the whole transform, compared byte by byte below, so even a tiny recalculation of
    // the view would show.
    const Transform3D kept = v3d_view_xf;
    // The head of the history is enough to watch: an entry put in front would change the pointer.
    const ViewHistoryEntry* history = v3d_history;
    std::string said;
    {
        User user([&] {
            Shown box = dialogs_open(1);
            said = form_text(box.form);
            // Character 13 is Enter, which closes the message box; its text was read before.
            post_char(box.window, 13);
            eventually([] { return dlg_count() == 0; });
        });
        v3d_cmd_centre_model();
    }
    EXPECT_NE(said.find(m(4899)), std::string::npos) << said;
    EXPECT_EQ(memcmp(&kept, &v3d_view_xf, sizeof kept), 0);
    EXPECT_EQ(v3d_history, history);
}

TEST_F(ViewCommandsOnScreen, TheSpinTakesStepsUpTo40AndNeedsOpenGLShading)
{
    // Without OpenGL shading the spin only says what it needs.
    const int kept_gl = v3d_gl_flags, kept_shaded = v3d_rot_shaded;
    v3d_gl_flags = 0;
    std::string said;
    {
        User user([&] {
            Shown box = dialogs_open(1);
            said = form_text(box.form);
            post_char(box.window, 13);
            eventually([] { return dlg_count() == 0; });
        });
        v3d_cmd_spin();
    }
    EXPECT_NE(said.find(m(6089)), std::string::npos) << said;
    // The steps' dialog refuses 40.5 and takes 40; Cancel then leaves the
    // steps as they were.
    v3d_gl_flags = 1;
    v3d_rot_shaded = 1;
    // A known step to begin with: the field must show 1.0, and the same 1.0 must remain after
    // Cancel.
    v3d_spin_step[0] = 1.0;
    v3d_spin_step[1] = 0.2;
    std::string refused;
    double shown_first = 0;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            std::string label = m(6086);
            shown_first = atof(field_shown(d.form, label).c_str());
            ::enter(d, label, "40.5");
            // The refusal comes on entering the value, before a button is pressed.
            refused = answer_message();
            ::enter(d, label, "40");
            press(d, m(2837));
            eventually([] { return dlg_count() == 0; });
        });
        v3d_cmd_spin();
    }
    EXPECT_EQ(shown_first, 1.0);
    EXPECT_NE(refused.find("between -40 and 40"), std::string::npos) << refused;
    // The field took 40 without a message, yet the global step may change only when the dialog is
    // accepted.
    EXPECT_EQ(v3d_spin_step[0], 1.0);
    v3d_gl_flags = kept_gl;
    v3d_rot_shaded = kept_shaded;
}

}  // namespace
