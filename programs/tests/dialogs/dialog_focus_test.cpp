// The focus item and the default button of the dialogs the program shows:
// each command of the table below runs on the program's own wiring, and
// every dialog it opens is read at its first drawing (which item holds the
// focus flag) and then left with Esc, as a user leaves it.  The table says,
// for the first dialog of each command, the item that must hold the focus:
// the entry field that takes the typing, the push button that Enter presses,
// or nothing.
//
// With QUORLIN_DIALOG_SWEEP set the test runs every command of the table
// of commands but the few that leave the program or start other programs,
// and prints what each one showed (the list the table is checked against).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/cat_names.h"
#include "catalog/cat_summary.h"
#include "command/cmd_loop.h"
#include "command/web_pages.h"
#include "command/tests/cmd_fixture.h"
#include "core/msg_catalog.h"
#include "files/commands/file_cmds.h"
#include "model2d/ent_store.h"
#include "programs/main_host.h"
#include "solidops/mass_cmds.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "model2d/ent_model.h"
#include "model2d/v3d_values.h"
#include "solid3d/view/v3d_view.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

// What one dialog showed: its first text and the item holding the focus
// ("field <label>", "button <caption>", or "none").
struct Shown {
    std::string first, focus;
};

std::string trimmed(const char* s, size_t n)
{
    std::string t(s, strnlen(s, n));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    size_t b = t.find_first_not_of(' ');
    return b == std::string::npos ? "" : t.substr(b);
}

std::string first_text(DialogForm* f)
{
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it)) {
        if (it->kind == DLG_LABEL) return trimmed(((DlgLabel*)it)->text, 80);
        if (it->kind == DLG_TEXT) return trimmed(((DlgText*)it)->line1, 80);
    }
    return "";
}

std::string focus_of(DialogForm* f)
{
    int i = dlg_default_item(f);
    DialogItem* it = i >= 0 ? dlg_item_at(f, i) : nullptr;
    if (!it) return "none";
    if (it->kind == DLG_FIELD) return "field " + trimmed(((DlgField*)it)->label, 40);
    DlgButton* b = (DlgButton*)it;
    return "button " + trimmed(b->caption[0] ? b->caption : b->text, 40);
}

// Runs what opens the dialogs (a typed command, or a dialog called as its
// command calls it); every dialog shown is read and left with Esc, and a
// prompt that waits gets Esc too.  The dialogs in the order shown.
std::vector<Shown> run_opening(const std::function<void()>& open)
{
    std::vector<Shown> shown;
    std::atomic<bool> done{false};
    std::mutex m;
    std::thread user([&] {
        DialogForm* last = nullptr;
        int idle = 0;
        while (!done) {
            DialogForm* f = dlg_count() > 0 ? newest_form() : nullptr;
            if (f && f != last) {
                Sleep(30);   // its first drawing
                f = newest_form();
                if (f) {
                    std::lock_guard<std::mutex> g(m);
                    shown.push_back({first_text(f), focus_of(f)});
                }
                last = f;
                idle = 0;
                post_char(newest_dialog(), 27);
            } else if (++idle % 150 == 0) {
                // A prompt, a point input or a box that did not take the Esc.
                XDrawableRec* w = dlg_count() > 0 ? newest_dialog() : prompt_window;
                ui_post(w, WM_KEYDOWN, VK_ESCAPE, 1);
                ui_post(w, WM_CHAR, 27, 1);
            }
            if (idle > 3000) break;   // a command that never ends: give up on it
            Sleep(2);
        }
    });
    open();
    done = true;
    user.join();
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
    return shown;
}

std::vector<Shown> run_command(const char* name)
{
    return run_opening([name] {
        char text[64];
        snprintf(text, sizeof text, "%s", name);
        cmd_execute(text, -1, 0);
    });
}

// The list chooser in a list mode, closed again after its first answer.
void pick_from_list(int list_mode)
{
    const char* texts[] = {"one", "two"};
    int run_mode = 2;
    DialogForm* form = nullptr;
    PickListRequest r = {&run_mode, &form, texts, "header", 2, list_mode, 0, 0, nullptr};
    dlg_pick_from_list(r);
    if (form) {
        run_mode = 0;
        dlg_pick_from_list(r);
    }
}

// "browser.con" of the test's configuration, read by the browser command.
void write_browser_con(int use_default)
{
    std::string path = std::string(ui_config_dir()) + "browser.con";
    FILE* f = fopen(path.c_str(), "wb");
    fprintf(f, "# 1\r\n# 2\r\n# 3\r\n# 4\r\n%d\r\nviewer\r\n%%1\r\n", use_default);
    fclose(f);
    web_use_default = use_default;   // when the command has read it before
    snprintf(web_program, sizeof web_program, "viewer");
}

struct Expect {
    const char* what;                // the command typed, or the dialog's name
    const char* kind;                // "field", "button" or "none"
    int message;                     // the label or caption of the focused item
    std::function<void()> open;      // the dialog called directly (no command)
};

std::string expected(const Expect& e)
{
    if (!strcmp(e.kind, "none")) return "none";
    return std::string(e.kind) + " " + trimmed(msg_text(e.message), !strcmp(e.kind, "field") ? 38 : 39);
}

// The first dialog of each command, or a dialog opened as its command opens
// it, and the item its description gives the focus: the file dialogs their
// name field; message boxes OK; the settings dialogs, made of choices, OK;
// a dialog with fields the field named as holding the focus.
const Expect table[] = {
    // File selection: the name field holds the focus.
    {"saveas", "field", 2848},
    {"insdrw", "field", 2848},
    {"part", "field", 2848},
    {"insert", "field", 2848},
    {"symlib", "field", 2848},
    {"catalogue", "field", 2848},
    {"namesout", "field", 2848},
    {"textfile", "field", 2848},
    {"browse", "field", 2848},
    {"symbol", "field", 2848},
    {"catinffile", "field", 2848},
    {"namesin", "field", 2848},
    {"libedit", "field", 2848},
    {"catfile", "field", 2848},
    // Message boxes: OK.
    {"condel1", "button", 2853},
    {"interf1", "button", 2853},
    {"partundef", "button", 2853},
    {"unlink", "button", 2853},
    {"condel2", "button", 2853},
    {"history", "button", 2853},
    {"reassign", "button", 2853},
    {"grpdisplay", "button", 2853},
    {"interfall0", "button", 2853},
    // A question asked with the default yes.
    {"savedef", "button", 2854},
    // Settings dialogs of choices: OK, the default of their button row.
    {"backup", "button", 2853},
    {"beep", "button", 2853},
    {"cursor", "button", 2853},
    {"disp3d", "button", 2853},
    {"glset", "button", 2853},
    {"rotspeed", "button", 2853},
    {"loadnote", "button", 2853},
    {"linkopt", "button", 2853},
    {"autolevel", "button", 2853},
    {"librepr", "button", 2853},
    // Dialogs with fields: the field named first, or the button named.
    {"textset", "field", 3956},
    {"stepset", "field", 6426},      // the x step, the first of its two fields
    {"devrkr", "field", 3732},       // the developments: their first field
    {"devrrh", "field", 3756},
    {"devrro", "field", 3682},
    {"cfgdlg_windows_layout", "field", 3898, [] { cfgdlg_windows_layout(); }},
    {"springext", "button", 4246},   // Calculate holds the focus
    {"groups", "button", 5882},      // no named group yet: New group
    {"merged", "button", 6060},      // no merged group yet: New group
    // The browser settings: with the default browser OK, with a program of
    // its own the Program field.
    {"browser", "button", 2853,
     [] {
         write_browser_con(1);
         char text[] = "browser";
         cmd_execute(text, -1, 0);
     }},
    {"browser", "field", 6729,
     [] {
         write_browser_con(0);
         char text[] = "browser";
         cmd_execute(text, -1, 0);
     }},
    // A value: the entry field holds the focus.
    {"dlg_enter_value text", "field", 2394,
     [] {
         char text[DLG_TEXT_SIZE] = "";
         int32_t iv = 0, choice = 0;
         double rv = 0;
         dlg_enter_value(1, 0, "name", text, &iv, &rv, 0, &choice);
     }},
    {"dlg_enter_value integer", "field", 2395,
     [] {
         char text[DLG_TEXT_SIZE] = "";
         int32_t iv = 5, choice = 0;
         double rv = 0;
         dlg_enter_value(2, 1, "count", text, &iv, &rv, 0, &choice);
     }},
    // The question box: the default answer, or no default.
    {"dlg_ask_yes_no yes", "button", 2854, [] { uint8_t a = 0; dlg_ask_yes_no(1, &a, "question"); }},
    {"dlg_ask_yes_no no", "button", 2855, [] { uint8_t a = 0; dlg_ask_yes_no(0, &a, "question"); }},
    {"dlg_ask_yes_no neither", "none", 0, [] { uint8_t a = 0; dlg_ask_yes_no(2, &a, "question"); }},
    // The message box and the text list: OK.
    {"dlg_message", "button", 2853, [] { dlg_message("message", 0); }},
    {"dlg_show_text_list", "button", 2853,
     [] {
         const char* lines[] = {"one", "two"};
         dlg_show_text_list(lines, 2, "header", 20, 5);
     }},
    // The list chooser: OK in list mode 1; without OK no default.
    {"dlg_pick_from_list mode 1", "button", 2853, [] { pick_from_list(1); }},
    {"dlg_pick_from_list mode 0", "none", 0, [] { pick_from_list(0); }},
    {"dlg_choose_string", "none", 0,
     [] {
         const char* texts[] = {"one", "two"};
         char out[DLG_TEXT_SIZE];
         int index = 0;
         dlg_choose_string(out, "header", 2, texts, &index);
     }},
    // The catalogue's directory pair: the first field.
    {"cat_dir_pair_dialog", "field", 3516,
     [] {
         char a[260] = "", b[260] = "";
         cat_dir_pair_dialog(a, b);
     }},
    // The accuracy of the mass properties: OK; their result: the material.
    {"mass_accuracy_dlg", "button", 2853, [] { mass_accuracy_dlg(200, 0); }},
    {"mass_show_volume", "button", 4676,
     [] {
         int state = 0;
         char units[128] = "";
         double masses[2] = {};
         mass_show_volume(1000, Point3D{0, 0, 0}, &state, units, masses);
     }},
    // Keep / Move / Discard after an insertion: Keep.
    {"file_choice3_dialog", "button", 3997, [] { file_choice3_dialog(0, 0, 0); }},
    // The summary catalogue's options: OK.
    {"cat_summary_dialog", "button", 2853,
     [] {
         SummaryOptions o;
         AttrDef def = {};
         snprintf(def.name, sizeof def.name, "Name");
         def.flags = 1;
         cat_summary_dialog(&o, &def, 1);
     }},
};

struct DialogFocus : ::testing::Test {
    void SetUp() override
    {
        cmd_load_language_tables();
        connect_main_program();
        ent_store_start();
        drw_clear_model(0);
        sys_go_on = 1;
    }
    void TearDown() override
    {
        if (v3d_active) v3d_switch_view(2, 1, 1);
        drw_clear_model(0);
        sys_go_on = 1;
    }
};

}  // namespace

TEST_F(DialogFocus, EachDialogHoldsTheFocusWhereItsDescriptionPutsIt)
{
    for (const Expect& e : table) {
        std::vector<Shown> s = e.open ? run_opening(e.open) : run_command(e.what);
        EXPECT_FALSE(s.empty()) << e.what << " showed no dialog";
        if (!s.empty()) EXPECT_EQ(s[0].focus, expected(e)) << e.what << ": " << s[0].first;
    }
}

TEST_F(DialogFocus, Sweep)
{
    if (!getenv("QUORLIN_DIALOG_SWEEP")) GTEST_SKIP() << "set QUORLIN_DIALOG_SWEEP to list every command's dialogs";
    // Commands that end the program, start other programs, print or take
    // the keyboard for themselves.
    static const std::set<std::string> skipped = {
        "quit", "shell", "os", "plot", "print", "print2", "lprint", "lprint2", "wprint", "wprint1", "wprint2",
        "web0", "web1", "web2", "web3", "web4", "web5", "learnkeys", "close", "esc", "cancel", "abort",
        "stop", "halt", "escape", "interrupt", "keycodes", "view3d", "view2d", "switch", "switch2", "macro", "nothing"};
    for (int i = 0; i < cmd_count; i++) {
        char name[16];
        snprintf(name, sizeof name, "%.10s", cmd_table[i].name);
        if (!name[0] || !strncmp(name, "brk", 3) || skipped.count(name)) continue;
        std::vector<Shown> s = run_command(name);
        FILE* out = fopen("sweep.txt", "a");
        fprintf(out, "%3d %-10s", i, name);
        for (const Shown& d : s) fprintf(out, " | %s [%s]", d.first.c_str(), d.focus.c_str());
        fprintf(out, "\n");
        fclose(out);
    }
}
