/*
 * Runs the dialogs and small commands that set and report how the drawing view and its cursor
 * behave, and the overview in which a new view is picked. The dialogs share one loop: dlg_run
 * hands back an item, the answer changes local copies or shared settings, and mode 0 closes the
 * form. How an input ended travels in three shared flags: sys_go_on cleared means it stopped,
 * inp_back marks a step back and inp_break a full cancel. Most commands finish by turning a plain
 * step back into a normal end. The overview borrows the drawing area's global view state for its
 * picture, so entering and leaving the picture must stay paired.
 */
#include "programs/view_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "annotate/sheet/sheet_size.h"
#include "annotate/symbol/sym_lib.h"
#include "catalog/cat_manager.h"
#include "command/help_viewer.h"
#include "command/inp_grid.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "command/mac.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solidops/bool_interf.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

// Steps through 0, 1, 2, 3, 2, 3 and so on: cycling never returns to 0 or 1. The sign is carried
// along, so -2 gives -3 and -3 gives -2, while 0 starts on the positive side.
int view_next_cursor_mode(int mode)
{
    int m = std::abs(mode);
    int next = m == 0 ? 1 : m == 2 ? 3 : 2;
    return mode < 0 ? -next : next;
}

namespace {

const char* msg(int n) { return msg_text(n); }

// The Back and Cancel answers of the settings dialogs: true when the
// dialog is to close.
bool back_or_cancel(int item, int back, int cancel, int* mode)
{
    // Cancel is tested before the step back, so a Cancel with inp_back already set still ends as a
    // break. The caller's mode becomes 0, which makes its next dlg_run close the form.
    if (item == cancel) {
        sys_go_on = 0, inp_break = 1, *mode = 0;
        return true;
    }
    // A step back can also arrive through inp_back without the button, so the flag counts whatever
    // item came with it.
    if (item == back || inp_back) {
        sys_go_on = 0, inp_back = 1, *mode = 0;
        return true;
    }
    return false;
}

// Places the buttons in a row of count places, OK at first and the others in the two places after
// it. With count 4 and first 2 they take places 2, 3 and 4, leaving place 1 for a button of the
// caller. A null ok leaves that button out but keeps the other two where they are.
void ok_back_cancel(DialogForm** f, int* ok, int* back, int* cancel, int count, int first, int ok_flags = DLG_F_FOCUS)
{
    if (ok) *ok = dlg_add_button(f, 3, msg(MSG(2853)), "", 0, 0, count, first, ok_flags, -1);
    *back = dlg_add_button(f, 3, msg(MSG(2839)), "", 0, 0, count, first + 1, 0, -1);
    *cancel = dlg_add_button(f, 3, msg(MSG(2837)), "", 0, 0, count, first + 2, 0, -1);
}

// The common end of the commands: a step back is a normal end.
void end_step_back()
{
    // A cancel also has inp_break set and is left alone, so the caller still sees sys_go_on at 0.
    if (!sys_go_on && inp_back && !inp_break) {
        sys_go_on = 1;
        inp_back = 0;
    }
}

// The step has two flags, and both are changed here so that they cannot disagree.
void set_step(int on)
{
    inp_step_on = (uint8_t)on;
    cursor_step_on = (uint8_t)on;
}

}   // namespace

// ------------------------------------------------------------ cursor step

void view_step_dialog(int on)
{
    // With on at 0 the step is switched off without a dialog, and the step sizes stay for the next
    // time.
    if (!on) {
        set_step(0);
        win_show_coords(2);
        return;
    }
    sys_go_on = 1;
    DialogForm* f = dlg_new(msg(MSG(2852)));
    dlg_add_label(&f, msg(MSG(6425)), -1, -1);
    dlg_add_row_break(&f);
    char sx[64], sy[64];
    snprintf(sx, sizeof sx, "%g", inp_step_xy[0]);
    snprintf(sy, sizeof sy, "%g", inp_step_xy[1]);
    int fx = dlg_add_field(&f, msg(MSG(6426)), sx, 12, 0, 2, 1, DLG_F_FOCUS, -1);
    int fy = dlg_add_field(&f, msg(MSG(6427)), sy, 12, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    int off = dlg_add_button(&f, 3, msg(MSG(6428)), "", 0, 0, 4, 1, 0, -1);
    int ok, back, cancel;
    ok_back_cancel(&f, &ok, &back, &cancel, 4, 2, 0);   // the first field keeps the focus
    // The typed steps are collected here; the shared values change when OK finds both fields
    // valid, so leaving by Back or Cancel keeps the old steps.
    double xy[2] = {inp_step_xy[0], inp_step_xy[1]};
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        // Just the rounds with mode 1 and a value other than -1 carry an answer to act on; the
        // others go straight back to dlg_run.
        if (mode != 1 || value == -1) continue;
        if (back_or_cancel(item, back, cancel, &mode)) continue;
        if (item == off) {
            set_step(0);
            mode = 0;
            continue;
        }
        if (item != ok && item != fx && item != fy) continue;
        // Each field in turn; one that passes hands the focus on.
        bool both = true;
        const int fields[2] = {fx, fy};
        // OK checks both fields and stops at the first that fails, so the second is not reported
        // on top of it. An answer from one field checks that field alone: with item equal to fy,
        // the round for i = 0 is skipped.
        for (int i = 0; i < 2 && both; i++) {
            if (item != ok && item != fields[i]) continue;
            // Each check works on its own copy, so the second field starts from the text as
            // dlg_run returned it.
            char t[DLG_TEXT_SIZE];
            snprintf(t, sizeof t, "%s", text);
            double v = xy[i];
            char range[120];
            msg_format(range, sizeof range, MSG(7292), "ff", 0.001, 10000.0);
            both = dlg_check_real_field(f, item, fields[i], msg(i ? MSG(6427) : MSG(6426)), &v, range, t,
                                        0.001, 10000, 3, i == 0, 1) != 0;
            if (both) xy[i] = v;
            // The last field hands the focus to OK.
            if (both && i == 1 && item == fy) {
                // The focus flag is taken from the field before OK receives it, so that two items
                // do not hold it together.
                dlg_set_item_flags(f, fy, 0);
                dlg_set_item_flags(f, ok, DLG_F_FOCUS);
            }
            if (!sys_go_on) break;
        }
        // The check itself can end the input. The dialog then closes before the OK branch, and the
        // steps are not stored.
        if (!sys_go_on) {
            mode = 0;
            continue;
        }
        if (item == ok && both) {
            inp_step_xy[0] = xy[0], inp_step_xy[1] = xy[1];
            // The cursor keeps its own copy of the step, which has to change together with
            // inp_step_xy and before the step is switched on.
            cursor_step_x = xy[0], cursor_step_y = xy[1];
            set_step(1);
            mode = 0;
        }
    }
    win_show_coords(2);
    end_step_back();
}

// ------------------------------------------------------------ cursor constraint

void view_cursor_mode(int cycle)
{
    if (v3d_active) {
        // In the 3D view both keys run the interference check again.
        bool_interf_cmd(1);
        return;
    }
    if (!cycle) {
        inp_cursor_mode = 0;
    } else {
        inp_cursor_mode = view_next_cursor_mode(inp_cursor_mode);
    }
    // The constraint takes the mode without its sign, so 3 and -3 both give 3; the sign lives on
    // in inp_cursor_mode alone.
    cursor_constraint = (uint8_t)std::abs(inp_cursor_mode);
    // The hold follows the constraint input option; without it the hold
    // is left as it was.
    if (inp_cursor_mode == 0) inp_constraint_hold = 0;
    else if (constraint_input_option) inp_constraint_hold = scr_temp_draw_on != 2;
    win_show_coords(2);
}

// ------------------------------------------------------------ user origin

void view_set_origin_cmd()
{
    // Answering yes puts the user origin back to 0, 0; answering no asks for a point and has it
    // confirmed by a key. The prompt and the point state are saved first and put back on every
    // path, as both are used by the inputs in between.
    PromptSave saved;
    prompt_save_restore(&saved, 0);
    uint8_t state = inp_point_state;
    // Whether mark 6 is displayed is noted before anything changes, because it has to be drawn
    // again at the new origin at the end.
    bool marked = scr_mark_find(6) != nullptr;
    uint8_t yes = 1;
    dlg_ask_yes_no(1, &yes, msg(MSG(166)));
    if (sys_go_on && yes) {
        view_user_origin[0] = view_user_origin[1] = 0;
    } else if (sys_go_on) {
        // The origin is zero while the point is being asked for, so the old one is kept here for
        // each way out that sets no new origin.
        double kept[2] = {view_user_origin[0], view_user_origin[1]};
        view_user_origin[0] = view_user_origin[1] = 0;
        for (;;) {
            inp_point_state = 0;
            uint8_t show = 1;
            double x = 0, y = 0;
            inp_get_point(msg(MSG(167)), 0, &show, &x, &y);
            if (!sys_go_on) {
                view_user_origin[0] = kept[0], view_user_origin[1] = kept[1];
                break;
            }
            // A temporary box shows the picked point until a key is pressed. It is deleted before
            // the answer is looked at, so no way out leaves it on the screen.
            scr_mark_box(32555, x, y);
            prompt_wait_key();
            scr_mark_delete(32555);
            // A step back here returns to picking the point, whereas a step back during the
            // picking itself leaves the command with the old origin.
            if (!sys_go_on && inp_back && !inp_break) {
                sys_go_on = 1, inp_back = 0;   // the point again
                continue;
            }
            if (sys_go_on) view_user_origin[0] = x, view_user_origin[1] = y;
            else view_user_origin[0] = kept[0], view_user_origin[1] = kept[1];
            break;
        }
    }
    // The mark is deleted and drawn anew even if the origin came out unchanged, and it is not
    // created when it was not there before.
    if (marked) {
        scr_mark_delete(6);
        scr_mark_plus(6, view_user_origin[0], view_user_origin[1]);
    }
    inp_point_state = state;
    prompt_save_restore(&saved, 1);
    end_step_back();
}

// ------------------------------------------------------------ identify

void ent_identify_cmd()
{
    PromptSave saved;
    prompt_save_restore(&saved, 0);
    // Indexed by entity type, 1 to 12. Types 0 and 9 have no text, and the prompt stays empty for
    // them.
    static const int kinds[] = {0, MSG(155), MSG(156), MSG(157), MSG(158), MSG(159), MSG(160),
                                MSG(161), MSG(162), 0, MSG(163), MSG(164), MSG(165)};
    int32_t kept_filter = inp_pick_filter;
    for (;;) {
        // The wide filter holds for this one pick. It is put back right after the call, ahead of
        // the test that may leave the loop, so later picks see the old filter.
        inp_pick_filter = 0x58FF;
        uint8_t show = 1;
        int result = 0;
        double rect[4], x, y;
        EntityNode* node = nullptr;
        inp_pick_entity(msg(MSG(154)), 0, &show, &result, rect, &x, &y, &node);
        inp_pick_filter = kept_filter;
        if (!sys_go_on || result != 1 || !node) break;
        // The entity is redrawn once with ent_true_colour at 0 to make it stand out, and the
        // setting is restored at once. The second redraw, after the key, therefore brings back its
        // usual look.
        uint8_t kept_true = ent_true_colour;
        ent_true_colour = 0;
        ent_redraw(node);
        ent_true_colour = kept_true;
        scr_prompt_clear();
        int type = node->type & ENT_TYPE_MASK;
        // The range is checked before the table is read, since a type above 12 would index past
        // its end.
        if (type >= 1 && type <= 12 && kinds[type]) prompt_print(msg(kinds[type]));
        prompt_wait_key();
        ent_redraw(node);
        if (!sys_go_on && inp_back && !inp_break) {
            sys_go_on = 1, inp_back = 0;   // the next entity
            continue;
        }
        break;
    }
    prompt_save_restore(&saved, 1);
    end_step_back();
}

// ------------------------------------------------------------ system information

std::vector<std::string> sys_info_lines()
{
    // Builds the report as plain lines, which the command below shows in a list. All formatted
    // lines go through the one buffer, and add copies it into the vector before it is used again.
    std::vector<std::string> lines;
    char line[400];
    auto add = [&](const char* text) { lines.push_back(text); };
    auto fmt1 = [&](int n, const char* a) {
        msg_format(line, sizeof line, n, "s*", a);
        add(line);
    };
    snprintf(line, sizeof line, "%s %s", msg(MSG(1779)), sys_version_text);
    add(line);
    // The system name follows the scr_native_dash flag; the system is not asked here.
    snprintf(line, sizeof line, "%s %s", msg(MSG(5974)), scr_native_dash ? "NT Windows" : "Windows 95");
    add(line);
    add("");
    fmt1(MSG(1025), drw_file_name);
    snprintf(line, sizeof line, "%s%s", msg(MSG(2209)), drw_is_inch() ? msg(MSG(2211)) : msg(MSG(2210)));
    add(line);
    // Stays empty when no library is open. Otherwise the name is cut at its last dot, so a.b.c
    // would be shown as a.b.
    char library[SYM_PATH_SIZE] = "";
    if (sym_lib_open) {
        snprintf(library, sizeof library, "%s", sym_lib_short_name);
        if (char* dot = strrchr(library, '.')) *dot = 0;
    }
    fmt1(MSG(1026), library);
    fmt1(MSG(1024), cat_mgr_last_file);
    msg_format(line, sizeof line, MSG(1027), "ffffff", inp_snap_grid[0], inp_snap_grid[1], view_grid_fine[0], view_grid_fine[1],
             view_grid_coarse[0], view_grid_coarse[1]);
    add(line);
    double sheet_w, sheet_h, scale;
    view_sheet(&sheet_w, &sheet_h, &scale);
    char format[80] = "";
    file_format_name(sheet_w, sheet_h, format, drw_is_inch());
    fmt1(MSG(1028), format);
    msg_format(line, sizeof line, MSG(1032), "ff", sheet_w, sheet_h);
    add(line);
    msg_format(line, sizeof line, MSG(1033), "f", scale);
    add(line);
    char cwd[SYS_DIR_SIZE] = "";
    GetCurrentDirectoryA(sizeof cwd, cwd);
    auto dir_line = [&](int label, const char* dir, int pad) {
        // The label is padded to pad characters to line up the paths; a longer label is not cut
        // but pushes its path to the right. An empty directory setting is shown as the current
        // directory.
        snprintf(line, sizeof line, "%-*s%s", pad, msg(label), dir[0] ? dir : cwd);
        add(line);
    };
    add("");
    add(msg(MSG(5308)));
    // The order must match the ten consecutive messages starting at 5309, because the label is
    // found by counting on from the first.
    const char* first[10] = {sys_drawing_dir, sys_drawing_dir1, sys_drawing_dir2, sys_block_dir, sys_block_dir1,
                             sys_block_dir2, sys_symbol_dir, sys_symbol_dir1, sys_symbol_dir2, sys_part_dir};
    for (int i = 0; i < 10; i++) dir_line(MSG_SPAN(5309, 10) + i, first[i], 24);
    add("");
    add(msg(MSG(3392)));
    // These message numbers do not follow one another, so labels and directories are two tables
    // read in step. An entry added to one needs its partner at the same index in the other, and
    // the loop's limit raised.
    static const int labels[16] = {MSG(1047), MSG(2966), MSG(3130), MSG(3121), MSG(3122), MSG(3123),
                                   MSG(3124), MSG(3125), MSG(3388), MSG(3389), MSG(3390), MSG(3391),
                                   MSG(3855), MSG(3856), MSG(3857), MSG(5664)};
    const char* more[16] = {sys_part_dir1, sys_part_dir2, sys_help_dir, sys_plot_dir, sys_prn_dir, sys_las_dir,
                            sys_icon_dir, sys_macro_dir, sys_macro_dir1, sys_panel_dir1, sys_panel_dir2,
                            sys_panel_block_dir1, sys_data_dir, sys_backup_dir, sys_config_dir, sys_catalogue_dir};
    for (int i = 0; i < 16; i++) dir_line(labels[i], more[i], 40);
    return lines;
}

void sys_info_cmd()
{
    std::vector<std::string> lines = sys_info_lines();
    std::vector<const char*> p;
    // The list takes bare pointers into the strings, so lines must stay alive and unchanged until
    // the dialog has returned.
    for (const std::string& l : lines) p.push_back(l.c_str());
    dlg_show_text_list(p.data(), (int)p.size(), msg(MSG(2964)), 60, 15);
    end_step_back();
}

// ------------------------------------------------------------ display settings

void view_display_dialog()
{
    // was keeps the state on entry and now collects the changes. Both go to view_display_apply,
    // which can thus compare them.
    ViewDisplaySettings was = view_display_current(), now = was;
    sys_go_on = 1;
    DialogForm* f = dlg_new(msg(MSG(2852)));
    dlg_add_label(&f, msg(MSG(3059)), -1, -1);
    int batch = dlg_add_button(&f, 1, msg(MSG(3060)), "", 0, 0, 1, 1, was.batching ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int buffer = dlg_add_button(&f, 1, msg(MSG(4898)), "", 0, 0, 1, 1, was.backbuffer ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg(MSG(3053)), 50, -1);
    // The radio buttons in the order of the dialog: values 2, 0, 1.
    static const int values[3] = {2, 0, 1};
    // The inverse of the table above: precision 0 is button 1, precision 1 is button 2, and other
    // values select button 0.
    int chosen = was.precision == 0 ? 1 : was.precision == 1 ? 2 : 0;
    int radio[3];
    for (int i = 0; i < 3; i++) {
        dlg_add_row_break(&f);
        radio[i] = dlg_add_button(&f, 2, msg(MSG_SPAN(3054, 3) + i), "", 0, 0, 1, 1,
                                  i == chosen ? DLG_F_CHECKED : 0, -1);
    }
    char count[80] = "";
    // The step count is shown for the second and third choice and left blank for the first. It
    // reads now.steps, so it has to run again after either the choice or the count changes.
    auto count_text = [&] {
        if (chosen == 0) snprintf(count, sizeof count, "%s", "");
        else msg_format(count, sizeof count, MSG(3057), "d", now.steps);
    };
    count_text();
    int label = dlg_add_label(&f, count, 30, -1);
    dlg_add_row_break(&f);
    int set = dlg_add_button(&f, 3, msg(MSG(3058)), "", 0, 0, 4, 1, chosen == 2 ? 0 : DLG_F_DISABLED, -1);
    int ok, back, cancel;
    ok_back_cancel(&f, &ok, &back, &cancel, 4, 2);
    int current = radio[chosen];
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    bool apply = false;
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || value == -1) continue;
        if (back_or_cancel(item, back, cancel, &mode)) continue;
        for (int i = 0; i < 3; i++)
            if (item == radio[i]) {
                dlg_switch_radio(f, item, &current);
                chosen = i;
                count_text();
                // Passing the index of an existing label instead of -1 replaces its text in place.
                dlg_add_label(&f, count, 30, label);
                dlg_set_item_flags(f, set, chosen == 2 ? 0 : DLG_F_DISABLED);
            }
        if (item == set && chosen == 2) {
            char typed[DLG_TEXT_SIZE] = "";
            // The count is typed into a copy, so a refused number leaves now.steps as it was. Both
            // limits are allowed: 50 and 260 are accepted, 49 and 261 bring the message and leave
            // the dialog open.
            int32_t n = now.steps, choice = 0;
            double unused = 0;
            dlg_enter_value(2, 1, msg(MSG(3061)), typed, &n, &unused, 0, &choice);
            if (!sys_go_on) {
                // A step back or Cancel of the count leaves the dialog open.
                sys_go_on = 1, inp_back = inp_break = 0;
            } else if (n < 50 || n > 260) {
                dlg_message(msg(MSG(3062)), 0);
                sys_go_on = 1;
            } else {
                now.steps = n;
                count_text();
                dlg_add_label(&f, count, 30, label);
            }
        }
        if (item == ok) {
            // The two check boxes are not followed while the dialog runs; their state is read from
            // the form once, at OK, while the form still exists.
            now.batching = (dlg_item_at(f, batch)->flags & DLG_F_CHECKED) != 0;
            now.backbuffer = (dlg_item_at(f, buffer)->flags & DLG_F_CHECKED) != 0;
            now.precision = values[chosen];
            apply = true;
            mode = 0;
        }
    }
    // The settings are applied after the loop, when the dialog has closed, and not at all after
    // Back or Cancel.
    if (apply) view_display_apply(was, now);
    end_step_back();
}

// ------------------------------------------------------------ cursor settings

void view_cursor_dialog()
{
    sys_go_on = 1;
    DialogForm* f = dlg_new(msg(MSG(2852)));
    dlg_add_text(&f, msg(MSG(3044)), 50, -1);
    static const char* sizes[7] = {"2", "4", "6", "8", "10", "12", "14"};
    // The buttons show twice the stored size: a cursor_size of 5 is the button 10 at index 4. A
    // size without a button falls back to index 3, the 8.
    int size = 2 * cursor_size, size_at = 3;
    for (int i = 0; i < 7; i++)
        if (2 * (i + 1) == size) size_at = i;
    int size_radio[7], style_radio[3], kind_radio[3];
    for (int i = 0; i < 7; i++) {
        if (i == 0 || i == 4) dlg_add_row_break(&f);
        // Four sizes stand in the first row and three in the second, so index 4 becomes place 1 of
        // 3.
        size_radio[i] = dlg_add_button(&f, 2, sizes[i], "", 0, 0, i < 4 ? 4 : 3, i < 4 ? i + 1 : i - 3,
                                       i == size_at ? DLG_F_CHECKED : 0, -1);
    }
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg(MSG(3045)), 50, -1);
    int style_at = cursor_style == 1 || cursor_style == 2 ? cursor_style : 0;
    dlg_add_row_break(&f);
    for (int i = 0; i < 3; i++)
        style_radio[i] = dlg_add_button(&f, 2, msg(MSG_SPAN(3046, 3) + i), "", 0, 0, 3, i + 1,
                                        i == style_at ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg(MSG(3049)), 50, -1);
    // Kinds count from 1 and buttons from 0: kind 3 is button 2, and an unexpected kind shows as
    // the first button. OK adds the 1 again.
    int kind_at = cursor_kind == 2 || cursor_kind == 3 ? cursor_kind - 1 : 0;
    dlg_add_row_break(&f);
    for (int i = 0; i < 3; i++)
        kind_radio[i] = dlg_add_button(&f, 2, msg(MSG_SPAN(3050, 3) + i), "", 0, 0, 3, i + 1,
                                       i == kind_at ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int ok, back, cancel;
    ok_back_cancel(&f, &ok, &back, &cancel, 3, 1);
    int cur_size = size_radio[size_at], cur_style = style_radio[style_at], cur_kind = kind_radio[kind_at];
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || value == -1) continue;
        if (back_or_cancel(item, back, cancel, &mode)) continue;
        for (int i = 0; i < 7; i++)
            if (item == size_radio[i]) dlg_switch_radio(f, item, &cur_size), size_at = i;
        // A click changes just the button and the local index; the cursor variables are written
        // together at OK, so Back and Cancel have nothing to undo.
        for (int i = 0; i < 3; i++) {
            if (item == style_radio[i]) dlg_switch_radio(f, item, &cur_style), style_at = i;
            if (item == kind_radio[i]) dlg_switch_radio(f, item, &cur_kind), kind_at = i;
        }
        if (item == ok) {
            cursor_style = (uint8_t)style_at;
            cursor_size = cursor_size_active = size_at + 1;
            // This has to follow the new cursor size, and con_write_system comes last so that it
            // finds the new values in place.
            sys_copy_pick_aperture();
            cursor_kind = (uint8_t)(kind_at + 1);
            win_coord_mode = kind_at + 1;
            // The crosshair pointer is made again at its new size.
            int shape = win_pointer_shape;
            // With the recorded shape at -1, the request below differs from it even though the
            // shape itself has not changed.
            win_pointer_shape = -1;
            win_set_pointer_shape(shape);
            con_write_system();
            mode = 0;
        }
    }
    end_step_back();
}

// ------------------------------------------------------------ overview

namespace {

// Drawing goes into the picture, whose view is the whole drawing; 0 puts
// the drawing area back.
struct PictureView {
    // Allocated by enter_picture and freed by leave_picture, so each entry needs exactly one
    // leave.
    void* context = nullptr;
    DrwScreenSlot screen = {};
};

void enter_picture(PictureView& v, DlgPicture* p)
{
    // Lines still waiting belong to the drawing area and must go out before the target changes, or
    // they would land in the picture.
    scr_batch_end(1);
    scr_line_flush(0, 0, 0);
    v.context = malloc(drw_slot_record_size);
    drw_slot_save_restore(v.context, 0, 2);
    drw_slot_screen(&v.screen, 0);
    win_set_drawable(p->child_window);
    drawing_window = p->child_window;
    // The area is given by its last pixel, so a picture 400 wide gets 399.
    view_set_area(p->width - 1, p->height - 1);
    view_zoom_req = view_preview_view;
    view_fit_aspect();
    ViewWindow z = view_zoom_rect;
    double w = z.x1 - z.x0, h = z.y1 - z.y0;
    // The canvas reaches half a view beyond each side: a view from 0 to 100 gets a canvas from -50
    // to 150. The mapping is updated last, when area, view and canvas are all set.
    view_canvas = {z.x0 - w / 2, z.y0 - h / 2, z.x1 + w / 2, z.y1 + h / 2};
    view_update_mapping();
}

void leave_picture(PictureView& v)
{
    // The picture's own waiting output is sent while its window is still the target; the saved
    // slot and screen are put back after that.
    scr_batch_end(1);
    scr_line_flush(0, 0, 0);
    win_flush();
    drw_slot_save_restore(v.context, 1, 2);
    drw_slot_screen(&v.screen, 1);
    free(v.context);
    v.context = nullptr;
}

// The frame's half sizes in the picture's pixels.
void frame_pixels(const double* half)
{
    // Depends on the view set by enter_picture. A half width of 25 in a view 100 wide and 400
    // pixels across gives 100 pixels. A view without extent counts as 1 to avoid a division by
    // zero.
    double ww = view_zoom_rect.x1 - view_zoom_rect.x0, wh = view_zoom_rect.y1 - view_zoom_rect.y0;
    inp_cursor_box[0] = (int)(half[0] / (ww > 0 ? ww : 1) * view_px_w);
    inp_cursor_box[1] = (int)(half[1] / (wh > 0 ? wh : 1) * view_px_h);
}

// Tracks the frame in the picture: 1 with the chosen view, 0 when the
// dialog goes on, -1 when the input ended (Esc, step back, a control key).
int overview_track(DlgPicture* p, double* half, int rect_mode, double* rect)
{
    PictureView v;
    enter_picture(v, p);
    int kept_mode = inp_cursor_mode;
    // The cursor aids are switched off so that the frame follows the pointer freely, and all are
    // restored before the return, whatever the result.
    uint8_t kept_step = inp_step_on, kept_pick = inp_pick_preview, kept_snap = inp_snap_preview,
            kept_centres = scr_pick_centres;
    inp_cursor_mode = 0, inp_step_on = 0, inp_pick_preview = inp_snap_preview = 0, scr_pick_centres = 0;
    int result = 0;
    if (rect_mode) {
        double world[4];
        int pixels[4];
        inp_get_rectangle(world, pixels, 2, 0, 0, 0, 0);
        if (sys_go_on) {
            for (int i = 0; i < 4; i++) rect[i] = world[i];
            result = 1;
        } else {
            result = -1;
        }
    }
    while (!rect_mode) {
        // Computed again on each round, as + and - change the half sizes.
        frame_pixels(half);
        // The key starts as Esc, so a tracking call that leaves it untouched ends the loop instead
        // of repeating it.
        int x = 0, y = 0, key = 27;
        inp_track_pointer(8, &x, &y, &key, 1);
        if (key == ' ' || key == 'i' || key == 'I' || key == 13 || key == 105) {
            double wx, wy;
            view_px_to_world(x, y, &wx, &wy);
            // The pointer is the centre of the new view: at 50, 40 with half sizes 20 and 10 the
            // rectangle runs from 30, 30 to 70, 50.
            rect[0] = wx - half[0], rect[1] = wy - half[1], rect[2] = wx + half[0], rect[3] = wy + half[1];
            result = 1;
            break;
        }
        if (key == '+' || key == '-') {
            // half belongs to the caller, so the new size outlasts this call. The two factors are
            // not exact inverses: one + followed by one - leaves 0.99 of the size.
            double k = key == '+' ? 1.1 : 0.9;
            half[0] *= k, half[1] *= k;
            continue;
        }
        if (key == 187 || key == 188) {
            help_context(key == 187 ? 0 : 1);
            continue;
        }
        if (key == 186) {
            scr_beep();
            cmd_pending_text[0] = 0;
            continue;
        }
        // Other printable keys and higher codes are ignored. The codes 186 to 188 must therefore
        // be handled above, and what passes on is a control code or 127, which ends the tracking.
        if (key >= 32 && key != 127) continue;
        if (sys_go_on) evt_key_interrupts(key);
        result = -1;
        break;
    }
    inp_cursor_mode = kept_mode, inp_step_on = kept_step, inp_pick_preview = kept_pick;
    inp_snap_preview = kept_snap, scr_pick_centres = kept_centres;
    leave_picture(v);
    return result;
}

}   // namespace

// Returns 1 with the chosen view in rect, or 0 when the dialog was left without a choice or the
// input was stopped; rect is written when a view is chosen.
int view_overview_dialog(double* rect)
{
    sys_go_on = 1;
    DialogForm* f = dlg_new(msg(MSG(2886)));
    int label = dlg_add_label(&f, msg(MSG(1844)), 50, -1);
    dlg_add_row_break(&f);
    int pic = dlg_add_picture(&f, "*", drawing_width * 45 / 100, drawing_height * 45 / 100, 1, 0, 8, -1);
    dlg_add_row_break(&f);
    int grow = dlg_add_button(&f, 3, msg(MSG(2908)), "", 0, 0, 3, 1, 0, -1);
    int shrink = dlg_add_button(&f, 3, msg(MSG(2909)), "", 0, 0, 3, 2, 0, -1);
    int by_rect = dlg_add_button(&f, 3, msg(MSG(2910)), "", 0, 0, 3, 3, 0, -1);
    dlg_add_row_break(&f);
    int back = dlg_add_button(&f, 3, msg(MSG(2839)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&f, 3, msg(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    // Taken from the current view before the picture replaces view_zoom_rect, so the frame starts
    // at the size of what is now on the screen.
    double half[2] = {(view_zoom_rect.x1 - view_zoom_rect.x0) / 2, (view_zoom_rect.y1 - view_zoom_rect.y0) / 2};
    int mode = 2, item, value, chosen = 0, rect_mode = 0;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1 || value == -1) continue;
        if (back_or_cancel(item, back, cancel, &mode)) continue;
        // Changes the mode and the text only; the rectangle itself is drawn once the picture is
        // clicked. The three buttons are disabled, as a frame size has no meaning from here on.
        if (item == by_rect) {
            rect_mode = 1;
            dlg_add_label(&f, msg(MSG(2911)), 50, label);
            for (int b : {grow, shrink, by_rect}) dlg_set_item_flags(f, b, DLG_F_DISABLED);
            continue;
        }
        if (item != pic && item != grow && item != shrink) continue;
        // After resizing, the code runs on into the tracking, so the frame is at once on the
        // pointer in its new size.
        if (item == grow) half[0] *= 1.1, half[1] *= 1.1;
        if (item == shrink) half[0] *= 0.9, half[1] *= 0.9;
        DlgPicture* p = (DlgPicture*)dlg_item_at(f, pic);
        if (!p || !p->child_window) continue;
        int r = overview_track(p, half, rect_mode, rect);
        if (r == 1) chosen = 1;
        if (r != 0) mode = 0;
    }
    // If the loop ended with mode still set, one more call with mode 0 closes the form.
    if (mode) {
        mode = 0;
        dlg_run(&mode, f, &item, &value, text);
    }
    return chosen && sys_go_on;
}

// ------------------------------------------------------------ next 3D mode

void view_dynamic_choice(int* mode)
{
    *mode = 0;
    // The caller's mode is 0 unless a button is chosen: 1 for the first, 3 for the second. So 0
    // tells it to keep the present mode.
    DialogForm* f = dlg_new(msg(MSG(2852)));
    int rotate = dlg_add_button(&f, 3, msg(MSG(4165)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int zoom = dlg_add_button(&f, 3, msg(MSG(4169)), "", 0, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    int ok, back, cancel;
    ok_back_cancel(&f, &ok, &back, &cancel, 3, 1, 0);
    int run = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, text)) {
        if (run != 1 || value == -1) continue;
        // back_or_cancel is not used here, because Back is no end of the input in this dialog:
        // sys_go_on is cleared by Cancel alone.
        if (item == cancel) {
            sys_go_on = 0, inp_break = 1, run = 0;
        } else if (item == rotate || item == zoom) {
            *mode = item == rotate ? 1 : 3;
            run = 0;
        } else if (item == ok || item == back || inp_back) {
            inp_back = 0;   // OK and Back go on with the mode as it is
            run = 0;
        }
    }
}
