/*
 * Draws the status panel beside the drawing: the current level, a colour and line type sample, the
 * coordinate readouts, the mode letters and the icon group. Row positions come from the font
 * metrics, are kept in one static record, and must be laid out before a row is drawn, which
 * win_status_panel sees to. The drawing helpers work on a shared current drawable, so each public
 * function saves it, switches to the status window and puts it back before it returns. While the
 * 3D view is active the level and coordinate rows are left alone and a hook fills the panel
 * instead.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/geo_kernel.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// 1 shows the pointer relative to the user origin, 2 as offsets from the last point, 3 as radius
// and angle. With another value both readout rows are blanked.
int win_coord_mode = 1;

enum { READOUT_MAX = 100 };

// Text rows hold baselines, while the sample, separator and icon rows hold top or bottom edges.
// level_y doubles as the mark that a layout has been made, since it is zero until then.
struct StatusRows {
    int level_y, sample_top, sample_bottom, x_y, y_y, modes_y, separator_y, icons_y, line_len;
};
static StatusRows rows;

static void layout_rows()
{
    // With a height of 16 and an ascent of 12 the level baseline is 17, the sample spans 23 to 37,
    // the readouts sit at 51 and 68, the mode letters at 85, the separator starts at 91 and the
    // icons at 95. The separator is four pixels thick, so the icons begin right under it.
    const int h = char_height, a = char_ascent;
    rows.level_y = h + 1;
    rows.sample_top = 2 * h - a + 3;
    rows.sample_bottom = 3 * h - a + 1;
    rows.x_y = 3 * h + 3;
    rows.y_y = 4 * h + 4;
    rows.modes_y = 5 * h + 5;
    rows.separator_y = 6 * h - a + 7;
    rows.icons_y = 6 * h - a + 11;
    // One character is left free at the margin: a panel 200 wide with characters 8 wide gives 198
    // / 8 - 1 = 23. The limits below keep the padded line inside panel_line's buffer.
    rows.line_len = char_width ? (panel_width - 2) / char_width - 1 : 0;
    if (rows.line_len > READOUT_MAX) rows.line_len = READOUT_MAX;
    if (rows.line_len < 0) rows.line_len = 0;
}

// Draws text padded with blanks to the panel's line length at a row.
static void panel_line(int y, const char* text)
{
    char line[READOUT_MAX + 1];
    snprintf(line, sizeof line, "%-*.*s", rows.line_len, rows.line_len, text);
    // The old text is wiped over the full cell height, which starts one ascent above the baseline.
    XFillRectangle(x_display, status_window, win_gc_face, char_width, y - char_ascent,
                   rows.line_len * char_width, char_height);
    util_draw_fitted_text(char_width, y, line);
}

void win_show_layer()
{
    if (v3d_active || !status_window) return;
    XDrawableRec* kept = cur_drawable;
    scr_line_flush(0, 0, 0);   // what waits for the drawing goes there first
    win_set_drawable(status_window);
    char name[32];
    int level = drw_header[DRW_HDR_LEVEL];
    // A level number outside the table is shown as a plain number instead of being used as an
    // index.
    if (level >= 0 && level < lev_count()) snprintf(name, sizeof name, "%s", lev_table[level].name);
    else snprintf(name, sizeof name, "%d", level);
    panel_line(rows.level_y, name);
    int x = char_width, w = 2 * char_width, top = rows.sample_top, bottom = rows.sample_bottom;
    int colour = drw_header[DRW_HDR_COLOUR] & 0xff;
    // A colour goes through two tables, colour to cell and cell to pixel, and the pixel picks a
    // ready-made GC.
    XGcRec* fill = win_gc_cell[pal_pixel_of_cell[pal_cell_of_colour[colour]] & 0xff];
    XGcRec* frame = win_gc_cell[pal_pixel_of_cell[pal_cell_of_colour[pal_panel_text_colour]] & 0xff];
    XFillRectangle(x_display, status_window, fill, x, top, w, bottom - top);
    XDrawLine(x_display, status_window, frame, x, top, x + w, top);
    XDrawLine(x_display, status_window, frame, x + w, top, x + w, bottom);
    XDrawLine(x_display, status_window, frame, x + w, bottom, x, bottom);
    XDrawLine(x_display, status_window, frame, x, bottom, x, top);
    int sx = x + w + 7, ex = panel_width - char_width;
    // A panel too narrow for a line to the right of the colour box gets no line sample.
    if (ex > sx) {
        int my = (top + bottom) / 2;
        XFillRectangle(x_display, status_window, win_gc_face, sx, my - 2, ex - sx, 4);
        // The line type belongs to the drawing in progress, so it is kept here and set again after
        // the sample. Type 0 is shown as type 1.
        int type = drw_header[DRW_HDR_LINETYPE] & 7, kept_type = scr_linetype;
        if (type < 1) type = 1;
        // The sample as heavy as the strokes of a tall screen font.
        int width = char_height > 16 ? 2 : 0;
        scr_set_linetype(type);
        if (width) scr_set_line_width(width);
        XGcRec* gc = type == 1 || !scr_native_dash ? scr_gc : scr_gc_dash;
        XSetForeground(x_display, gc, pal_pixel_of_cell[pal_cell_of_colour[pal_panel_text_colour]]);
        if (type == 1 || scr_native_dash) {
            XDrawLine(x_display, status_window, gc, sx, my, ex, my);
        } else {
            // Software dashes carry their phase from one line to the next; starting at zero makes
            // the sample look the same at each redraw. They are flushed while the status window is
            // still the current drawable.
            scr_dash_phase = 0;
            scr_dash_line(sx, my, ex, my);
            scr_dash_flush();
        }
        // The GC is shared with the drawing code, so its foreground goes back to colour 1 and its
        // width to 0.
        XSetForeground(x_display, gc, pal_pixel_of_cell[pal_cell_of_colour[1]]);
        if (width) scr_set_line_width(0);
        scr_set_linetype(kept_type);
    }
    win_set_drawable(kept);
}

// Mode 0 refreshes the two numeric rows and leaves the letters alone. Mode 1 resets those rows to
// bare labels and also draws the letters; other modes draw the letters alone.
void win_show_coords(int mode)
{
    if (v3d_active || !status_window) return;
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(status_window);
    char a[READOUT_MAX + 8] = "", b[READOUT_MAX + 8] = "";
    if (mode == 0) {
        double px = inp_pointer_world[0], py = inp_pointer_world[1];
        if (win_coord_mode == 1) {
            snprintf(a, sizeof a, "x %5.2f", px - view_user_origin[0]);
            snprintf(b, sizeof b, "y %5.2f", py - view_user_origin[1]);
        } else if (win_coord_mode == 2) {
            snprintf(a, sizeof a, "dx %5.2f", px - ed_last_x);
            // The vertical offset can be replaced by a radius (2) or shown without its sign (1).
            double dy = inp_dy_display == 2 ? inp_dy_radius : inp_dy_display == 1 ? std::fabs(py - ed_last_y) : py - ed_last_y;
            snprintf(b, sizeof b, "dy %5.2f", dy);
        } else if (win_coord_mode == 3) {
            double dx = px - ed_last_x, dy = py - ed_last_y, r = std::sqrt(dx * dx + dy * dy);
            snprintf(a, sizeof a, "r %5.2f", r);
            // The angle is in degrees from -180 to 180: offsets 3 and 4 give r 5.00 and a 53.13. A
            // zero radius has no direction and shows 0.
            snprintf(b, sizeof b, "a %5.2f", r == 0 ? 0.0 : std::atan2(dy, dx) * 57.29577951308232);
        }
        a[READOUT_MAX] = b[READOUT_MAX] = 0;
        panel_line(rows.x_y, a);
        panel_line(rows.y_y, b);
    } else {
        if (mode == 1) {
            panel_line(rows.x_y, "x");
            panel_line(rows.y_y, "y");
        }
        // Each letter has a fixed place, so a mode that is off leaves a blank and the others do
        // not shift.
        char letters[8] = "      ";
        int constraint = std::abs(inp_cursor_mode);
        // The sign of the cursor mode is ignored: 2 and -2 both give H.
        if (constraint >= 1 && constraint <= 3) letters[0] = "OHV"[constraint - 1];
        if (inp_step_on) letters[1] = 'S';
        if (blk_open_kind) letters[2] = 'E';   // a block or group open for editing
        if (mac_recording) letters[3] = 'M', letters[4] = 'W';
        else if (mac_playing) letters[3] = 'M', letters[4] = 'R';
        if (cmd_nested) letters[5] = 'M';
        panel_line(rows.modes_y, letters);
    }
    win_set_drawable(kept);
}

void win_status_panel(int mode)
{
    if (!status_window) return;
    // Mode 2 means the metrics may have changed, so the rows are computed again; otherwise an
    // existing layout is reused.
    if (mode == 2 || !rows.level_y) layout_rows();
    XDrawableRec* kept = cur_drawable;
    // win_draw_bevel draws on the current drawable, so the switch has to come first.
    win_set_drawable(status_window);
    win_draw_bevel(0, 0, panel_width - 1, status_height - 1, 1, 0);
    win_show_layer();
    win_show_coords(1);
    if (v3d_active && v3d_hooks.show_buffer) v3d_hooks.show_buffer(2);
    int y = rows.separator_y;
    XDrawLine(x_display, status_window, win_gc_light, 0, y, panel_width, y);
    XDrawLine(x_display, status_window, win_gc_light, 0, y + 1, panel_width, y + 1);
    XDrawLine(x_display, status_window, win_gc_dark, 0, y + 2, panel_width, y + 2);
    XDrawLine(x_display, status_window, win_gc_dark, 0, y + 3, panel_width, y + 3);
    // The sheets are rendered before the icon group below is drawn in mode 2.
    if (mode == 2 && win_status_icons) win_render_icon_sheets();
    if (win_status_icons) menu_icon_group(mode == 2 ? 2 : 1, status_window, win_status_group, rows.icons_y, mode == 2);
    win_set_drawable(kept);
}
