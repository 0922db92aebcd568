#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "command/cmd_loop.h"
#include "command/tests/cmd_fixture.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/msg_catalog.h"
#include "programs/cmd_table.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

// The numbers that only end the running input, as Esc does.
static const std::set<int> kBreaks = {108, 110, 139, 142, 143, 144, 145, 155, 158, 159, 160, 163, 165,
                                      180, 181, 182, 183, 184, 218, 219, 225, 251, 353, 354, 357, 372};
// The calculations, which wait in their dialogs; their own tests run them.
static const std::set<int> kCalculations = {299, 300, 301, 305, 307, 308, 309, 311};
// The 3D view's switch and its commands that answer in boxes; their own
// tests run them on the 3D view (view3d_screen_test.cpp).
static const std::set<int> kView3d = {260, 327, 329, 382};
// The file commands that insert and save parts of a drawing and the names
// file wait in their dialogs and inputs; their own tests run them
// (files/commands/tests).
static const std::set<int> kFileCommands = {120, 121, 129, 130, 156, 157};
// Numbers that share one call.
static const std::set<std::set<int>> kShared = {{117, 198}, {125, 126}, {152, 166}, {176, 179}, {238, 279}};

TEST(DispatchTable, EveryNumberReachesItsFunction)
{
    cmd_load_language_tables();
    cmd_host.run = cmd_table_run;
    std::map<std::string, std::set<int>> callers;
    std::map<int, std::string> call_of;   // the not-built call each number reached
    for (int n = 0; n < CMD_NUMBER_COUNT; n++) {
        if (n == 151 || n == 250) continue;   // quit and close end the program
        if (n == 310) continue;   // the key code display ends only at its first key again
        if (kCalculations.count(n)) continue;
        if (kView3d.count(n)) continue;
        if (kFileCommands.count(n)) continue;
        evt_poll_keys();
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = 0;
        inp_switch_allowed = inp_switch2_allowed = 1;
        inp_switch_hit = inp_switch2_hit = 0;
        cmd_not_built_call[0] = 0;
        ui_post(drawing_area_window, WM_CHAR, 27, 1);   // answers a "not built yet" message
        if (n == 316) ui_post(drawing_area_window, WM_CHAR, 27, 1);   // the beam's question before it ends
        size_t before = ui_log_text().size();
        char text[] = "x";
        // A command that is built asks its first question: a dialog or
        // numbered pop-up it opens is answered with Esc, and while the
        // command still waits after that, Esc goes to the drawing area again
        // (keys left over are dropped before the next command).
        std::atomic<bool> dispatched{false};
        std::thread answer([&dispatched] {
            for (int tick = 0; !dispatched; tick++) {
                bool window = false;
                for (int i = win_registry_count - 1; i > 4; i--)
                    if (win_registry[i].kind == WIN_KIND_DIALOG || win_registry[i].kind == WIN_KIND_POPUP) {
                        Sleep(20);
                        ui_post(win_registry[i].window, WM_CHAR, 27, 1);
                        Sleep(50);
                        window = true;
                        break;
                    }
                if (!window && tick > 0 && tick % 60 == 0) ui_post(drawing_area_window, WM_CHAR, 27, 1);
                Sleep(5);
            }
        });
        EXPECT_EQ(cmd_dispatch(n, text), n == CMD_UNDO || n == CMD_REDO ? 0 : 1) << n;
        dispatched = true;
        answer.join();
        EXPECT_STREQ(cmd_last_name, cmd_table[n].name) << n;
        std::string logged = ui_log_text().substr(before);
        std::string call = cmd_not_built_call;
        if (kBreaks.count(n)) {
            EXPECT_EQ(call, "") << n;
            EXPECT_EQ(inp_break, 1) << n;
            EXPECT_EQ(sys_go_on, 0) << n;
        } else if (n == 216 || n == 381) {
            EXPECT_EQ(call, "") << n;
            EXPECT_EQ(logged, "") << n;
        } else if (n == CMD_SWITCH || n == CMD_SWITCH2) {
            EXPECT_EQ(call, "") << n;
            EXPECT_EQ(inp_switch_hit, n == CMD_SWITCH) << n;
            EXPECT_EQ(inp_switch2_hit, n == CMD_SWITCH2) << n;
        } else if (!call.empty()) {
            // A function not built yet: it says so, under the command's name.
            // Saving says what is missing whoever asks for it.
            std::string what = n == 118 || n == 328 ? "saving drawings" : cmd_table[n].name;
            EXPECT_EQ(logged, what + ": not built yet\r\n") << n;
            callers[call].insert(n);
            call_of[n] = call;
        }
    }
    for (const auto& [call, numbers] : callers) {
        if (numbers.size() > 1) {
            EXPECT_TRUE(kShared.count(numbers)) << call;
        }
    }
    // (A built function records no call: its owner's tests see to it.)
    for (const std::set<int>& shared : kShared) {
        bool recorded = false, together = false;
        for (const auto& [call, numbers] : callers) {
            recorded = recorded || numbers.count(*shared.begin());
            together = together || numbers == shared;
        }
        EXPECT_TRUE(!recorded || together) << *shared.begin();
    }

    // The arguments reach the functions as the table gives them (while they
    // are stand-ins).
    struct Spot { int number; const char* call; } spots[] = {
        {0, "ed_lines_input(0)"},
        {26, "dim_aligned(0, 0, record)"},
        {127, "dlg_file_select(8, text, \"Choose a file\")"},
        {193, "dim_diameter(2, record)"},
        {236, "drw_inch_fraction(0, text, int, 128)"},
        {249, "view_zoom_typed(0, 1, 1, 1, 1)"},
        {260, "v3d_switch_view(3, 1, 1)"},
        {323, "v3d_rotate_step(0, -90)"},
        {365, "cfgdlg_restore_menus(0)"},
        {380, "hatch_section_props_cmd()"},
        {382, "sol_cmd_msg_only()"},
        {445, "web_open_page(5)"},
    };
    for (const Spot& s : spots) {
        if (!call_of[s.number].empty()) {
            EXPECT_EQ(call_of[s.number], s.call) << s.number;
        }
    }
    cmd_host = CmdHost{};
    sys_go_on = 1;
    inp_break = 0;
}
