// The 3D settings dialogs on the real drawing window: the user (a thread of
// its own) types the values and presses the buttons; the refusals, the
// stored settings, "system.con" and the regeneration of the solids are
// checked after.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_settings.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/screen/screen_user.h"
#include "solid3d/tests/screen/solid_commands.h"
#include "solid3d/view/v3d_view.h"
#include "ui/tests/dlg_support.h"

namespace {

using namespace screen_user;

// Runs three settings commands against real dialogs and checks the globals, the presence of
// "system.con" and the rebuild counts afterwards. In each test a User thread waits for the dialog,
// types and presses buttons while the test's own thread runs the command. What the user saw is
// gathered in locals and compared once that block has ended. The fixture points sys_config_dir at
// a temporary folder and installs counting hooks in sol_host, so a test has to clear the counters
// and delete the file before the step it wants to measure.
bool has(const std::string& text, int n) { return text.find(m(n)) != std::string::npos; }

std::map<SolidRecord*, int> regenerated;   // geometry rebuilds of each solid
int model_rebuilds = 0;                    // sol_regen_all runs over the whole model

class SettingsCommands : public SolidCommands {
protected:
    void SetUp() override
    {
        SolidCommands::SetUp();
        // The base SetUp resets sol_host to empty, so the counting hooks can only be installed
        // after it.
        sol_host.free_work_lists = [](SolidRecord* s) { regenerated[s]++; };
        sol_host.rebuild_all = [](int only_selected) {
            // A run limited to the selected solids is not counted.
            if (!only_selected) model_rebuilds++;
        };
        // The real folder is copied first, because the next call overwrites sys_config_dir in
        // place.
        snprintf(kept_dir, sizeof kept_dir, "%s", sys_config_dir);
        GetTempPathA(sizeof sys_config_dir, sys_config_dir);
        // GetTempPathA ends its result with a backslash, so the folder name is appended directly.
        strcat(sys_config_dir, "settings_cmd_test");
        CreateDirectoryA(sys_config_dir, nullptr);
        // A file left by an interrupted run would make written() true before any command has run.
        DeleteFileA(con_user_path("system.con"));
        // These settings are globals shared with other tests, so TearDown puts them back.
        for (int i = 0; i < 3; i++) kept_steps[i] = v3d_rot_steps[i];
        kept_segs = mesh_circle_segs, kept_small = mesh_small_arcs;
        kept_beside = win_tool_beside, kept_dx = v3d_dlg_dx, kept_dy = v3d_dlg_dy;
    }
    void TearDown() override
    {
        // The file goes first, since RemoveDirectoryA removes only an empty folder, and both calls
        // need sys_config_dir before it is restored.
        DeleteFileA(con_user_path("system.con"));
        RemoveDirectoryA(sys_config_dir);
        snprintf(sys_config_dir, sizeof sys_config_dir, "%s", kept_dir);
        for (int i = 0; i < 3; i++) v3d_rot_steps[i] = kept_steps[i];
        mesh_circle_segs = kept_segs, mesh_small_arcs = kept_small;
        win_tool_beside = kept_beside, v3d_dlg_dx = kept_dx, v3d_dlg_dy = kept_dy;
        SolidCommands::TearDown();
    }
    // Tells only that the file exists, not what it holds.
    static bool written() { return GetFileAttributesA(con_user_path("system.con")) != INVALID_FILE_ATTRIBUTES; }
    char kept_dir[SYS_DIR_SIZE];
    double kept_steps[3];
    int kept_segs, kept_small, kept_beside, kept_dx, kept_dy;
};

TEST_F(SettingsCommands, RotationStepsOutsideTheRangeAreRefusedAndItsEndsTaken)
{
    v3d_rot_steps[0] = 5, v3d_rot_steps[1] = 10, v3d_rot_steps[2] = 20;
    std::vector<std::string> refusals;
    std::string after_refusal;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            // Both values lie just outside the range: 0.001 and 180, typed further down, are
            // accepted.
            for (const char* v : {"0", "181"}) {
                ::enter(d, m(6473), v);
                // Returns once only the settings dialog is left open, so the next value is typed
                // into that dialog again.
                refusals.push_back(answer_message());
            }
            // The field is given its old value back once the message is
            // answered, after the message box has gone.
            eventually([&] { return field_shown(d.form, m(6473)) != "181"; });
            after_refusal = field_shown(d.form, m(6473));
            ::enter(d, m(6473), "0.001");
            ::enter(d, m(6474), "180");
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        v3d_cmd_step_settings();
    }
    ASSERT_EQ(refusals.size(), 2u);
    for (const std::string& r : refusals) EXPECT_TRUE(has(r, 5853)) << r;
    EXPECT_EQ(after_refusal, "5");   // the refused value is not kept
    EXPECT_EQ(v3d_rot_steps[0], 0.001);
    EXPECT_EQ(v3d_rot_steps[1], 180);
    // The third field was not touched and keeps its starting value.
    EXPECT_EQ(v3d_rot_steps[2], 20);
    EXPECT_TRUE(written());

    // Cancel after a valid change stores nothing.
    DeleteFileA(con_user_path("system.con"));
    next_command();
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(6475), "7");
            press(d, m(2837));
            eventually([] { return dlg_count() == 0; });
        });
        v3d_cmd_step_settings();
    }
    EXPECT_EQ(v3d_rot_steps[2], 20);
    // The file of the first run was deleted above, so finding none shows that Cancel wrote
    // nothing.
    EXPECT_FALSE(written());
}

TEST_F(SettingsCommands, AnOffsetBeyondTheScreenIsRefused)
{
    win_tool_beside = 1, v3d_dlg_dx = 200, v3d_dlg_dy = -80;
    std::string refusal, after_refusal;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            ::enter(d, m(4332), "-1281");
            // -1281 is one past the limit; -1280, typed into the other field below, is taken.
            refusal = answer_message();
            // The field is given its old value back once the message is answered.
            eventually([&] { return field_shown(d.form, m(4332)) == "200"; });
            after_refusal = field_shown(d.form, m(4332));
            ::enter(d, m(4333), "-1280");
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        v3d_cmd_dialog_offsets();
    }
    EXPECT_TRUE(has(refusal, 4334)) << refusal;
    EXPECT_EQ(after_refusal, "200");
    EXPECT_EQ(v3d_dlg_dx, 200);
    EXPECT_EQ(v3d_dlg_dy, -1280);
    EXPECT_TRUE(written());
}

TEST_F(SettingsCommands, SixtyFourSegmentsRegenerateEverySolidOnceAndNoChangeOnlyWrites)
{
    mesh_circle_segs = 32, mesh_small_arcs = 0;
    for (double x : {0.0, 50.0}) {
        solid_test::Elems e;
        solid_test::add_circle(&e, x, 0, 10);
        SolidRecord* s = solid_test::build_solid(2, e, 5);
        ASSERT_NE(s, nullptr);
        sol_insert(s, 1);
        // 32 segments give 32 vertices at the bottom and 32 at the top; with 64 segments the same
        // solid has 128.
        EXPECT_EQ(s->vertex_count, 64);
    }
    // The view has been shown once; the command runs from the 2D view.
    v3d_switch_view(3, 1, 0);
    v3d_switch_view(2, 1, 0);
    // Drops whatever building the solids and switching views has counted, leaving only the
    // command's own rebuilds.
    regenerated.clear();
    model_rebuilds = 0;

    auto run = [](int choice) {
        User user([choice] {
            Shown d = dialogs_open(1);
            // A choice of 0 presses the button with the current precision left as it is.
            if (choice) {
                int radio = item_of(d.form, DLG_RADIO, m(choice));
                click_item(d, radio);
                // Waits until the radio button is really checked, so that the dialog is not closed
                // with the old choice.
                eventually([&] { return (dlg_item_at(d.form, radio)->flags & DLG_F_CHECKED) != 0; });
            }
            press(d, m(2853));
            eventually([] { return dlg_count() == 0; });
        });
        mesh_cmd_precision();
    };
    run(MSG(4890));   // the 64 segments
    EXPECT_EQ(mesh_circle_segs, 64);
    EXPECT_EQ(model_rebuilds, 1);
    // The size is checked before the loop, because regenerated[s] would itself add a missing solid
    // with a count of 0.
    ASSERT_EQ(regenerated.size(), 2u);
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        EXPECT_EQ(regenerated[s], 1);
        EXPECT_EQ(s->vertex_count, 128);
    }
    EXPECT_TRUE(written());
    EXPECT_FALSE(v3d_active);   // back in the 2D view

    // With the file gone, written() at the end can only be true if the unchanged settings were
    // stored again.
    DeleteFileA(con_user_path("system.con"));
    regenerated.clear();
    model_rebuilds = 0;
    next_command();
    run(0);
    EXPECT_EQ(mesh_circle_segs, 64);
    EXPECT_EQ(model_rebuilds, 0);
    EXPECT_TRUE(regenerated.empty());
    EXPECT_TRUE(written());
}

}  // namespace
