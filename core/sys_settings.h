// System settings file "system.con": the program-wide workstation settings,
// their reader (once at start-up) and their writer (after every change), and
// the small helpers every ".con" writer of the core shares.
//
// Owns every setting below and the byte block sys_settings.  Promises: after
// con_read_system every setting holds a value inside its range (the file's,
// or the built-in one); the writer writes every setting and the reader reads
// back what it wrote; a failed write never changes a setting.
#pragma once
#include <cstdint>

// Byte-sized settings, at fixed indexes of sys_settings.
enum {
    SYS_SET_CURSOR_STYLE = 0,
    SYS_SET_PLOT_CENTRED = 1,
    SYS_SET_CURSOR_KIND = 3,
    SYS_SET_CURSOR_CONSTRAINT = 4,
    SYS_SET_CURSOR_STEP_ON = 5,
    SYS_SET_MOUSE_BUTTONS = 6,      // 6, 7, 8 (bytes 6 to 9 form the mouse word)
    SYS_SET_RUBBER_CIRCLE = 10,
    SYS_SET_PLOT_DIALECT = 12,
    SYS_SET_CONSTRAINT_INPUT = 14,
    SYS_SET_NAME_CASE = 16,
    SYS_SET_DRAW_OPTIONS = 18,
    SYS_SET_DISPLAY_OPTIONS = 19,
    SYS_SET_LASER_OPTION = 20,
    SYS_SETTINGS_SIZE = 24,
};
extern uint8_t sys_settings[SYS_SETTINGS_SIZE];

inline uint8_t& cursor_style = sys_settings[SYS_SET_CURSOR_STYLE];
inline uint8_t& plot_centred_mode = sys_settings[SYS_SET_PLOT_CENTRED];   // 5 paper centre, 3 lower-left corner
inline uint8_t& cursor_kind = sys_settings[SYS_SET_CURSOR_KIND];
inline uint8_t& cursor_constraint = sys_settings[SYS_SET_CURSOR_CONSTRAINT];
inline uint8_t& cursor_step_on = sys_settings[SYS_SET_CURSOR_STEP_ON];
inline uint8_t* const mouse_button_codes = &sys_settings[SYS_SET_MOUSE_BUTTONS];
inline uint8_t& plot_dialect = sys_settings[SYS_SET_PLOT_DIALECT];
inline uint8_t& constraint_input_option = sys_settings[SYS_SET_CONSTRAINT_INPUT];
inline uint8_t& draw_options = sys_settings[SYS_SET_DRAW_OPTIONS];
inline uint8_t& display_options = sys_settings[SYS_SET_DISPLAY_OPTIONS];
inline uint8_t& prn_laser_option = sys_settings[SYS_SET_LASER_OPTION];   // stored value + 1

// Line by line, as the file holds them.
extern int cursor_size, cursor_size_active;
// The half size of the pick box in pixels that tracking and picking use:
// the crosshair setting copied at start-up, when the crosshair dialog
// stores it and when the drawing is regenerated; a played macro's start
// values set it for the playback.
extern int inp_pick_aperture;
void sys_copy_pick_aperture();
// The aspect of the drawing area (width / height) and its inverse: read
// here, set again whenever the drawing area is laid out, read by the view
// mapping (model2d/view_map.h).
extern double view_aspect, view_aspect_inv;
extern int beep_aux_a, beep_aux_b, beep_level;
extern int file_backup_interval;
extern int plot_sel_index, prn_matrix_sel_index, prn_laser_sel_index;
extern int prn_matrix_int;
extern double prn_matrix_real_a, prn_matrix_real_b;
extern int prn_matrix_codes, prn_matrix_mode, prn_matrix_flag;
extern double plot_paper_width, plot_paper_height, plot_offset_x, plot_offset_y;
extern int prn_laser_dpi;
extern double prn_laser_width, prn_laser_height, prn_laser_factor;
extern double cursor_step_x, cursor_step_y;
extern int input_delay1, input_delay2, input_delay3, input_timing_choice1;
extern int mesh_circle_segs, v3d_shades32;
extern double v3d_shade_contrast;
extern int v3d_display_mode, scr_backing_pixmap;
extern int cat_view_width, cat_view_opt1, cat_view_opt2, cat_view_rows, cat_view_opt3;
extern int v3d_edge_kind, mesh_small_arcs;
extern int sol_move_panel_opt, sol_move_dlg_dx, sol_move_dlg_dy, sol_move_show_opt, sol_move_drag_opt;
extern int plot_ip_flag;
extern double plot_linetype_len;
extern int prof_pick_ref_point, prof_pick_dir_point, v3d_colour_by_root, plot_use_dash;
extern int v3d_rot_proportional;
extern double v3d_rot_sensitivity;
extern int v3d_gl_flags, v3d_rot_shaded, v3d_gl_depth32, v3d_gl_double_buffer, v3d_gl_no_cache;
extern int sel_window_preset;
extern int win_tool_beside, v3d_dlg_dx, v3d_dlg_dy;
extern double v3d_axono_angles[3];
extern int mesh_dlg_dx, mesh_dlg_dy, sol_place_like_last;
extern int sys_conf_version;
extern int lev_auto_level, link_options;
extern double v3d_rot_steps[3];
extern int dwb_load_notice;
extern int sel_window_modes[4];
extern int evt_hint_mode, input_slider1, input_slider2;

// Kept in step by the reader.
extern int constraint_input_active;
extern uint32_t sys_mouse_word;        // sys_settings bytes 6 to 9
extern char cat_tlist_file[16], attr_defs_file[16], cat_columns_file[16];

// Reads "system.con" (start-up): built-in values for a missing file or a
// faulty line 1 to 12, with the line "file system.con : error on line %d"
// in the error log; adds the start-up action bits to sys_flags.
void con_read_system();

// Writes every setting to "system.con" in the user configuration directory.
// -1 when the file cannot be created or a write failed (logged with the
// path; the settings stay as they are), else 0.
int con_write_system();

// The shared frame of the ".con" writers: starts the safe replacement of
// path (a temporary beside it, binary, sys_file_mode) and opens the text
// buffer in the soft error mode; -1 when it cannot be created.
// con_end_write flushes with the final line end and puts the temporary in
// the place of path; a write or replacement that failed leaves the old file
// as it was, is logged with the path and gives -1, else 0.
int con_begin_write(const char* path);
int con_end_write(const char* path);
// Tells the user that path could not be written, the old file kept, through
// con_write_failed_hook (null: nothing beyond the log); for the writers that
// have no dialog of their own ("system.con", "dwformat.con", the layout
// and menu files).
void con_tell_write_failed(const char* path);
extern void (*con_write_failed_hook)(const char* path);
// con_begin_write and con_end_write for those writers: a failure is also
// told.
int con_begin_write_told(const char* path);
int con_end_write_told(const char* path);
// The reading frame of the small ".con" readers: locates name with mode,
// opens it if readable and loads it through the reader (limit), with the
// reader reset; -1 when it does not open.  con_end_read closes and releases
// it and resets the reader again.
int con_begin_read(const char* name, int mode, int32_t limit);
void con_end_read(int fd);
// printf-style value line.
void con_write_fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
