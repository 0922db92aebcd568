// What the link dialogs share: a message box by number, and closing or
// redrawing a form that is open.
#pragma once
#include "core/msg_catalog.h"
#include "ui/dlg.h"

inline void link_say(int n) { dlg_message(msg_text(n), 0); }

inline void link_form_close(DialogForm* f, int* run)
{
    if (!*run) return;
    *run = 0;
    int i, v;
    char t[DLG_TEXT_SIZE];
    dlg_run(run, f, &i, &v, t);
}

inline void link_form_redraw(DialogForm* f)
{
    int m = 4, i, v;
    char t[DLG_TEXT_SIZE];
    dlg_run(&m, f, &i, &v, t);
}
