/*
 * Supports a move between open drawings of unlike units: one function gives the scale factor, the
 * other shows the notice and leaves the user's answer in the shared input flags.
 */
#include "draft2d/edit/ed_move_slots.h"

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

double ed_move_unit_factor(int source_inch, int target_inch)
{
    // Both flags are reduced to true or false first, so inch flags of 1 and 4 count as equal
    // units.
    if (!source_inch == !target_inch) return 1.0;
    return target_inch ? 1.0 / 25.4 : 25.4;
}

void ed_move_units_dialog(int target_inch, int has_texts)
{
    using namespace ed_input;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(target_inch ? MSG(6444) : MSG(6445)), -1, -1);
    if (has_texts) dlg_add_label(&f, msg_text(MSG(6443)), -1, -1);
    DialogButtons b = add_ok_back_cancel(&f, dlg_default_flag(f));
    int run = 2, item;
    bool fired;
    char text[DLG_TEXT_SIZE];
    sys_go_on = 1;
    while (next_item(f, b, &run, &item, &fired, text)) {
        if (fired && item == b.ok) {
            sys_go_on = 1;
            run = 0;
            continue;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}
