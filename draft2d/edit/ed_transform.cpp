#include "draft2d/edit/ed_transform.h"

#include "core/util_entity.h"

int ed_ent_translate(EntityRecord* e, double dx, double dy)
{
    int n = e->n_reals < 0 ? 0 : e->n_reals > ENT_MAX_REALS ? (int)ENT_MAX_REALS : e->n_reals;
    auto move = [&](int i) {
        if (i + 1 < n) {
            e->reals[i] += dx;
            e->reals[i + 1] += dy;
        }
    };
    switch (e->type & ENT_TYPE_MASK) {
    case ENT_POINT:
    case ENT_ARC:
        move(0);
        return 0;
    case ENT_LINE:
    case ENT_ARROW:
    case ENT_HATCH:
        for (int i = 0; i + 1 < n; i += 2) move(i);
        return 0;
    case ENT_TEXT:
    case ENT_ATTRIBUTE:
    case ENT_ATTRIBUTE_OPEN: {
        move(0);
        int lines = e->n_ints > 1 ? e->ints[1] : 0;
        for (int i = 0; i < lines; ++i) move(7 + 2 * i);
        return 0;
    }
    default:
        return -1;
    }
}
