// The focus item and the default button of the dialogs the program shows:
// each command of the table below runs on the program's own wiring, and
// every dialog it opens is read at its first drawing (which item holds the
// focus flag) and then left with Esc, as a user leaves it.  The table says,
// for the first dialog of each command, the item that must hold the focus:
// the entry field that takes the typing, the push button that Enter presses,
// or nothing.
//
// A second table holds the dialogs a command reaches only after some input
// (a pick, a file that exists, a button of its first dialog): each is called
// as its command calls it.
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

#include "annotate/hatch/hatch_contour.h"
#include "annotate/sheet/sheet_formats.h"
#include "annotate/sheet/sheet_labels.h"
#include "annotate/sheet/sheet_size.h"
#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/attr_dialog.h"
#include "catalog/attributes/attr_index.h"
#include "catalog/attributes/attr_review.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_filter.h"
#include "catalog/cat_lines.h"
#include "catalog/cat_manager.h"
#include "catalog/cat_names.h"
#include "catalog/cat_replace.h"
#include "catalog/cat_sort.h"
#include "catalog/cat_summary.h"
#include "command/cmd_loop.h"
#include "command/help_viewer.h"
#include "command/lev_dialogs.h"
#include "command/mac.h"
#include "command/web_pages.h"
#include "command/tests/cmd_fixture.h"
#include "core/msg_catalog.h"
#include "files/commands/file_cmds.h"
#include "files/commands/file_import.h"
#include "files/exchange/iges_file.h"
#include "files/exchange/iges_settings.h"
#include "mech/calc/beam/calc_beam.h"
#include "mech/calc/belts/belt_drive.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_develop_cmd.h"
#include "mech/calc/calc_dlg.h"
#include "mech/calc/calc_result_header.h"
#include "mech/calc/gears/gear_dlg.h"
#include "mech/library/lib_edit.h"
#include "mech/library/lib_file.h"
#include "mech/library/lib_repr.h"
#include "mech/tests/calc_fixture.h"
#include "model2d/asoc_cmds.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "programs/asoc_host.h"
#include "programs/main_host.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_commands.h"
#include "solidops/groups/grp_manager.h"
#include "solidops/groups/link_groups.h"
#include "solidops/mass_cmds.h"
#include "symbols/tol_dialogs.h"
#include "symbols/weld_dialogs.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/con_tables.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "model2d/ent_model.h"
#include "output/plot/plot.h"
#include "output/plot/prn_print.h"
#include "output/print/prn.h"
#include "output/print/prn_raster.h"
#include "model2d/v3d_values.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_stats.h"
#include "solid3d/profile/prof_pick.h"
#include "solid3d/profile/prim_params.h"
#include "solid3d/view/v3d_view.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/pal_dialogs.h"
#include "ui/prompt.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/dlg_user.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

// What one dialog showed: its first text and the item holding the focus
// ("field <label>", "button <caption>", or "none").
struct Shown {
    std::string first, focus;
    bool marked = false;   // the focused field has its whole text marked
    std::string cut;       // the captions of its buttons that lost their ends
    int blank_labels = 0;  // labels made without room for their text
    std::vector<std::string> texts;  // its two-line texts, each as one line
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

// A button keeps 39 characters of its caption and of its text, a field of
// its label: one that holds 39 characters of a longer message shows that
// message cut.
std::string cut_captions(DialogForm* f)
{
    std::string cut;
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it)) {
        std::vector<const char*> texts;
        if (it->kind == DLG_CHECK || it->kind == DLG_RADIO || it->kind == DLG_PUSH)
            texts = {((DlgButton*)it)->caption, ((DlgButton*)it)->text};
        else if (it->kind == DLG_FIELD)
            texts = {((DlgField*)it)->label};
        for (const char* t : texts) {
            if (strnlen(t, 40) != 39) continue;
            for (int n = 1; n <= msg_count; n++) {
                const char* m = msg_text(n);
                if (strlen(m) > strlen(t) && !strncmp(m, t, strlen(t))) {
                    cut += "\"" + std::string(m) + "\" ";
                    break;
                }
            }
        }
    }
    return cut;
}

std::vector<std::string> two_line_texts(DialogForm* f)
{
    std::vector<std::string> out;
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it))
        if (it->kind == DLG_TEXT) {
            std::string t = trimmed(((DlgText*)it)->line1, 80), second = trimmed(((DlgText*)it)->line2, 80);
            out.push_back(second.empty() ? t : t + " " + second);
        }
    return out;
}

// A label keeps as many characters as it was made for; one made for none
// shows nothing whatever text it is given.
int blank_labels(DialogForm* f)
{
    int n = 0;
    for (DialogItem* it = dlg_first_item(f); it; it = dlg_next_item(f, it))
        if (it->kind == DLG_LABEL && ((DlgLabel*)it)->text_length == 0) n++;
    return n;
}

bool focus_marked(DialogForm* f)
{
    int i = dlg_default_item(f);
    DialogItem* it = i >= 0 ? dlg_item_at(f, i) : nullptr;
    return it && it->kind == DLG_FIELD && ((DlgField*)it)->select_from == 0 && ((DlgField*)it)->select_to == 0;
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
                    shown.push_back({first_text(f), focus_of(f), focus_marked(f), cut_captions(f), blank_labels(f),
                                     two_line_texts(f)});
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

// A calculation typed with the shipped tables and pictures in the data
// directory and the fonts their pictures are drawn in, as the installation
// has them.
void calc_command(const char* name)
{
    static std::string dir;
    char data[SYS_DIR_SIZE], lib[SYS_DIR_SIZE];
    snprintf(data, sizeof data, "%s", sys_data_dir);
    snprintf(lib, sizeof lib, "%s", sys_lib_dir);
    if (dir.empty()) {
        dir = scratch_path("calcdata");
        calc_install_data(dir);
    }
    snprintf(sys_data_dir, sizeof sys_data_dir, "%s\\", dir.c_str());
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\", build_path("fonts").c_str());
    char text[64];
    snprintf(text, sizeof text, "%s", name);
    cmd_execute(text, -1, 0);
    snprintf(sys_data_dir, sizeof sys_data_dir, "%s", data);
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", lib);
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
    std::function<void()> open = nullptr;   // the dialog called directly (no command)
    const char* label = nullptr;     // the focused field's label where it is no message
};

std::string expected(const Expect& e)
{
    if (!strcmp(e.kind, "none")) return "none";
    if (e.label) return std::string(e.kind) + " " + e.label;
    if (!e.message) return std::string(e.kind) + " ";   // a field without a label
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
    // Storing this drawing's settings as the defaults replaces the stored
    // ones: No is the default.
    {"savedef", "button", 2855},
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
    {"linestyle", "button", 2853},
    {"windir", "button", 2853},
    {"timing", "button", 2853},
    {"conset", "button", 2853},
    {"namecase", "button", 2853},
    {"display", "button", 2853},
    {"paths", "button", 2853},
    {"plotset", "button", 2853},
    {"format", "button", 2853},
    {"prnset", "button", 2853},
    {"colours", "button", 2853},
    {"info", "button", 2853},
    {"step3d", "button", 2853},
    {"dlgoffset", "button", 2853},
    {"weldset", "button", 2853},
    {"solmirror", "button", 2853},
    {"units", "button", 6439},       // Convert, the first of its row
    // Dialogs with fields: the field named first, or the button named.
    {"textset", "field", 3956},
    {"stepset", "field", 6426},      // the x step, the first of its two fields
    {"grid", "field", 3036},         // the snap step x, the first of six
    {"dimset", "field", 3138},       // the gap between line and text
    {"fonts", "field", 5283},        // the large font's height
    {"devrkr", "field", 3732},       // the developments: their first field
    {"devrrh", "field", 3756},
    {"devrro", "field", 3682},
    {"cfgdlg_windows_layout", "field", 3898, [] { cfgdlg_windows_layout(); }},
    {"springext", "button", 4246},   // Calculate holds the focus
    {"springten", "button", 4246},
    {"devrkk", "field", 3682, [] { calc_command("devrkk"); }},
    {"devrrr", "field", 3682, [] { calc_command("devrrr"); }},
    {"keyjoint", "field", 4281, [] { calc_command("keyjoint"); }},     // the joints: the force or torque
    {"splinejnt", "field", 4399, [] { calc_command("splinejnt"); }},
    {"pinjoint", "field", 4451, [] { calc_command("pinjoint"); }},
    {"screwjoint", "field", 4486, [] { calc_command("screwjoint"); }},
    {"section", "field", 4531, [] { calc_command("section"); }},      // the torsion check: the moment
    {"bearing", "field", 4613, [] { calc_command("bearing"); }},
    {"belt", "field", 5533, [] { calc_command("belt"); }},         // the belt drive: the power
    {"beam", "button", 4705, [] { calc_command("beam"); }},        // the beam: its data button
    {"gear", "field", 4971},         // the gear pairs: the module
    {"gear2", "field", 5156},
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

// Dialogs reached inside a command, each called as the command calls it,
// and the item its description names: the focus, or the default button.
WeldSymbolState weld_state;
PartLibrary part_library;

// A primitive's parameter dialog as its command opens it (edit 0) or as an
// edit of an existing solid opens it.
void primitive_dialog(int type, int edit)
{
    PrimitiveParams p = {};
    prim_params_init(&p, type);
    double change = 0;
    int action = 0;
    prim_dialog(&p, edit, edit ? 1 : 0, &change, &action);
    prim_params_free(&p);
}

// The beam of a run: 1000 mm long, its tables empty.
BeamTables beam;
BeamParams& beam_params()
{
    static BeamParams p;
    beam = BeamTables{};
    calc_beam_init_params(&p, 16);
    p.length = 1000;
    return p;
}

void open_beam_sections() { calc_beam_sections_dialog(&beam, &beam_params()); }

void section_shape(void (*dialog)(double*, int*))
{
    double w = 0;
    int shape = 0;
    dialog(&w, &shape);
}

// The belt tables' one type and profile, and two diameter series.
BeltTables& belts()
{
    static double s1[] = {100, 112, 125, 140}, s2[] = {106, 118, 132};
    static BeltType type;
    static BeltProfile profile;
    static BeltTables t;
    snprintf(type.name, sizeof type.name, "SPZ");
    snprintf(profile.name, sizeof profile.name, "SPZ");
    profile.d_min = 100;
    t.profile_count = 1;
    t.profiles = &profile;
    t.series[0] = {4, s1};
    t.series[1] = {3, s2};
    t.type_count = 1;
    t.types = &type;
    return t;
}

const Expect deep[] = {
    // Settings dialogs that open a command: OK is their default.
    {"polygon", "button", 2853},
    {"offpath", "button", 2853},
    {"shaft", "button", 2853},
    // The weld seam marks: the size field.
    {"seam", "field", 6158},
    // An existing output file of an import: convert (the default).
    {"imp_ask_overwrite one", "button", 3487, [] { imp_ask_overwrite("c:\\out.dwb", 1); }},
    {"imp_ask_overwrite more", "button", 3487, [] { imp_ask_overwrite("c:\\out.dwb", 3); }},
    {"imp_ask_read_only", "button", 3493, [] { imp_ask_read_only("c:\\out.dwb"); }},
    // The options of a contour search: OK.
    {"hatch_contour_options", "button", 2853,
     [] {
         uint8_t retry = 0, level = 0;
         hatch_contour_options(&retry, &level, 0);
     }},
    // The end of a parameter group's stage: finish and store.
    {"asoc end_dialog", "button", 3175,
     [] {
         asoc_host_install();
         asoc_ui_host.end_dialog();
     }},
    // Linked parts: an existing part drawing, the notice after a reload and a
    // link whose drawing cannot be read: OK.
    {"link_exists_dlg", "button", 2853, [] { link_exists_dlg("part.dwb"); }},
    {"link_options_prompt", "button", 2853, [] { link_options_prompt(); }},
    {"link_fix_dlg", "button", 2853,
     [] {
         char name[260] = "";
         link_fix_dlg("part.dwb", name, 0);
     }},
    // The rounding and chamfering size: its field.
    {"fillet_size_dialog rounding", "field", 6135,
     [] {
         double size = 5;
         int colour = 1;
         fillet_size_dialog(0, &size, 1, &colour);
     }},
    {"fillet_size_dialog chamfer", "field", 6136,
     [] {
         double size = 5;
         int colour = 1;
         fillet_size_dialog(1, &size, 0, &colour);
     }},
    // A listing of attributes: OK.
    {"attr_show_list", "button", 2853, [] { attr_show_list({"one", "two"}, "title", 20, 5); }},
    // The colour cells: OK.
    {"pal_show_cells", "button", 2853, [] { pal_show_cells(); }},
    // The part library editor: units OK; the program and a new name in
    // their fields.
    {"lib_repr_dialog from the part dialog", "button", 2853, [] { lib_repr_dialog(1); }},
    {"lib_units_dialog", "button", 2853,
     [] {
         int32_t units = 0;
         lib_units_dialog(&units);
     }},
    {"lib_program_dialog", "field", 5498,
     [] {
         snprintf(part_library.program, sizeof part_library.program, "part.exe");
         lib_program_dialog(&part_library);
     }},
    {"lib_rename_dialog", "field", 5501,
     [] {
         char text[LIB_TEXT_SIZE] = "name";
         lib_rename_dialog(text);
     }},
    // The calculations: the bearing's revolutions, the results file's
    // header, the standard modules and a table of pins (Back).
    {"calc_bearing_revolutions_dialog", "field", 4646, [] { calc_bearing_revolutions_dialog(); }},
    {"calc_result_header_dialog", "field", 4878,
     [] {
         char a[256] = "", b[256] = "", c[256] = "";
         calc_result_header_dialog(a, b, c);
     }},
    {"calc_gear_module_choose", "button", 2839,
     [] {
         // A table of two modules in the data directory.
         char saved[SYS_DIR_SIZE];
         snprintf(saved, sizeof saved, "%s", sys_data_dir);
         snprintf(sys_data_dir, sizeof sys_data_dir, "%s", ui_config_dir());
         FILE* t = fopen((std::string(sys_data_dir) + "014608.dat").c_str(), "wb");
         fprintf(t, "# modules\n2\n1;1\n1.25;1\n");
         fclose(t);
         double module = 0;
         calc_gear_module_choose(&module);
         snprintf(sys_data_dir, sizeof sys_data_dir, "%s", saved);
     }},
    {"calc_choose_table", "button", 2839,
     [] {
         int index = 0;
         char name[DLG_TEXT_SIZE] = "";
         calc_choose_table(MSG(4471), MSG_SPAN(4472, 6), 6, 35, 6, &index, name);
     }},
    // The welding symbol's and tolerance frame's sub-dialogs: the field the
    // user types into first (the tail lines' first field has no label).
    {"weld_text_style_dialog", "field", 6203,
     [] {
         WeldStyleRecord r = {0, 3.5, 0, 1, 0, 0, 0, 1};
         weld_text_style_dialog(&r);
     }},
    {"weld_process_dialog", "field", 6375, [] { weld_process_dialog(&weld_state); }},
    {"weld_tail_lines_dialog", "field", 0, [] { weld_tail_lines_dialog(&weld_state); }},
    {"weld_tail_ref_dialog", "field", 6199, [] { weld_tail_ref_dialog(&weld_state); }},
    {"weld_arrow_dialog", "field", 6248, [] { weld_arrow_dialog(&weld_state); }},
    {"tol_arrow_dialog", "field", 6248,
     [] {
         TolArrowStyle a = {};
         a.size = 3;
         tol_arrow_dialog(&a);
     }},
    // The 3D primitives' parameter dialog: the first field; when an
    // existing solid is edited from its profile, the profile button.
    {"prim_dialog box", "field", 0, [] { primitive_dialog(0, 0); }, "z"},
    {"prim_dialog box edited", "field", 0, [] { primitive_dialog(0, 1); }, "z"},
    {"prim_dialog box from its profile", "button", 4925, [] { primitive_dialog(0, 2); }},
    {"prim_dialog shaft", "field", 0, [] { primitive_dialog(17, 0); }, "d"},
    {"prim_dialog hole", "field", 0, [] { primitive_dialog(18, 0); }, "d"},
    // The beam: its data, the picture, the supports' list (Add while it is
    // empty, else Back), the three edit dialogs and the listing.
    {"calc_beam_data_dialog", "field", 4743, [] { calc_beam_data_dialog(&beam_params()); }},
    {"calc_beam_picture_dialog", "button", 2839, [] { calc_beam_picture_dialog(); }},
    {"calc_beam_supports_dialog empty", "button", 4761, [] { calc_beam_supports_dialog(&beam, &beam_params()); }},
    {"calc_beam_supports_dialog with one", "button", 2839,
     [] {
         BeamParams& p = beam_params();
         beam.supports[0] = {100, 1};
         p.support_count = 1;
         calc_beam_supports_dialog(&beam, &p);
     }},
    {"calc_beam_sections_dialog", "button", 4761, [] { calc_beam_sections_dialog(&beam, &beam_params()); }},
    {"calc_beam_loads_dialog", "button", 4761, [] { calc_beam_loads_dialog(&beam, &beam_params()); }},
    {"calc_beam_section_edit", "field", 4777, [] { calc_beam_section_edit(&beam, &beam_params(), -1); }},
    {"calc_beam_support_edit", "field", 4804, [] { calc_beam_support_edit(&beam, &beam_params(), -1); }},
    {"calc_beam_load_edit", "field", 4822, [] { calc_beam_load_edit(&beam, &beam_params(), -1); }},
    {"calc_beam_results_dialog", "button", 2839, [] { calc_beam_results_dialog(nullptr, beam_params()); }},
    // The torsion check: the shape list (Back) and the six shape dialogs,
    // each with its first field.
    {"calc_section_pick_shape", "button", 2839,
     [] {
         int shape = -1;
         calc_section_pick_shape(&shape);
     }},
    {"calc_section_circle", "field", 4554, [] { section_shape(calc_section_circle); }},
    {"calc_section_hollow_circle", "field", 4558, [] { section_shape(calc_section_hollow_circle); }},
    {"calc_section_ellipse", "field", 4563, [] { section_shape(calc_section_ellipse); }},
    {"calc_section_square", "field", 4569, [] { section_shape(calc_section_square); }},
    {"calc_section_rectangle", "field", 4572, [] { section_shape(calc_section_rectangle); }},
    {"calc_section_hexagon", "field", 4578, [] { section_shape(calc_section_hexagon); }},
    // A development's output file that exists: No (keep the dialog).
    {"calc_confirm_dialog", "button", 3630, [] { calc_confirm_dialog("title", "question"); }},
    // The belt drive's choices and results: Back.
    {"calc_belt_pick_type_dialog", "button", 2839,
     [] {
         char name[256] = "SPZ";
         calc_belt_pick_type_dialog(belts().type_count, name, belts().types);
     }},
    {"calc_belt_pick_diameter_dialog", "button", 2839,
     [] {
         double d = 0;
         calc_belt_pick_diameter_dialog(&d, belts().series);
     }},
    {"calc_belt_pick_pair_dialog for the ratio", "button", 2839,
     [] {
         double d1 = 0, d2 = 0, ratio = 0;
         calc_belt_propose_pairs(&belts(), &d1, &d2, &ratio, 1.25, "SPZ");
     }},
    {"calc_belt_pick_pair_dialog nearest", "button", 2839,
     [] {
         double d1 = 105, d2 = 130, ratio = 0;
         calc_belt_propose_nearest(&belts(), &d1, &d2, &ratio);
     }},
    {"calc_belt_result_list", "button", 2839,
     [] {
         static const char lines[] = "one\0two\0";
         calc_belt_result_list(lines, 2);
     }},
    // The justification of a text: OK.
    {"text_justify_dialog", "button", 2853,
     [] {
         int code = 1;
         text_justify_dialog(&code);
     }},
    // The text part of the position labels: the height, the first of its
    // fields (OK, its own caption, is the default of the button row).
    {"sheet_label_text_dialog", "field", 3810,
     [] {
         int font = 2, colour = 1;
         double height = 3.5, slant = 0, width = 1, gap = 1;
         sheet_label_text_dialog(&font, &height, &slant, &width, &gap, &colour);
     }},
    // The model statistics: their one button.
    {"sol_cmd_statistics", "button", 2853, [] { sol_cmd_statistics(); }},
    // Storing a palette: the name field.
    {"pal_save_palette", "field", 6111,
     [] {
         PaletteEntry table[PAL_SLOTS] = {};
         pal_save_palette(table);
     }},
    // A new named group: its name field.
    {"grp_name_dlg", "field", 5895, [] { grp_name_dlg(nullptr); }},
    // Deleting the file of the drawing: No.
    {"file_delete_current", "button", 2855,
     [] {
         char kept[sizeof file_name_buf];
         snprintf(kept, sizeof kept, "%s", file_name_buf);
         std::string path = std::string(sys_config_dir) + "own.dwb";
         if (FILE* f = fopen(path.c_str(), "wb")) fclose(f);
         snprintf(file_name_buf, sizeof file_name_buf, "%s", path.c_str());
         file_delete_current();
         snprintf(file_name_buf, sizeof file_name_buf, "%s", kept);
     }},
    // Deleting a group, emptying it and deleting a merged group: No.
    {"grp_ask delete", "button", 2855, [] { grp_ask(MSG(5901), "G1"); }},
    {"grp_ask remove members", "button", 2855, [] { grp_ask(MSG(5902), "G1"); }},
    {"grp_ask delete merged", "button", 2855, [] { grp_ask(MSG(6071), "G1"); }},
    // Typing an attribute's value: its field (the name is a label above it).
    {"attr_value_dialog", "field", 0,
     [] {
         char text[DLG_TEXT_SIZE] = "value";
         int32_t integer = 0;
         double real = 0;
         attr_value_dialog("Name", text, &integer, &real, 0);
     }},
    // The help's search: the search text.
    {"help_search_dialog", "field", 0,
     [] {
         HelpSearch search;
         help_search_dialog(&search);
     }},
};

// A text of one line as the text commands make it: the record the text
// parameters dialog edits in mode 0.
EntityRecord one_text()
{
    EntityRecord e = {};
    e.type = ENT_TEXT;
    e.n_ints = 5;
    e.ints[0] = 3;
    e.ints[3] = 2;
    e.ints[4] = -1;
    e.reals[2] = 3.5;
    e.reals[5] = 1;
    e.reals[6] = 1.5;
    e.n_reals = 7;
    text_record_add_line(&e, "text");
    return e;
}

void text_params(int variant, int mode)
{
    EntityRecord e = one_text();
    text_params_dialog(variant, mode ? nullptr : &e, mode);
}

// A paper format list emptied for its editor, then given back.
void empty_format_list(int list)
{
    SheetFormatList& l = list ? sheet_formats_inch : sheet_formats_metric;
    SheetFormatList kept = l;
    l.count = 0;
    sheet_format_list_edit(list);
    l = kept;
}

void format_entry(int action)
{
    SheetSnapshot s;
    sheet_snapshot_take(&s);
    if (s.lists[0].count == 0) s.lists[0].count = 1, s.lists[0].formats[0] = {"A4", 210, 297};
    sheet_format_entry_dialog(&s, 0, 0, action);
}

// Two attribute definitions, a text and an integer, as "stand.ams" gives
// them to the catalogue's dialogs.
const AttrDef* two_defs()
{
    static AttrDef d[2];
    d[0] = attr_def_new();
    snprintf(d[0].name, sizeof d[0].name, "Material");
    d[1] = attr_def_new();
    snprintf(d[1].name, sizeof d[1].name, "Count");
    d[1].flags = 2;
    return d;
}

// A condition of the filter: the text attribute equal to "steel".
FilterCondition steel()
{
    FilterCondition c{};
    c.type = 1;
    snprintf(c.name, sizeof c.name, "Material");
    snprintf(c.text, sizeof c.text, "steel");
    c.set = 1;
    return c;
}

void sort_dialog(int chosen)
{
    SortRequest r{};
    if (chosen) r.chosen = 1, r.type = 1, snprintf(r.name, sizeof r.name, "Material");
    cat_sort_dialog(0, nullptr, two_defs(), 2, &r, nullptr);
}

void filter_dialog(int conditions)
{
    FilterCondition c[8] = {steel()};
    int n = conditions, options = 0;
    cat_filter_dialog(0, nullptr, two_defs(), 2, c, &n, &options, nullptr);
}

void filter_condition(int editing)
{
    FilterCondition c[8] = {steel()};
    cat_filter_condition_dialog(editing, 0, c, two_defs(), 2);
}

// The three value dialogs of the catalogue manager, with or without the
// attribute chosen before.
void values_dialog(int which, int chosen)
{
    CatalogueBuffer b;
    ReplaceRequest r;
    if (chosen) r.chosen = 1, r.type = 1, r.name = "Material";
    if (which == 0) cat_replace_value_dialog(&b, two_defs(), 2, &r);
    if (which == 1) cat_delete_values_dialog(&b, two_defs(), 2, &r);
    if (which == 2) cat_rename_values_dialog(&b, two_defs(), 2, &r);
}

void typed_command(const char* name)
{
    char text[64];
    snprintf(text, sizeof text, "%s", name);
    cmd_execute(text, -1, 0);
}

// What runs while "stand.ams" holds the two definitions (the column and
// template list editors open only then), on a solid whose Material is
// steel (the attributes' commands).
void with_definitions(const std::function<void(SolidRecord*)>& run)
{
    // The built-in names of the catalogue's files, as the system settings
    // set them.
    snprintf(attr_defs_file, sizeof attr_defs_file, "stand.ams");
    snprintf(cat_columns_file, sizeof cat_columns_file, "stand.ems");
    snprintf(cat_tlist_file, sizeof cat_tlist_file, "stand.xms");
    attr_defs_write(two_defs(), 2);
    SolidRecord* s = sol_record_new();
    sol_insert(s, 1);
    SolidAttribute a = {};
    a.type = SOL_ATTR_TEXT;
    snprintf(a.name, sizeof a.name, "Material");
    a.text = const_cast<char*>("steel");
    sol_attr_append(s, &a);
    run(s);
    sol_remove(s, 1);
    attr_defs_write(two_defs(), 0);
}

// The area of the solid, chosen in one of its units.
void solid_area(SolidRecord* s)
{
    double area = 0;
    attr_computed_value(1, s, &area);
}

void with_definitions(const char* command)
{
    with_definitions([command](SolidRecord*) { typed_command(command); });
}

// Dialogs of the texts, the levels, the paper formats and the catalogue's
// lists and attributes, each as its command calls it.
const Expect more_a[] = {
    // The text parameters in every form but the text defaults': the
    // first field shown, the height, holds the focus (OK, the default of
    // the button row, does not take it).
    {"text_params_dialog lines of a text", "field", 3956, [] { text_params(1, 0); }},
    {"text_params_dialog typed text", "field", 3956, [] { text_params(2, 0); }},
    {"text_params_dialog dimension text", "field", 3956, [] { text_params(3, 0); }},
    {"text_params_dialog dimension settings", "field", 3956, [] { text_params(3, 2); }},
    {"text_params_dialog selected texts", "field", 3956, [] { text_params(12, 0); }},
    {"text_params_dialog roughness symbol", "field", 3956, [] { text_params(13, 0); }},
    // A level, new or edited: its name field (OK is the row's default).
    {"lev_edit_dialog new", "field", 2900, [] { lev_edit_dialog(-1); }},
    {"lev_edit_dialog edited", "field", 2900,
     [] {
         lev_add("walls", 2, 3, -1);
         lev_edit_dialog(lev_count() - 1);
     }},
    // The level list, with its buttons or as a plain choice: Back.
    {"level", "button", 2839},
    {"lev_choose plain", "button", 2839, [] { lev_choose(2); }},
    {"lev_choose with its heading", "button", 2839, [] { lev_choose(3); }},
    // The colour, line type and line end choices: their first number.
    {"lev_choose_colour", "button", 0, [] { lev_choose_colour(); }, "1."},
    {"lev_choose_linetype", "button", 0, [] { lev_choose_linetype(); }, "1."},
    {"lev_choose_end_shape", "button", 0, [] { lev_choose_end_shape(); }, "1."},
    // The paper formats: the lists' choice OK; a list's editor OK, or New
    // while the list is empty; a format's dialog the name field.
    {"formats", "button", 2853},
    {"sheet_format_list_edit", "button", 6389,
     [] {
         if (sheet_formats_metric.count == 0) sheet_formats_metric.count = 1;
         sheet_format_list_edit(0);
     }},
    {"sheet_format_list_edit empty", "button", 6397, [] { empty_format_list(1); }},
    {"sheet_format_entry_dialog new", "field", 6400, [] { format_entry(0); }},
    {"sheet_format_entry_dialog edited", "field", 6400, [] { format_entry(2); }},
    // A size of one's own for the paper, and a scale: OK (the fields take
    // the focus when clicked).
    {"file_sheet_size_dialog", "button", 2853,
     [] {
         double v[2] = {210, 297};
         const char* labels[2] = {msg_text(MSG(3033)), msg_text(MSG(3034))};
         file_sheet_size_dialog(v, labels, msg_text(MSG(3032)), 2, 0.000001, 100000, 3);
     }},
    {"file_scale_value_dialog", "button", 2853,
     [] {
         double v = 1;
         file_scale_value_dialog(&v, msg_text(MSG(3030)), 0.0001, 10000000, 3);
     }},
    // The catalogue's sort and the attribute chooser: no item holds the
    // focus (sort stays disabled until an attribute is chosen, and is no
    // default after it).
    {"cat_sort_dialog", "none", 0, [] { sort_dialog(0); }},
    {"cat_sort_dialog chosen", "none", 0, [] { sort_dialog(1); }},
    {"cat_choose_attribute", "none", 0,
     [] {
         char name[80];
         int32_t type = 0;
         cat_choose_attribute(two_defs(), 2, name, sizeof name, &type);
     }},
    // The filter: no default (filter is disabled without conditions); a
    // condition: OK, its fields waiting for the attribute or not chosen.
    {"cat_filter_dialog", "none", 0, [] { filter_dialog(0); }},
    {"cat_filter_dialog with a condition", "none", 0, [] { filter_dialog(1); }},
    {"cat_filter_condition_dialog new", "button", 2853, [] { filter_condition(0); }},
    {"cat_filter_condition_dialog edited", "button", 2853, [] { filter_condition(1); }},
    // Replacing and deleting values: nothing until an attribute and its
    // values are given; renaming: the name looked for.
    {"cat_replace_value_dialog", "none", 0, [] { values_dialog(0, 0); }},
    {"cat_replace_value_dialog chosen", "none", 0, [] { values_dialog(0, 1); }},
    {"cat_delete_values_dialog", "none", 0, [] { values_dialog(1, 0); }},
    {"cat_rename_values_dialog", "field", 4076, [] { values_dialog(2, 0); }},
    // The catalogue's listing into a text file: the file name.
    {"cat_print_list", "field", 0, [] { cat_print_list(0, nullptr, two_defs(), 2); }},
    // An attribute definition: its name; a flag: OK; replacing a value
    // on the solids: nothing before a value is chosen.
    {"attr_def_dialog", "field", 3066,
     [] {
         AttrDef d = attr_def_new();
         attr_def_dialog(&d, two_defs(), 2, -1);
     }},
    {"attr_flag_dialog", "button", 2853,
     [] {
         AttributeForm form{};
         char text[ATTR_FORM_TEXT_SIZE] = "m";
         attr_flag_dialog("Omit", form, text);
     }},
    {"attr_replace_value_dialog", "none", 0,
     [] {
         std::vector<AttrNameNode> nodes(1);
         nodes[0].name = "Material";
         nodes[0].texts = {"steel", "brass"};
         attr_replace_value_dialog(0, nodes);
     }},
    // The attributes by name: the names' list Back; the choice of a value:
    // nothing before a value is chosen (OK disabled).  The attributes'
    // commands are called in the 2D view: typed, they would switch to the
    // 3D view first.
    {"attrname", "button", 2839, [] { with_definitions([](SolidRecord*) { attr_by_name_cmd(); }); }},
    {"attrselect", "none", 0, [] { with_definitions([](SolidRecord*) { attr_select_cmd(0); }); }},
    // A solid's attributes: Back at first; the review's settings, the
    // question whether to edit a solid and a solid's summary: OK.
    {"attr_dialog", "button", 2839, [] { with_definitions([](SolidRecord* s) { attr_dialog(s, nullptr, 0); }); }},
    {"attreach", "button", 2853, [] { with_definitions([](SolidRecord*) { attr_edit_each_cmd(); }); }},
    {"attr_ask_edit", "button", 2853, [] { with_definitions([](SolidRecord* s) { attr_ask_edit(s, 0); }); }},
    {"attr_list_solid", "button", 2853,
     [] { with_definitions([](SolidRecord* s) { attr_list_solid(s, "Omit"); }); }},
    // The choice of a computed value's unit: no default until a value is
    // chosen.
    {"attr_computed_value area", "none", 0, [] { with_definitions(solid_area); }},
    // The catalogue manager on a new catalogue: no item holds the focus
    // while no action is pending.
    {"catalogue manager", "none", 0,
     [] {
         std::string path = std::string(sys_config_dir) + "focus.arc";
         remove(path.c_str());
         cat_mgr_last_valid = 1;
         snprintf(cat_mgr_last_file, sizeof cat_mgr_last_file, "%s", path.c_str());
         with_definitions([](SolidRecord*) { cat_manager_cmd(0); });
         cat_mgr_last_valid = 0;
         remove(path.c_str());
     }},
    // The list editors of the definitions, the columns and the template
    // list: no item holds the focus (their fields and buttons wait for a
    // pick or a press).
    {"attrdefs", "none", 0, [] { with_definitions("attrdefs"); }},
    {"catcols", "none", 0, [] { with_definitions("catcols"); }},
    {"catlist", "none", 0, [] { with_definitions("catlist"); }},
};

// A dialog reached through the dialogs before it: reach, a user on another
// thread, answers those and gives the dialog to read.
struct ExpectBehind {
    Expect expect;   // its open runs the command
    std::function<DialogSeen()> reach;
};

void new_template_name()
{
    DialogSeen fd = await_dialogs(1);
    type(fd, item_of(fd, msg(2847)), sys_config_dir);
    settle(fd);
    type(fd, item_of(fd, msg(2848)), "focus.ims");
}

// A new template answered as placed: yes, and its origin clicked in the
// drawing once the question is gone.
void new_placed_template()
{
    new_template_name();
    press(await_box(msg(1344)), msg(2854));
    eventually([] { return dlg_count() == 0; });
    Sleep(100);
    ui_post(drawing_window, WM_MOUSEMOVE, 0, 100 << 16 | 100);
    ui_post(drawing_window, WM_LBUTTONDOWN, MK_LBUTTON, 100 << 16 | 100);
    ui_post(drawing_window, WM_LBUTTONUP, 0, 100 << 16 | 100);
}

const ExpectBehind more_a_behind[] = {
    // A column of the catalogue columns, inserted into the empty list: OK.
    {{"cat_column_dialog", "button", 2853, [] { with_definitions("catcols"); }},
     [] {
         press(await_dialogs(1), msg(2532));
         return await_dialogs(2);
     }},
    // A computed value chosen: OK becomes the default.
    {{"attr_computed_value area, a unit chosen", "button", 2853, [] { with_definitions(solid_area); }},
     [] {
         DialogSeen d = await_dialogs(1);
         int timing = input_timing_choice1;
         input_timing_choice1 = 2;   // a click on a row picks it
         pick(d, 0);
         input_timing_choice1 = timing;
         return d;
     }},
    // A new template kept as a list: the editor holds no focus; a field
    // inserted into it its name.
    {{"cattempl", "none", 0}, [] {
         new_template_name();
         press(await_box(msg(1344)), msg(2855));
         return await_item(msg(2532));
     }},
    {{"cat_template_field_dialog", "field", 3066, [] { typed_command("cattempl"); }}, [] {
         new_template_name();
         press(await_box(msg(1344)), msg(2855));
         press(await_item(msg(2532)), msg(2532));
         return await_dialogs(2);
     }},
    // Its title: the text field.
    {{"cattempl title", "field", 2394, [] { typed_command("cattempl"); }}, [] {
         new_template_name();
         press(await_box(msg(1344)), msg(2855));
         press(await_item(msg(3527)), msg(3527));
         return await_dialogs(2);
     }},
    // A link of the template list: its template asked by the file dialog,
    // the name field.
    {{"catlist add", "field", 2848, [] { with_definitions("catlist"); }}, [] {
         press(await_dialogs(1), msg(2532));
         return await_dialogs(2);
     }},
    {{"cat_template_field_dialog placed", "field", 3066, [] { typed_command("cattempl"); }}, [] {
         new_placed_template();
         press(await_item(msg(2532)), msg(2532));
         DialogSeen d = await_dialogs(2);
         if (field_of(d, msg(3531)) < 0) user_fault("no height field: the template is not placed");
         return d;
     }},
    // The position labels' settings, opened by a step back at the first
    // point: OK (3791), the default.
    {{"sheet_position_label_cmd settings", "button", 3791, [] { sheet_position_label_cmd(); }},
     [] {
         for (int i = 0; i < 100 && dlg_count() == 0; i++) {
             if (i % 20 == 0) ui_post(prompt_window, WM_KEYDOWN, VK_F12, 1);
             Sleep(30);
         }
         DialogSeen d = await_dialogs(1);
         settle(d);
         return d;
     }},
};

// The shipped "igesout.con" in the test's configuration, as the program
// copies it there on its first use.
void iges_settings_file()
{
    CopyFileA(build_path("cfg/igesout.con").c_str(), (std::string(ui_config_dir()) + "igesout.con").c_str(), FALSE);
}

// The IGES settings as the command reads them from "igesout.con".
IgesOutSettings& iges_settings()
{
    static IgesOutSettings s;
    char name[IGES_PATH_SIZE] = "";
    iges_settings_file();
    s = IgesOutSettings{};
    iges_settings_locate(name);
    iges_settings_read(name, &s);
    return s;
}

// One group of a kind with one solid in it (hidden when asked), for the
// commands that list only groups with a live member; the model is cleared
// again after the command.
void with_group(uint8_t kind, int hidden, const char* command)
{
    SolidRecord* s = sol_record_new();
    sol_insert(s, 1);
    if (hidden) s->state_flags |= SOL_ST_HIDDEN;
    SolidGroup* g = grp_new();
    snprintf(g->name, sizeof g->name, "Bolts");
    g->kind = kind;
    if (kind == GRP_MERGED) g->merge = (MergeRecord*)calloc(1, sizeof(MergeRecord));
    grp_link_in(g, 1);
    grp_add_solid(s, g, 0, 1, 1);
    char text[64];
    snprintf(text, sizeof text, "%s", command);
    cmd_execute(text, -1, 0);
    drw_clear_model(0);
}

// A list of linked parts that failed, as the reload and the write-back
// pass it: a letter, a mark, a blank and the file's name.
void link_failure(int writing)
{
    char* list = nullptr;
    dlg_strlist_add(&list, 0, "A  part.dwb");
    dlg_strlist_add(&list, 1, "B  wheel.dwb");
    SolidGroup* groups[2] = {};
    link_failure_dlg(writing, 2, 12, &list, 2, groups);
    free(list);
}

// A layout of two pages across and one down, the window of an A3 sheet.
PrnLayout& two_pages()
{
    static PrnLayout l;
    l = PrnLayout{};
    l.window = {0, 0, 420, 297};
    l.page[0] = 210, l.page[1] = 297;
    l.across = 2, l.down = 1;
    l.multiplier = 1;
    return l;
}

// The print preview of two pages with the shipped "dash.con", as the
// installation has it: without one the preview says so before its dialog.
void preview_two_pages()
{
    char lib[SYS_DIR_SIZE];
    snprintf(lib, sizeof lib, "%s", sys_lib_dir);
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\", source_path("data/lib").c_str());
    prn_print_preview(two_pages());
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", lib);
}

// A printer definition with a switch and a choice of resolutions.
const char* const printer_definition =
    "# printer\r\n6\r\n0;0\r\n8.5;11;300;300;0.25;0.25;0.5;0.5;1\r\n"
    "1;1\r\n10;1;Compress\r\n0;0;0;on\r\n\\E*b2M\r\n"
    "2;1\r\n20;2;Resolution\r\n100;150;150;Draft\r\nR150\r\n100;300;300;Normal\r\nR300\r\n"
    "3;1\r\n40;1;Move\r\n0;0;0;Move\r\nM?4,?5;\r\n"
    "4;1\r\n40;1;Line\r\n0;0;0;Line\r\nL?4,?5;\r\n"
    "7;1\r\n40;1;Pen\r\n0;0;0;Pen\r\nP?6,?7;\r\n";

// The options dialog of a printer of that definition, its options unset.
void printer_options()
{
    PrnDefinition def{};
    prn_def_parse(printer_definition, strlen(printer_definition), &def);
    uint8_t* bytes = nullptr;
    int32_t length = 0;
    prn_def_options_dialog(&bytes, &length, &def);
    free(bytes);
    prn_def_free(&def);
}

const Expect more_b[] = {
    // The IGES settings: buttons that open the sub-dialogs, none of them
    // the default; the Start text and the Global section their first field;
    // the kinds, types and the three maps no default.
    {"igesset", "none", 0,
     [] {
         iges_settings_file();
         char text[] = "igesset";
         cmd_execute(text, -1, 0);
     }},
    {"iges_start_text_dialog", "field", 0, [] { iges_start_text_dialog(&iges_settings().maps); }},
    {"iges_global_dialog", "field", 6747, [] { iges_global_dialog(&iges_settings().global); }},
    {"iges_kinds_dialog", "none", 0, [] { iges_kinds_dialog(&iges_settings().kinds); }},
    {"iges_kind_option_dialog hatches", "none", 0,
     [] {
         IgesKindOptions& k = iges_settings().kinds;
         iges_kind_option_dialog(&k.entry[6], &k.entry[IGES_MODE_BASE + 6], 6);
     }},
    {"iges_types_dialog", "none", 0, [] { iges_types_dialog(&iges_settings().types); }},
    {"iges_colour_dialog", "none", 0, [] { iges_colour_dialog(&iges_settings().maps); }},
    {"iges_linefont_dialog", "none", 0, [] { iges_linefont_dialog(&iges_settings().maps); }},
    {"iges_weight_dialog", "none", 0, [] { iges_weight_dialog(&iges_settings().maps); }},
    // The group managers with a group: members, and switch on/off.
    {"groups with a group", "button", 5885, [] { with_group(GRP_NAMED, 0, "groups"); }},
    {"merged with a group", "button", 6063, [] { with_group(GRP_MERGED, 0, "merged"); }},
    // Hiding, wire display and suppressing by groups: radio buttons, the
    // list, all groups and Cancel, no default; showing hidden solids by
    // groups: show all.
    {"grphide with a group", "none", 0, [] { with_group(GRP_NAMED, 0, "grphide"); }},
    {"grpdisplay with a group", "none", 0, [] { with_group(GRP_NAMED, 0, "grpdisplay"); }},
    {"grprestr with a group", "none", 0, [] { with_group(GRP_NAMED, 0, "grprestr"); }},
    {"solunhide with a group", "button", 5905, [] { with_group(GRP_NAMED, 1, "solunhide"); }},
    // Linked parts that could not be written back or read: OK.
    {"link_failure_dlg writing", "button", 2853, [] { link_failure(1); }},
    {"link_failure_dlg reading", "button", 2853, [] { link_failure(0); }},
    // The spin of the 3D view: its first step.
    {"spin", "field", 6086,
     [] {
         int gl = v3d_gl_flags, shaded = v3d_rot_shaded;
         v3d_gl_flags |= 1, v3d_rot_shaded |= 1;
         char text[] = "spin";
         cmd_execute(text, -1, 0);
         v3d_gl_flags = gl, v3d_rot_shaded = shaded;
     }},
    // The options of a profile's selection: two check boxes, no default.
    {"prof_options_dialog", "none", 0, [] { prof_options_dialog(); }},
    // A stored palette to choose: the list, Back and Cancel, no default.
    {"pal_choose_palette", "none", 0,
     [] {
         PaletteRecord stored = {};
         snprintf(stored.name, sizeof stored.name, "Evening");
         pal_write_palettes(&stored, 1);
         PaletteEntry table[PAL_SLOTS] = {};
         pal_choose_palette(table);
         DeleteFileA((std::string(ui_config_dir()) + "palette.con").c_str());
     }},
    // The drive chooser of the file dialog: the list and Back, no default.
    {"dlg_file_choose_drive", "none", 0,
     [] {
         char* list = nullptr;
         int count = 0;
         dlg_file_drives(&list, &count);
         char drive[4] = "", dir[260] = "", here[260] = "";
         GetCurrentDirectoryA(sizeof here, here);
         dlg_file_choose_drive(list, count, drive, dir, here);
         free(list);
     }},
    // The plot: plot (OK).  The plotter's paper, pen speeds and pen map:
    // OK, the default of their button row.
    {"plot", "button", 3304},
    {"plot_paper_dialog", "button", 2853, [] { plot_paper_dialog(); }},
    {"plot_pen_speed_dialog", "button", 2853, [] { plot_pen_speed_dialog(); }},
    {"plot_pen_map_dialog", "button", 2853, [] { plot_pen_map_dialog(0); }},
    // The printer pens: the widths and colours OK; a width its field.
    {"prn_pen_width_dialog", "button", 2853, [] { prn_pen_width_dialog(); }},
    {"prn_pen_colour_dialog", "button", 2853, [] { prn_pen_colour_dialog(); }},
    {"prn_pen_width_entry", "field", 5370,
     [] {
         double width = 0.35;
         prn_pen_width_entry(&width, 1);
     }},
    // The vector print: print; the pages of a large drawing and the
    // preview their go button; the paper formats OK.
    {"prn_print_dialog", "button", 5387,
     [] {
         double paper[2] = {210, 297};
         PrnLayout out{};
         PrnDrawing d = {1, {420, 297}};
         prn_print_dialog(paper, &out, 1, 0, &d);
     }},
    {"prn_pages_dialog with the preview", "button", 6468, [] { prn_pages_dialog(2, 1, 1); }},
    {"prn_pages_dialog", "button", 5387, [] { prn_pages_dialog(2, 1, 0); }},
    {"prn_print_preview", "button", 5387, preview_two_pages},
    {"prn_format_choice", "button", 2853,
     [] {
         SheetFormatList kept = sheet_formats_metric;
         sheet_formats_metric.count = 2;
         sheet_formats_metric.formats[0] = {"A4", 210, 297};
         sheet_formats_metric.formats[1] = {"A3", 420, 297};
         double size[2] = {};
         prn_format_choice(size, 0);
         sheet_formats_metric = kept;
     }},
    // A printer of "prns.def": nothing usable until one is chosen; its
    // options OK.
    {"prn_select_printer", "none", 0,
     [] {
         prn_load_printers();
         prn_select_printer("drawing", 0);
     }},
    {"prn_def_options_dialog", "button", 2853, [] { printer_options(); }},
    // The dot-matrix and laser prints: OK.  The laser setup OK; the
    // dot-matrix printer's settings their first field, the laser's OK; the
    // pen tables OK; a pen's values OK.
    {"print", "button", 3301},
    {"lprint", "button", 3301},
    {"laserset", "button", 2853},
    {"prn_matrix_settings_dialog", "field", 3263, [] { prn_matrix_settings_dialog(); }},
    {"prn_laser_settings_dialog", "button", 2853, [] { prn_laser_settings_dialog(); }},
    {"prn_pen_table_dialog dot-matrix", "button", 2853, [] { prn_pen_table_dialog(0); }},
    {"prn_pen_table_dialog laser", "button", 2853, [] { prn_pen_table_dialog(1); }},
    {"prn_pen_entry_dialog", "button", 2853,
     [] {
         int dots = 2;
         double value = 0.5;
         prn_pen_entry_dialog(&dots, &value, 1);
     }},
};

// A file the user made, named in the file dialog that opens first: the
// question whether to write over it.
DialogSeen over_existing_file(const char* name, const std::string& question)
{
    std::string path = std::string(sys_config_dir) + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        user_fault("cannot write " + path);
        return {};
    }
    fputs("the user's own\n", f);
    fclose(f);
    DialogSeen fd = await_dialogs(1);
    type(fd, item_of(fd, msg(2847)), sys_config_dir);
    settle(fd);
    type(fd, item_of(fd, msg(2848)), name);
    return await_box(question);
}

// The text of message n after its one name.
std::string after_name(int n)
{
    std::string t = msg(n);
    size_t at = t.find("%s");
    return at == std::string::npos ? t : t.substr(at + 2);
}

// A question whether to write over a file that exists: No, so that Enter
// keeps the file.
const ExpectBehind over_a_file[] = {
    {{"file_save_cmd block", "button", 2855, [] { file_save_cmd(0); }},
     [] { return over_existing_file("kept.bkb", after_name(1146)); }},
    {{"file_save_solids", "button", 2855, [] { file_save_solids(); }},
     [] { return over_existing_file("keptpart.dwb", after_name(1146)); }},
    {{"file_save_as", "button", 2855, [] { file_save_as(1); }},
     [] { return over_existing_file("keptdrw.dwb", after_name(1132)); }},
    {{"calc_results_file_open", "button", 2855,
      [] {
          const CalcSaveTexts texts = {MSG(4848), MSG(4849), MSG(4874), MSG(4875)};
          char path[260] = "", a[256] = "", b[256] = "", c[256] = "";
          if (FILE* f = calc_results_file_open(texts, path, a, b, c)) calc_results_file_close(f);
      }},
     [] { return over_existing_file("kept.txt", msg(4849)); }},
    {{"mac_toggle_recording", "button", 2855,
      [] {
          mac_toggle_recording();
          if (mac_recording) mac_record_ctl(0, nullptr);
      }},
     [] {
         // The macro's name is typed at the prompt.
         std::string path = std::string(sys_config_dir) + "kept.mcr";
         FILE* f = fopen(path.c_str(), "wb");
         if (!f) {
             user_fault("cannot write " + path);
             return DialogSeen{};
         }
         fputs("the user's own\n", f);
         fclose(f);
         for (char c : path + "\r") ui_post(prompt_window, WM_CHAR, (unsigned char)c, 1);
         return await_box(msg(1470));
     }},
    {{"dlg_enter_value a drawing's name", "button", 2855,
      [] {
          char text[DLG_TEXT_SIZE] = "";
          int32_t iv = 0, choice = 0;
          double rv = 0;
          dlg_enter_value(1, 0, "name", text, &iv, &rv, 2, &choice);
      }},
     [] {
         std::string path = std::string(sys_config_dir) + "keptname.dwb";
         if (FILE* f = fopen(path.c_str(), "wb")) fclose(f);
         DialogSeen d = await_dialogs(1);
         type(d, field_of(d, ""), path);
         return await_box(after_name(1132));
     }},
    {{"cat_choose_archive_name", "button", 2855,
      [] {
          char out[260] = "";
          cat_choose_archive_name("c:\\noname.arc", out, 0);
      }},
     [] { return over_existing_file("kept.arc", after_name(5515)); }},
};

// The row buttons of the IGES maps open the colour and line font choosers
// (their first choice) and a line width's value (its field); the choose
// button of a printer's options, with a choice group picked, the values
// of the group (no default until one is picked).
const ExpectBehind more_b_behind[] = {
    {{"iges colour choice", "button", 0, [] { iges_colour_dialog(&iges_settings().maps); }, "1."},
     [] {
         press(await_dialogs(1), "1.");
         return await_dialogs(2);
     }},
    {{"iges line font choice", "button", 0, [] { iges_linefont_dialog(&iges_settings().maps); }, "0."},
     [] {
         press(await_dialogs(1), "1.");
         return await_dialogs(2);
     }},
    {{"iges line width value", "field", 0, [] { iges_weight_dialog(&iges_settings().maps); }},
     [] {
         press(await_dialogs(1), "1.");
         return await_dialogs(2);
     }},
    {{"prn_def_options_dialog choice", "none", 0, [] { printer_options(); }},
     [] {
         DialogSeen d = await_dialogs(1);
         int timing = input_timing_choice1;
         input_timing_choice1 = 2;   // a click on a row picks it
         pick(d, 1);
         input_timing_choice1 = timing;
         press(d, msg(6368));
         return await_dialogs(2);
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

// Opens each dialog of the table and compares its first drawing's focus.
template <size_t N>
void expect_focus(const Expect (&cases)[N])
{
    for (const Expect& e : cases) {
        std::vector<Shown> s = e.open ? run_opening(e.open) : run_command(e.what);
        EXPECT_FALSE(s.empty()) << e.what << " showed no dialog";
        if (!s.empty()) {
            EXPECT_EQ(s[0].focus, expected(e)) << e.what << ": " << s[0].first;
            // What is typed first replaces the value the field shows.
            if (!strcmp(e.kind, "field")) EXPECT_TRUE(s[0].marked) << e.what << ": its field's text is not marked";
            EXPECT_EQ(s[0].cut, "") << e.what << ": buttons show these messages cut";
        }
    }
}

TEST_F(DialogFocus, EachDialogHoldsTheFocusWhereItsDescriptionPutsIt) { expect_focus(table); }

TEST_F(DialogFocus, DialogsInsideACommandHoldTheFocusWhereTheirDescriptionsPutIt) { expect_focus(deep); }

// Dialogs whose headings and group labels once showed nothing: each label
// of the first dialog shown has room for its text.
TEST_F(DialogFocus, HeadingsAndGroupLabelsShowTheirTexts)
{
    struct Case {
        const char* what;                       // the command typed, or the dialog's name
        std::function<void()> open = nullptr;   // the dialog called directly
    };
    const Case cases[] = {
        {"stepset"},
        {"display"},
        {"lev_edit_dialog new", [] { lev_edit_dialog(-1); }},
        {"lev_edit_dialog edited",
         [] {
             lev_add("walls", 2, 3, -1);
             lev_edit_dialog(lev_count() - 1);
         }},
        {"beam"},
        {"calc_beam_data_dialog", [] { calc_beam_data_dialog(&beam_params()); }},
        {"calc_beam_sections_dialog", open_beam_sections},
    };
    for (const Case& c : cases) {
        std::vector<Shown> s = c.open ? run_opening(c.open) : run_command(c.what);
        ASSERT_FALSE(s.empty()) << c.what << " showed no dialog";
        EXPECT_EQ(s[0].blank_labels, 0) << c.what << ": " << s[0].first;
    }
}

// The pen tables of the dot-matrix and the laser printer say, whole, which
// printers draw with their pens and that a width counts only with strokes.
TEST_F(DialogFocus, ThePrinterPenTablesSayWhichPrintersUseThem)
{
    for (int laser : {0, 1}) {
        std::vector<Shown> s = run_opening([laser] { prn_pen_table_dialog(laser); });
        ASSERT_FALSE(s.empty()) << "the pen table " << laser << " showed no dialog";
        std::vector<std::string> want = {msg_text(MSG(3287)), msg_text(MSG(3288))};
        EXPECT_EQ(s[0].texts, want) << "the pen table " << laser;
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

TEST_F(DialogFocus, TheTextLevelFormatAndCatalogueDialogsHoldTheFocusWhereTheirDescriptionsPutIt)
{
    expect_focus(more_a);
}

// Reaches each dialog of the table through the dialogs before it and
// compares its focus.
template <size_t N>
void expect_focus_behind(const ExpectBehind (&cases)[N])
{
    for (const ExpectBehind& b : cases) {
        std::vector<Shown> shown;
        run_with_user(b.expect.open ? b.expect.open : [&b] { typed_command(b.expect.what); }, [&] {
            DialogSeen d = b.reach();
            if (d) shown.push_back({first_text(d.form), focus_of(d.form), focus_marked(d.form), cut_captions(d.form)});
        });
        for (const std::string& f : take_user_faults()) ADD_FAILURE() << b.expect.what << ": " << f;
        ASSERT_FALSE(shown.empty()) << b.expect.what << " showed no dialog";
        EXPECT_EQ(shown[0].focus, expected(b.expect)) << b.expect.what << ": " << shown[0].first;
        if (!strcmp(b.expect.kind, "field"))
            EXPECT_TRUE(shown[0].marked) << b.expect.what << ": its field's text is not marked";
        EXPECT_EQ(shown[0].cut, "") << b.expect.what << ": buttons show these messages cut";
    }
}

TEST_F(DialogFocus, DialogsReachedThroughOthersHoldTheFocusWhereTheirDescriptionsPutIt)
{
    expect_focus_behind(more_a_behind);
}

TEST_F(DialogFocus, MoreDialogsHoldTheFocusWhereTheirDescriptionsPutIt) { expect_focus(more_b); }

TEST_F(DialogFocus, DialogsBehindAButtonHoldTheFocusWhereTheirDescriptionsPutIt) { expect_focus_behind(more_b_behind); }

TEST_F(DialogFocus, AQuestionWhetherToWriteOverAFileHasNoAsItsDefault) { expect_focus_behind(over_a_file); }
