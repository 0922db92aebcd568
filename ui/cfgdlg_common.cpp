// The button row, radio groups and file frame of the settings dialogs.
#include "ui/cfgdlg_common.h"

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "ui/inp_state.h"

// Adds the shared rows of a dialog form and frames the writing of a settings file. The add
// functions return item indexes, which the caller keeps and compares with the item of a later
// turn; cfg_back_or_cancel does this for the closing row. A file is opened with cfg_begin_file and
// ended with cfg_end_file, and lines are written between them when the first gave 0.
const char* cfg_msg(int n) { return msg_text(n); }

CfgButtons cfg_add_buttons(DialogForm** form, const char* extra)
{
    CfgButtons b;
    dlg_add_row_break(form);
    // n is the length of the row and at the place in it: with extra, OK is 2 of 4, without it 1 of
    // 3.
    int n = extra ? 4 : 3, at = 1;
    if (extra) b.first = dlg_add_button(form, 3, extra, "", 0, 0, n, at++, 0, -1);
    b.ok = dlg_add_button(form, 3, msg_text(MSG(2853)), "", 0, 0, n, at++, dlg_default_flag(*form), -1);
    b.back = dlg_add_button(form, 3, msg_text(MSG(2839)), "", 0, 0, n, at++, 0, -1);
    b.cancel = dlg_add_button(form, 3, msg_text(MSG(2837)), "", 0, 0, n, at, 0, -1);
    return b;
}

bool cfg_back_or_cancel(const CfgButtons& b, int item, int* mode)
{
    if (item == b.cancel) {
        sys_go_on = 0;
        inp_break = 1;
    } else if (item == b.back) {
        sys_go_on = 0;
        inp_back = 1;
    } else {
        return false;
    }
    *mode = 0;
    return true;
}

CfgRadios cfg_add_radios(DialogForm** form, const char* const* texts, int n, int per_row, int checked)
{
    CfgRadios r;
    // item has room for eight, so a ninth text gets no button.
    for (int k = 0; k < n && k < 8; k++) {
        if (per_row == 1 && k > 0) dlg_add_row_break(form);
        // Places count from 1: with per_row 3, k 4 gets 4 % 3 + 1 = 2.
        int count = per_row == 1 ? 1 : per_row, pos = per_row == 1 ? 1 : k % per_row + 1;
        r.item[r.n++] = dlg_add_button(form, 2, "", texts[k], 0, 0, count, pos, k == checked ? DLG_F_CHECKED : 0, -1);
    }
    return r;
}

int cfg_add_switch(DialogForm** form, const char* text, bool on, int flags)
{
    dlg_add_row_break(form);
    return dlg_add_button(form, 2, "", text, 0, 0, 1, 1, (on ? DLG_F_CHECKED : 0) | flags, -1);
}

int cfg_begin_file(const char* path)
{
    if (con_begin_write(path) == 0) return 0;
    sys_log("file %s : cannot be created\n", path);
    dlg_message(msg_text(MSG(43)), 0);
    return -1;
}

int cfg_end_file(const char* path)
{
    if (con_end_write(path) == 0) return 0;
    dlg_message(msg_text(MSG(43)), 0);
    return -1;
}
