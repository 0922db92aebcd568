/*
 * Builds and runs the modal dialogs for levels: picking one from a list, creating or editing one,
 * choosing a numbered colour, line type or end shape, and switching the automatic level option.
 * Each dialog assembles a form item by item, keeps the item indexes it gets back, and loops on
 * dlg_run until a handler sets mode to 0. The outcome travels beside the return value in shared
 * flags: sys_go_on is set to 1 before a loop starts, and Back or Cancel clears it and raises
 * inp_back or inp_break. The level list opens the other dialogs from inside its own loop, so it
 * reads those flags after each one to decide whether to stay open.
 */
#include "command/lev_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/lev_table.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/prompt.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

// The Back and Cancel answers of every level dialog.
static bool back_or_cancel(int item, int back, int cancel, int* mode)
{
    // Cancel is tested first, so it wins even when inp_back is already set.
    if (item == cancel) {
        sys_go_on = 0, inp_break = 1, *mode = 0;
        return true;
    }
    // A step back may also arrive through inp_back alone, with some other item reported; it ends
    // the dialog just as the button does.
    if (item == back || inp_back) {
        sys_go_on = 0, inp_back = 1, *mode = 0;
        return true;
    }
    return false;
}

static void back_cancel_row(DialogForm** f, int* back, int* cancel, int default_back)
{
    dlg_add_row_break(f);
    *back = dlg_add_button(f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, default_back ? DLG_F_FOCUS : 0, -1);
    *cancel = dlg_add_button(f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
}

// Numbered buttons "1." .. "n.", one a row, each with its sample.
static int numbered_choice(int text_msg, int n, int sample_mode)
{
    // Back and Cancel leave chosen at its initial 1, the same value as a real choice of the first
    // button, so a caller must look at sys_go_on before using the result.
    DialogForm* f = dlg_new(msg_text(MSG(2841)));
    dlg_add_text(&f, msg_text(text_msg), 46, -1);
    // Bounds n: the callers pass 9, 7 and 5, and a larger count would write past the array.
    int button[9];
    for (int i = 1; i <= n; i++) {
        dlg_add_row_break(&f);
        char caption[8];
        snprintf(caption, sizeof caption, "%d.", i);
        button[i - 1] = dlg_add_button(&f, 3, caption, "", 0, 0, 1, 1, i == 1 ? DLG_F_FOCUS : 0, -1);
        dlg_attach_label(&f, dlg_add_sample(&f, sample_mode, i, -1), button[i - 1]);
    }
    int back, cancel;
    back_cancel_row(&f, &back, &cancel, 0);
    int mode = 2, item, value, chosen = 1;
    char reply[DLG_TEXT_SIZE];
    sys_go_on = 1;
    while (dlg_run(&mode, f, &item, &value, reply)) {
        // Only a pass with mode 1 and a value other than -1 carries an answer; anything else goes
        // straight back to dlg_run.
        if (mode != 1 || value == -1) continue;
        if (back_or_cancel(item, back, cancel, &mode)) continue;
        for (int i = 0; i < n; i++)
            if (item == button[i]) {
                chosen = i + 1;
                mode = 0;
            }
    }
    return chosen;
}

// The counts 9 and 7 and the sample modes 1 and 2 agree with the radio groups and range checks of
// lev_edit_dialog; change them together.
int lev_choose_colour() { return numbered_choice(MSG(2893), 9, 1); }
int lev_choose_linetype() { return numbered_choice(MSG(2894), 7, 2); }
int lev_choose_end_shape() { return numbered_choice(MSG(2895), 5, 3); }

// A radio group of n buttons "1." .. "n." in rows of per_row, each with its
// sample beside it; button[k] is the item index of the button "k+1.".  The
// row breaks between the rows are items too, so the buttons are looked up
// rather than counted from the first.
static void radio_group(DialogForm** f, int n, int per_row, int selected, int sample_mode, int* button)
{
    for (int i = 1; i <= n; i++) {
        // With 7 buttons and 4 a row, breaks come before buttons 1 and 5; button 5 then gets
        // column (5 - 1) % 4 + 1 = 1.
        if ((i - 1) % per_row == 0) dlg_add_row_break(f);
        char caption[8];
        snprintf(caption, sizeof caption, "%d.", i);
        int b = dlg_add_button(f, 2, caption, "", 0, 0, per_row, (i - 1) % per_row + 1,
                               i == selected ? DLG_F_CHECKED : 0, -1);
        button[i - 1] = b;
        dlg_attach_label(f, dlg_add_sample(f, sample_mode, i, -1), b);
    }
}

// The number (1..n) of the button the item is in the group, 0 when none.
static int radio_number(const int* button, int n, int item)
{
    for (int k = 0; k < n; k++)
        if (button[k] == item) return k + 1;
    return 0;
}

// An index outside the table, such as -1, means a new level. Returns 1 only when a level was added
// or changed, which tells the caller to rebuild its list.
int lev_edit_dialog(int index)
{
    bool is_new = index < 0 || index >= lev_count();
    if (is_new && lev_count() >= LEV_MAX) {
        // No room for another level: say so instead of storing nothing.
        dlg_message(msg_text(MSG(7002)), 0);
        return 0;
    }
    char heading[128];
    msg_format(heading, sizeof heading, MSG(2898), "s", is_new ? "" : lev_table[index].name);
    DialogForm* f = dlg_new(msg_text(MSG(2887)));
    dlg_add_label(&f, heading, -1, -1);
    dlg_add_row_break(&f);
    int field = dlg_add_field(&f, msg_text(MSG(2900)), is_new ? "" : lev_table[index].name, 25, 0, 1, 1,
                              DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    dlg_add_label(&f, msg_text(MSG(2901)), -1, -1);
    int colour = is_new ? 1 : lev_table[index].colour, line_type = is_new ? 1 : lev_table[index].line_type;
    if (colour < 1 || colour > 9) colour = 1;   // a level read from a file may carry any number
    if (line_type < 1 || line_type > 7) line_type = 1;
    int colour_button[9], type_button[7];
    radio_group(&f, 9, 3, colour, 1, colour_button);
    dlg_add_row_break(&f);
    dlg_add_label(&f, msg_text(MSG(2902)), -1, -1);
    radio_group(&f, 7, 4, line_type, 2, type_button);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, 0, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    int mode = 2, item, value, stored = 0;
    char reply[DLG_TEXT_SIZE];
    sys_go_on = 1;
    // These hold item indexes, not numbers: colour 3 starts as colour_button[2]. The range checks
    // above keep both subscripts inside their arrays.
    int current_colour = colour_button[colour - 1], current_type = type_button[line_type - 1];
    while (dlg_run(&mode, f, &item, &value, reply)) {
        if (mode != 1 || value == -1) continue;
        if (back_or_cancel(item, back, cancel, &mode)) continue;
        if (radio_number(colour_button, 9, item)) {
            dlg_switch_radio(f, item, &current_colour);
            continue;
        }
        if (radio_number(type_button, 7, item)) {
            dlg_switch_radio(f, item, &current_type);
            continue;
        }
        // The name field is let through as well as OK, so finishing the entry there runs the name
        // checks at once; storing still waits for OK.
        if (item != ok && item != field) continue;
        char name[DLG_TEXT_SIZE] = "";
        int32_t unused = 0;
        dlg_get_value(f, &unused, name, DLG_WHAT_TEXT, field);
        if (!name[0]) {
            dlg_message(msg_text(MSG(2903)), 0);
            // When sys_go_on is 0 after the message, the dialog closes with nothing stored;
            // otherwise it stays open for another name.
            if (!sys_go_on) mode = 0;
            continue;
        }
        // The name is looked up both as typed and cut to the stored length, since two long names
        // that differ only past the cut would end up the same in the table. The zeroed buffer
        // keeps the cut copy terminated.
        int same = lev_find_name(name);
        char cut[LEV_NAME_SIZE] = "";
        memcpy(cut, name, strnlen(name, LEV_NAME_SIZE - 1));
        if (same < 0) same = lev_find_name(cut);
        // An edited level may keep its own name; a match at any other index is a duplicate.
        if (same >= 0 && (is_new || same != index)) {
            dlg_message(msg_text(MSG(2904)), 0);
            if (!sys_go_on) mode = 0;
            continue;
        }
        if (item != ok) continue;
        // Turns the selected items back into the numbers 1..9 and 1..7 that the table stores.
        int c = radio_number(colour_button, 9, current_colour), t = radio_number(type_button, 7, current_type);
        if (is_new) lev_add(cut, (int16_t)c, (int16_t)t, (int16_t)lev_count());
        else lev_edit(index, cut, (int16_t)c, (int16_t)t);
        stored = 1;
        mode = 0;
    }
    return stored;
}

// The radio buttons change only the local selection; lev_auto_level is set and the system settings
// written on OK alone, so Back and Cancel leave the option as it was.
void lev_auto_option()
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(5971)), 50, -1);
    dlg_add_row_break(&f);
    int on = lev_auto_level == 1;
    int off_b = dlg_add_button(&f, 2, msg_text(MSG(5972)), "", 0, 0, 1, 1, on ? 0 : DLG_F_CHECKED, -1);
    dlg_add_row_break(&f);
    int on_b = dlg_add_button(&f, 2, msg_text(MSG(5973)), "", 0, 0, 1, 1, on ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    int mode = 2, item, value, current = on ? on_b : off_b;
    char reply[DLG_TEXT_SIZE];
    sys_go_on = 1;
    while (dlg_run(&mode, f, &item, &value, reply)) {
        if (mode != 1 || value == -1) continue;
        if (back_or_cancel(item, back, cancel, &mode)) continue;
        if (item == on_b || item == off_b) {
            dlg_switch_radio(f, item, &current);
        } else if (item == ok) {
            lev_auto_level = current == on_b ? 1 : 0;
            con_write_system();
            mode = 0;
        }
    }
}

// ------------------------------------------------------------ the level list

namespace {

// Builds the list text in table order, so a row number is also the level's index. The caller
// releases it with free; with no levels it is null.
char* level_names()
{
    char* list = nullptr;
    for (int i = 0; i < lev_count(); i++) dlg_strlist_add(&list, i, lev_table[i].name);
    return list;
}

// A level name a playing macro gives: 1 with the level found (its index),
// 0 when the macro has none for the list (the dialog takes its answers),
// -1 when the name is no level's or the macro broke the choice off.
int played_level(int* index)
{
    if (!mac_playing) return 0;
    char name[4096] = "";
    int r = dlg_mac_next_event(26, name, nullptr);
    if (r == 4 || r == 5) return -1;   // a recorded Esc or step back
    // Result -2 is accepted along with the positive ones, provided a name came with it.
    if ((r < 1 && r != -2) || !name[0]) return 0;
    *index = lev_find_name(name);
    if (*index >= 0) return 1;
    char line[512];
    msg_format(line, sizeof line, MSG(3584), "s", dlg_mac_file_name());
    dlg_mac_stop_playing();
    dlg_message(line, 0);
    return -1;
}

}   // namespace

// Type 1 also makes the chosen level current and adds the tool buttons; type 3 differs only in its
// heading. A result of 0 is both the index of the first level and what a broken-off choice gives,
// so it does not by itself prove that a level was picked.
int lev_choose(int type)
{
    int played = 0;
    switch (played_level(&played)) {
    case 1:
        if (type == 1) lev_make_current(played);
        return played;
    case -1:
        return 0;
    default:
        break;
    }
    sys_go_on = 1;
    char* names = level_names();
    DialogForm* f = dlg_new(msg_text(MSG(2887)));
    int heading = dlg_add_label(&f, msg_text(type == 3 ? MSG(812) : MSG(2892)), 40, -1);
    dlg_add_row_break(&f);
    // The height is fixed when the form is built: 7 levels give 8 rows, 8 levels give 10, and
    // rebuild keeps that number.
    int rows = lev_count() < 8 ? 8 : 10;
    int list = dlg_add_choice_list(&f, names, "", 30, rows, 0, lev_count(), 0, 0, 0, -1);
    // The buttons of type 1: new level, edit, delete, colour, line type.
    static const int tools[5] = {MSG(2888), MSG(2905), MSG(2889), MSG(2890), MSG(2891)};
    // Entries stay -1 for types without tools, and set_mode skips them.
    int tool[5] = {-1, -1, -1, -1, -1};
    if (type == 1) {
        dlg_add_row_break(&f);
        for (int k = 0; k < 5; k++) tool[k] = dlg_add_button(&f, 3, msg_text(tools[k]), "", 0, 0, 5, k + 1, 0, -1);
    }
    int back, cancel;
    back_cancel_row(&f, &back, &cancel, 1);
    enum { CHOOSE, EDIT, DELETE } list_mode = CHOOSE;
    // EDIT and DELETE make the next click in the list act on that level instead of choosing it.
    // The heading is replaced in place, and the tools are disabled until the mode returns to
    // CHOOSE.
    auto set_mode = [&](decltype(list_mode) m) {
        list_mode = m;
        int text = m == EDIT ? MSG(2906) : m == DELETE ? MSG(2897) : MSG(2892);
        dlg_add_label(&f, msg_text(text), 40, heading);
        for (int k = 0; k < 5; k++)
            if (tool[k] >= 0) dlg_set_button(f, m == CHOOSE ? 0 : DLG_F_DISABLED, tool[k]);
    };
    // Passing the item index of the list instead of -1 refills the existing list rather than
    // adding a second one. names is captured by reference, so the free at the end releases the
    // latest text.
    auto rebuild = [&] {
        free(names);
        names = level_names();
        dlg_add_choice_list(&f, names, "", 30, rows, 0, lev_count(), 0, -1, 0, list);
    };
    // A dialog opened from the list: Back there returns to the list.
    auto from_sub_dialog = [&] {
        // inp_back must be cleared here, or back_or_cancel would take the next answer in the list
        // for a Back. After Cancel sys_go_on stays 0, and the false result closes the list too.
        if (inp_back) {
            inp_back = 0;
            sys_go_on = 1;
        }
        return sys_go_on != 0;
    };
    int mode = 2, item, value, result = 0;
    char reply[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, reply)) {
        if (mode != 1 || value == -1) continue;
        if (back_or_cancel(item, back, cancel, &mode)) continue;
        if (item == list) {
            int index = value;
            if (list_mode == CHOOSE) {
                // A row outside the table falls back to level 0.
                result = index >= 0 && index < lev_count() ? index : 0;
                if (type == 1) lev_make_current(result);
                mode = 0;
                continue;
            }
            if (list_mode == EDIT) {
                // Level 0 cannot be edited: it gets a message instead of the dialog.
                if (index == 0) dlg_message(msg_text(MSG(2907)), 0);
                else if (index > 0 && index < lev_count() && lev_edit_dialog(index)) rebuild();
            } else {
                // lev_delete gives 0 on success, otherwise the number of the message that explains
                // the refusal; the list is rebuilt only when the level is gone.
                int refused = lev_delete(index);
                if (refused) dlg_message(msg_text(refused), 0);
                else rebuild();
            }
            if (!from_sub_dialog()) {
                mode = 0;
                continue;
            }
            set_mode(CHOOSE);
        } else if (item == tool[0]) {
            if (lev_edit_dialog(-1)) rebuild();
            if (!from_sub_dialog()) mode = 0;
        } else if (item == tool[1]) {
            set_mode(EDIT);
        } else if (item == tool[2]) {
            set_mode(DELETE);
        } else if (item == tool[3] || item == tool[4]) {
            int chosen = item == tool[3] ? lev_choose_colour() : lev_choose_linetype();
            // Checked before the number is stored, because a Back or Cancel in the sub-dialog
            // still returns 1 and would otherwise overwrite the drawing's colour or line type.
            if (sys_go_on) {
                drw_header[item == tool[3] ? DRW_HDR_COLOUR : DRW_HDR_LINETYPE] = chosen;
                mode = 0;
            } else if (!from_sub_dialog()) {
                mode = 0;   // Cancel there closes the list too; Back returns to it
            }
        }
    }
    free(names);
    return result;
}

// lev_choose has already made the level current; the layer display is refreshed only if the dialog
// was not left by Back or Cancel.
void lev_set_current_cmd()
{
    lev_choose(1);
    if (sys_go_on) win_show_layer();
}
