#include "programs/edit_host.h"

#include "annotate/dimension/dim_entity.h"
#include "annotate/symbol/sym_cmds.h"
#include "annotate/symbol/sym_lib.h"
#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "command/panel_menu.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_text_edit.h"
#include "model2d/ent_store.h"

// The template's sizes are those a new text would get.
static void text_defaults(EntityRecord* e)
{
    static EntityRecord fresh;
    text_record_start(&fresh, 1, text_angle);
    for (int i = 2; i <= 6; i++) e->reals[i] = fresh.reals[i];
}

void connect_edit_services()
{
    ed_text_host.place_lines = text_place_lines;
    ed_text_host.edit_dim_text = dim_edit_text;
    ed_text_host.params_dialog = text_params_dialog;
    ed_text_host.template_defaults = text_defaults;
    ent_host.close_symbols = sym_lib_close;
    panel_host.choose_symbol_library = sym_choose_library;
    panel_host.insert_symbol = sym_insert;
}
