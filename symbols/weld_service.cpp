#include "symbols/weld_service.h"

#include "core/msg_catalog.h"
#include "ui/dlg.h"

void weld_msg_box(const char* text)
{
    DialogForm* f = dlg_new(msg_text(MSG(6152)));
    dlg_add_text(&f, text, 40, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(6160)), "", 0, 0, 1, 1, 0, -1);
    dlg_set_button(f, 6, ok);
    int mode = 2, item = -1, value = -1;
    char reply[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, reply)) {
        if (mode == 1 && item == ok && value != -1) mode = 0;
    }
}
