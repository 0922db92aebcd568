#include "draft2d/edit/ed_move_slots.h"

#include "core/util_entity.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/drw_slots.h"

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
