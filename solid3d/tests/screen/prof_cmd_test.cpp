// The profile commands on the real drawing window: the user (a thread of
// its own) selects the contour's lines with clicks, gives points and
// values after the prompts, and answers the dialogs; the solid, the
// remembered values and the messages are checked afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/geo_kernel.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_stats.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prof_pick.h"
#include "solid3d/profile/prof_solid.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/screen/screen_user.h"
#include "solid3d/tests/screen/solid_commands.h"
#include "solid3d/view/v3d_view.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"

namespace {

using namespace screen_user;

// Takes the message number, not its text. After a timeout it prints what the prompt area holds and
// returns, so the user goes on and the checks of the test tell the failure; the output is flushed
// at once in case the test then hangs.
void wait_prompt(int n)
{
    if (eventually([n] { return prompt_shows(m(n)); })) return;
    fprintf(stderr, "prompt %d not seen; the prompt area shows:\n", n);
    for (const auto& line : prompt_lines) fprintf(stderr, "  [%s]\n", line);
    fflush(stderr);
}

// Guards the list below: the message hook adds to it while a command runs, and the user's thread
// searches it through was_shown.
std::mutex shown_lock;
std::vector<std::string> shown;   // the messages the modeller showed

// Compares the whole text with the catalogue's, so a message with anything added does not count.
bool was_shown(int n)
{
    std::lock_guard<std::mutex> g(shown_lock);
    for (const std::string& s : shown)
        if (s == m(n)) return true;
    return false;
}


// Resets the hooks and remembered values the profile commands share, and holds the user's usual
// sequences, such as drawing, picking and placing. The sequences run on the user's thread and must
// follow the order of the command's prompts.
class ProfileCommands : public SolidCommands {
protected:
    void SetUp() override
    {
        SolidCommands::SetUp();
        {
            std::lock_guard<std::mutex> g(shown_lock);
            shown.clear();
        }
        // The modeller takes its points through the profile input, and its messages go into the
        // list instead of a box, so a command that reports an error continues without an answer.
        sol_host.point_input = prof_point_input;
        sol_host.message = [](const char* text, int) {
            std::lock_guard<std::mutex> g(shown_lock);
            shown.push_back(text);
        };
        // The commands overwrite these globals, for example prof_last_length becomes 20 after an
        // extrusion of 20. Each test therefore sets them anew, and the proposals such as [50]
        // depend on it.
        prof_last_length = 50;
        prof_last_angle = 90;
        prof_last_kind6_angle = 360;
        prof_last_kind6_length = 50;
        prof_kind6_mode = 0;
        // Zero means the inch proposal has not been made yet; the first extrusion of an inch
        // drawing sets it to 1.
        prof_inch_defaults_done = 0;
        prof_pick_ref_point = 1;
        prof_pick_dir_point = 0;
    }
    void TearDown() override
    {
        // A command that made a solid may leave the 3D view on, so the 2D view is restored before
        // the base class cleans up.
        back_to_2d();
        // The test of the switch key leaves this option off.
        prof_pick_ref_point = 1;
        SolidCommands::TearDown();
    }
    // The four lines of a rectangle, and clicks on each of them.
    static void rectangle(double x0, double y0, double x1, double y1)
    {
        // Each line starts where the one before ended and the last returns to the first corner,
        // which makes the contour closed.
        line(x0, y0, x1, y0);
        line(x1, y0, x1, y1);
        line(x1, y1, x0, y1);
        line(x0, y1, x0, y0);
    }
    static void pick_sides(double x0, double y0, double x1, double y1)
    {
        // The clicks fall on the middles of the sides, away from the corners where two lines meet.
        // For 100, 100, 200, 150 they are (150, 100), (200, 125), (150, 150) and (100, 125).
        click((x0 + x1) / 2, y0);
        click(x1, (y0 + y1) / 2);
        click((x0 + x1) / 2, y1);
        click(x0, (y0 + y1) / 2);
    }
    static void pick_rectangle(double x0, double y0, double x1, double y1)
    {
        pick_sides(x0, y0, x1, y1);
        // Leaves the command time to take the last click before Enter ends the selection.
        Sleep(50);
        enter();
    }
    // The rectangle of the extrusions selected after their prompt, its
    // reference point given, and the length asked.
    static void extrusion_profile()
    {
        // Each step waits for its own prompt, since a click sent too early would answer the
        // previous question. The test must have drawn this same rectangle beforehand, and the
        // length is left for the caller to type.
        wait_prompt(MSG(3591));
        pick_rectangle(100, 100, 200, 150);
        wait_prompt(MSG(3677));
        click(100, 100);
        wait_prompt(MSG(3606));
    }
    // The rectangle of the revolutions selected and the axis given.
    static void revolution_profile()
    {
        wait_prompt(MSG(3590));
        // The profile spans y 120 to 150 and the axis lies at y 100, so it stays clear of the
        // axis, at radii from 20 to 50.
        pick_rectangle(100, 120, 200, 150);
        wait_prompt(MSG(3596));
        click(50, 100);
        wait_prompt(MSG(3597));
        click(250, 100);
    }
    // As the command loop does before a command of the 2D view.
    static void back_to_2d()
    {
        v3d_switch_view(2, 1, 0);
        // One drawing unit per pixel from the origin, so the coordinates of the lines and of the
        // clicks fall inside the window.
        ViewWindow v = {0, 0, (double)view_px_w, (double)view_px_h};
        view_set_window(&v);
    }
    static void type(const char* text)
    {
        for (const char* c = text; *c; c++) key(*c);
        enter();
    }
    // The new solid is placed where the move tool shows it.
    static void place()
    {
        // Enter alone accepts the place shown; without it the command would go on waiting in the
        // move tool.
        wait_prompt(MSG(3657));
        enter();
    }
};

TEST_F(ProfileCommands, ExtrusionRefusesLengthZeroAndProposesTheLastLength)
{
    rectangle(100, 100, 200, 150);
    bool proposed_50 = false, refused = false;
    {
        User user([&] {
            extrusion_profile();
            // The proposed value stands in square brackets in the prompt; 50 is the one set by the
            // fixture.
            proposed_50 = eventually([] { return prompt_shows("[50]"); });
            type("0");
            refused = eventually([] { return prompt_shows(m(3624)); });
            enter();   // the message waits for a key
            // After the key the length is asked again, within the same command and with the
            // profile still selected.
            eventually([] { return prompt_shows(m(3606)); });
            type("20");
            place();
        });
        // The number is the kind of solid, here 2 for an extrusion; the call returns only when the
        // user has placed the solid or ended the command.
        sol_cmd_from_profile(2);
    }
    EXPECT_TRUE(proposed_50);
    EXPECT_TRUE(refused);
    ASSERT_EQ(solids(), 1);
    SolidRecord* s = sol_list_head;
    EXPECT_EQ(s->kind, SOL_KIND_EXTRUDE);
    EXPECT_DOUBLE_EQ(s->profile_params.extent, 20);
    // The reference point is the corner clicked in extrusion_profile.
    EXPECT_DOUBLE_EQ(s->profile_params.ref_point.x, 100);
    EXPECT_DOUBLE_EQ(s->profile_params.ref_point.y, 100);
    EXPECT_EQ(s->primitive, 0);
    EXPECT_DOUBLE_EQ(prof_last_length, 20);
    // The contour's lines must not stay selected in the drawing after the command.
    EXPECT_EQ(ent_selected_count, 0);

    // One undo step takes it back, redo brings it again.
    next_command();
    sol_undo_redo(0);
    EXPECT_EQ(solids(), 0);
    sol_undo_redo(1);
    EXPECT_EQ(solids(), 1);

    // The next extrusion (in the 2D view again) proposes the length typed;
    // Esc ends it.
    bool proposed_20 = false;
    // The first extrusion ended in the 3D view, where the clicks of the user would not meet the
    // lines.
    back_to_2d();
    next_command();
    {
        User user([&] {
            extrusion_profile();
            proposed_20 = eventually([] { return prompt_shows("[20]"); });
            esc();
        });
        sol_cmd_from_profile(2);
    }
    EXPECT_TRUE(proposed_20);
    EXPECT_EQ(solids(), 1);
    std::lock_guard<std::mutex> g(shown_lock);
    // The refusal of length 0 was a prompt, and Esc is silent, so nothing has reached the message
    // hook.
    EXPECT_TRUE(shown.empty());
}

TEST_F(ProfileCommands, InchDrawingProposesTwoAtTheFirstExtrusion)
{
    // Must be set before the command starts. Although the fixture remembers 50, this drawing gets
    // 2 proposed.
    drw_header[DRW_HDR_UNITS] = 0;
    rectangle(100, 100, 200, 150);
    bool proposed_2 = false;
    {
        User user([&] {
            extrusion_profile();
            proposed_2 = eventually([] { return prompt_shows("[2]"); });
            esc();
        });
        sol_cmd_from_profile(2);
    }
    EXPECT_TRUE(proposed_2);
    EXPECT_EQ(solids(), 0);
    // The flag is set even though Esc ended the command, so the proposal itself uses it up.
    EXPECT_EQ(prof_inch_defaults_done, 1);
}

TEST_F(ProfileCommands, RevolutionTakesAnglesBelow360AndFullRevolutionAsksNothing)
{
    rectangle(100, 120, 200, 150);
    bool refused = false;
    {
        User user([&] {
            revolution_profile();
            wait_prompt(MSG(3626));
            // A full turn belongs to kind 1, so the partial revolution refuses 360 itself and
            // takes 359.99.
            type("360");
            refused = eventually([] { return prompt_shows(m(3625)); });
            enter();
            eventually([] { return prompt_shows(m(3626)); });
            type("359.99");
            place();
        });
        sol_cmd_from_profile(3);
    }
    EXPECT_TRUE(refused);
    ASSERT_EQ(solids(), 1);
    EXPECT_EQ(sol_list_head->kind, SOL_KIND_REVOLVE_PART);
    EXPECT_DOUBLE_EQ(sol_list_head->profile_params.extent, 359.99);
    EXPECT_DOUBLE_EQ(prof_last_angle, 359.99);
    EXPECT_NE(sol_list_head->faces, nullptr);

    // Kind 1: the axis, and the solid is made without a question.
    back_to_2d();
    next_command();
    bool asked = false;
    // Written by the command's thread and read by the user's, hence atomic.
    std::atomic<bool> done{false};
    {
        // The command ends by itself after the axis; were it to ask a
        // question, the user would end it with Esc.
        User user([&] {
            revolution_profile();
            place();
            // If the command has not returned in time it must be waiting for an answer; Esc then
            // frees it, and the test fails by its check instead of hanging.
            if (!eventually([&] { return done.load(); })) {
                asked = true;
                esc();
            }
        });
        sol_cmd_from_profile(1);
        // Set inside the block, while the user is still there to see it.
        done = true;
    }
    EXPECT_FALSE(asked);
    // The partial revolution is still in the model, and the new solid stands at the head of the
    // list.
    ASSERT_EQ(solids(), 2);
    EXPECT_EQ(sol_list_head->kind, SOL_KIND_REVOLVE);
}

TEST_F(ProfileCommands, SwitchKeyOpensTheOptionsAndTheSelectionStartsAgain)
{
    rectangle(100, 100, 200, 150);
    bool second_disabled = false, prompt_off = false;
    {
        User user([&] {
            wait_prompt(MSG(3591));
            // Pressed while the selection is being asked, so the options open in the middle of the
            // command.
            switch_key();
            Shown d = dialogs_open(1);
            int ref = item_of(d.form, DLG_CHECK, m(4695));
            int dir = item_of(d.form, DLG_CHECK, m(4696));
            // The box starts ticked, so the click turns the reference point off; the direction
            // point depends on it and must become disabled.
            click_item(d, ref);
            eventually([&] { return (dlg_item_at(d.form, dir)->flags & DLG_F_DISABLED) != 0; });
            second_disabled = (dlg_item_at(d.form, dir)->flags & DLG_F_DISABLED) != 0;
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            // With the reference point off the selection starts again under another prompt, 3655
            // in place of 3591.
            wait_prompt(MSG(3655));
            prompt_off = true;
            esc();
        });
        sol_cmd_from_profile(2);
    }
    EXPECT_TRUE(second_disabled);
    EXPECT_TRUE(prompt_off);
    EXPECT_EQ(prof_pick_ref_point, 0);
    EXPECT_EQ(solids(), 0);
    std::lock_guard<std::mutex> g(shown_lock);
    EXPECT_TRUE(shown.empty());   // Esc ends without a message
}

TEST_F(ProfileCommands, ErrorsAreShownAndTheSelectionIsAskedAgain)
{
    // Each case gives the kind to start, the prompt of its first selection and the message its
    // faulty input must bring.
    struct Case {
        const char* name;
        int kind, first_prompt, message;
    } cases[] = {
        {"an open contour", 2, MSG(3591), MSG(4687)},
        {"two rectangles for a transition", 5, MSG(5869), MSG(5875)},
        {"nothing selected", 2, MSG(3591), MSG(4115)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines left from the case before would close the open contour or be picked along with the
        // new ones.
        drw_clear_model(0);
        {
            std::lock_guard<std::mutex> g(shown_lock);
            // An old message would satisfy was_shown before this case has produced its own.
            shown.clear();
        }
        next_command();
        int kind = c.kind, first = c.first_prompt, message = c.message;
        if (message == MSG(4687)) {
            // Three sides only; the one at x = 100 is missing, so the contour stays open.
            line(100, 100, 200, 100);
            line(200, 100, 200, 150);
            line(200, 150, 100, 150);
        } else if (kind == 5) {
            // Two closed contours, but a transition needs another pairing, such as the circle and
            // rectangle used in the next test.
            rectangle(100, 100, 200, 150);
            rectangle(300, 100, 400, 150);
        }
        bool asked_again = false;
        {
            User user([&] {
                wait_prompt(first);
                if (message == MSG(4687)) {
                    click(150, 100);
                    click(200, 125);
                    click(150, 150);
                    Sleep(50);
                    enter();
                } else if (kind == 5) {
                    pick_rectangle(100, 100, 200, 150);
                    wait_prompt(MSG(3677));
                    click(100, 100);
                    wait_prompt(MSG(5870));
                    pick_rectangle(300, 100, 400, 150);
                } else {
                    // Enter without a click ends the selection empty; nothing was drawn for this
                    // case either.
                    enter();
                }
                // The message is awaited before the prompt, because the same prompt already stood
                // there at the first selection and alone would prove nothing.
                eventually([message] { return was_shown(message); });
                eventually([first] { return prompt_shows(m(first)); });
                asked_again = was_shown(message);
                esc();
            });
            sol_cmd_from_profile(kind);
        }
        EXPECT_TRUE(asked_again);
        EXPECT_EQ(solids(), 0);
    }
}

TEST_F(ProfileCommands, EachTwoProfileKindMakesItsSolid)
{
    // The two prompts frame the questions between them: the first profile, then a point or an
    // axis, then the second profile.
    struct Case {
        const char* name;
        int kind, first_prompt, second_prompt;
        bool circle_first;
        double y0, y1;   // of the second rectangle
    } cases[] = {
        {"ruled solid", 4, MSG(3658), MSG(3659), false, 100, 150},
        {"transition piece", 5, MSG(5869), MSG(5870), true, 100, 150},
        {"blended revolution", 7, MSG(5923), MSG(5924), false, 100, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drw_clear_model(0);
        // The solids are cleared as well as the drawing, so the count of 1 below speaks for this
        // case alone.
        sol_model_clear();
        back_to_2d();
        next_command();
        if (c.circle_first) arc(150, 125, 20);
        else rectangle(100, 100, 200, 150);
        rectangle(300, c.y0, 400, c.y1);
        {
            User user([&] {
                wait_prompt(c.first_prompt);
                if (c.circle_first) {
                    // The top of the circle, 125 + 20 = 145, since a click has to fall on the
                    // curve and not at its centre.
                    click(150, 145);
                    Sleep(50);
                    enter();
                } else {
                    pick_rectangle(100, 100, 200, 150);
                }
                // The blended revolution asks for an axis where the others ask for a reference
                // point. The axis at y = 50 passes below both rectangles, which begin at y = 100.
                if (c.kind == 7) {
                    wait_prompt(MSG(3596));
                    click(50, 50);
                    wait_prompt(MSG(3597));
                    click(450, 50);
                } else {
                    wait_prompt(MSG(3677));
                    click(100, 100);
                }
                wait_prompt(c.second_prompt);
                pick_rectangle(300, c.y0, 400, c.y1);
                // Kind 7 ends with an angle, the other two with a length.
                wait_prompt(c.kind == 7 ? MSG(3626) : MSG(3606));
                type(c.kind == 7 ? "45" : "30");
                place();
            });
            sol_cmd_from_profile(c.kind);
        }
        ASSERT_EQ(solids(), 1);
        EXPECT_EQ(sol_list_head->kind, c.kind);
        // One contour from each of the two profiles.
        EXPECT_EQ(sol_list_head->contour_count, 2);
        EXPECT_NE(sol_list_head->faces, nullptr);
    }
    // The sweep: its dialog taken as it stands.
    drw_clear_model(0);
    sol_model_clear();
    back_to_2d();
    next_command();
    rectangle(100, 100, 110, 110);
    {
        User user([&] {
            wait_prompt(MSG(5921));
            pick_rectangle(100, 100, 110, 110);
            wait_prompt(MSG(3677));
            click(100, 100);
            // This kind takes its values from a dialog after the reference point, not from
            // prompts.
            Shown d = dialogs_open(1);
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            place();
        });
        sol_cmd_from_profile(6);
    }
    ASSERT_EQ(solids(), 1);
    EXPECT_EQ(sol_list_head->kind, SOL_KIND_TWIST);
    EXPECT_NE(sol_list_head->faces, nullptr);
    // A helix: its axis frame lies at the second length.
    EXPECT_DOUBLE_EQ(sol_list_head->profile_params.offset[0], 50);
}

TEST_F(ProfileCommands, TwistOfAProfileWithAHoleKeepsTheHoleOpen)
{
    // A square of 100 with a square hole of 40 about its centre, twisted a
    // quarter turn about that centre over 30: the twist keeps the sections,
    // so the volume is their area times the length when the faces of the
    // hole face out of the material (turned in they would add the hole).
    rectangle(100, 100, 200, 200);
    rectangle(130, 130, 170, 170);
    {
        User user([&] {
            wait_prompt(MSG(5921));
            // pick_sides sends no Enter, so the outer square and the hole go into one selection,
            // which the single Enter below ends.
            pick_sides(100, 100, 200, 200);
            pick_sides(130, 130, 170, 170);
            Sleep(50);
            enter();
            wait_prompt(MSG(3677));
            click(150, 150);
            Shown d = dialogs_open(1);
            click_item(d, item_of(d.form, DLG_RADIO, m(5933)));
            ::enter(d, m(5934), "30");
            ::enter(d, m(5935), "90");
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            place();
        });
        sol_cmd_from_profile(6);
    }
    ASSERT_EQ(solids(), 1);
    SolidRecord* s = sol_list_head;
    EXPECT_EQ(s->kind, SOL_KIND_TWIST);
    EXPECT_EQ(s->contour_count, 2);
    // Fatal, because the volume below is summed over the faces.
    ASSERT_NE(s->faces, nullptr);
    // The area is 100 x 100 - 40 x 40 = 8400, giving 252000 over the length of 30, with 2 percent
    // (5040) allowed for the flat facets. A hole that added its volume would give 11600 x 30 =
    // 348000, far outside.
    EXPECT_NEAR(solid_test::volume_of(s), 8400 * 30, 8400 * 30 * 0.02);
}

TEST_F(ProfileCommands, StepBackInTheQuestionSelectsAgainAndTooLargeSweepsAreRefused)
{
    rectangle(100, 100, 200, 150);
    bool selected_again = false;
    {
        User user([&] {
            extrusion_profile();
            // Sent while the length is being asked: the command goes back to the selection instead
            // of ending.
            step_back();
            wait_prompt(MSG(3591));
            selected_again = true;
            esc();
        });
        sol_cmd_from_profile(2);
    }
    EXPECT_TRUE(selected_again);
    EXPECT_EQ(solids(), 0);

    // Three hundred turns of a helix need too many points even at half the
    // circle segments: the message, and the profile is asked again.
    next_command();
    drw_clear_model(0);
    rectangle(100, 100, 110, 110);
    bool asked_again = false;
    {
        User user([&] {
            wait_prompt(MSG(5921));
            pick_rectangle(100, 100, 110, 110);
            wait_prompt(MSG(3677));
            click(100, 100);
            Shown d = dialogs_open(1);
            click_item(d, item_of(d.form, DLG_RADIO, m(5932)));
            ::enter(d, m(5935), "108000");
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
            // As in the test of the errors, the message comes first and only then does the
            // repeated prompt mean a new selection.
            eventually([] { return was_shown(MSG(5939)); });
            wait_prompt(MSG(5921));
            asked_again = was_shown(MSG(5939));
            esc();
        });
        sol_cmd_from_profile(6);
    }
    EXPECT_TRUE(asked_again);
    EXPECT_EQ(solids(), 0);
    // The helix chosen in the dialog is remembered as mode 1 although its solid was refused.
    EXPECT_EQ(prof_kind6_mode, 1);
}

TEST_F(ProfileCommands, StatisticsShowTheCounts)
{
    // A triangle of three lines, extruded by 5 and inserted without any command, so the model
    // holds exactly one solid.
    SolidRecord* s = solid_test::build_solid(2, std::vector<ChainElement>{prof_chain_line(0, 0, 10, 0), prof_chain_line(10, 0, 10, 10),
                                                              prof_chain_line(10, 10, 0, 0)},
                                 5);
    ASSERT_NE(s, nullptr);
    sol_insert(s, 1);
    std::string text;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            text = form_text(d.form);
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        sol_cmd_statistics();
    }
    // Compared as fixed text, the label together with its number, so a count shown under the wrong
    // label is noticed.
    EXPECT_NE(text.find("Solids: 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Records: 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Named groups: 0"), std::string::npos) << text;
}

TEST_F(ProfileCommands, SweepDialogDisablesTheSecondLengthForTheTwist)
{
    // The dialog is called directly with values of its own, so no profile or solid is needed.
    ProfileSolidParams p = {};
    p.extent = 30;
    p.kind6_angle = 90;
    p.kind6_length = 50;
    int32_t mode = 0;
    bool enabled_first = false, disabled_after = false;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // The second length; it is enabled in mode 0, with which the dialog opens.
            int second = item_of(d.form, DLG_FIELD, m(5936));
            enabled_first = !(dlg_item_at(d.form, second)->flags & DLG_F_DISABLED);
            click_item(d, item_of(d.form, DLG_RADIO, m(5933)));
            eventually([&] { return (dlg_item_at(d.form, second)->flags & DLG_F_DISABLED) != 0; });
            // Read again after the wait, so a timeout is recorded as false instead of stopping the
            // user.
            disabled_after = (dlg_item_at(d.form, second)->flags & DLG_F_DISABLED) != 0;
            ::enter(d, m(5934), "25");
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        prof_kind6_dialog(1, &p, &mode);
    }
    EXPECT_TRUE(enabled_first);
    EXPECT_TRUE(disabled_after);
    // The twist button gives mode 2. The length becomes the 25 entered, while the angle was not
    // touched and keeps its 90.
    EXPECT_EQ(mode, 2);
    EXPECT_DOUBLE_EQ(p.extent, 25);
    EXPECT_DOUBLE_EQ(p.kind6_angle, 90);
    EXPECT_EQ(sys_go_on, 1);

    // Back leaves the values and steps back.
    next_command();
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(5934), "40");
            press(d, m(2839));
            eventually([] { return dlg_count() == 0; });
        });
        // The same values and mode go in again, so the 25 accepted before is what Back has to
        // leave.
        prof_kind6_dialog(1, &p, &mode);
    }
    EXPECT_DOUBLE_EQ(p.extent, 25);
    // Back differs from Cancel in the second flag: both clear sys_go_on, but Back sets inp_back
    // where Cancel sets inp_break.
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_back, 1);
}

}  // namespace
