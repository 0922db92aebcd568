// Command functions of the dispatch table whose owners are not built yet,
// and the services of the layers above the command loop that the program
// hands to it.  Each stand-in goes when its owner defines the name: a
// command function says on the prompt line that it is not built yet.
#pragma once
#include <cstdint>

#include "model2d/view_cmds.h"

struct EntityRecord;

// The command functions.
void pal_colour_dialog();
void cat_manager_cmd(int a);
void imp_convert_dialog();
void v3d_cmd_dynamic(int a);
void v3d_standard_view(int a);
void sol_cmd_delete();
void grp_unhide_cmd();
void sol_cmd_edit();
void mesh_cmd_precision();
void bool_command(int a1, int a2);
void bool_remove_operand_cmd();
void sol_cmd_move_settings();
void proj_to_2d_cmd(int a);
void bool_interf_cmd(int a);
void mass_volume_cmd();
void v3d_cmd_display_settings();
void v3d_cmd_rotate_speed();
void v3d_rotate_step(int a1, double a2);
void fillet_cmd(int a);
void calc_gear_pair();
void calc_gear_pair2();
void v3d_cmd_gl_settings();
void lib_edit_cmd();
void calc_belt_drive();
void v3d_cmd_toggle_mode();
void mass_area_cmd();
void mass_inertia_cmd();
void v3d_cmd_axono_angles();
void v3d_cmd_dialog_offsets();
void grp_manager_cmd();
void grp_unlink_copy_cmd();
void grp_hide_cmd();
void grp_display_cmd();
void grp_restrict_cmd();
void link_create_cmd();
void link_define_part_cmd();
void link_undefine_part_cmd();
void link_open_part_cmd();
void link_break_cmd();
void link_reassign_part_cmd();
void link_break_all_cmd();
void link_reload_cmd();
void link_options_dlg();
void grp_merged_cmd();
void pal_apply_palette_cmd();
void weld_symbol_cmd();
void tol_frame_cmd();
void weld_seam_marks_cmd();
void cfgdlg_weld_option();
void v3d_cmd_step_settings();
void attr_edit_cmd();
void attr_export_catalogue_cmd();
void attr_by_name_cmd();
void attr_select_cmd(int a);
void attr_edit_each_cmd();
void attr_list_cmd();
void sol_cmd_place_relative();
void bool_interf_show(int a);
void bool_interf_all_cmd(int a);
