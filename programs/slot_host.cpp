#include "programs/slot_host.h"

#include "command/panel_menu.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_preview.h"
#include "files/formats/file_settings.h"
#include "mech/library/lib_run.h"
#include "model2d/drw_slots.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

namespace {

int pick(int title, const char* const* lines, int count)
{
    int run_mode = 2;
    DialogForm* form = nullptr;
    PickListRequest request = {&run_mode, &form, lines, msg_text(title), count, 0, 0, 0, nullptr};
    int chosen = dlg_pick_from_list(request);
    bool taken = sys_go_on && form != nullptr && chosen >= 0;
    if (form) {
        int close = 0;
        request.run_mode = &close;
        dlg_pick_from_list(request);
    }
    return taken ? chosen : -1;
}

void end_input()
{
    sys_go_on = 0;
    inp_break = 1;
}

void redraw(int rebuild)
{
    if (lev_show_hook) lev_show_hook();
    if (rebuild) view_rescale_redraw(0);
    else view_redraw_any(2);
}

// The drawing that became current shows the dimension and text settings in
// its own units, its paper lengths at its scale and its units' tolerances.
void settings_for_units()
{
    file_dim_settings_units(1);
    drw_scale_units(0);
    file_set_tolerances();
}

void area_size(int* w, int* h)
{
    *w = view_px_w + 1;
    *h = view_px_h + 1;
}

}   // namespace

void connect_drawing_slots()
{
    // A switch, an open or a close saves no drawing: the name the slots hand
    // over is the current drawing's, which would count as saved and lose the
    // mark that its backup copy holds changes its own file lacks.
    drw_slot_host.autosave = [](const char*) { file_autosave(nullptr); };
    drw_slot_host.save_as = file_save_as;
    drw_slot_host.warn_duplicate_names = file_warn_duplicate_names;
    drw_slot_host.set_title = win_set_title;
    drw_slot_host.view_3d_shown = [] { return v3d_active; };
    drw_slot_host.reset_caches = [] { view_reset_caches(0); };
    drw_slot_host.redraw = redraw;
    drw_slot_host.pick_from_list = pick;
    drw_slot_host.beep = scr_beep;
    drw_slot_host.end_input = end_input;
    drw_slot_host.settings_for_units = settings_for_units;
    panel_host.area_size = area_size;
    panel_host.run_part = [] { lib_run_part(nullptr); };
    panel_host.insert_block = [](int mode) {
        char none[1] = "";
        file_insert_block(mode, 0, 0, 0, 0, none);
    };
    preview_display.panel_active = &cmd_panel_active;
    preview_display.panel_factor = cmd_panel_factor;
    preview_display.tol_point = &geo_tol_point;
}
