#include "programs/std_host.h"

#include <strings.h>

#include <cstdio>

#include "catalog/cat_manager.h"
#include "command/cmd_loop.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "command/mac.h"
#include "core/sys_start.h"
#include "files/commands/file_cmds.h"
#include "model2d/drw_slots.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/profile/prim_take.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/menus.h"

namespace {

void get_point(const char* prompt, int kind, int* flags, double* x, double* y)
{
    uint8_t show = 1;
    inp_get_point(prompt, kind, &show, x, y);
    if (flags) *flags = show;
}

int track_pointer(int mode, int* x, int* y, int* key, int)
{
    return inp_track_pointer(mode, x, y, key, 1);
}

// The catalogue on a drawing: the file stands as the current drawing's name
// while the catalogue runs.
void catalogue(const char* drawing)
{
    char kept[DRW_NAME_SIZE];
    snprintf(kept, sizeof kept, "%s", drw_file_name);
    snprintf(drw_file_name, sizeof drw_file_name, "%s", drawing);
    cat_manager_cmd(2);
    snprintf(drw_file_name, sizeof drw_file_name, "%s", kept);
}

int in_3d() { return v3d_active != 0; }

const char* current_drawing() { return drw_file_name[0] ? drw_file_name : nullptr; }

}   // namespace

int std_drawing_is_open(const char* name)
{
    if (!name || !name[0]) return 0;
    if (!strcasecmp(name, drw_file_name)) return 1;
    for (int i = 0; i <= drw_slot_last && i < DRW_SLOT_MAX; i++)
        if (i != drw_slot_current && drw_slots[i] && !strcasecmp(name, drw_slots[i]->file_name)) return 1;
    return 0;
}

// The name goes where the open routine takes it for a request (modes 2 and 6).
void std_open_request(int request, const char* name)
{
    snprintf(file_open_name, sizeof file_open_name, "%s", name ? name : "");
    cmd_open_request = (uint8_t)request;
}

void connect_standard_dialogs()
{
    dlg_std_host.get_point = get_point;
    dlg_std_host.rubber_line = inp_rubber_line;
    dlg_std_host.set_ref_point = scr_set_ref_point;
    dlg_std_host.set_rubber_origin = inp_set_rubber_origin;
    dlg_std_host.track_pointer = track_pointer;
    dlg_std_host.open_request = std_open_request;
    dlg_std_host.catalogue = catalogue;
    dlg_std_host.pick_distance_3d = sol_pick_distance_text;
    dlg_std_host.in_3d = in_3d;
    dlg_std_host.drawing_is_open = std_drawing_is_open;
    dlg_std_host.current_drawing = current_drawing;
    dlg_std_host.pixmap_gcs = scr_pixmap_gcs;
    dlg_std_host.read_preview = dlg_read_preview;
    dlg_std_host.last_distance = &inp_last_distance;
}
