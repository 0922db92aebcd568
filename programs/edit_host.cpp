#include "programs/edit_host.h"

#include "annotate/dimension/dim_entity.h"
#include "annotate/hatch/hatch_boundary.h"
#include "annotate/symbol/sym_cmds.h"
#include "annotate/symbol/sym_lib.h"
#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "command/panel_menu.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_dimstretch.h"
#include "draft2d/edit/ed_offset.h"
#include "draft2d/edit/ed_text_edit.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "ui/inp_state.h"

// The template's sizes are those a new text would get.
static void text_defaults(EntityRecord* e)
{
    static EntityRecord fresh;
    text_record_start(&fresh, 1, text_angle);
    for (int i = 2; i <= 6; i++) e->reals[i] = fresh.reals[i];
}

// The offset's new contour: the boundary builder in its contour form; 1
// when the user finished the contour with Enter.
static int build_offset_contour(double* start)
{
    static EntityRecord work, boundary;
    uint8_t cross = 0;
    double values[2] = {start[0], start[1]};
    inp_enter_ends = 0;
    hatch_build_boundary(0, 2, 0, &cross, values, &work, &boundary, nullptr, 1.0, 0);
    int done = inp_enter_ends == 2;
    inp_enter_ends = 0;
    start[0] = values[0], start[1] = values[1];
    return done;
}

static void offset_contour_cleanup() { hatch_contour_cleanup(0); }

void connect_edit_services()
{
    ed_dim_host.format_value = dim_format_value;
    ed_dim_host.value_factor = [] { return dim_value_factor; };
    ed_offset_host.build_contour = build_offset_contour;
    ed_offset_host.cleanup = offset_contour_cleanup;
    ed_text_host.place_lines = text_place_lines;
    ed_text_host.edit_dim_text = dim_edit_text;
    ed_text_host.params_dialog = text_params_dialog;
    ed_text_host.template_defaults = text_defaults;
    ent_host.close_symbols = sym_lib_close;
    panel_host.choose_symbol_library = sym_choose_library;
    panel_host.insert_symbol = sym_insert;
}
