// The services of the main program that belong to the layers above the
// core: the start-up steps and every host record of the command loop, the
// dialogs, the drawing store and the 3D view, filled in one place so that
// the program and its tests run on the same wiring.
#include "programs/main_host.h"

#include "annotate/dimension/dim_entity.h"
#include "annotate/hatch/hatch_contour.h"
#include "annotate/symbol/sym_cmds.h"
#include "annotate/text/text_dialog.h"
#include "catalog/attributes/attr_list.h"
#include "command/cmd_loop.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "command/lev_dialogs.h"
#include "command/web_pages.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "draft2d/draw/ed_arc3p.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_polyline.h"
#include "draft2d/edit/ed_merge.h"
#include "draft2d/inquiry/inq_list.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_convert.h"
#include "files/exchange/iges_export.h"
#include "files/formats/dwb_file.h"
#include "files/formats/file_settings.h"
#include "mech/library/lib_place3d.h"
#include "mech/library/lib_repr.h"
#include "model2d/dim_style.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_font.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "programs/cmd_table.h"
#include "programs/edit_host.h"
#include "programs/slot_host.h"
#include "programs/std_host.h"
#include "programs/store_host.h"
#include "programs/view3d_host.h"
#include "programs/view_host.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/profile/prof_pick.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/link_commands.h"
#include "symbols/weld_service.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

// The start-up font is "simplex" (its absence ends the program).  The buffer
// then holds the font of the list's "simplex" entry, so a text in another
// font, font 1 too, loads that font's own file.
static void load_default_font()
{
    scr_load_font(0, "simplex");
    scr_font_current = 0;
    for (int k = 0; k < SCR_FONT_COUNT; k++)
        if (!strcmp(scr_font_names[k], "simplex")) scr_font_current = k + 1;
}

static void clear_drawing_name() { drw_file_name[0] = 0; }

// A drawing read only up to damage is renamed, so that no save overwrites
// the damaged file unasked.
static void rename_drawing(const char* name)
{
    snprintf(drw_file_name, sizeof drw_file_name, "%s", name);
    snprintf(file_name_buf, sizeof file_name_buf, "%s", name);
}

static void clear_selection() { ent_unselect_all(); }

// A settings file that could not be written is told in a box once the
// screen is up; before that the error log holds it.
static void write_failed(const char* path)
{
    if (!x_display || !main_window) return;
    char text[400];
    msg_format(text, sizeof text, MSG(7803), "s", path);
    uint8_t go_on = sys_go_on;
    sys_go_on = 1;
    dlg_message(text, 0);
    sys_go_on = go_on;
}

static void menus_loaded(int in_error)
{
    if (in_error) inp_pending_key = inp_back = inp_break = 0;
    else inp_update_option_items(0);
}

// The modes "system.con" keeps, put to work: the readout, the cursor
// constraint and step and screen batching (the drawing area makes its back
// buffer itself).
static void start_screen()
{
    win_coord_mode = cursor_kind >= 1 && cursor_kind <= 3 ? cursor_kind : 1;
    inp_cursor_mode = cursor_constraint;
    if (inp_cursor_mode && constraint_input_option) inp_constraint_hold = 1;
    inp_step_on = cursor_step_on;
    if (cursor_step_x > 0) inp_step_xy[0] = cursor_step_x;
    if (cursor_step_y > 0) inp_step_xy[1] = cursor_step_y;
    scr_batch_enable = (display_options & 0x40) ? 1 : 0;
    win_ui_start();
}

static void clear_input_state()
{
    inp_break = inp_back = inp_pending_key = inp_key_ready = inp_interrupted = 0;
    inp_switch_allowed = inp_switch2_allowed = inp_switch_hit = inp_switch2_hit = 0;
    cmd_open_request = 0;
}

// A value measured inside a typed number.  The real reader in the 3D view
// first asks what to measure; the measuring is done in the 2D view.
static int measure_value(int key, double* value, int real)
{
    if (!real || !v3d_active) return inp_measure_value(key, value);
    static const int items[] = {MSG(3619), MSG(3620), MSG(3621), MSG(3622)};
    sys_go_on = 1;
    int way = ngmenu1(4, 0, items);
    if (!sys_go_on || way < '1' || way > '4') return 0;
    v3d_switch_view(2, 1, 0);
    if (way == '2') inp_get_angle(value);
    else inp_get_distance(msg_text(MSG(2455)), value, way == '1' ? 0 : way == '3' ? 1 : 2);
    uint8_t went_on = sys_go_on;
    v3d_switch_view(3, 1, 0);
    sys_go_on = went_on;
    return sys_go_on;
}

static void connect_command_loop()
{
    cmd_host.run = cmd_table_run;
    cmd_host.file_open = file_open_cmd;
    cmd_host.recover_backups = file_recover_backups;
    cmd_host.autosave = [](const char* name) { file_autosave(name); };
    cmd_host.save_as = file_save_as;
    cmd_host.warn_duplicate_names = file_warn_duplicate_names;
    cmd_host.file_name_buf = file_name_buf;
    iges_host.msg_box = weld_msg_box;
    cmd_connect_input();
    lev_show_hook = win_show_layer;
    inp_sel_contour_hook = hatch_select_contour;
    // One figure drawn among the selecting, without an undo step of its own.
    inp_sel_draw_hook = [](int choice) {
        uint8_t standalone = ed_cmd_standalone;
        ed_cmd_standalone = 0;
        if (choice == 1) ed_lines_input(0);
        else if (choice == 2) ed_arc_center(0);
        else ed_arc_3points(0);
        ed_cmd_standalone = standalone;
    };
    prompt_measure_hook = measure_value;
    cfgdlg_connect();
    cfgdlg_host.choose_end_shape = lev_choose_end_shape;
    cfgdlg_host.choose_colour = lev_choose_colour;
    cfgdlg_host.dim_settings_units = file_dim_settings_units;
    cfgdlg_host.backup_dir_check = [] { file_backup_dir_check(); };
    cfgdlg_host.set_dim_end_shape = [](int shape) { dim_arrow_style = (int16_t)shape; };
    dim_settings_units_hook = file_dim_settings_units;
    text_settings_units_hook = file_dim_settings_units;
    file_formats_host.rename_drawing = rename_drawing;
    file_convert_notice = file_convert_prompt_notice;
    ed_merge_install();
    inq_symbol_texts = sym_record_texts;
    sol_host.point_input = prof_point_input;
    sol_host.backup_suspend = &file_backup_suspend;
    bool_host_install();
    link_host_install();
    bool_pick_install();
    lib_place_install();
    lib_repr_host_install();
    attr_hooks_install();
}

void connect_main_program()
{
    sys_start_steps.reset_events = win_event_queue_reset;
    sys_start_steps.clear_drawing = clear_drawing_name;
    sys_start_steps.clear_input = clear_input_state;
    sys_start_steps.clear_model = ent_store_start;
    con_font_table = scr_font_names;
    con_start_roles_hook = pal_set_start_roles;
    con_read_browser_hook = web_read_browser;
    sys_start_steps.load_fonts = load_default_font;
    con_menus_loaded_hook = menus_loaded;
    con_write_failed_hook = write_failed;
    sys_start_steps.clear_selection = clear_selection;
    sys_start_steps.start_screen = start_screen;
    sys_start_steps.run = cmd_main_loop;
    connect_command_loop();
    connect_entity_store();
    connect_drawing_slots();
    connect_view_commands();
    connect_standard_dialogs();
    connect_edit_services();
    connect_3d_view();
}
