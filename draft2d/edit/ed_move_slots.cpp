#include "draft2d/edit/ed_move_slots.h"

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/drw_slots.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

struct Placement {
    double dx, dy, tx, ty, factor;
};

void place(EntityRecord* e, void* arg)
{
    const Placement* p = (const Placement*)arg;
    ed_ent_translate(e, p->dx, p->dy);
    if (p->factor != 1.0) ed_ent_scale(e, p->tx, p->ty, p->factor);
}

}   // namespace

double ed_move_unit_factor(int source_inch, int target_inch)
{
    if (!source_inch == !target_inch) return 1.0;
    return target_inch ? 1.0 / 25.4 : 25.4;
}

int ed_move_into_drawing(int slot, double bx, double by, double tx, double ty, double factor)
{
    Placement p = {tx - bx, ty - by, tx, ty, factor};
    return drw_copy_selection_to(slot, place, &p);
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
