/*
 * Stores the paper edge and the inner frame as line records in model units, and edits the grid
 * values of the drawing. Both commands read drw_values and mark the drawing through drw_modified.
 * The border divides paper sizes by the drawing scale, while the grid dialog works on local copies
 * that reach the drawing only when OK finds all of them valid.
 */
#include "annotate/sheet/sheet_border.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

// VALUE_STEPS is the first of six neighbouring slots in drw_values; HDR_GRID is the word of
// drw_header that switches the grid display.
enum { HDR_GRID = 17, VALUE_STEPS = 6 };

void store_rectangle(double x0, double y0, double x1, double y1)
{
    EntityRecord e;
    // Cleared first, so that fields not set below hold zeros and not stack contents.
    std::memset(&e, 0, sizeof e);
    e.type = ENT_LINE;
    ent_head_set_attr(&e);
    e.n_ints = 2;
    e.ints[0] = 5;
    e.n_reals = 10;
    sheet_rectangle(x0, y0, x1, y1, e.reals);
    ent_add(1, 1, &e);
}

} // namespace

void sheet_rectangle(double x0, double y0, double x1, double y1, double* r)
{
    // The first corner is repeated at the end to close the outline.
    const double v[10] = {x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
    std::memcpy(r, v, sizeof v);
}

void sheet_draw_border()
{
    double s = drw_values[DRW_VAL_SCALE];
    // The negated test also stops a NaN scale, and a zero scale never reaches the division below.
    if (!(s > 0) || !std::isfinite(s)) return;
    // Paper size to model size: a 430 wide sheet at scale 0.5 becomes 860 units wide.
    double w = drw_values[DRW_VAL_SHEET_W] / s, h = drw_values[DRW_VAL_SHEET_H] / s;
    // Raised once ahead of both rectangles; raising it again between them would split the undo
    // step.
    ++ent_undo_step;
    store_rectangle(0, 0, w, h);
    if (sheet_border_on == 1) {
        // The margin is a paper measure like the sheet size, so it is divided by the same scale.
        double m = (drw_is_inch() ? sheet_border_inch : sheet_border_metric) / s;
        // A margin that leaves no frame inside the sheet draws none.
        if (2 * m < w && 2 * m < h) store_rectangle(m, m, w - m, h - m);
    }
    drw_modified = 1;
}

void sheet_grid_dialog()
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3035)), 40, -1);
    int field[6];
    double v[6];
    for (int k = 0; k < 6; ++k) {
        v[k] = drw_values[VALUE_STEPS + k];
        char t[40];
        std::snprintf(t, sizeof t, "%g", v[k]);
        dlg_add_row_break(&f);
        field[k] = dlg_add_field(&f, msg_text(MSG(3036) + k), t, 15, 0, 0, 0, k == 0 ? DLG_F_FOCUS : 0, -1);
    }
    dlg_add_row_break(&f);
    dlg_add_label(&f, msg_text(MSG(3441)), -1, -1);
    dlg_add_row_break(&f);
    const char* names[2] = {msg_text(MSG(3443)), msg_text(MSG(3442))};
    // A header word other than 1 shows as switched off.
    int on = drw_header[HDR_GRID] == 1 ? 1 : 0;
    CfgRadios grid = cfg_add_radios(&f, names, 2, 2, on);
    int chosen = grid.item[on];
    CfgButtons b = cfg_add_buttons(&f);
    dlg_set_item_flags(f, b.ok, 0);
    // Checks field k and leaves its value in v[k]. The event text is passed on only if this field
    // fired; OK calls with fired = -1, which matches no field.
    auto check = [&](int k, int fired, const char* text) {
        char t[DLG_TEXT_SIZE];
        std::snprintf(t, sizeof t, "%s", fired == field[k] ? text : "");
        char range[120];
        msg_format(range, sizeof range, MSG(7292), "ff", 0.001, 10000.0);
        std::string msg = std::string(msg_text(MSG(3036) + k)) + ": " + msg_text(MSG(6380)) + " " + range;
        int ok = dlg_check_real_field(f, fired, field[k], msg_text(MSG(3036) + k), &v[k], msg.c_str(), t, 0.001,
                                      10000, 3, 0, 0);
        sys_go_on = 1, inp_back = inp_break = 0;
        return ok != 0;
    };
    bool stored = false;
    cfg_run(f, b.back, [&](int item, int, const char* text, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        for (int k = 0; k < 6; ++k)
            if (item == field[k]) {
                if (!check(k, item, text)) return;
                dlg_set_item_flags(f, field[k], 0);
                // Focus walks down the six fields and from the last one to OK.
                dlg_set_item_flags(f, k < 5 ? field[k + 1] : b.ok, DLG_F_FOCUS);
                return;
            }
        if (grid.place(item) >= 0) {
            dlg_switch_radio(f, item, &chosen);
        } else if (item == b.ok) {
            // Values are gathered here first, so a refusal at the fourth field leaves the first
            // three of the drawing unchanged too.
            double got[6];
            for (int k = 0; k < 6; ++k) {
                got[k] = v[k];
                if (!check(k, -1, "")) return;
                got[k] = v[k];
            }
            for (int k = 0; k < 6; ++k) drw_values[VALUE_STEPS + k] = got[k];
            drw_header[HDR_GRID] = grid.place(chosen) == 1 ? 1 : 0;
            drw_modified = 1;
            stored = true;
            *mode = 0;
        }
    });
    if (stored) view_redraw();
    drw_switch_pending();
}
