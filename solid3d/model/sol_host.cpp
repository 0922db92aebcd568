/*
 * Passes each call to its sol_host member when that is set and otherwise takes the fallback.
 */
#include "solid3d/model/sol_host.h"

#include "core/msg_catalog.h"
#include "model2d/scr_mark.h"
#include "ui/dlg.h"

// Zero-filled at start as a global, so the fallbacks hold until a member is set.
SolHost sol_host;

void sol_message(int number, int mode)
{
    if (sol_host.message) sol_host.message(msg_text(number), mode);
    else dlg_message(msg_text(number), mode);
}

void sol_mark_plus(int id, double x, double y)
{
    if (sol_host.mark_plus) sol_host.mark_plus(id, x, y);
    else scr_mark_plus(id, x, y);
}

void sol_mark_delete(int id)
{
    if (sol_host.mark_delete) sol_host.mark_delete(id);
    else scr_mark_delete(id);
}

void sol_attr_copy(SolidRecord* target, SolidRecord* source)
{
    // The hook replaces the target's list, so a solid is not copied onto itself.
    if (sol_host.attr_copy_list && target && source && target != source) sol_host.attr_copy_list(target, source);
}

int sol_attr_has_star_n(SolidRecord* solid)
{
    return sol_host.attr_has_star_n && solid ? sol_host.attr_has_star_n(solid) : 0;
}
