#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "command/cmd_loop.h"
#include "command/help_viewer.h"
#include "command/mac.h"
#include "command/tests/cmd_fixture.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/dlg_internal.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

static const char kEsc[] = "\x1b";

class CommandLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        cmd_load_language_tables();
        cmd_record_runs();
        evt_poll_keys();
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = inp_key_ready = inp_interrupted = 0;
        inp_dialog_open = inp_switch_allowed = inp_switch2_allowed = inp_switch_hit = inp_switch2_hit = 0;
        cmd_pending_text[0] = cmd_last_text[0] = cmd_menu_text[0] = 0;
        cmd_nested = 0;
        cmd_hot_running = cmd_hot_help_running = 0;
        view_busy = 0;
        v3d_active = 0;
        mac_recording = mac_playing = 0;
        drw_modified = 0;
        drw_slot_last = drw_slot_current = 0;
        snprintf(drw_file_name, sizeof drw_file_name, "a.dwb");
        cmd_host.switch_view = nullptr;
        cmd_host.save_as = nullptr;
        cmd_host.file_open = nullptr;
        cmd_host.recover_backups = nullptr;
    }
    void TearDown() override
    {
        evt_poll_keys();
        cmd_host = CmdHost{};
        sys_go_on = 1;
    }
    static std::string msg(int n) { return msg_text(n); }
};

// ------------------------------------------------------------ the executor

TEST_F(CommandLoop, NamesAreFoundWithoutLeadingBlanksInAnyCase)
{
    struct Case { const char* text; int runs; int result; const char* last; } cases[] = {
        {"  LINE", 0, 1, "line"},
        {"LINE", 0, 1, "line"},
        {"line", 0, 1, "line"},
        {"redraw", 224, 1, "redraw"},
    };
    for (const Case& c : cases) {
        cmd_ran.clear();
        cmd_last_text[0] = 0;
        EXPECT_EQ(cmd_execute(c.text, -1, 0), c.result) << c.text;
        ASSERT_EQ(cmd_ran.size(), 1u) << c.text;
        EXPECT_EQ(cmd_ran[0], c.runs) << c.text;
        EXPECT_STREQ(cmd_last_text, c.last) << c.text;
        EXPECT_STREQ(cmd_last_name, cmd_table[c.runs].name);
    }
    // Empty and blank texts run nothing.
    cmd_ran.clear();
    EXPECT_EQ(cmd_execute("   ", -1, 0), 0);
    EXPECT_TRUE(cmd_ran.empty());
}

TEST_F(CommandLoop, AWordThatIsNoCommandShows3526AndKeepsTheLastText)
{
    strcpy(cmd_last_text, "line");
    // Eleven characters are never a name; trailing blanks stay in the word.
    for (const char* word : {"abcdefghijk", "line ", "nosuchword"}) {
        scr_prompt_clear();
        PromptWatch watch;
        watch.answer(msg(3526), kEsc);
        EXPECT_EQ(cmd_execute(word, -1, 0), 0) << word;
        EXPECT_TRUE(watch.answered()) << word;
        EXPECT_TRUE(cmd_ran.empty()) << word;
        EXPECT_STREQ(cmd_last_text, "line") << word;
    }
    EXPECT_EQ(cmd_unknown_seen, 1);
    // A hidden keyword is no command, but it counts as done.
    EXPECT_EQ(cmd_execute("e01", -1, 0), 1);
    EXPECT_TRUE(cmd_ran.empty());
    EXPECT_STREQ(cmd_last_text, "e01");
}

TEST_F(CommandLoop, UndoRedoAndEscAreNeverTheLastCommand)
{
    EXPECT_EQ(cmd_execute("line", -1, 0), 1);
    EXPECT_EQ(cmd_execute("undo", -1, 0), 0);
    EXPECT_EQ(cmd_execute("redo", -1, 0), 0);
    EXPECT_EQ(cmd_execute("esc", -1, 0), 1);
    EXPECT_EQ(cmd_ran, (std::vector<int>{0, CMD_UNDO, CMD_REDO, cmd_number("esc")}));
    EXPECT_STREQ(cmd_last_text, "line");
    // Enter on the command line repeats it.
    cmd_ran.clear();
    ui_type("\r");
    cmd_main_loop_pass();
    EXPECT_EQ(cmd_ran, std::vector<int>{0});
    EXPECT_STREQ(prompt_lines[0], (msg(2055) + " ").c_str());
}

TEST_F(CommandLoop, EscapeFirstEndsTheInputAndRunsTheCommandInTheNextPass)
{
    // "redraw" has escfirst 0: "_redraw" runs at once.
    ASSERT_EQ(cmd_table[224].escfirst, 0);
    EXPECT_EQ(cmd_execute("_redraw", -1, 0), 1);
    EXPECT_EQ(cmd_ran, std::vector<int>{224});
    EXPECT_EQ(inp_pending_key, 0);

    // "line" has escfirst 1: "esc" now, "line" in the next pass.
    ASSERT_NE(cmd_table[0].escfirst, 0);
    cmd_ran.clear();
    cmd_last_text[0] = 0;
    cmd_execute("_line", -1, 0);
    EXPECT_EQ(cmd_ran, std::vector<int>{cmd_number("esc")});
    EXPECT_EQ(inp_pending_key, CMD_PENDING_MENU_TEXT);
    EXPECT_STREQ(cmd_menu_text, "line");
    EXPECT_STREQ(cmd_last_text, "");
    cmd_main_loop_pass();   // reads nothing: the pending key carries the command
    EXPECT_EQ(cmd_ran, (std::vector<int>{cmd_number("esc"), 0}));
    EXPECT_STREQ(cmd_last_text, "line");
    EXPECT_EQ(inp_pending_key, 0);
}

TEST_F(CommandLoop, RecordPoliciesHoldForTheCommandAndAreRestored)
{
    cmd_current = 77;
    cmd_switch_mode = 0;
    int steps = ent_undo_step;
    int seen_current = -1, seen_switch = 0;
    static int* current_out;
    static int* switch_out;
    current_out = &seen_current;
    switch_out = &seen_switch;
    cmd_host.run = [](int) { *current_out = cmd_current, *switch_out = cmd_switch_mode; };
    // "line": kind 2 with undo opens a step; switch 1 defers a drawing switch.
    cmd_execute("line", -1, 0);
    EXPECT_EQ(seen_current, cmd_table[0].number);
    EXPECT_EQ(seen_switch, -1);
    EXPECT_EQ(ent_undo_step, steps + 1);
    EXPECT_EQ(cmd_current, 77);
    // "open" refuses drawing switches while it runs (switch 0).
    int open = cmd_number("open");
    ASSERT_EQ(cmd_table[open].switch_policy, 0);
    cmd_execute("open", -1, 0);
    EXPECT_EQ(seen_switch, -8);
    EXPECT_EQ(cmd_switch_mode, 0);
    EXPECT_EQ(cmd_current, 77);
}

// ------------------------------------------------------------ the view and nesting check

TEST_F(CommandLoop, ViewAndNestingCheck)
{
    static int switched;
    switched = 0;
    cmd_host.switch_view = [](int kind, int, int) { switched = kind; };
    int box = cmd_number("box"), soledit = CMD_SOLID_EDIT, catinf1 = cmd_number("catinf1");
    ASSERT_EQ(cmd_table[box].kind, 3);
    ASSERT_EQ(cmd_table[soledit].nested, 2);
    ASSERT_EQ(cmd_table[catinf1].nested & 1, 1);
    struct Case { int nested_mode, number, refuse, in_3d, result, switched; int message; } cases[] = {
        {0, 0, 0, 0, 1, 0, 0},          // a 2D command in the 2D view
        {0, box, 0, 0, 1, 3, 0},        // a 3D command in 2D switches to 3D
        {0, 0, 0, 1, 1, 2, 0},          // and a 2D command in 3D to 2D
        {0, box, 1, 0, 0, 0, 4105},     // a hot key refuses instead
        {0, -1, 1, 1, 1, 0, 0},         // no command: both views
        {1, soledit, 1, 0, 2, 0, 0},    // ends the nested loop
        {1, catinf1, 0, 0, 0, 0, 3674}, // refused in the nested loop
        {1, box, 0, 1, 0, 0, 3674},     // so is every 3D command
        {1, 0, 1, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        cmd_nested = c.nested_mode;
        switched = 0;
        scr_prompt_clear();
        PromptWatch watch;
        if (c.message) watch.answer(msg(c.message), kEsc);
        EXPECT_EQ(v3d_check_cmd_view(c.number, c.refuse, c.in_3d), c.result) << c.number;
        EXPECT_EQ(switched, c.switched) << c.number;
        EXPECT_TRUE(watch.answered()) << c.number;
    }
    cmd_nested = 0;
}

// ------------------------------------------------------------ the command line

TEST_F(CommandLoop, TheCommandLineTakesTypedTextKeysAndBindings)
{
    // Esc and the step-back key show the prompt again; then "line" runs.
    ui_type(kEsc);
    ui_key(VK_F12);
    ui_type("line\r");
    cmd_main_loop_pass();
    EXPECT_EQ(cmd_ran, std::vector<int>{0});
    // The last command stands in brackets: Enter takes it.
    {
        PromptWatch watch;
        ui_type("\r");
        cmd_main_loop_pass();
        EXPECT_TRUE(watch.saw("[line] "));
    }
    // Ctrl+F runs its binding "zoomwin"; a control key without a binding
    // (Ctrl+Q) runs the text on the line.
    ui_type("\x06");
    cmd_main_loop_pass();
    ui_type("\x11");
    cmd_main_loop_pass();
    EXPECT_EQ(cmd_ran, (std::vector<int>{0, 0, cmd_number("zoomwin"), cmd_number("zoomwin")}));
    // A menu choice waiting for the loop runs without reading.
    strcpy(cmd_pending_text, "redraw");
    inp_key_ready = 1;
    cmd_main_loop_pass();
    EXPECT_EQ(cmd_ran.back(), 224);
    EXPECT_EQ(cmd_pending_text[0], 0);
    EXPECT_EQ(inp_key_ready, 0);
}

// Keys typed into the dialog the start-up shows, once its window is there;
// with then_box, the box that follows it is closed with Enter, and its text
// kept in box_seen.
static bool viewer_seen;
static std::string box_seen;
static void answer_viewer(const char* keys, bool then_box = false)
{
    viewer_seen = false;
    box_seen.clear();
    static std::string pending;
    static bool box_too;
    static XDrawableRec* viewer;
    pending = keys;
    box_too = then_box;
    viewer = nullptr;
    static UINT_PTR timer;
    timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        for (int i = win_registry_count - 1; i >= 1; i--) {
            if (win_registry[i].kind != WIN_KIND_DIALOG) continue;
            if (!viewer) {
                viewer_seen = true;
                viewer = win_registry[i].window;
                if (!box_too) KillTimer(nullptr, timer);
                for (char c : pending) ui_post(drawing_area_window, WM_CHAR, (uint8_t)c, 1);
                return;
            }
            if (win_registry[i].window == viewer) return;
            KillTimer(nullptr, timer);
            DialogForm* f = (DialogForm*)win_registry[i].object;
            for (DialogItem* it = f ? dlg_first_item(f) : nullptr; it; it = dlg_next_item(f, it))
                if (it->kind == DLG_LABEL) box_seen += dlg_as<DlgLabel>(it)->text;
                else if (it->kind == DLG_TEXT) box_seen += dlg_as<DlgText>(it)->line1;
            ui_post(drawing_area_window, WM_CHAR, '\r', 1);
            return;
        }
    });
}

TEST_F(CommandLoop, TheStartActsOnTheStartUpFlagsAndOpensTheFirstDrawing)
{
    static int opened, recovered;
    opened = recovered = 0;
    cmd_host.file_open = [](int mode) { opened = mode + 1; };
    cmd_host.recover_backups = [](int mode, const char*) { recovered = mode + 1; return 1; };
    size_t before = ui_log_text().size();
    // The information text of the first start comes up in the viewer from
    // the help directory; Esc leaves it and the start goes on.
    char kept_help[SYS_DIR_SIZE];
    snprintf(kept_help, sizeof kept_help, "%s", sys_help_dir);
    CreateDirectoryA("start_help", nullptr);
    FILE* info = fopen("start_help\\info.en", "wb");
    ASSERT_TRUE(info);
    fputs("Welcome.\nThe first start.\n", info);
    fclose(info);
    strcpy(sys_help_dir, "start_help\\");
    answer_viewer(kEsc);
    sys_flags = 4 | 1 | 2;
    strcpy(cmd_last_text, "line");
    cmd_main_loop_start();
    strcpy(sys_help_dir, kept_help);
    std::string log = ui_log_text().substr(before);
    EXPECT_EQ(log.find("help_show"), std::string::npos) << log;
    EXPECT_TRUE(viewer_seen) << "the information text was shown in the viewer";
    EXPECT_EQ(log.find("help_show_upgrades"), std::string::npos) << log;
    EXPECT_EQ(log.find("cfgdlg_restore_menus"), std::string::npos) << log;
    EXPECT_EQ(sys_flags, 0);
    EXPECT_EQ(recovered, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_STREQ(cmd_last_text, "");

    before = ui_log_text().size();
    // The page of changes of a new version, in the help viewer.
    FILE* changes = fopen("start_help\\upgrades.en", "wb");
    ASSERT_TRUE(changes);
    fputs("Changes.\n", changes);
    fclose(changes);
    strcpy(sys_help_dir, "start_help\\");
    // Left with Esc, it tells how to see the page again.
    answer_viewer(kEsc, true);
    sys_flags = 1 | 2;
    cmd_host.recover_backups = [](int, const char*) { return -1; };   // drawings restored
    opened = 0;
    cmd_main_loop_start();
    strcpy(sys_help_dir, kept_help);
    log = ui_log_text().substr(before);
    EXPECT_TRUE(viewer_seen) << "the page of changes was shown in the viewer";
    EXPECT_NE(box_seen.find(msg_text(MSG(5955))), std::string::npos) << box_seen;
    EXPECT_EQ(log.find("not built yet"), std::string::npos) << log;
    // The menu restore runs; without own menu files it moves nothing.
    EXPECT_EQ(log.find("cfgdlg_restore_menus"), std::string::npos) << log;
    EXPECT_EQ(opened, 0);
}

// ------------------------------------------------------------ hot keys

TEST_F(CommandLoop, HotKeysRunTheirBindingInTheMiddleOfAnInput)
{
    enum { F9 = 195, SHIFT_F1 = 212 };
    strcpy(cmd_last_text, "line");
    EXPECT_EQ(cmd_run_hot_key(SHIFT_F1), 0);   // "redraw"
    EXPECT_EQ(cmd_ran, std::vector<int>{224});
    EXPECT_STREQ(cmd_last_text, "line");
    EXPECT_EQ(cmd_hot_running, 0);

    // F9 "view3d" asks to end the input first: "esc" now, the command next.
    cmd_ran.clear();
    cmd_run_hot_key(F9);
    EXPECT_EQ(cmd_ran, std::vector<int>{cmd_number("esc")});
    EXPECT_EQ(inp_pending_key, CMD_PENDING_MENU_TEXT);
    EXPECT_STREQ(cmd_menu_text, "view3d");
    inp_pending_key = 0;
    sys_go_on = 1;

    // A menu text beginning with "_" (code 186).
    cmd_ran.clear();
    strcpy(cmd_pending_text, "_zoomall");
    cmd_run_hot_key(186);
    EXPECT_EQ(cmd_ran, std::vector<int>{cmd_number("zoomall")});
    EXPECT_EQ(cmd_pending_text[0], 0);

    // While a dialog is open: message 3543 and nothing runs.
    cmd_ran.clear();
    inp_dialog_open = 1;
    inp_break = inp_back = inp_pending_key = 1;
    {
        scr_prompt_clear();
        PromptWatch watch;
        watch.answer(msg(3543), kEsc);
        cmd_run_hot_key(SHIFT_F1);
        EXPECT_TRUE(watch.answered());
    }
    EXPECT_TRUE(cmd_ran.empty());
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(inp_break + inp_back + inp_pending_key, 0);
    inp_dialog_open = 0;
}

TEST_F(CommandLoop, AHotKeyDuringAHotKeyCommandRunsOnlyHelpSwitchesOrDuringViews)
{
    struct Case { const char* text; uint8_t help_running, view; bool runs; } cases[] = {
        {"_redraw", 0, 0, false},
        {"_redraw", 0, 3, true},        // a view command runs
        {"_help", 0, 0, true},
        {"_helpctx", 0, 0, true},
        {"_helpinput", 1, 0, false},    // one help at a time
        {"_switch", 1, 0, true},
        {"_switch2", 1, 0, true},
    };
    for (const Case& c : cases) {
        cmd_ran.clear();
        cmd_hot_running = 1;
        cmd_hot_help_running = c.help_running;
        view_busy = c.view;
        strcpy(cmd_pending_text, c.text);
        cmd_run_hot_key(186);
        EXPECT_EQ(cmd_ran.size(), c.runs ? 1u : 0u) << c.text << " view " << (int)c.view;
        EXPECT_EQ(cmd_hot_running, 1) << c.text;
    }
}

TEST_F(CommandLoop, TheSwitchesEndAnInputThatAllowsThem)
{
    cmd_host.run = [](int n) {
        if (n == CMD_SWITCH) cmd_input_switch();
        if (n == CMD_SWITCH2) cmd_input_switch2();
    };
    cmd_run_hot_key(186);   // nothing pending: nothing happens
    strcpy(cmd_pending_text, "_switch");
    cmd_run_hot_key(186);
    EXPECT_EQ(inp_switch_hit, 0);   // not allowed
    EXPECT_EQ(sys_go_on, 1);
    inp_switch_allowed = inp_switch2_allowed = 1;
    strcpy(cmd_pending_text, "_switch2");
    cmd_run_hot_key(186);
    EXPECT_EQ(inp_switch2_hit, 1);
    EXPECT_EQ(inp_switch_hit, 0);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_switch_allowed, 1);   // the input's own flags come back
}

// ------------------------------------------------------------ the nested loop

TEST_F(CommandLoop, TheNestedLoopEndsWithTheSolidEditAndRefusesNestedCommands)
{
    // "catinf1" is refused (3674, answered with Esc), the nested prompt
    // comes back, "line" runs, Enter takes the pre-filled "soledit", which
    // ends the loop.
    scr_prompt_clear();
    PromptWatch watch;
    ui_type("catinf1\r");
    watch.answer(msg(3674), std::string(kEsc) + "line\r\r");
    EXPECT_EQ(cmd_nested_loop(1), 1);
    EXPECT_EQ(cmd_nested, 0);
    EXPECT_EQ(cmd_ran, std::vector<int>{0});
    EXPECT_TRUE(watch.answered());
    EXPECT_TRUE(watch.saw(msg(3675)));
    EXPECT_TRUE(watch.saw("[soledit] "));
}

// ------------------------------------------------------------ quit and close

static void answer(const char* keys);

// A save that records what it saved; save_works decides whether it works,
// and the keys of the next question can wait for it.
static std::vector<std::string> saved;
static bool save_works;
static const char* answer_after_save;
static void record_save(int mode)
{
    saved.push_back(std::string(drw_file_name) + (drw_modified ? "*" : "") + " mode " + std::to_string(mode) +
                    " slot " + std::to_string(drw_slot_current));
    if (!save_works) sys_go_on = 0;
    if (answer_after_save) answer(answer_after_save);
    answer_after_save = nullptr;
}

class Quit : public CommandLoop {
protected:
    void SetUp() override
    {
        CommandLoop::SetUp();
        saved.clear();
        save_works = true;
        answer_after_save = nullptr;
        cmd_host.save_as = record_save;
        DeleteFileA(con_user_path("dwformat.con"));
    }
    // Two open drawings: the current one in slot 0 and another in slot 1.
    void open_second(const char* name, int modified)
    {
        first_ = {"", 0};
        second_ = {"", modified};
        snprintf(second_.file_name, sizeof second_.file_name, "%s", name);
        drw_slots[0] = &first_;
        drw_slots[1] = &second_;
        drw_slot_last = 1;
    }
    DrawingSlot first_, second_;

    void TearDown() override
    {
        for (DrawingSlot*& s : drw_slots) s = nullptr;
        drw_slot_last = drw_slot_current = 0;
        drw_modified = 0;
        CommandLoop::TearDown();
    }
};

// Keys for the question box: posted to the drawing area, they reach the
// newest dialog.  Enter takes the default (yes), Esc cancels.
static void answer(const char* keys)
{
    for (const char* p = keys; *p; p++) ui_post(drawing_area_window, WM_CHAR, (uint8_t)*p, 1);
}

TEST_F(Quit, EscAtTheQuestionKeepsTheProgramRunning)
{
    drw_modified = 1;
    answer(kEsc);
    cmd_quit_or_close(0);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(drw_modified, 1);
    EXPECT_FALSE(ui_file_text(con_user_path("dwformat.con")).empty());
}

TEST_F(Quit, ADrawingThatCannotBeSavedStopsTheQuitting)
{
    drw_modified = 1;
    save_works = false;
    answer("\r");
    cmd_quit_or_close(0);
    EXPECT_EQ(saved, std::vector<std::string>{"a.dwb* mode 2 slot 0"});
    EXPECT_EQ(sys_go_on, 0);   // still running
}

TEST_F(Quit, TwoModifiedDrawingsAreAskedForOneByOne)
{
    open_second("b.dwb", 1);
    drw_modified = 1;
    // Yes for the current drawing, Esc at the second question.
    answer("\r");
    answer_after_save = kEsc;
    cmd_quit_or_close(0);
    EXPECT_EQ(saved, std::vector<std::string>{"a.dwb* mode 2 slot 0"});
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(drw_modified, 0);
    EXPECT_EQ(second_.modified, 1);
    EXPECT_EQ(drw_slot_current, 0);
}

TEST_F(Quit, EachDrawingIsKnownByItsSlotNotByItsName)
{
    // Two drawings bear one name; only the other one is modified.
    open_second("a.dwb", 1);
    drw_modified = 0;
    save_works = false;   // the save fails: the program stays
    answer("\r");
    cmd_quit_or_close(0);
    EXPECT_EQ(saved, std::vector<std::string>{"a.dwb* mode 2 slot 1"});
    EXPECT_EQ(second_.modified, 1);   // not saved: still marked
    EXPECT_EQ(drw_slot_current, 0);
    EXPECT_EQ(drw_modified, 0);
    EXPECT_STREQ(drw_file_name, "a.dwb");
}

TEST_F(Quit, ARecordedMacroIsOfferedToEndFirst)
{
    // Without the question the program would end here.
    mac_recording = 1;
    strcpy(mac_file_name, "demo.mcr");
    answer(kEsc);
    cmd_quit_or_close(0);
    EXPECT_EQ(mac_recording, 1);
    EXPECT_EQ(sys_go_on, 0);
    mac_recording = 0;
}

TEST_F(Quit, ClosingTheLastDrawingAsksBeforeTheProgramEnds)
{
    answer(kEsc);
    cmd_quit_or_close(1);
    EXPECT_EQ(saved, std::vector<std::string>{"a.dwb mode 0 slot 0"});
    EXPECT_EQ(sys_go_on, 0);
}

// ------------------------------------------------------------ not built yet

TEST_F(CommandLoop, ACommandNotBuiltSaysSoOncePerCommandAndLogsIt)
{
    cmd_host.run = [](int) {
        cmd_not_built("ed_lines_input", "(%d)", 0);
        cmd_not_built("inner_step", "()");
    };
    size_t before = ui_log_text().size();
    scr_prompt_clear();
    PromptWatch watch;
    watch.answer("line: not built yet", kEsc);
    cmd_execute("line", -1, 0);
    EXPECT_TRUE(watch.answered());
    EXPECT_STREQ(cmd_not_built_call, "inner_step()");
    // Outside a command only the function is logged.
    cmd_not_built("help_show", "(%d, %d)", 3, 0);
    EXPECT_EQ(ui_log_text().substr(before), "line: not built yet\r\nhelp_show: not built yet\r\n");
}
