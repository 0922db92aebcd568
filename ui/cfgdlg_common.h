// What the settings dialogs share (not for other callers): the closing
// button row, the answers of Back and Cancel, radio groups and the frame of
// the settings files they write.
#pragma once
#include <cstdint>

#include "ui/dlg.h"

struct DialogForm;

// The text of message n.
const char* cfg_msg(int n);

// A row break and OK (the default), Back and Cancel in one row; with extra
// set, one more button (its caption) stands before them and comes back in
// first.
struct CfgButtons {
    int first = -1, ok = -1, back = -1, cancel = -1;
};
CfgButtons cfg_add_buttons(DialogForm** form, const char* extra = nullptr);
// Back (sys_go_on 0, inp_back 1) and Cancel (sys_go_on 0, inp_break 1):
// true, with the dialog to close, when the item was one of them.
bool cfg_back_or_cancel(const CfgButtons& b, int item, int* mode);

// n radio buttons of one group (at most 8) with the texts given (captions
// empty): per_row to a row (1 one a line, with row breaks between), the one
// of checked marked.
struct CfgRadios {
    int item[8] = {};
    int n = 0;
    // The place in the group of the button at index i, -1 for another item.
    int place(int i) const
    {
        for (int k = 0; k < n; k++)
            if (item[k] == i) return k;
        return -1;
    }
};
CfgRadios cfg_add_radios(DialogForm** form, const char* const* texts, int n, int per_row, int checked);
// A switch: a radio button with an empty caption on a line of its own,
// toggled by a click.  Its index.
int cfg_add_switch(DialogForm** form, const char* text, bool on, int flags = 0);

// The runs of a dialog form: shows it (mode 2) and gives each answered
// turn to the caller until it closes; every turn that leaves the dialog
// open ends with dlg_check_cancel on the Back button.  The caller's turn
// sets *mode 0 to close.
template <class Turn> void cfg_run(DialogForm* form, int back, Turn turn)
{
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, form, &item, &value, text)) {
        int fired = value == -1 ? -1 : item;
        if (fired != -1) turn(item, value, text, &mode);
        if (mode != 0) dlg_check_cancel(&mode, fired, back, 1);
    }
}

// Creates a settings file for writing: 0, or -1 after message 43 with the
// path in the error log.  cfg_end_file ends it as con_end_write does and
// reports a failed write the same way.
int cfg_begin_file(const char* path);
int cfg_end_file(const char* path);
