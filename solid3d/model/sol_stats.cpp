/*
 * Walks the solid list once for the totals, adds five group counts from the host, and shows them
 * as labels in a dialog that runs until its button or a cancel ends it.
 */
#include "solid3d/model/sol_stats.h"

#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "ui/dlg.h"
#include "core/msg_format.h"

void sol_model_counts(SolidModelCounts* c)
{
    memset(c, 0, sizeof *c);
    for (const SolidRecord* s = sol_list_head; s; s = s->next) {
        c->records++;
        // Three linked records of one combination add 3 to records but 1 to solids, because only
        // the one that is its own root passes; an auxiliary record never does.
        if ((s->link_count == 0 || s->root == s) && !(s->solid_flags & SOL_AUXILIARY)) c->solids++;
        for (int i = 0; s->links && i < s->link_count; i++)
            if (s->links[i].flags & 0x40) c->part_links++;
    }
    // Without this hook the group counts stay at the zeros set by memset.
    if (sol_host.group_counts) sol_host.group_counts(c->groups);
}

void sol_cmd_statistics()
{
    SolidModelCounts c;
    sol_model_counts(&c);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(6637)), -1, -1);
    dlg_add_row_break(&f);
    char t[160];
    const int32_t first[3] = {c.solids, c.records, c.part_links};
    for (int k = 0; k < 3; k++) {
        msg_format(t, sizeof t, MSG_SPAN(6638, 3) + k, "d*", (int)first[k]);
        dlg_add_label(&f, t, -1, -1);
    }
    dlg_add_row_break(&f);
    for (int k = 0; k < 5; k++) {
        msg_format(t, sizeof t, MSG_SPAN(6641, 5) + k, "d*", (int)c.groups[k]);
        dlg_add_label(&f, t, -1, -1);
    }
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 1, 1, DLG_F_FOCUS, -1);
    char fired_text[DLG_TEXT_SIZE];
    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        if (value != -1 && item == ok) run = 0;
        if (run) dlg_check_cancel(&run, item, -1, 0);
    }
}
