// "system.con": reader, writer and the settings they fill.
#include "core/sys_settings.h"

#include "core/msg_catalog.h"
#include "core/util_fname.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/con_reader.h"
#include "core/file_safe.h"
#include "core/fio_writer.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"

// clear_strict zeroes this block as a whole, and con_read_system builds sys_mouse_word from bytes
// 6 to 9, so the position of a byte matters as well as its value.
uint8_t sys_settings[SYS_SETTINGS_SIZE];

int cursor_size = 4, cursor_size_active = 4;
int inp_pick_aperture = 4;

// A cursor_size of 0 or less gives an aperture of 4. The aperture is a copy and does not follow a
// later change of cursor_size by itself.
void sys_copy_pick_aperture() { inp_pick_aperture = cursor_size > 0 ? cursor_size : 4; }
int beep_aux_a, beep_aux_b, beep_level;
int file_backup_interval;
int plot_sel_index, prn_matrix_sel_index, prn_laser_sel_index;
int prn_matrix_int;
double prn_matrix_real_a, prn_matrix_real_b;
int prn_matrix_codes, prn_matrix_mode, prn_matrix_flag;
double plot_paper_width, plot_paper_height, plot_offset_x, plot_offset_y;
int prn_laser_dpi;
double prn_laser_width, prn_laser_height, prn_laser_factor;
double cursor_step_x, cursor_step_y;
int input_delay1, input_delay2, input_delay3, input_timing_choice1;
int mesh_circle_segs = 32, v3d_shades32;
double v3d_shade_contrast = 0.66;
// view_aspect_inv is a stored reciprocal. con_read_system recomputes it after each read; code that
// changes view_aspect has to refresh it too.
double view_aspect = 1.5, view_aspect_inv = 1.0 / 1.5;
int v3d_display_mode, scr_backing_pixmap;
int cat_view_width, cat_view_opt1, cat_view_opt2, cat_view_rows, cat_view_opt3;
int v3d_edge_kind, mesh_small_arcs;
int sol_move_panel_opt, sol_move_dlg_dx, sol_move_dlg_dy, sol_move_show_opt, sol_move_drag_opt;
int plot_ip_flag;
double plot_linetype_len;
int prof_pick_ref_point = 1, prof_pick_dir_point, v3d_colour_by_root, plot_use_dash;
int v3d_rot_proportional;
double v3d_rot_sensitivity;
int v3d_gl_flags, v3d_rot_shaded, v3d_gl_depth32, v3d_gl_double_buffer, v3d_gl_no_cache;
int sel_window_preset;
int win_tool_beside, v3d_dlg_dx, v3d_dlg_dy;
double v3d_axono_angles[3];
int mesh_dlg_dx, mesh_dlg_dy, sol_place_like_last;
int sys_conf_version;
int lev_auto_level, link_options;
double v3d_rot_steps[3];
int dwb_load_notice;
int sel_window_modes[4];
int evt_hint_mode, input_slider1, input_slider2;

// Derived at the end of con_read_system from constraint_input_option and cursor_constraint; it has
// no field of its own in system.con.
int constraint_input_active;
uint32_t sys_mouse_word;
char cat_tlist_file[16], attr_defs_file[16], cat_columns_file[16];

enum { SYS_LINES = 34, STRICT_LINES = 12, FIELDS_MAX = 8, SYS_FILE_LIMIT = 16384 };

// How a field's value is checked; out is the value taken outside the range.
enum Check : uint8_t { RANGE, SEGMENTS, ROWS, LINK, NONNEG };
// The limits are doubles for both kinds of field, since a double holds each 32-bit integer
// exactly. Only the RANGE check uses lo and hi; the other checks have their limits written in
// checked().
struct FieldRule {
    char type;   // 'd' integer, 'f' real
    double lo, hi, out;
    Check check = RANGE;
};
struct LineRule {
    int count;
    FieldRule f[FIELDS_MAX];
};

// Row k - 1 describes value line k, and its fields stand in the order of the indices in
// store_line. The last number of a field replaces a single value outside the range; lines that
// fail as a whole take theirs from the built-in tables further down.
static const LineRule sys_lines[SYS_LINES] = {
    {3, {{'d', 1, 7, 4}, {'d', 0, 2, 0}, {'f', 0.001, 100, 1.38}}},
    {3, {{'d', 50, 10000, 150}, {'d', 50, 10000, 1600}, {'d', 0, 100, 50}}},
    {2, {{'d', 0, 100, 0}, {'d', 0, 100, 0}}},
    {3, {{'d', 0, 1000, 0}, {'d', 0, 1000, 0}, {'d', 0, 1000, 0}}},
    {8, {{'d', 100, 10000, 2267}, {'f', 1, 10000, 320}, {'f', 0.0001, 10000, 0.3333},
         {'d', 0, 255, 43}, {'d', 0, 255, 48}, {'d', 0, 255, 39}, {'d', 0, 1, 1}, {'d', 0, 1, 1}}},
    {5, {{'d', 10, 1000000, 32000}, {'d', 10, 1000000, 22864}, {'d', 0, 1, 0},
         {'f', -100000, 100000, 0}, {'f', -100000, 100000, 0}}},
    {5, {{'d', 10, 10000, 300}, {'f', 10, 10000, 190}, {'f', 10, 10000, 270},
         {'f', 0.001, 100, 1}, {'d', 0, 1, 0}}},
    {5, {{'d', 0, 1, 0}, {'d', 0, 1, 0}, {'d', 0, 1, 0}, {'f', 0.0001, 10000, 1}, {'f', 0.0001, 10000, 1}}},
    {2, {{'d', 1, 3, 1}, {'d', 0, 3, 0}}},
    {3, {{'d', 0, 255, 1}, {'d', 0, 255, 0}, {'d', 0, 255, 0}}},
    {2, {{'d', 0, 1, 0}, {'d', 0, 2, 0}}},
    {3, {{'d', 0, 1, 0}, {'d', 0, 1, 1}, {'d', 0, 1, 1}}},
    {4, {{'d', 50, 5000, 500}, {'d', 50, 5000, 500}, {'d', 50, 5000, 300}, {'d', 0, 2, 1}}},
    {5, {{'d', 32, 64, 32, SEGMENTS}, {'d', 0, 1, 1}, {'f', 0.05, 0.95, 0.66}, {'d', 0, 4, 3}, {'d', 0, 1, 0}}},
    {5, {{'d', 60, 130, 70}, {'d', 0, 1, 0}, {'d', 0, 1, 1}, {'d', 1, 40, -1, ROWS}, {'d', 0, 1, 1}}},
    {2, {{'d', 0, 3, 0}, {'d', 0, 1, 0}}},
    {5, {{'d', 0, 10, 10}, {'d', -1280, 1280, 200}, {'d', -1280, 1280, -80}, {'d', 0, 1, 0}, {'d', 0, 1, 1}}},
    {3, {{'d', 0, 1, 0}, {'d', 0, 1, 0}, {'f', 0.01, 1000000, 528}}},
    {2, {{'d', 0, 1, 1}, {'d', 0, 1, 0}}},
    {1, {{'d', 0, 1, 0}}},
    // Line 21: only the first field is used; four older values follow.
    {5, {{'d', 0, 1, 0}, {'f', -1e300, 1e300, 0}, {'d', -2147483647.0, 2147483647.0, 0},
         {'f', -1e300, 1e300, 0}, {'d', -2147483647.0, 2147483647.0, 0}}},
    {2, {{'d', 0, 1, 0}, {'f', 0.001, 1, 0.05}}},
    {5, {{'d', 0, 3, 1}, {'d', 0, 3, 1}, {'d', 0, 1, 0}, {'d', 0, 1, 1}, {'d', 0, 1, 1}}},
    {1, {{'d', 0, 5, 0}}},
    {6, {{'d', 0, 1, 1}, {'d', -1280, 1280, 200}, {'d', -1280, 1280, -80},
         {'f', -180, 180, 30}, {'f', -180, 180, 30}, {'f', -180, 180, 30}}},
    {2, {{'d', -1280, 1280, 200}, {'d', -1280, 1280, -80}}},
    {1, {{'d', 0, 1, 1}}},
    {1, {{'d', 0, 2147483647.0, 0, NONNEG}}},
    {1, {{'d', 0, 1, 0}}},
    {1, {{'d', 0, 31, 7, LINK}}},
    {3, {{'f', 0.001, 180, 5}, {'f', 0.001, 180, 10}, {'f', 0.001, 180, 20}}},
    {1, {{'d', 0, 1, 1}}},
    {4, {{'d', 1, 4, 1}, {'d', 1, 4, 1}, {'d', 1, 4, 1}, {'d', 1, 4, 1}}},
    {3, {{'d', 0, 2, 1}, {'d', 0, 5000, 500}, {'d', 0, 20000, 8000}}},
};

// The reading variables of the whole file: a field without a number
// repeats the checked value of the previous field of its kind.
static int32_t read_int;
// Both are static so that the repeat also works from one line to the next; con_read_system sets
// them to 0 once, before the first line.
static double read_real;

static double checked(const FieldRule& f, double v)
{
    switch (f.check) {
    // Only the two values pass, so 48 gives 32 although it lies between them.
    case SEGMENTS: return (v == 32 || v == 64) ? v : f.out;
    // -1 is accepted beside 1 to 40; 0 and 41 both give -1.
    case ROWS: return (v == -1 || (v >= 1 && v <= 40)) ? v : -1;
    // A value that is too high gives 7 and not the upper limit: 31 stays 31, 32 becomes 7 and -5
    // becomes 0.
    case LINK: return v < 0 ? 0 : (v > 31 ? 7 : v);
    case NONNEG: return v < 0 ? 0 : v;
    default: return con_real_within(v, f.lo, f.hi) ? v : f.out;
    }
}

// Reads the fields of one value line; the number read before the first
// failure.
static int read_fields(const char* line, const LineRule& rule, double* v)
{
    int pos = 0;
    for (int i = 0; i < rule.count; i++) {
        const FieldRule& f = rule.f[i];
        if (f.type == 'd') {
            con_field_int(line, &pos, ';', &read_int);
            // Only v[0] to v[i - 1] are filled at this point, so the caller may use no more values
            // than the count returned.
            if (con_error) return i;
            read_int = (int32_t)checked(f, read_int);
            v[i] = read_int;
        } else {
            con_field_real(line, &pos, ';', &read_real);
            if (con_error) return i;
            read_real = checked(f, read_real);
            v[i] = read_real;
        }
    }
    return rule.count;
}

// The other seven bits keep their state, since draw_options and display_options each hold several
// settings.
static void set_bit(uint8_t* flags, int bit, bool on)
{
    *flags = (uint8_t)(on ? (*flags | (1u << bit)) : (*flags & ~(1u << bit)));
}

// Stores the first n values of value line k (1-based); the others keep
// what they hold.
static void store_line(int k, const double* v, int n)
{
// SET skips a value at or past n and converts the double to the type of its target. The test on n
// matters because the entries of v behind a failed field may never have been set.
#define SET(i, target) if (n > (i)) target = (std::remove_reference_t<decltype(target)>)v[i]
    switch (k) {
    case 1: SET(0, cursor_size); SET(1, cursor_style); SET(2, view_aspect); break;
    case 2: SET(0, beep_aux_a); SET(1, beep_aux_b); SET(2, beep_level); break;
    case 3: SET(0, file_backup_interval); break;   // the reserved value stays 0
    case 4: SET(0, plot_sel_index); SET(1, prn_matrix_sel_index); SET(2, prn_laser_sel_index); break;
    case 5:
        SET(0, prn_matrix_int); SET(1, prn_matrix_real_a); SET(2, prn_matrix_real_b);
        // Fields 4 and 5 share one word: 43 and 48 give 43 * 256 + 48 = 11056. Each step replaces
        // only its own part, so with n = 4 the low byte keeps its old value.
        if (n > 3) prn_matrix_codes = (prn_matrix_codes & 0xff) | ((int)v[3] << 8);
        if (n > 4) prn_matrix_codes = (prn_matrix_codes & ~0xff) | (int)v[4];
        if (n > 5) prn_matrix_mode = (prn_matrix_mode & ~0xff) | (int)v[5];
        // Field 7 is bit 15 of the word that has field 6 in its low byte: 39 and 1 give 0x8027.
        if (n > 6) prn_matrix_mode = v[6] ? (prn_matrix_mode | 0x8000) : (prn_matrix_mode & ~0x8000);
        SET(7, prn_matrix_flag);
        break;
    case 6:
        SET(0, plot_paper_width); SET(1, plot_paper_height);
        // The file's 1 and 0 are held as 3 and 5; the writer turns 3 back into 1 and any other
        // value into 0.
        if (n > 2) plot_centred_mode = v[2] == 1 ? 3 : 5;
        SET(3, plot_offset_x); SET(4, plot_offset_y);
        break;
    case 7:
        SET(0, prn_laser_dpi); SET(1, prn_laser_width); SET(2, prn_laser_height); SET(3, prn_laser_factor);
        // Held one higher than in the file, as 1 or 2 for 0 or 1; the writer subtracts the 1
        // again.
        if (n > 4) prn_laser_option = (uint8_t)(v[4] + 1);
        break;
    case 8:
        SET(0, cursor_constraint); SET(1, constraint_input_option); SET(2, cursor_step_on);
        SET(3, cursor_step_x); SET(4, cursor_step_y);
        break;
    case 9: SET(0, cursor_kind); SET(1, name_case_mode); break;
    case 10: SET(0, mouse_button_codes[0]); SET(1, mouse_button_codes[1]); SET(2, mouse_button_codes[2]); break;
    case 11:
        if (n > 0) set_bit(&draw_options, 3, v[0] != 0);
        // Three values in two bits: 0 sets bit 1, 2 sets bit 0 and 1 clears both. Both bits are
        // written each time, so no earlier choice is left behind.
        if (n > 1) {
            set_bit(&draw_options, 1, v[1] == 0);
            set_bit(&draw_options, 0, v[1] == 2);
        }
        break;
    case 12:
        if (n > 0) set_bit(&display_options, 0, v[0] != 0);
        if (n > 1) set_bit(&display_options, 4, v[1] != 0);
        if (n > 2) set_bit(&display_options, 6, v[2] != 0);
        break;
    case 13: SET(0, input_delay1); SET(1, input_delay2); SET(2, input_delay3); SET(3, input_timing_choice1); break;
    case 14:
        SET(0, mesh_circle_segs); SET(1, v3d_shades32); SET(2, v3d_shade_contrast); SET(3, v3d_display_mode);
        SET(4, scr_backing_pixmap);
        break;
    case 15:
        SET(0, cat_view_width); SET(1, cat_view_opt1); SET(2, cat_view_opt2); SET(3, cat_view_rows);
        SET(4, cat_view_opt3);
        break;
    case 16: SET(0, v3d_edge_kind); SET(1, mesh_small_arcs); break;
    case 17:
        SET(0, sol_move_panel_opt); SET(1, sol_move_dlg_dx); SET(2, sol_move_dlg_dy); SET(3, sol_move_show_opt);
        SET(4, sol_move_drag_opt);
        break;
    case 18: SET(0, plot_dialect); SET(1, plot_ip_flag); SET(2, plot_linetype_len); break;
    case 19: SET(0, prof_pick_ref_point); SET(1, prof_pick_dir_point); break;
    case 20: SET(0, v3d_colour_by_root); break;
    case 21: SET(0, plot_use_dash); break;
    case 22: SET(0, v3d_rot_proportional); SET(1, v3d_rot_sensitivity); break;
    case 23:
        SET(0, v3d_gl_flags); SET(1, v3d_rot_shaded); SET(2, v3d_gl_depth32); SET(3, v3d_gl_double_buffer);
        SET(4, v3d_gl_no_cache);
        break;
    case 24: SET(0, sel_window_preset); break;
    case 25:
        SET(0, win_tool_beside); SET(1, v3d_dlg_dx); SET(2, v3d_dlg_dy);
        SET(3, v3d_axono_angles[0]); SET(4, v3d_axono_angles[1]); SET(5, v3d_axono_angles[2]);
        break;
    case 26: SET(0, mesh_dlg_dx); SET(1, mesh_dlg_dy); break;
    case 27: SET(0, sol_place_like_last); break;
    case 28: SET(0, sys_conf_version); break;
    case 29: SET(0, lev_auto_level); break;
    case 30: SET(0, link_options); break;
    case 31: SET(0, v3d_rot_steps[0]); SET(1, v3d_rot_steps[1]); SET(2, v3d_rot_steps[2]); break;
    case 32: SET(0, dwb_load_notice); break;
    case 33: for (int i = 0; i < 4; i++) SET(i, sel_window_modes[i]); break;
    case 34: SET(0, evt_hint_mode); SET(1, input_slider1); SET(2, input_slider2); break;
    default: break;
    }
#undef SET
}

// The values a faulty line 13 to 18 gives all its settings.
static const double tolerant_fallback[6][5] = {
    {500, 500, 300, 1}, {32, 0, 0.66, 3, 0}, {70, 0, 1, -1, 1}, {0, 0}, {10, 200, -80, 0, 1}, {0, 0, 528},
};

// Built-in values of lines 14 to 34 (line 34 apart: see con_read_system).
static void builtin_tolerant()
{
    for (int k = 14; k <= 18; k++)
        store_line(k, tolerant_fallback[k - 13], 5);
    static const double l19_33[][6] = {
        {1, 0}, {0}, {0}, {0, 0.05}, {0, 1, 0, 1, 0}, {0}, {1, 200, -80, 30, 30, 0}, {200, -80}, {1},
        {0}, {0}, {7}, {5, 10, 20}, {1}, {1, 1, 1, 1},
    };
    // Rows with fewer than six values are filled up with zeros and store_line takes only the
    // fields its line has, so 6 fits every row.
    for (int k = 19; k <= 33; k++)
        store_line(k, l19_33[k - 19], 6);
}

// Built-in values of lines 1 to 13, over the cleared block.
static void builtin_strict()
{
    static const double l1_13[][8] = {
        {4, 2, 1.57}, {150, 1600, 50}, {0, 0}, {0, 0, 0}, {500, 320, 0.3333, 43, 48, 39, 1, 1},
        {32000, 22864, 0, 0, 0}, {300, 190, 270, 1, 0}, {0, 1, 0, 1, 1}, {1, 0}, {0, 0, 0}, {0, 1},
        {0, 1, 0}, {0, 500, 300, 1},
    };
    for (int k = 1; k <= 13; k++)
        store_line(k, l1_13[k - 1], 8);
}

// Has to run before the strict lines are stored, because store_line merges some fields into words
// whose other bits it keeps. It leaves view_aspect at 0, which must be replaced before
// con_read_system divides by it.
static void clear_strict()
{
    memset(sys_settings, 0, sizeof sys_settings);
    cursor_size = 0;
    view_aspect = 0;
    beep_aux_a = beep_aux_b = beep_level = 0;
    file_backup_interval = 0;
    plot_sel_index = prn_matrix_sel_index = prn_laser_sel_index = 0;
    prn_matrix_int = prn_matrix_codes = prn_matrix_mode = prn_matrix_flag = 0;
    prn_matrix_real_a = prn_matrix_real_b = 0;
    plot_paper_width = plot_paper_height = plot_offset_x = plot_offset_y = 0;
    prn_laser_dpi = 0;
    prn_laser_width = prn_laser_height = prn_laser_factor = 0;
    cursor_step_x = cursor_step_y = 0;
    input_delay1 = input_delay2 = input_delay3 = input_timing_choice1 = 0;
}

void con_read_system()
{
    clear_strict();
    builtin_tolerant();
    int hint_mode = evt_hint_mode, slider1 = input_slider1, slider2 = input_slider2;
    const double line34_builtin[3] = {2, 300, 10000};
    store_line(34, line34_builtin, 3);
    snprintf(cat_tlist_file, sizeof cat_tlist_file, "stand.xms");
    snprintf(attr_defs_file, sizeof attr_defs_file, "stand.ams");
    snprintf(cat_columns_file, sizeof cat_columns_file, "stand.ems");
    read_int = 0;
    read_real = 0;

    bool failed = false;
    con_locate_file("system.con", con_path_buf, 1);
    // When the path would be too long, con_locate_file gives an empty text; the open then fails
    // and the file counts as missing.
    int fd = _open(con_path_buf, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        // This function only adds bits to sys_flags: 4 when the file cannot be opened, 2 and 1
        // when its version is too old.
        sys_flags |= 4;
        sys_conf_version = 0;
        // A missing file leaves the hint settings as they were.
        evt_hint_mode = hint_mode;
        input_slider1 = slider1;
        input_slider2 = slider2;
        failed = true;
        con_line_no = 0;
    } else {
        // Paired with the con_load_text call with 0 after _close, which is also reached when a
        // strict line fails.
        con_load_text(1, fd, SYS_FILE_LIMIT);
        sys_go_on = 1;
        con_line_no = 0;
        con_error = 0;
        char line[CON_LINE_SIZE];
        double v[FIELDS_MAX];
        for (int k = 1; k <= STRICT_LINES && !failed; k++) {
            con_read_line(1, fd, line);
            int n = con_error ? 0 : read_fields(line, sys_lines[k - 1], v);
            // The values before a failure are stored too, but the failed branch then clears and
            // replaces them, so no half-read strict line remains.
            store_line(k, v, n);
            failed = n < sys_lines[k - 1].count;
        }
        if (!failed) {
            int version = 0;
            for (int k = 13; k <= SYS_LINES; k++) {
                con_read_line(1, fd, line);
                const LineRule& rule = sys_lines[k - 1];
                int n = con_error ? 0 : read_fields(line, rule, v);
                if (n == rule.count)
                    store_line(k, v, n);
                else if (k <= 18)
                    store_line(k, tolerant_fallback[k - 13], 5);
                else if (k != 31 && k != 28)
                    store_line(k, v, n);
                if (k == 28)
                    version = n == 1 ? (int)v[0] : 0;
                if (n < rule.count && k <= 15)
                    sys_go_on = 1;
                // Each of these lines is judged alone, so the error of one must not reach the test
                // for the next.
                con_error = 0;
            }
            // Both comparisons use the number as it was read; only the stored one drops to 0 below
            // 1000. A version of 999 is compared as 999 and kept as 0.
            if (version < sys_menu_version) sys_flags |= 2;
            if (version < sys_upgrade_version) sys_flags |= 1;
            sys_conf_version = version < 1000 ? 0 : version;
        }
        _close(fd);
        con_load_text(0, fd, 0);
    }
    if (failed) {
        sys_log("file system.con : error on line %d\n", con_line_no < 0 ? 0 : con_line_no);
        clear_strict();
        builtin_strict();
        if (fd >= 0) {
            sys_conf_version = 0;
            builtin_tolerant();
            store_line(34, line34_builtin, 3);
        }
    }
    sys_go_on = 1;
    con_error = 0;

    view_aspect_inv = 1.0 / view_aspect;
    cursor_size_active = cursor_size;
    sys_copy_pick_aperture();
    display_options |= 0x38;
    sys_settings[SYS_SET_RUBBER_CIRCLE] = 1;
    // Byte 6 becomes the lowest byte: 1, 2, 3, 0 give 0x00030201. The casts come before the shifts
    // so that the shift by 24 is not done in a signed int.
    sys_mouse_word = (uint32_t)sys_settings[6] | (uint32_t)sys_settings[7] << 8 |
                     (uint32_t)sys_settings[8] << 16 | (uint32_t)sys_settings[9] << 24;
    constraint_input_active = constraint_input_option == 1 && cursor_constraint;
}

// Returns the descriptor to pass to con_end_read, or -1 with nothing loaded and nothing to end.
// The mode must be one that con_locate_file knows; with another, con_path_buf would keep the path
// of an earlier read and that file would be opened.
int con_begin_read(const char* name, int mode, int32_t limit)
{
    con_locate_file(name, con_path_buf, mode);
    if (_access(con_path_buf, 4) != 0)
        return -1;
    int fd = _open(con_path_buf, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    con_load_text(1, fd, limit);
    sys_go_on = 1;
    con_line_no = 0;
    con_error = 0;
    return fd;
}

// Also resets con_line_no and con_error, so a caller that wants to report a read error has to look
// at them before this call.
void con_end_read(int fd)
{
    _close(fd);
    con_load_text(0, fd, 0);
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
}

// Called with the path when con_begin_write_told or con_end_write_told fails; while it is null,
// the log alone tells of the failure.
void (*con_write_failed_hook)(const char* path);

// The file being written: a temporary beside it until con_end_write puts it
// in its place, so that a write that fails leaves the old file whole.
static FileSafe con_out = {-1, 0, "", "", nullptr};

// Sends the fio output to the temporary file. con_out and fio_out_fd are shared, so one file must
// be ended before the next is begun. After -1 the output has not been redirected, and
// con_end_write must not follow.
int con_begin_write(const char* path)
{
    if (!path[0])
        return -1;
    if (!file_safe_open(&con_out, path))
        return -1;
    fio_out_fd = con_out.fd;
    fio_text_buffer(1);
    fio_write_err = FIO_ERR_SOFT;
    return 0;
}

int con_end_write(const char* path)
{
    // Comes before the error test, so that a failure in this last output is counted as well.
    fio_text_newline(fio_out_fd, 1);
    bool failed = fio_write_err == FIO_ERR_FAILED;
    fio_text_buffer(0);
    // file_safe_finish stands first in the expression, so it runs after a failed write too; its
    // second argument tells it whether the new file may take the place of the old one.
    failed = !file_safe_finish(&con_out, !failed) || failed;
    fio_out_fd = -1;
    if (failed) {
        sys_log("file %s : write error\n", path);
        return -1;
    }
    return 0;
}

void con_tell_write_failed(const char* path)
{
    if (con_write_failed_hook)
        con_write_failed_hook(path);
}

int con_begin_write_told(const char* path)
{
    if (con_begin_write(path) == 0)
        return 0;
    // con_begin_write returns -1 without a log line, so it is written here. con_end_write logs its
    // own failure, which is why con_end_write_told only calls the hook.
    sys_log("file %s : cannot be created\n", path);
    con_tell_write_failed(path);
    return -1;
}

int con_end_write_told(const char* path)
{
    if (con_end_write(path) == 0)
        return 0;
    con_tell_write_failed(path);
    return -1;
}

void con_write_fmt(const char* format, ...)
{
    char line[CON_LINE_SIZE];
    va_list ap;
    va_start(ap, format);
    // Text longer than CON_LINE_SIZE - 1 characters is cut here.
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    con_write_line(line);
}

int con_write_system()
{
    char path[SYS_DIR_SIZE];
    // Copied because con_user_path returns a static buffer that its next call overwrites, while
    // the path is needed until the file is ended.
    snprintf(path, sizeof path, "%s", con_user_path("system.con"));
    if (con_begin_write_told(path) != 0)
        return -1;
    // Comment lines after each value line (message numbers), 0 ends a group.
    static const int after[SYS_LINES][5] = {
        {MSG(3399)}, {MSG(3400)}, {MSG(3401)}, {MSG(3402), MSG(3403), MSG(3404), MSG(3405)},
        {MSG(3406), MSG(3407)}, {MSG(3408), MSG(3409)}, {MSG(3410)}, {MSG(3411)}, {MSG(3412)}, {MSG(3413)},
        {MSG(3414)}, {MSG(3427), MSG(3428)}, {MSG(3607), MSG(3834), MSG(3835), MSG(4897)}, {MSG(4078)},
        {MSG(4146)}, {MSG(4325), MSG(4339)}, {MSG(4352)}, {MSG(4693)}, {MSG(4894)}, {MSG(4884), MSG(4885)},
        {MSG(5344)}, {MSG(5356), MSG(5357)}, {MSG(5721)}, {MSG(5856)}, {MSG(5865)}, {MSG(5909)}, {MSG(5942)},
        {MSG(5970)}, {MSG(6052)}, {MSG(6471)}, {MSG(6491)}, {MSG(6494)}, {MSG(6726)}, {0},
    };
    con_write_msg_line(MSG(3397));
    fio_text_newline(fio_out_fd, 0);
    con_write_msg_line(MSG(3398));
    // The file holds no names, so the reader knows a setting only by its line and place; each case
    // must match store_line and undo its packing. Reals go out with %g, which keeps six
    // significant digits: 123.45678 comes back as 123.457.
    for (int k = 1; k <= SYS_LINES; k++) {
        switch (k) {
        case 1: con_write_fmt("%d;%d;%g", cursor_size, cursor_style, view_aspect); break;
        case 2: con_write_fmt("%d;%d;%d", beep_aux_a, beep_aux_b, beep_level); break;
        case 3: con_write_fmt("%d;%d", file_backup_interval, 0); break;
        case 4: con_write_fmt("%d;%d;%d", plot_sel_index, prn_matrix_sel_index, prn_laser_sel_index); break;
        case 5:
            con_write_fmt("%d;%g;%g;%d;%d;%d;%d;%d", prn_matrix_int, prn_matrix_real_a, prn_matrix_real_b,
                          (prn_matrix_codes >> 8) & 0xff, prn_matrix_codes & 0xff, prn_matrix_mode & 0xff,
                          (prn_matrix_mode & 0x8000) ? 1 : 0, prn_matrix_flag);
            break;
        case 6:
            // The paper sizes are doubles in memory but integer fields in the file, so they are
            // cast and lose any fraction.
            con_write_fmt("%d;%d;%d;%g;%g", (int)plot_paper_width, (int)plot_paper_height,
                          plot_centred_mode == 3 ? 1 : 0, plot_offset_x, plot_offset_y);
            break;
        case 7:
            con_write_fmt("%d;%g;%g;%g;%d", prn_laser_dpi, prn_laser_width, prn_laser_height, prn_laser_factor,
                          prn_laser_option - 1);
            break;
        case 8:
            con_write_fmt("%d;%d;%d;%g;%g", cursor_constraint, constraint_input_option, cursor_step_on,
                          cursor_step_x, cursor_step_y);
            break;
        case 9: con_write_fmt("%d;%d", cursor_kind, name_case_mode); break;
        case 10: con_write_fmt("%d;%d;%d", mouse_button_codes[0], mouse_button_codes[1], mouse_button_codes[2]); break;
        case 11:
            // Bit 1 is tested first and gives 0; otherwise bit 0 gives 2, and neither bit gives 1.
            con_write_fmt("%d;%d", (draw_options >> 3) & 1, (draw_options & 2) ? 0 : (draw_options & 1) ? 2 : 1);
            break;
        case 12:
            con_write_fmt("%d;%d;%d", display_options & 1, (display_options >> 4) & 1, (display_options >> 6) & 1);
            break;
        case 13: con_write_fmt("%d;%d;%d;%d", input_delay1, input_delay2, input_delay3, input_timing_choice1); break;
        case 14:
            con_write_fmt("%d;%d;%g;%d;%d", mesh_circle_segs, v3d_shades32, v3d_shade_contrast, v3d_display_mode,
                          scr_backing_pixmap);
            break;
        case 15:
            con_write_fmt("%d;%d;%d;%d;%d", cat_view_width, cat_view_opt1, cat_view_opt2, cat_view_rows,
                          cat_view_opt3);
            break;
        case 16: con_write_fmt("%d;%d", v3d_edge_kind, mesh_small_arcs); break;
        case 17:
            con_write_fmt("%d;%d;%d;%d;%d", sol_move_panel_opt, sol_move_dlg_dx, sol_move_dlg_dy, sol_move_show_opt,
                          sol_move_drag_opt);
            break;
        case 18: con_write_fmt("%d;%d;%g", plot_dialect, plot_ip_flag, plot_linetype_len); break;
        case 19: con_write_fmt("%d;%d", prof_pick_ref_point, prof_pick_dir_point); break;
        // The reader takes only the first of these four fields.
        case 20: con_write_fmt("%d;0;0;0", v3d_colour_by_root); break;
        // The four constants fill the fields that the reader checks but does not store, so the
        // line has the five fields its rule counts.
        case 21: con_write_fmt("%d;1000;2500;1000;300", plot_use_dash); break;
        case 22: con_write_fmt("%d;%g", v3d_rot_proportional, v3d_rot_sensitivity); break;
        case 23:
            con_write_fmt("%d;%d;%d;%d;%d", v3d_gl_flags, v3d_rot_shaded, v3d_gl_depth32,
                          v3d_gl_double_buffer, v3d_gl_no_cache);
            break;
        case 24: con_write_fmt("%d", sel_window_preset); break;
        case 25:
            con_write_fmt("%d;%d;%d;%g;%g;%g", win_tool_beside, v3d_dlg_dx, v3d_dlg_dy, v3d_axono_angles[0],
                          v3d_axono_angles[1], v3d_axono_angles[2]);
            break;
        case 26: con_write_fmt("%d;%d", mesh_dlg_dx, mesh_dlg_dy); break;
        case 27: con_write_fmt("%d", sol_place_like_last); break;
        // Writes the program's own version, so the next read compares that number and not the one
        // of the file read before.
        case 28: con_write_fmt("%d", sys_version_number); break;
        case 29: con_write_fmt("%d", lev_auto_level); break;
        case 30: con_write_fmt("%d", link_options); break;
        case 31: con_write_fmt("%g;%g;%g", v3d_rot_steps[0], v3d_rot_steps[1], v3d_rot_steps[2]); break;
        case 32: con_write_fmt("%d", dwb_load_notice); break;
        case 33:
            con_write_fmt("%d;%d;%d;%d", sel_window_modes[0], sel_window_modes[1], sel_window_modes[2],
                          sel_window_modes[3]);
            break;
        case 34: con_write_fmt("%d;%d;%d", evt_hint_mode, input_slider1, input_slider2); break;
        default: break;
        }
        fio_text_newline(fio_out_fd, 0);
        for (int m : after[k - 1])
            if (m) con_write_msg_line(m);
    }
    fio_text_newline(fio_out_fd, 0);
    return con_end_write_told(path);
}
