// Command 195: a whole drawing from millimetres to inches or back.  The
// conversion changes the drawing in place and cannot be undone.
#include <cstdio>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/edit/ed_dimstretch.h"
#include "draft2d/edit/ed_transform.h"
#include "files/commands/file_cmds.h"
#include "files/formats/file_settings.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arrow.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/view/v3d_view.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

namespace {

// The drawing values that are lengths in drawing units.
const int scaled_values[] = {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 22, 23, 24, 25, 26};

void scale_list(double* list, int32_t count, int room, double f)
{
    for (int i = 0; i < count && i < room; ++i)
        list[i] *= f;
}

// A conversion cannot be undone: the undo history goes.
void drop_undo_history()
{
    EntityNode* n = ent_undo_head;
    while (n) {
        EntityNode* older = n->older;
        ent_node_free(n);
        n = older;
    }
    ent_undo_head = ent_undo_tail = nullptr;
    ent_undo_step = ent_undo_moves = ent_redo_count = ent_undo_pos = 0;
}

bool has_annotations()
{
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        int type = n->type & ENT_TYPE_MASK;
        if (type == ENT_TEXT || type == ENT_DIMENSION || type == ENT_ATTRIBUTE)
            return true;
    }
    return false;
}

// Both views show the converted drawing: the one in front at once, the other
// visited so that it is right when the user turns to it.
void redisplay_converted()
{
    if (!v3d_active) {
        view_zoom_limits(0);
        if (sol_list_head) {
            v3d_switch_view(3, 1, 0);
            sol_regen_all(0);
            v3d_switch_view(2, 1, 1);
        }
        return;
    }
    sol_regen_all(0);
    if (ent_list_head) {
        v3d_switch_view(2, 1, 0);
        view_zoom_limits(0);
        v3d_switch_view(3, 1, 1);
    }
}

} // namespace

void file_convert_settings(int old_unit)
{
    const double f = old_unit ? 1 / 25.4 : 25.4;
    for (int v : scaled_values)
        drw_values[v] *= f;
    view_user_origin[0] *= f;
    view_user_origin[1] *= f;
    double steps[6];
    file_sheet_grid_defaults(steps, drw_values[DRW_VAL_SHEET_W], drw_values[DRW_VAL_SHEET_H], old_unit ? 1 : 0);
    for (int k = 0; k < 6; ++k)
        drw_values[6 + k] = steps[k];
    for (int m = 1; m <= 8; ++m) {
        view_memories[m].x0 *= f;
        view_memories[m].y0 *= f;
        view_memories[m].x1 *= f;
        view_memories[m].y1 *= f;
    }
    scale_list(cons_vert_list, cons_vert_count, CONS_VERT_MAX, f);
    scale_list(cons_horz_list, cons_horz_count, CONS_HORZ_MAX, f);
    scale_list(cons_ang1_list, cons_ang1_count, CONS_ANG_MAX, f);
    scale_list(cons_ang2_list, cons_ang2_count, CONS_ANG_MAX, f);
}

int file_convert_units(int old_unit, EntityNode* first, EntityNode* stop, SolidRecord* sol_first,
                       SolidRecord* sol_stop, int settings, int solids)
{
    (void)sol_stop;
    const double f = old_unit ? 1 / 25.4 : 25.4;
    if (settings)
        file_convert_settings(old_unit);
    // Dimension values are written as the new unit formats them (inch
    // fractions, say), so the unit flag is the new one while they are.
    const int32_t kept_unit = drw_header[DRW_HDR_UNITS];
    drw_header[DRW_HDR_UNITS] = old_unit ? 0 : 1;
    EntityRecord* rec = new EntityRecord;
    for (EntityNode* n = first; n && n != stop; n = n->older) {
        if (n->type == 0)
            continue;
        ent_get(rec, n);
        ed_ent_scale(rec, 0, 0, f);
        for (double& b : rec->box)
            b *= f;
        // A value written again is longer or shorter than the one the
        // scaled box was measured from: the box is measured again.
        if ((rec->type & ENT_TYPE_MASK) == ENT_DIMENSION && ed_dim_measure_again(rec))
            ent_measure(rec);
        ent_put(rec, n);
    }
    delete rec;
    drw_header[DRW_HDR_UNITS] = kept_unit;
    view_reset_caches(1);
    drop_undo_history();
    // The 3D model is converted whole: settings, stored views and every solid.
    if (sol_first || solids)
        v3d_scale_units(old_unit ? 1 : 0);
    return 0;
}

void file_convert_units_cmd()
{
    scr_prompt_clear();
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    if (has_annotations()) {
        for (int n = MSG(6429); n <= MSG(6432); ++n)
            dlg_add_text(&f, msg_text(n), 70, -1);
        dlg_add_row_break(&f);
    }
    if (link_mode != 0) {
        dlg_add_text(&f, msg_text(MSG(6429)), 70, -1);
        dlg_add_text(&f, msg_text(link_mode == 1 ? MSG(6433) : MSG(6434)), 70, -1);
        dlg_add_text(&f, msg_text(MSG(6435)), 70, -1);
        dlg_add_row_break(&f);
    }
    dlg_add_text(&f, msg_text(drw_is_inch() ? MSG(6437) : MSG(6436)), 70, -1);
    dlg_add_text(&f, msg_text(MSG(6438)), 70, -1);
    CfgButtons b;
    dlg_add_row_break(&f);
    b.ok = dlg_add_button(&f, 3, msg_text(MSG(6439)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    b.back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    b.cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    bool convert = false;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode))
            return;
        if (item == b.ok) {
            convert = true;
            *mode = 0;
        }
    });
    if (!convert || !sys_go_on)
        return;
    int old_unit = drw_header[DRW_HDR_UNITS];
    file_convert_units(old_unit, ent_list_head, nullptr, sol_list_head, nullptr, 1, 1);
    drw_header[DRW_HDR_UNITS] = old_unit ? 0 : 1;
    drw_modified = 1;
    file_set_tolerances();
    prompt_print(msg_text(MSG(6440)));
    redisplay_converted();
    scr_prompt_clear();
}
