// The small settings of "system.con": mouse buttons, constrained input, the
// case of names, the acoustic signal, the backup interval, the key code
// display and the input timing.
#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "ui/cfgdlg.h"
#include "ui/cfgdlg_common.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

// Functions supplied by the rest of the program. backup_dir_check may be null and is tested before
// the call.
CfgDlgHost cfgdlg_host;

// A fresh prompt area with the text, the input cursor off.
static void prompt_fresh(const char* text)
{
    scr_prompt_clear();
    prompt_append(text);
    scr_prompt_cursor_off();
}

// Asks for the number of buttons, then for a press of each. The codes are collected locally and
// taken over together, so a cancel halfway leaves the old assignment in force.
void cfgdlg_mouse_buttons()
{
    int n = 0;
    for (;;) {
        scr_prompt_clear();
        prompt_append(cfg_msg(MSG(644)));
        n = 0;
        prompt_read_int(0, 1, &n);
        // Leaves the loop with a number from 1 to 3 or after a cancel. Anything else, including
        // the 0 that n is reset to, brings a message and the question again.
        if (!sys_go_on || (n >= 1 && n <= 3)) break;
        dlg_message(cfg_msg(MSG(3191)), 1);
        if (!sys_go_on) break;
    }
    if (sys_go_on) {
        char line[128];
        msg_format(line, sizeof line, MSG(3192), "d", n);
        dlg_message(line, 1);
    }
    // Buttons beyond n keep code 0.
    uint8_t codes[4] = {};
    for (int k = 1; k <= n && sys_go_on; k++) {
        scr_prompt_clear();
        prompt_append(cfg_msg(MSG_SPAN(645, 3) + k - 1));
        codes[k - 1] = (uint8_t)evt_wait_button();
    }
    if (sys_go_on) {
        memcpy(mouse_button_codes, codes, 4);
        // Copies as many bytes as the table has, so evt_button_table must not be larger than the
        // four codes.
        memcpy(evt_button_table, codes, sizeof evt_button_table);
        // One byte per button, the first lowest: codes 1, 2 and 3 give 0x030201.
        sys_mouse_word = (uint32_t)codes[0] | (uint32_t)codes[1] << 8 | (uint32_t)codes[2] << 16;
        con_write_system();
    }
    scr_prompt_cursor_off();
}

// A dialog of a two-line text and one radio group, one button a line; the
// place chosen with OK, -1 when left otherwise.  confirm (a message, 0
// none) is shown when OK is pressed on the first button.
static int radio_dialog(int text, const int* buttons, int n, int checked, int confirm_first)
{
    // Room for eight texts; n must not exceed that, and checked must be below n.
    const char* texts[8];
    for (int k = 0; k < n; k++) texts[k] = cfg_msg(buttons[k]);
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_text(&f, cfg_msg(text), 50, -1);
    dlg_add_row_break(&f);
    CfgRadios group = cfg_add_radios(&f, texts, n, 1, checked);
    CfgButtons b = cfg_add_buttons(&f);
    // current holds an item index of the form, not a place in the group; group.place converts it
    // back and is negative for an item outside the group.
    int current = group.item[checked], chosen = -1;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (group.place(item) >= 0) {
            dlg_switch_radio(f, item, &current);
        } else if (item == b.ok) {
            // The message informs and does not ask: the choice stands, unless closing the box
            // clears sys_go_on, which makes the result -1.
            if (confirm_first && group.place(current) == 0) dlg_message(cfg_msg(confirm_first), 0);
            chosen = group.place(current);
            *mode = 0;
        }
    });
    return sys_go_on ? chosen : -1;
}

// The place of the button is the stored value, so the order of the texts matters. A stored value
// other than 0 is shown as the second button.
void cfgdlg_constraint_input()
{
    static const int buttons[] = {MSG(3890), MSG(3891)};
    int chosen = radio_dialog(MSG(3889), buttons, 2, constraint_input_option == 0 ? 0 : 1, MSG(5332));
    if (chosen < 0) return;
    constraint_input_option = (uint8_t)chosen;
    // The running state follows the new option just while cursor_constraint is on; otherwise the
    // option alone changes.
    if (cursor_constraint) constraint_input_active = chosen;
    con_write_system();
}

void cfgdlg_name_case()
{
    static const int buttons[] = {MSG(3893), MSG(3894), MSG(3895), MSG(3896)};
    // The four places are the stored values 0 to 3; a value outside that range is shown as 0.
    int mode = name_case_mode >= 0 && name_case_mode <= 3 ? name_case_mode : 0;
    int chosen = radio_dialog(MSG(3892), buttons, 4, mode, 0);
    if (chosen < 0) return;
    name_case_mode = chosen;
    con_write_system();
}

// Offers one on/off button for three settings. Values out of range are replaced by defaults, and
// with OK the two that are not shown are written back in their corrected form.
void cfgdlg_beep()
{
    int aux_a = beep_aux_a >= 50 && beep_aux_a <= 2000 ? beep_aux_a : 300;
    int aux_b = beep_aux_b >= 50 && beep_aux_b <= 4000 ? beep_aux_b : 1600;
    int level = beep_level >= 0 && beep_level <= 100 ? beep_level : 50;
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    int on = dlg_add_button(&f, 2, "", cfg_msg(MSG(5321)), 0, 0, 1, 1, level ? DLG_F_CHECKED : 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    bool ok = false;
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == on) {
            // Switching on sets 50, whatever the level was before. A level of 80 therefore
            // survives OK if the button is not touched, but becomes 50 after off and on.
            level = value ? 50 : 0;
        } else if (item == b.ok) {
            ok = true;
            *mode = 0;
        }
    });
    if (!ok || !sys_go_on) return;
    beep_level = level;
    beep_aux_a = aux_a;
    beep_aux_b = aux_b;
    con_write_system();
}

void cfgdlg_backup_interval()
{
    static const char* const numbers[] = {"2", "4", "8", "12", "16", "20"};
    static const int values[] = {2, 4, 8, 12, 16, 20};
    int v = file_backup_interval, checked;
    // Maps the stored interval to one of the offered ones: 5 selects "4" and 17 selects "16". OK
    // then stores the offered number even if nothing was changed. 0, negative values and values
    // above 20 select no backup.
    if (v == 1 || v == 2) checked = 0;
    else if (v >= 3 && v <= 6) checked = 1;
    else if (v >= 7 && v <= 10) checked = 2;
    else if (v >= 11 && v <= 14) checked = 3;
    else if (v >= 15 && v <= 17) checked = 4;
    else if (v >= 18 && v <= 20) checked = 5;
    else checked = 6;
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_text(&f, cfg_msg(MSG(3885)), 50, -1);
    dlg_add_row_break(&f);
    CfgRadios group = cfg_add_radios(&f, numbers, 6, 6, checked);
    dlg_add_row_break(&f);
    int none = dlg_add_button(&f, 2, "", cfg_msg(MSG(3886)), 0, 0, 1, 1, checked == 6 ? DLG_F_CHECKED : 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    // The "none" button stands outside the group but shares current with it, so choosing it
    // switches the number off and the reverse.
    int current = checked == 6 ? none : group.item[checked];
    bool ok = false;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (group.place(item) >= 0 || item == none) {
            dlg_switch_radio(f, item, &current);
        } else if (item == b.ok) {
            ok = true;
            *mode = 0;
        }
    });
    if (!ok || !sys_go_on) return;
    // none must be tested first, as it has no place in the group to index values with.
    file_backup_interval = current == none ? 0 : values[group.place(current)];
    // Called after the interval is set, so the check can see the new value.
    if (cfgdlg_host.backup_dir_check) cfgdlg_host.backup_dir_check();
    con_write_system();
}

// Shows the code of each key until the first key comes again, from the third press on. Pressing A,
// A, A ends at the third A, as does A, B, A; A, A, B, A ends at the fourth press.
int cfgdlg_show_key_codes()
{
    prompt_fresh(cfg_msg(MSG(1923)));
    int first = evt_wait_keysym(), key = first;
    for (int shown = 0;; shown++) {
        if (shown >= 2 && key == first) break;
        char line[128];
        msg_format(line, sizeof line, MSG(5281), "d", key);
        prompt_fresh(line);
        key = evt_wait_keysym();
    }
    return 0;
}

// Edits local copies of the settings; the globals change together after OK, and a cancel leaves
// them as they were.
void cfgdlg_timing()
{
    // Replaces a value outside the range by a default, whereas clamp below moves it to the nearer
    // limit. A stored 10 becomes 500 for input_delay2 but 50 for input_slider1.
    auto in = [](int v, int lo, int hi, int dflt) { return v >= lo && v <= hi ? v : dflt; };
    int hint = in(evt_hint_mode, 0, 2, 0);
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    int slider1 = clamp(input_slider1, 50, 3000), slider2 = clamp(input_slider2, 50, 20000);
    int delay2 = in(input_delay2, 50, 2000, 500), delay1 = in(input_delay1, 50, 2000, 500);
    int delay3 = in(input_delay3, 50, 2000, 400), choice = in(input_timing_choice1, 0, 2, 1);
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    auto text = [&](int m) {
        dlg_add_text(&f, cfg_msg(m), 50, -1);
        dlg_add_row_break(&f);
    };
    // Adds a slider on a row of its own and returns its item index, by which the handler below
    // recognizes it.
    auto slider = [&](int lo, int hi, int value, int step) {
        int i = dlg_add_slider(&f, "", lo, hi, value, 40, 1, step, 1, 1, 1, -1);
        dlg_add_row_break(&f);
        return i;
    };
    const char* hints[] = {cfg_msg(MSG(6721)), cfg_msg(MSG(6722)), cfg_msg(MSG(6723))};
    text(MSG(6720));
    CfgRadios hint_b = cfg_add_radios(&f, hints, 3, 1, hint);
    dlg_add_row_break(&f);
    text(MSG(6724));
    int s1 = slider(50, 3000, slider1, 50);
    text(MSG(6725));
    int s2 = slider(50, 20000, slider2, 200);
    // The slider for delay2 stands before that for delay1; the texts belong to this order, so the
    // two must not be swapped on their own.
    text(MSG(3874));
    int sd2 = slider(50, 2000, delay2, 10);
    text(MSG(3875));
    int sd1 = slider(50, 2000, delay1, 10);
    text(MSG(3876));
    int sd3 = slider(50, 2000, delay3, 10);
    text(MSG(3877));
    const char* choices[] = {cfg_msg(MSG(3878)), cfg_msg(MSG(3879)), cfg_msg(MSG(3880))};
    CfgRadios choice_b = cfg_add_radios(&f, choices, 3, 3, choice);
    CfgButtons b = cfg_add_buttons(&f);
    int hint_now = hint_b.item[hint], choice_now = choice_b.item[choice];
    bool ok = false;
    // A slider reports its new position in value. The radio groups keep an item index instead,
    // which is turned into a stored value after OK.
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (hint_b.place(item) >= 0) dlg_switch_radio(f, item, &hint_now);
        else if (choice_b.place(item) >= 0) dlg_switch_radio(f, item, &choice_now);
        else if (item == s1) slider1 = value;
        else if (item == s2) slider2 = value;
        else if (item == sd2) delay2 = value;
        else if (item == sd1) delay1 = value;
        else if (item == sd3) delay3 = value;
        else if (item == b.ok) ok = true, *mode = 0;
    });
    if (!ok || !sys_go_on) return;
    // Both groups have three buttons, so the places are 0 to 2, the same range that was accepted
    // when the dialog was set up.
    evt_hint_mode = hint_b.place(hint_now);
    input_slider1 = slider1;
    input_slider2 = slider2;
    input_delay1 = delay1;
    input_delay2 = delay2;
    input_delay3 = delay3;
    input_timing_choice1 = choice_b.place(choice_now);
    con_write_system();
}
