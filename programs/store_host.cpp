#include "programs/store_host.h"

#include "command/inp_grid.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/v3d_values.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_select.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/win_screen.h"

static void show_message(const char* text, int mode) { dlg_message(text, mode); }

static void clear_area() { win_clear_drawing(); }

// What the input and dialog code of the layers above keeps from one command
// to the next: the remembered places of moved dialogs are forgotten, and the
// next input starts its drag state afresh.
static void reset_input_state()
{
    for (int i = 0; i < WIN_DLG_DEPTHS; i++) dlg_pos_x[i] = dlg_pos_y[i] = WIN_NO_POSITION;
    evt_drag_state = -1;
    sol_input_reset();
}

static int view_3d_shown() { return v3d_active; }

void connect_entity_store()
{
    ent_host.message = show_message;
    ent_host.clear_area = clear_area;
    ent_host.draw_grid = inp_draw_grid;
    ent_host.draw_grid_area = inp_draw_grid_area;
    ent_host.close_dialogs = dlg_close_all;
    ent_host.reset_transient = reset_input_state;
    ent_host.view_3d = view_3d_shown;
    ent_host.release_ui = win_ui_shutdown;
    view_clear_area_hook = clear_area;
}
