/*
 * Tests the drawing's unit and, around the message box, saves and restores five global flags, so
 * answering the box does not look like input to the calling command.
 */
#include "files/file_units.h"

#include <cstdint>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/geo_kernel.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

int file_require_metric()
{
    if (!drw_is_inch())
        return 0;
    uint8_t brk = inp_break, back = inp_back, pending = inp_pending_key, go_on = sys_go_on, error = con_error;
    dlg_message(msg_text(MSG(6454)), 0);
    inp_break = brk;
    inp_back = back;
    inp_pending_key = pending;
    sys_go_on = go_on;
    con_error = error;
    return 1;
}
