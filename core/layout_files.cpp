// "patch.con", "windows.con", "kbdcodes.con" and "flicons.con".
#include "core/layout_files.h"


#include <cstdio>
#include <cstdlib>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/fio_writer.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"

// Turns small text files into global layout values and key tables, and writes the floating panel
// list back. The readers open with con_begin_read, take lines until enough are read or con_error
// is set, and close with con_end_read. A file that does not open is no error: defaults or an empty
// list take its place. con_read_windows has to run before the two flicons functions, because
// icon_windows_restore, its thirteenth value, decides whether a list is read back and whether
// panels are written.
int sys_patch_flags;
// Start values are those of a missing windows.con, so that a screen opened
// before the file is read (tests, a failed start) has a working layout.
int win_mode = 2;
int win_margin_x = 40, win_margin_y = 40;
int win_pos_x, win_pos_y;
int pal_base_pixel_mode;
int win_keep_position;
int dlg_place_mode;
int dlg_offset_x, dlg_offset_y;
int win_close_protocol;
uint8_t icon_windows_restore;
int32_t win_palette_mode = 2;


// The built-in key symbols (X11 keysyms) and the program's fixed key codes
// of the 58 special keys; the tables start with them.
#define INP_KEYSYMS                                                              \
    65505, 65506, 65507, 65507, 65513, 65513, 65293, 65293,                      \
    65470, 65471, 65472, 65473, 65474, 65475, 65476, 65477, 65478, 65479,        \
    65482, 65483, 65484, 65485, 65486, 65487, 65488, 65489, 65490, 65491,        \
    65379, 65360, 65535, 65367, 65361, 65363, 65307, 65289, 65288, 65481,        \
    65451, 65453, 65450, 47, 65362, 65364, 65456, 65454,                         \
    65457, 65458, 65459, 65460, 65461, 65462, 65463, 65464, 65465,               \
    65365, 65366, 65056
// Entry i here belongs to entry i of INP_KEYSYMS, so an insertion must go into both lists at the
// same place. Codes may repeat: symbols 65289 and 65056 both give 9.
#define INP_KEYCODES                                                             \
    256, 256, 257, 257, 258, 258, 13, 13,                                        \
    187, 188, 189, 190, 191, 192, 193, 194, 195, 196,                            \
    212, 213, 214, 215, 216, 217, 218, 219, 220, 221,                            \
    210, 199, 211, 207, 203, 205, 27, 9, 8, 127,                                 \
    43, 45, 42, 47, 204, 206, 48, 46,                                            \
    49, 50, 51, 52, 53, 54, 55, 56, 57,                                          \
    209, 208, 9

// A list longer than INP_KEYS does not compile, but a shorter one does and leaves zeros at the
// end, so the count and both lists change together.
const int32_t inp_keysym_builtin[INP_KEYS] = {INP_KEYSYMS};
static const int32_t inp_keycode_fixed[INP_KEYS] = {INP_KEYCODES};
int32_t inp_keysym_table[INP_KEYS] = {INP_KEYSYMS};
int32_t inp_keycode_table[INP_KEYS] = {INP_KEYCODES};

// The decimal integer at the start of a whole value line; dflt when it holds
// none.  False at the end of the data.
static bool line_int(int fd, int32_t dflt, int32_t* v)
{
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    if (con_error)
        return false;
    *v = dflt;
    // sscanf leaves v alone when the line does not start with a number, which is how dflt
    // survives.
    sscanf(line, "%d", v);
    return true;
}

void con_read_patch()
{
    sys_patch_flags = 0;
    int fd = con_begin_read("patch.con", 0, 4096);
    if (fd < 0)
        return;
    int32_t v = 0;
    // Each line replaces the value before it, so the last line decides; one without a number gives
    // 0.
    while (line_int(fd, 0, &v))
        sys_patch_flags = v;
    // Bit 4 is cleared whatever the file says: a last line of 7 leaves 3.
    sys_patch_flags &= ~4;
    con_end_read(fd);
}

// The values of a missing or short file: a layout that works on every
// display (palette mode 2 shares the screen's colours).
static void windows_fallback(bool missing)
{
    // A missing file gives mode 2 and margins 40 and 40, a short one mode 1 and margins 40 and 30.
    // Only the short case resets icon_windows_restore.
    win_mode = missing ? 2 : 1;
    win_margin_x = 40;
    win_margin_y = missing ? 40 : 30;
    win_pos_x = win_pos_y = 0;
    pal_base_pixel_mode = 0;
    win_keep_position = 0;
    win_palette_mode = 2;
    dlg_offset_x = dlg_offset_y = 0;
    win_close_protocol = 0;
    if (!missing)
        icon_windows_restore = 0;
}

void con_read_windows()
{
    windows_fallback(true);
    int fd = con_begin_read("windows.con", 1, 16384);
    if (fd >= 0) {
        int32_t v[13];
        int read = 0;
        for (; read < 13; read++) {
            // The defaults for the mode and the margins lie outside what is accepted below, so a
            // line without a number ends up like a bad value: an empty second line gives -1, and
            // the margin becomes 40.
            int32_t dflt = read == 0 ? -3 : (read < 8 ? -1 : 0);
            if (!line_int(fd, dflt, &v[read]))
                break;
        }
        auto in = [](int32_t x, int32_t lo, int32_t hi) { return x >= lo && x <= hi; };
        if (read >= 1) win_mode = (v[0] == -2 || v[0] == -1) ? v[0] : -1;
        if (read >= 2) win_margin_x = v[1] >= 0 ? v[1] : 40;
        if (read >= 3) win_margin_y = v[2] >= 0 ? v[2] : 30;
        if (read >= 4) win_pos_x = in(v[3], 0, 600) ? v[3] : 0;
        if (read >= 5) win_pos_y = in(v[4], 0, 600) ? v[4] : 0;
        if (read >= 6) pal_base_pixel_mode = in(v[5], 0, 2) ? v[5] : 0;
        if (read >= 7) win_keep_position = in(v[6], 0, 1) ? v[6] : 0;
        if (read >= 8) win_palette_mode = 2;
        if (read >= 9) dlg_place_mode = in(v[8], 0, 2) ? v[8] : 0;
        if (read >= 10) dlg_offset_x = in(v[9], -2600, 2600) ? v[9] : 0;
        if (read >= 11) dlg_offset_y = in(v[10], -2600, 2600) ? v[10] : 0;
        if (read >= 12) win_close_protocol = in(v[11], 0, 1) ? v[11] : 0;
        // Only the low byte counts: 257 is taken as 1, while -1 becomes 255 and so 0.
        if (read >= 13) icon_windows_restore = (uint8_t)((v[12] & 0xff) <= 1 ? (v[12] & 0xff) : 0);
        // Done after all values are in, since the positions come before the flag that decides
        // whether they are kept.
        if (!win_keep_position)
            win_pos_x = win_pos_y = 0;
        // Fewer than twelve lines discard the layout values just taken, even good ones. The
        // thirteenth line may be absent; icon_windows_restore then keeps its earlier value.
        if (read < 12)
            windows_fallback(false);
        con_end_read(fd);
    }
    if (opt_nopalette)
        win_palette_mode = 2;
}

// Takes the key symbols from the file only when it has a line for all INP_KEYS keys. With 57
// lines, or no file, the whole table returns to the built-in symbols, so file and built-in entries
// never mix because of a short file.
void con_read_kbdcodes()
{
    int n = 0;
    int fd = con_begin_read("kbdcodes.con", 0, 16384);
    if (fd >= 0) {
        char line[CON_LINE_SIZE];
        for (; n < INP_KEYS; n++) {
            con_read_line(1, fd, line);
            if (con_error)
                break;
            int pos = 0;
            int32_t v = inp_keysym_builtin[n];
            con_field_int(line, &pos, ';', &v);
            inp_keysym_table[n] = v;
        }
        con_end_read(fd);
    }
    if (n < INP_KEYS)
        for (int i = 0; i < INP_KEYS; i++)
            inp_keysym_table[i] = inp_keysym_builtin[i];
    // The file changes symbols only; the codes are set back to the fixed ones on every call.
    for (int i = 0; i < INP_KEYS; i++)
        inp_keycode_table[i] = inp_keycode_fixed[i];
}

int con_read_flicons_list(FloatingPanel* out)
{
    if (!icon_windows_restore)
        return 0;
    int fd = con_begin_read("flicons.con", 1, 8192);
    if (fd < 0)
        return 0;
    int32_t count = 0;
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    int pos = 0;
    con_field_int(line, &pos, ';', &count);
    // Checked before the loop, because count limits the writes into out, which has room for
    // FLICONS_MAX entries.
    if (con_error || count < 1 || count > FLICONS_MAX)
        count = 0;
    for (int k = 0; k < count; k++) {
        FloatingPanel p = {};
        con_read_line(1, fd, line);
        pos = 0;
        con_field_int(line, &pos, ';', &p.x);
        con_field_int(line, &pos, ';', &p.y);
        con_field_int(line, &pos, ';', &p.panel);
        con_field_int(line, &pos, ';', &p.flags);
        // One faulty entry rejects the whole list. Entries already stored in out stay there, so
        // the caller must go by the returned count.
        if (con_error || p.x < -4096 || p.x > 4096 || p.y < -4096 || p.y > 4096 || p.panel < 0 ||
            p.panel > 32768 || p.flags < 0 || p.flags > 16384) {
            count = 0;
            break;
        }
        out[k] = p;
    }
    con_end_read(fd);
    // Reached for good and faulty lists alike, so a list that was opened is used at most once.
    remove(con_path_buf);
    return count;
}

int con_write_flicons_list(const FloatingPanel* panels, int count)
{
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path("flicons.con"));
    if (!icon_windows_restore || count < 0)
        count = 0;
    // The reader refuses a list with a larger count altogether, so 300 panels are cut to the first
    // 255 instead of losing all of them.
    if (count > FLICONS_MAX)
        count = FLICONS_MAX;
    if (con_begin_write_told(path) != 0)
        return -1;
    con_write_msg_line(MSG(5325));
    con_write_msg_line(MSG(5326));
    fio_text_newline(fio_out_fd, 0);
    // The count is written even when it is 0; the reader then returns no panels.
    con_write_fmt("%d", count);
    for (int k = 0; k < count; k++)
        con_write_fmt("%d;%d;%d;%d", panels[k].x, panels[k].y, panels[k].panel, panels[k].flags);
    return con_end_write_told(path);
}
