// The command dispatch table of quorlin: command number -> command function
// with its fixed arguments.  The numbers are the positions of the commands
// in the command file of every language.
#include "programs/cmd_table.h"

#include <cstdio>
#include <cstring>

#include "annotate/dimension/dim_angular.h"
#include "annotate/dimension/dim_dialog.h"
#include "annotate/dimension/dim_edit.h"
#include "annotate/dimension/dim_linear.h"
#include "annotate/dimension/dim_radius.h"
#include "annotate/dimension/dim_roughness.h"
#include "annotate/hatch/hatch_cmd.h"
#include "annotate/hatch/hatch_section.h"
#include "annotate/sheet/sheet_border.h"
#include "annotate/sheet/sheet_formats.h"
#include "annotate/sheet/sheet_labels.h"
#include "annotate/symbol/sym_cmds.h"
#include "annotate/symbol/sym_lib.h"
#include "annotate/text/text_cmds.h"
#include "annotate/text/text_dialog.h"
#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/attr_dialog.h"
#include "catalog/attributes/attr_export.h"
#include "catalog/attributes/attr_index.h"
#include "catalog/attributes/attr_review.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/attributes/cat_inf.h"
#include "catalog/attributes/cat_template.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_lines.h"
#include "catalog/cat_manager.h"
#include "command/cmd_loop.h"
#include "command/help_viewer.h"
#include "command/lev_dialogs.h"
#include "command/mac.h"
#include "command/web_pages.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_arc3p.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_curve.h"
#include "draft2d/draw/ed_ellipse.h"
#include "draft2d/draw/ed_lines.h"
#include "draft2d/draw/ed_offset_path.h"
#include "draft2d/draw/ed_points.h"
#include "draft2d/draw/ed_polygon.h"
#include "draft2d/draw/ed_polyline.h"
#include "draft2d/draw/ed_shaft.h"
#include "draft2d/draw/ed_tangent.h"
#include "draft2d/edit/blk_attrs.h"
#include "draft2d/edit/blk_export_cmd.h"
#include "draft2d/edit/blk_make_cmd.h"
#include "draft2d/edit/ed_attr_bind.h"
#include "draft2d/edit/ed_attr_change.h"
#include "draft2d/edit/ed_block_texts.h"
#include "draft2d/edit/ed_copy.h"
#include "draft2d/edit/ed_corner.h"
#include "draft2d/edit/ed_cut.h"
#include "draft2d/edit/ed_decompose.h"
#include "draft2d/edit/ed_delete.h"
#include "draft2d/edit/ed_extend.h"
#include "draft2d/edit/ed_mirror.h"
#include "draft2d/edit/ed_move.h"
#include "draft2d/edit/ed_offset.h"
#include "draft2d/edit/ed_os_command.h"
#include "draft2d/edit/ed_split.h"
#include "draft2d/edit/ed_stretch.h"
#include "draft2d/edit/ed_text_edit.h"
#include "draft2d/edit/ed_unbind.h"
#include "draft2d/inquiry/cons_lines.h"
#include "draft2d/inquiry/inq_cmds.h"
#include "draft2d/inquiry/inq_list.h"
#include "files/commands/file_cmds.h"
#include "files/commands/file_import.h"
#include "files/exchange/iges_settings.h"
#include "mech/calc/beam/calc_beam.h"
#include "mech/calc/calc_commands.h"
#include "mech/calc/calc_develop_cmd.h"
#include "mech/library/lib_edit.h"
#include "mech/library/lib_repr.h"
#include "mech/library/lib_run.h"
#include "model2d/asoc_cmds.h"
#include "model2d/blk_export.h"
#include "model2d/blk_store.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_undo.h"
#include "model2d/view_cmds.h"
#include "output/plot/plot.h"
#include "output/plot/prn_print.h"
#include "output/print/prn_raster.h"
#include "programs/asoc_host.h"
#include "programs/view_settings.h"
#include "solid3d/input/sol_mirror.h"
#include "solid3d/input/sol_move_tool.h"
#include "solid3d/model/sol_edit.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_settings.h"
#include "solid3d/model/sol_stats.h"
#include "solid3d/model/sol_view_cmds.h"
#include "solid3d/profile/prim_cmds.h"
#include "solid3d/profile/prof_solid.h"
#include "solid3d/view/v3d_cmds.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_interf.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_commands.h"
#include "solidops/groups/link_commands.h"
#include "solidops/mass_cmds.h"
#include "solidops/proj_view.h"
#include "symbols/tol_cmd.h"
#include "symbols/weld_cmd.h"
#include "symbols/weld_dialogs.h"
#include "symbols/weld_seam.h"
#include "ui/cfgdlg.h"
#include "ui/dlg_std.h"
#include "ui/pal_dialogs.h"
#include "ui/win_screen.h"

// The dispatcher's work areas: the dimension commands' work record, a text
// buffer and an int, cleared for each command that receives them.
static DimRegenParams dim_params;
// One buffer serves the file selector, block insertion, the file editor of command 149 and the
// inch fraction command. Each of those cases sets its first byte to zero before the call, so text
// left by the command before does not reach the next one. A new user must do the same.
static char work_text[256];
static int work_int;

// The catalogue's attribute definitions as the block commands read them.
static int blk_defs_from_catalogue(BlkAttrDef* out)
{
    // Being static, the table stays off the stack but is shared by all calls: each load overwrites
    // the one before. The caller gets copies in its own records and no pointer into it.
    static AttrDef defs[ATTR_DEFS_MAX];
    // The count steers the loop and is also the result, so out must have room for as many records
    // as the loader finds. With a count of 0 nothing is written to out.
    int n = attr_defs_load(defs);
    for (int i = 0; i < n; i++) {
        // strncpy writes no terminator when the source fills the space it is given, hence the size
        // less one here and the zero put into the last byte below. A longer name is cut to fit.
        std::strncpy(out[i].name, defs[i].name, sizeof out[i].name - 1);
        out[i].name[sizeof out[i].name - 1] = 0;
        // From here the field names of the two records part: third carries show_flags, width2
        // carries text_width and fifth carries align_left. blk_write_to_catalogue makes the same
        // assignments the other way round, so a field added or moved here must be changed there
        // too, or exported definitions would come back with their values in the wrong places.
        out[i].flags = defs[i].flags;
        out[i].width = defs[i].list_width;
        out[i].third = defs[i].show_flags;
        out[i].width2 = defs[i].text_width;
        out[i].fifth = defs[i].align_left;
        out[i].separator = defs[i].separator;
    }
    return n;
}

// Writes the items of a block export as a catalogue. It turns the block commands' definitions back
// into AttrDef records, walks through the packed items, puts a merged copy of each into a
// temporary catalogue buffer and hands that to one of two writers. Command 201 installs it as
// blk_catalogue_host.write_items; the result is whatever the chosen writer returns.
int blk_write_to_catalogue(const char* path, int archive, const std::vector<uint8_t>& items, int count,
                           const BlkAttrDef* bd, int n)
{
    // There is room for one definition more than blk_defs_from_catalogue can load. The table is
    // static and is not cleared between calls, so entries from n onward may still hold an earlier
    // export's definitions; n therefore goes along with defs in every call below.
    static AttrDef defs[ATTR_DEFS_MAX + 1];
    // Definitions beyond the table are dropped without a message: with room for ATTR_DEFS_MAX + 1,
    // a count of ATTR_DEFS_MAX + 4 loses its last three. Only the local n changes, and the merge
    // and the text writer then work with the reduced count.
    if (n > ATTR_DEFS_MAX + 1) n = ATTR_DEFS_MAX + 1;
    for (int i = 0; i < n; i++) {
        // Unlike strncpy, snprintf ends the name with a zero even when it has to cut it, so no
        // separate terminator is needed here.
        std::snprintf(defs[i].name, sizeof defs[i].name, "%s", bd[i].name);
        defs[i].flags = bd[i].flags;
        defs[i].list_width = bd[i].width;
        // The reverse of the assignments in blk_defs_from_catalogue: third goes back to
        // show_flags, width2 to text_width and fifth to align_left.
        defs[i].show_flags = bd[i].third;
        defs[i].text_width = bd[i].width2;
        defs[i].align_left = bd[i].fifth;
        defs[i].separator = bd[i].separator;
    }
    // The buffer belongs to this function, from cat_buffer_new to the cat_buffer_free before the
    // return. There is no exit between the two; an early return added in the loop would have to
    // free it first.
    CatalogueBuffer b;
    cat_buffer_new(&b);
    cat_buffer_reserve(&b, 81914 - CAT_BLOCK_NEW, 81914 - CAT_BLOCK_NEW);
    std::vector<char> one;
    // The items lie one after the other, each beginning with its length in a four-byte word. The
    // loop ends after count items or as soon as fewer than four bytes are left to read a length
    // from. For items of 100 and 60 bytes, at goes 0, 100, 160; with 160 bytes in all the third
    // turn does not start, even if count is 3, because 164 is more than 160.
    for (size_t at = 0, k = 0; k < (size_t)count && at + 4 <= items.size(); k++) {
        // The length covers the whole item with its own word: the copy starts at the word itself,
        // and adding len to at lands on the next item's word.
        int32_t len = cat_word((const char*)items.data() + at);
        // The item is copied into a char buffer of its own, so the caller's items stay as they
        // were whatever the merge does. The vector is declared outside the loop so that its memory
        // can be used again for the next item.
        one.assign(items.begin() + (long)at, items.begin() + (long)at + len);
        // The merge works on the copy with the converted definitions and must come before the
        // insertion, which takes the same copy. The step to the next item uses the length read
        // before the merge, so it follows the layout of items and not that of the merged copy.
        cat_item_merge(one.data(), nullptr, defs, n);
        // The position is the index of the last item present, or 0 while the buffer is empty:
        // counts of 0, 1, 2 and 3 give 0, 0, 1 and 2. Without the test the first insertion would
        // ask for position -1. The count is read again on each turn, because it belongs to the
        // buffer and not to this loop.
        cat_insert_item(one.data(), b.count ? b.count - 1 : 0, 0, &b);
        at += (size_t)len;
    }
    // The archive form is written from the item bytes and their used size alone. The text form
    // needs the definitions as well, which is why defs and n go only to cat_write_text. Note that
    // the path stands first in one call and fourth in the other.
    int r = archive ? cat_write(path, b.count, b.items, b.used) : cat_write_text(0, b.count, b.items, path, defs, n);
    // The writers read b.items, so the buffer can go only after the write; the result is kept in r
    // across the release.
    cat_buffer_free(&b);
    return r;
}

// Runs one command to its end and reports nothing back: whatever a command function returns is
// dropped here. Since a number is a position in the command files, a case must not be renumbered
// or closed up when a command goes; its number stays and gets cmd_break or an empty case.
void cmd_table_run(int number)
{
    switch (number) {
    case 0: ed_lines_input(0); break;
    case 1: ed_lines_input(1); break;
    case 2: ed_lines_input(2); break;
    case 3: ed_axis_lines(0); break;
    case 4: ed_rectangle(); break;
    case 5: ed_polygon(); break;
    case 6: ed_tangent_lines(); break;
    case 7: ed_points_cmd(); break;
    case 8: ed_points_on_arc(); break;
    case 9: ed_points_on_line(1); break;
    case 10: ed_points_on_line(0); break;
    case 11: ed_circle_centre(1); break;
    case 12: ed_circle_centre(0); break;
    case 13: ed_arc_center(1); break;
    case 14: ed_arc_center(0); break;
    case 15: ed_circle_2pts_radius(1); break;
    case 16: ed_circle_2pts_radius(0); break;
    case 17: ed_arc_3points(1); break;
    case 18: ed_arc_3points(0); break;
    case 19: ed_circle_point_tangent(); break;
    case 20: text_lines_cmd(); break;
    case 21: text_type_in_cmd(); break;
    case 22: ed_ellipse(); break;
    case 23: hatch_cmd(0); break;
    // All dimension commands share dim_params, so each case clears it first. Otherwise a dimension
    // could start with the text, node or regenerate flag of the one before; recreate in
    // asoc_host.cpp sets that flag, on a record of its own, for a run without interaction. The
    // first two arguments are both 0 here; commands 167 to 175 vary the first and 187 to 192 the
    // second, never both at once.
    case 24: memset(&dim_params, 0, sizeof dim_params); dim_horizontal(0, 0, &dim_params); break;
    case 25: memset(&dim_params, 0, sizeof dim_params); dim_vertical(0, 0, &dim_params); break;
    case 26: memset(&dim_params, 0, sizeof dim_params); dim_aligned(0, 0, &dim_params); break;
    case 27: memset(&dim_params, 0, sizeof dim_params); dim_radius(0, &dim_params); break;
    case 28: memset(&dim_params, 0, sizeof dim_params); dim_diameter(0, &dim_params); break;
    case 29: memset(&dim_params, 0, sizeof dim_params); dim_angular(0, &dim_params); break;
    case 30: sym_roughness(); break;
    case 31: ed_delete_cmd(); break;
    case 32: ed_hide_entities(); break;
    case 33: ed_unhide_entities(); break;
    case 34: ed_edit_text_lines(); break;
    case 35: ed_shift_text_lines(); break;
    case 36: ed_scale_text(); break;
    case 37: ed_text_params_cmd(); break;
    case 38: ed_edit_dim_text(); break;
    case 39: ed_move_text(); break;
    case 40: ed_decompose(); break;
    case 41: ed_break_marks(); break;
    case 42: ed_change_level(); break;
    case 43: ed_change_colour(0); break;
    case 44: ed_change_linetype(); break;
    case 45: ed_split_at_point(); break;
    case 46: ed_cut_at_edge(0); break;
    case 47: ed_cut_at_edge(1); break;
    case 48: ed_extend_to_boundary(); break;
    case 49: ed_arcs_to_circles(); break;
    // The argument runs against the command numbers: 50 passes 3, 52 passes 2 and 53 passes 1,
    // with the unrelated 51 between them.
    case 50: ed_corner(3); break;
    case 51: ed_cut_gap(); break;
    case 52: ed_corner(2); break;
    case 53: ed_corner(1); break;
    case 54: ed_copy_translate(); break;
    case 55: ed_move(); break;
    case 56: ed_copy_rotate(); break;
    case 57: ed_rotate(); break;
    case 58: ed_copy_scale(); break;
    case 59: ed_scale(); break;
    case 60: ed_move_rotate(); break;
    case 61: ed_mirror(); break;
    case 62: ed_offset_contour(); break;
    case 63: ed_stretch(); break;
    case 64: ed_copy_array(); break;
    case 65: sheet_grid_dialog(); break;
    case 66: sheet_draw_border(); break;
    // The offset arguments count down within each group. After point 0 come offsets 3 and 2
    // (commands 68 and 69), after point 1 come 1 and 0 (72 and 73). The inclined lines are paired
    // the other way: point 0 goes with offsets 1 and 0 (76 and 77), point 1 with 3 and 2 (81 and
    // 82).
    case 67: cons_add_hv_point(0); break;
    case 68: cons_add_hv_offset(3); break;
    case 69: cons_add_hv_offset(2); break;
    case 70: cons_tangent(1); break;
    case 71: cons_add_hv_point(1); break;
    case 72: cons_add_hv_offset(1); break;
    case 73: cons_add_hv_offset(0); break;
    case 74: cons_tangent(2); break;
    case 75: cons_add_incl_point(0); break;
    case 76: cons_add_incl_offset(1); break;
    case 77: cons_add_incl_offset(0); break;
    case 78: cons_tangent(3); break;
    case 79: cons_set_angle(1); break;
    case 80: cons_add_incl_point(1); break;
    case 81: cons_add_incl_offset(3); break;
    case 82: cons_add_incl_offset(2); break;
    case 83: cons_tangent(4); break;
    case 84: cons_set_angle(2); break;
    case 85: cons_delete_hv(0); break;
    case 86: cons_delete_hv(1); break;
    case 87: cons_delete_incl(0); break;
    case 88: cons_delete_incl(1); break;
    case 89: cons_delete_list(1); break;
    case 90: cons_delete_list(2); break;
    case 91: cons_delete_list(3); break;
    case 92: cons_delete_list(4); break;
    case 93: cons_delete_list(5); break;
    case 94: inq_point_coords(); break;
    case 95: inq_distance(); break;
    case 96: inq_angle(); break;
    case 97: inq_entity_info(); break;
    case 98: inq_level_show(); break;
    case 99: inq_group_add(); break;
    case 100: inq_group_remove(); break;
    case 101: inq_group_clear(); break;
    case 102: inq_group_show(); break;
    case 103: text_params_dialog(1, nullptr, 1); break;
    case 104: cfgdlg_line_style(nullptr, nullptr, 1); break;
    case 105: cfgdlg_dimension(); break;
    case 106: sheet_choose_format(); break;
    case 107: file_delete_current(); break;
    case 108: cmd_break(); break;
    case 109: plot_setup_dialog(); break;
    case 110: cmd_break(); break;
    case 111: cfgdlg_paths_cmd(); break;
    case 112: cfgdlg_beep(); break;
    case 113: cfgdlg_backup_interval(); break;
    case 114: view_display_dialog(); break;
    case 115: view_cursor_dialog(); break;
    case 116: pal_colour_dialog(); break;
    case 117: hatch_pattern_editor(); break;
    case 118: file_save_as(1); break;
    case 119: file_open_cmd(1); break;
    case 120: file_save_cmd(1); break;
    case 121: file_insert_drawing(); break;
    case 122: plot_cmd(); break;
    case 123: file_save_defaults(); break;
    case 124: lib_run_part(0); break;
    case 125: case 126: ed_os_command(); break;
    // Nothing here reads the buffer after the call, so any effect of commands 127 and 128 has to
    // come from dlg_file_select itself, which tells them apart by its first argument, 8 or 9.
    case 127: work_text[0] = 0; dlg_file_select(8, work_text, msg_text(MSG(2880))); break;
    case 128: work_text[0] = 0; dlg_file_select(9, work_text, msg_text(MSG(2881))); break;
    case 129: file_save_cmd(0); break;
    case 130: work_text[0] = 0; file_insert_block(1, 0, 0, 0, 0, work_text); break;
    // The block commands get the attribute definitions through this hook, which keeps them free of
    // a direct call into the catalogue. It is set again in each case that needs it (131, 134, 141
    // and 201), so none of them depends on another having run first.
    case 131: blk_attr_defs_load = blk_defs_from_catalogue; blk_make_cmd(0); break;
    case 132: blk_edit_in_place_cmd(); break;
    case 133: ed_block_base_point(); break;
    case 134: blk_attr_defs_load = blk_defs_from_catalogue; blk_make_cmd(1); break;
    case 135: sym_choose_library(); break;
    case 136: sym_define(1); break;
    case 137: sym_insert(); break;
    case 138: sym_define(0); break;
    case 139: cmd_break(); break;
    case 140: cfgdlg_mouse_buttons(); break;
    case 141: blk_attr_defs_load = blk_defs_from_catalogue; blk_edit_attr_cmd(); break;
    case 142: case 143: case 144: case 145: cmd_break(); break;
    case 146: ed_edit_block_names(); break;
    // The catalogue's drawing commands may name the drawing: its title is
    // renewed after them.
    case 147: cat_template_edit_cmd(); win_update_title(); break;
    case 148: cat_inf_edit_cmd(0); win_update_title(); break;
    case 149: work_text[0] = 0; cat_inf_edit_file(work_text, 0); win_update_title(); break;
    case 150: cat_manager_cmd(0); break;
    case 151: cmd_quit_or_close(0); break;
    case 152: prn_raster_print_cmd(0); break;
    case 153: prn_matrix_setup(0); break;
    case 154: mac_toggle_recording(); break;
    case 155: cmd_break(); break;
    case 156: file_names_text_io(0); break;
    case 157: file_names_text_io(1); break;
    case 158: case 159: case 160: cmd_break(); break;
    case 161: ed_align_texts(); break;
    case 162: cfgdlg_constraint_input(); break;
    case 163: cmd_break(); break;
    case 164: cfgdlg_name_case(); break;
    case 165: cmd_break(); break;
    // Makes the same call as command 152, just as 179 makes the same call as 176. Both numbers
    // have their place in the command files, so a change to one usually belongs in the other too.
    case 166: prn_raster_print_cmd(0); break;
    // The first argument is the command number less 166 for the horizontal dimensions, less 169
    // for the vertical and less 172 for the aligned ones: 171 gives 2. The stage's run_dimension
    // uses another order, where choice 1 passes 2 and choice 2 passes 1, so its choices cannot be
    // mapped to these commands by a fixed offset.
    case 167: memset(&dim_params, 0, sizeof dim_params); dim_horizontal(1, 0, &dim_params); break;
    case 168: memset(&dim_params, 0, sizeof dim_params); dim_horizontal(2, 0, &dim_params); break;
    case 169: memset(&dim_params, 0, sizeof dim_params); dim_horizontal(3, 0, &dim_params); break;
    case 170: memset(&dim_params, 0, sizeof dim_params); dim_vertical(1, 0, &dim_params); break;
    case 171: memset(&dim_params, 0, sizeof dim_params); dim_vertical(2, 0, &dim_params); break;
    case 172: memset(&dim_params, 0, sizeof dim_params); dim_vertical(3, 0, &dim_params); break;
    case 173: memset(&dim_params, 0, sizeof dim_params); dim_aligned(1, 0, &dim_params); break;
    case 174: memset(&dim_params, 0, sizeof dim_params); dim_aligned(2, 0, &dim_params); break;
    case 175: memset(&dim_params, 0, sizeof dim_params); dim_aligned(3, 0, &dim_params); break;
    case 176: prn_raster_print_cmd(1); break;
    case 177: prn_laser_setup(0); break;
    case 178: ed_offset_path(); break;
    case 179: prn_raster_print_cmd(1); break;
    case 180: case 181: case 182: case 183: case 184: cmd_break(); break;
    case 185: hatch_cmd(1); break;
    case 186: ed_shaft_outline(); break;
    case 187: memset(&dim_params, 0, sizeof dim_params); dim_horizontal(0, 1, &dim_params); break;
    case 188: memset(&dim_params, 0, sizeof dim_params); dim_vertical(0, 1, &dim_params); break;
    case 189: memset(&dim_params, 0, sizeof dim_params); dim_aligned(0, 1, &dim_params); break;
    case 190: memset(&dim_params, 0, sizeof dim_params); dim_horizontal(0, 2, &dim_params); break;
    case 191: memset(&dim_params, 0, sizeof dim_params); dim_vertical(0, 2, &dim_params); break;
    case 192: memset(&dim_params, 0, sizeof dim_params); dim_aligned(0, 2, &dim_params); break;
    case 193: memset(&dim_params, 0, sizeof dim_params); dim_diameter(2, &dim_params); break;
    case 194: sheet_formats_edit(); break;
    case 195: file_convert_units_cmd(); break;
    case 196: hatch_cmd(2); break;
    case 197: hatch_cmd(3); break;
    case 198: hatch_pattern_editor(); break;
    case 199: attr_defs_edit_cmd(); break;
    case 200: text_insert_file_cmd(); break;
    case 201:
        // Both hooks must be in place before the export starts: one supplies the definitions, the
        // other takes the finished items together with the definitions to write them with.
        blk_attr_defs_load = blk_defs_from_catalogue;
        blk_catalogue_host.write_items = blk_write_to_catalogue;
        blk_export_attr_cmd();
        break;
    // The install comes first because it fills the records through which the parameter-group
    // commands ask for input, show dialogs and create dimensions. It assigns the same functions
    // every time, so running it again before 203 or 213 changes nothing. It also sets
    // dim_pick_point_hook, which is not taken back here when the command ends.
    case 202: asoc_host_install(); asoc_bind_cmd(); break;
    case 203: asoc_host_install(); asoc_edit_group_cmd(); break;
    case 204: asoc_unbind_cmd(); break;
    case 205: ed_attach_attributes(); break;
    case 206: cat_inf_edit_cmd(1); break;
    case 207: cat_inf_edit_cmd(2); break;
    case 208: ed_rebind_attributes(); break;
    case 209: cat_template_list_cmd(); break;
    case 210: help_show(0, 0); break;
    case 211: ed_stretch_dir(); break;
    case 212: dim_edit(); break;
    case 213: asoc_host_install(); asoc_bind_dialog_cmd(); break;
    case 214: ed_curve_cmd(); break;
    case 215: ed_curve_edit_cmd(); break;
    case 216: break;   // runs nothing
    case 217: file_open_cmd(5); break;
    case 218: case 219: cmd_break(); break;
    case 220: cmd_input_switch2(); break;
    case 221: cmd_input_switch(); break;
    case 222: help_context(0); break;
    case 223: help_context(1); break;
    case 224: view_redraw(); break;
    case 225: cmd_break(); break;
    case 226: lev_set_current_cmd(); break;
    case 227: view_step_dialog(1); break;
    case 228: view_cursor_mode(1); break;
    case 229: drw_switch_cmd(); break;
    case 230: sys_info_cmd(); break;
    case 231: view_set_origin_cmd(); break;
    case 232: ent_identify_cmd(); break;
    // The same number does different work in the two modes: with the 3D view active it regenerates
    // the solids, otherwise it zooms the drawing to its limits. The flag is read when the command
    // runs. Commands 238 and 279 choose in the same way between the 3D view presets and the zoom
    // menu.
    case 233:
        if (v3d_active) sol_regen_all(0);
        else view_zoom_limits(0);
        break;
    // The lower number is the redo: ent_undo_redo(1) brings a step back and ent_undo_redo(0),
    // command 235, takes one back.
    case 234: ent_undo_redo(1); break;
    case 235: ent_undo_redo(0); break;
    // The braces give mm a scope of its own. Without them the later case labels would jump past
    // its initialisation, which C++ does not allow. The value it receives is not used after the
    // call.
    case 236: {
        double mm = 0;
        work_text[0] = 0;
        drw_inch_fraction(0, work_text, &mm, 128);
        break;
    }
    case 237: view_cursor_mode(0); break;
    case 238:
        if (v3d_active) v3d_cmd_view_preset();
        else view_zoom_menu();
        break;
    case 239: view_zoom_window(); break;
    case 240: view_zoom_centre(); break;
    case 241: view_dynamic_cmd(1); break;
    case 242: view_zoom_extents(0); break;
    case 243: view_overview_zoom(); break;
    case 244: view_zoom_sheet(); break;
    case 245: view_zoom_previous(); break;
    case 246: view_dynamic_cmd(0); break;
    case 247: view_store_named(); break;
    case 248: view_recall_named(); break;
    case 249: view_zoom_typed(0); break;
    case 250: cmd_quit_or_close(1); break;
    case 251: cmd_break(); break;
    case 252: view_step_dialog(0); break;
    case 253: cfgdlg_learn_keys(); break;
    case 254: imp_convert_dialog(); break;
    case 255: cat_manager_cmd(1); break;
    case 256: help_show_upgrades(); break;
    // The argument does not follow from the number, because the seven uses are spread over the
    // table: 257 and 258 pass 1 and 2, 277 and 278 pass 3 and 4, 389 passes 5, and 391 and 392
    // pass 6 and 7.
    case 257: sol_cmd_from_profile(1); break;
    case 258: sol_cmd_from_profile(2); break;
    case 259: v3d_switch_view(2, 1, 1); break;
    case 260: v3d_switch_view(3, 1, 1); break;
    case 261: v3d_cmd_dynamic(1); break;
    case 262: v3d_cmd_dynamic(2); break;
    // For commands 263 to 269 the argument is the number less 263, so 269 gives 6. The eighth
    // view, argument 7, stands apart at 276.
    case 263: v3d_standard_view(0); break;
    case 264: v3d_standard_view(1); break;
    case 265: v3d_standard_view(2); break;
    case 266: v3d_standard_view(3); break;
    case 267: v3d_standard_view(4); break;
    case 268: v3d_standard_view(5); break;
    case 269: v3d_standard_view(6); break;
    case 270: calc_develop_rkk(); break;
    case 271: calc_develop_rkr(); break;
    case 272: calc_develop_rrh(); break;
    case 273: calc_develop_rro(); break;
    case 274: calc_develop_rrr(); break;
    case 275: sheet_position_label_cmd(); break;
    case 276: v3d_standard_view(7); break;
    case 277: sol_cmd_from_profile(3); break;
    case 278: sol_cmd_from_profile(4); break;
    case 279:
        if (v3d_active) v3d_cmd_view_preset();
        else view_zoom_menu();
        break;
    case 280: sol_cmd_move(); break;
    case 281: sol_cmd_delete(); break;
    case 282: sol_cmd_colour(); break;
    case 283: sol_cmd_hide(); break;
    case 284: grp_unhide_cmd(); break;
    case 285: sol_cmd_edit(); break;
    case 286: mesh_cmd_precision(); break;
    case 287: ed_circle_two_tangents(0); break;
    case 288: ed_circle_two_tangents(1); break;
    // The first argument is the number less 289, and the second is 0. Commands 386 to 388 repeat
    // the three operations with the second argument 1, so 387 matches 290.
    case 289: bool_command(0, 0); break;
    case 290: bool_command(1, 0); break;
    case 291: bool_command(2, 0); break;
    case 292: cfgdlg_windows_layout(); break;
    case 293: cfgdlg_timing(); break;
    case 294: bool_remove_operand_cmd(); break;
    case 295: cfgdlg_catalogue_view(); break;
    case 296: sol_cmd_point_coords(); break;
    case 297: v3d_cmd_centre_model(); break;
    case 298: sol_cmd_distance(); break;
    case 299: calc_spring_ten(); break;
    case 300: calc_spring_ext(); break;
    case 301: calc_key_joint(); break;
    case 302: sol_cmd_move_settings(); break;
    case 303: help_show(3, 0); break;
    case 304: ed_text_to_lines(); break;
    case 305: calc_spline_joint(); break;
    case 306: proj_to_2d_cmd(0); break;
    case 307: calc_pin_joint(); break;
    case 308: calc_screw_joint(); break;
    case 309: calc_section_stress(); break;
    case 310: cfgdlg_show_key_codes(); break;
    case 311: calc_bearing_life(); break;
    case 312: proj_to_2d_cmd(1); break;
    case 313: bool_interf_cmd(0); break;
    case 314: bool_interf_cmd(1); break;
    case 315: mass_volume_cmd(); break;
    case 316: calc_beam(); break;
    case 317: v3d_cmd_display_settings(); break;
    case 318: v3d_cmd_centre_point(); break;
    case 319: v3d_cmd_dynamic(4); break;
    case 320: v3d_cmd_rotate_speed(); break;
    case 321: v3d_rotate_step(0, 90.0); break;
    case 322: v3d_rotate_step(0, 180.0); break;
    case 323: v3d_rotate_step(0, -90.0); break;
    case 324: v3d_rotate_step(1, 90.0); break;
    case 325: v3d_rotate_step(1, 180.0); break;
    case 326: v3d_rotate_step(1, -90.0); break;
    case 327: v3d_cmd_history(1); break;
    case 328: file_save_as(2); break;
    case 329: sol_cmd_regen_timed(); break;
    // The slot is the number less 329 for storing and less 337 for recalling, so a recall lies
    // eight numbers above its store: 335 stores slot 6 and 343 recalls it. Slots count from 1.
    case 330: view_store_slot(1); break;
    case 331: view_store_slot(2); break;
    case 332: view_store_slot(3); break;
    case 333: view_store_slot(4); break;
    case 334: view_store_slot(5); break;
    case 335: view_store_slot(6); break;
    case 336: view_store_slot(7); break;
    case 337: view_store_slot(8); break;
    case 338: view_recall_slot(1); break;
    case 339: view_recall_slot(2); break;
    case 340: view_recall_slot(3); break;
    case 341: view_recall_slot(4); break;
    case 342: view_recall_slot(5); break;
    case 343: view_recall_slot(6); break;
    case 344: view_recall_slot(7); break;
    case 345: view_recall_slot(8); break;
    // The argument is mostly the number less 346: 349 gives 3 and 358 gives 12. Two differ: 347
    // passes 17 where 1 would be expected, and 350 passes 18 instead of 4. Commands 353, 354 and
    // 357, which would be 7, 8 and 11, go to cmd_break. Commands 350, 355 and 358 go through
    // prim_cmd_create_on instead of prim_cmd_create.
    case 346: prim_cmd_create(0); break;
    case 347: prim_cmd_create(17); break;
    case 348: prim_cmd_create(2); break;
    case 349: prim_cmd_create(3); break;
    case 350: prim_cmd_create_on(18); break;
    case 351: prim_cmd_create(5); break;
    case 352: prim_cmd_create(6); break;
    case 353: case 354: cmd_break(); break;
    case 355: prim_cmd_create_on(9); break;
    case 356: prim_cmd_create(10); break;
    case 357: cmd_break(); break;
    case 358: prim_cmd_create_on(12); break;
    case 359: ed_circle_tangent3(); break;
    case 360: fillet_cmd(0); break;
    case 361: fillet_cmd(1); break;
    case 362: calc_gear_pair(); break;
    case 363: calc_gear_pair2(); break;
    case 364: cfgdlg_screen_fonts(); break;
    case 365: cfgdlg_restore_menus(0); break;
    case 366: blk_check_repair(); break;
    case 367: v3d_cmd_gl_settings(); break;
    case 368: prn_print_cmd(0); break;
    case 369: prn_pen_widths_cmd(); break;
    case 370: prn_print_cmd(1); break;
    case 371: lib_edit_cmd(); break;
    case 372: cmd_break(); break;
    case 373: calc_belt_drive(); break;
    case 374: cat_columns_edit_cmd(); break;
    case 375: cfgdlg_window_direction(); break;
    case 376: ed_stretch_window(); break;
    case 377: v3d_cmd_toggle_mode(); break;
    case 378: mass_area_cmd(); break;
    case 379: mass_inertia_cmd(); break;
    case 380: hatch_section_props_cmd(); break;
    case 381: break;   // runs nothing
    case 382: sol_cmd_msg_only(); break;
    case 383: v3d_cmd_face_normal(); break;
    case 384: v3d_cmd_axono_angles(); break;
    case 385: v3d_cmd_dialog_offsets(); break;
    case 386: bool_command(0, 1); break;
    case 387: bool_command(1, 1); break;
    case 388: bool_command(2, 1); break;
    case 389: sol_cmd_from_profile(5); break;
    case 390: grp_manager_cmd(); break;
    case 391: sol_cmd_from_profile(6); break;
    case 392: sol_cmd_from_profile(7); break;
    case 393: lib_repr_dialog(0); break;
    case 394: lev_auto_option(); break;
    case 395: grp_unlink_copy_cmd(); break;
    case 396: ed_axis_lines(1); break;
    case 397: ed_axis_lines(2); break;
    case 398: grp_hide_cmd(); break;
    case 399: grp_display_cmd(); break;
    case 400: grp_restrict_cmd(); break;
    case 401: sol_cmd_wire_flag(); break;
    case 402: link_create_cmd(); break;
    case 403: link_define_part_cmd(); break;
    case 404: link_undefine_part_cmd(); break;
    case 405: link_open_part_cmd(); break;
    case 406: link_break_cmd(); break;
    case 407: link_reassign_part_cmd(); break;
    case 408: link_break_all_cmd(); break;
    case 409: link_reload_cmd(); break;
    case 410: link_options_dlg(); break;
    case 411: grp_merged_cmd(); break;
    case 412: v3d_cmd_spin(); break;
    case 413: help_show(5, 0); break;
    case 414: help_show(6, 0); break;
    case 415: pal_apply_palette_cmd(); break;
    case 416: sym_delete_list(); break;
    case 417: weld_symbol_cmd(); break;
    case 418: tol_frame_cmd(); break;
    case 419: weld_seam_marks_cmd(); break;
    case 420: prn_print_cmd(2); break;
    case 421: cfgdlg_weld_option(); break;
    case 422: v3d_cmd_step_settings(); break;
    case 423: cfgdlg_load_notice(); break;
    case 424: attr_edit_cmd(); break;
    case 425: attr_export_catalogue_cmd(); break;
    case 426: attr_by_name_cmd(); break;
    case 427: attr_select_cmd(0); break;
    case 428: attr_edit_each_cmd(); break;
    case 429: attr_list_cmd(); break;
    case 430: ed_change_colour(1); break;
    case 431: sol_cmd_statistics(); break;
    case 432: sol_cmd_mirror(); break;
    case 433: bool_interf_show(0); break;
    // The argument is the number less 434, giving 0 to 3 for commands 434 to 437.
    case 434: bool_interf_all_cmd(0); break;
    case 435: bool_interf_all_cmd(1); break;
    case 436: bool_interf_all_cmd(2); break;
    case 437: bool_interf_all_cmd(3); break;
    case 438: web_browser_dialog(); break;
    // The page is the number less 439 up to command 443, page 4. Page 5 follows at 445, because
    // 444 is the IGES settings command; the simple subtraction would give 6 there.
    case 439: web_open_page(0); break;
    case 440: web_open_page(1); break;
    case 441: web_open_page(2); break;
    case 442: web_open_page(3); break;
    case 443: web_open_page(4); break;
    case 444: iges_settings_cmd(); break;
    case 445: web_open_page(5); break;
    // A number outside the table, negative ones included, is ignored without a call, just like 216
    // and 381. That differs from the numbers given to cmd_break, which do run a function.
    default: break;
    }
}
