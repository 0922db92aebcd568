/*
 * Runs a loop of pick, collect and unbind over linked entities. Marks on the entity nodes control
 * what can be picked, so they are set before the first pick, refreshed after each removal and
 * ended on leaving.
 */
#include "draft2d/edit/ed_unbind.h"

#include <vector>

#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/asoc_links.h"
#include "model2d/asoc_params.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_cache.h"
#include "ui/inp_state.h"

namespace {

enum { OWNER_UNBIND = 2041, KINDS = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80 };

}  // namespace

void ed_restrict_to_linked()
{
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (n->n_links >= ASOC_TUPLE) n->state = (uint16_t)(n->state & ~ENT_ASOC_MARK_A);
        else n->state = (uint16_t)(n->state | ENT_ASOC_MARK_A);
    }
    asoc_mark(1);
    asoc_view_active = 1;
}

void asoc_unbind_cmd()
{
    ed_restrict_to_linked();
    for (;;) {
        int kept_options = inp_sel_options;
        // The kinds and options are global selection settings; both are put back right after the
        // pick, before the Esc test, so no exit leaves them changed.
        ent_sel_kinds = KINDS;
        inp_sel_options = 2;
        sys_go_on = 1;
        int id = inp_select_entities(msg_text(MSG(2475)));
        inp_sel_options = kept_options;
        ent_sel_kinds = 0;
        if (!sys_go_on) break;
        std::vector<EntityNode*> nodes;
        // The selection is read out completely before any entity is changed or deleted.
        EntityNode* n = nullptr;
        while (sctmp(1, &n, OWNER_UNBIND)) nodes.push_back(n);
        if (id < 0 || nodes.empty()) continue;
        // Opened only after a usable pick, so an empty one adds no undo step.
        ++ent_undo_step;
        for (EntityNode* e : nodes) {
            if (!asoc_has_id(e, id)) {
                ent_redraw(e);
                continue;
            }
            // Must precede the deletion or link change, so that undo has the old state.
            ent_undo_save(e);
            if ((e->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE) {
                ent_delete(e, 1, 1);
                continue;
            }
            asoc_links_drop_id(id, e);
            ent_undo_stamp_created(e);
            if (e->n_links < ASOC_TUPLE) e->state = (uint16_t)(e->state | ENT_ASOC_MARK_A);
            ent_redraw(e);
        }
        // An unbound parameter group's row goes with it.
        asoc_group_remove(id);
        drw_modified = 1;
        // Entities that lost their last link can no longer be picked.
        asoc_mark(1);
    }
    asoc_mark(2);
}
