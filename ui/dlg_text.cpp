// Text files as display lines for dialog lists (tabs expanded, control
// characters dropped or kept, picture lines of help texts turned into bands
// of picture rows), the plain text viewer, and the pictures of help texts
// rendered once into pixmaps.
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/drw_slots.h"
#include "model2d/pal_cells.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg_macro.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"
#include "core/msg_format.h"

// Turns text files into one block of NUL-ended display lines, shows such a block in a paged
// viewer, and draws the pictures of help texts into pixmaps. dlg_load_text_lines does the reading;
// the viewer calls it with pictures off and hands the block to a list item. With pictures on, a
// picture line becomes several rows that name an entry of dlg_text_pictures and an offset in it,
// and dlg_render_picture fills that entry's pixmap once. A load that finds pictures replaces the
// whole table, so rows from an earlier text no longer match it.
TextPicture* dlg_text_pictures;
int32_t dlg_text_picture_count;

namespace {

// Growing output block. put does not check for room, so need has to come first; need may move the
// block, so positions are kept as offsets and not as pointers.
struct Lines {
    char* buf = nullptr;
    size_t cap = 0, used = 0;
    void need(size_t extra)
    {
        while (used + extra > cap) {
            cap += 2048;
            buf = (char*)realloc(buf, cap);
            if (!buf) sys_fatal_exit(msg_text(MSG(3429)), 1);
        }
    }
    void put(char c) { buf[used++] = c; }
};

}   // namespace

// Returns a block the caller frees, or null if the file cannot be read or is larger than
// size_limit; a negative limit means none. Bit 1 of flags asks for pictures on entry. On return
// bit 1 means that a line is wider than 160 and bit 2 that the file is empty.
char* dlg_load_text_lines(const char* name, int* line_count, int* width, int* flags, long size_limit, int tab_width,
                          int keep_control, int* length)
{
    // Has to be read before flags is cleared for its second use as a result.
    bool pictures = (*flags & 1) != 0;
    *line_count = *width = *length = 0;
    *flags = 0;
    if (tab_width < 1) tab_width = 1;
    FILE* f = fopen(name, "rb");
    if (!f) return nullptr;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    if (size < 0 || (size_limit >= 0 && size > size_limit)) {
        fclose(f);
        return nullptr;
    }
    if (size == 0) *flags |= 2;
    // The reserve keeps the size above zero for an empty file, where malloc(0) may return null and
    // would pass for lack of memory.
    unsigned char* bytes = (unsigned char*)malloc((size_t)size + 64);
    if (!bytes) sys_fatal_exit(msg_text(MSG(3429)), 1);
    size_t got = fread(bytes, 1, (size_t)size, f);
    fclose(f);
    Lines out;
    // A first guess that leaves room for expanded tabs and the NULs: 1000 bytes give 1801. need
    // enlarges it where that is too little.
    out.cap = (size_t)(size * 1.8) + 1;
    out.buf = (char*)malloc(out.cap);
    if (!out.buf) sys_fatal_exit(msg_text(MSG(3429)), 1);
    TextPicture* table = nullptr;
    int table_size = 0, table_used = 0;
    if (pictures) {
        table_size = 64;
        table = (TextPicture*)calloc(table_size, sizeof(TextPicture));
    }
    int lines = 0, widest = 0;
    size_t line_start = 0;
    bool at_line_start = false;
    auto end_line = [&]() {
        // Measured before the NUL is added, so the width counts characters only, tabs already
        // expanded.
        int w = (int)(out.used - line_start);
        if (w > widest) widest = w;
        out.need(1);
        out.put(0);
        lines++;
        line_start = out.used;
    };
    for (size_t i = 0; i < got; i++) {
        unsigned char c = bytes[i];
        // Covers the most one input byte can put out, a tab of tab_width spaces. Picture rows ask
        // for their own room.
        out.need((size_t)tab_width + 8);
        // A line "##D valve" names the file valve.dwb in sys_help_dir. The name ends at the first
        // blank or other byte outside '!' to '~', and the rest of the line is ignored.
        if (pictures && at_line_start && got - i >= 6 && !memcmp(bytes + i, "##D ", 4)) {
            size_t j = i + 4, n0 = j;
            while (j < got && bytes[j] >= '!' && bytes[j] <= '~') j++;
            char path[400];
            int n = snprintf(path, sizeof path, "%s%.*s.dwb", sys_help_dir, (int)(j - n0), (const char*)bytes + n0);
            while (j < got && bytes[j] != '\n') j++;
            i = j;   // the line feed (or the end) ends the skipped line
            // A picture whose path would not fit is dropped like an unreadable one.
            if (n > 0 && n <= 179 && _access(path, 4) == 0) {
                if (table_used + 2 >= table_size) {
                    table_size += 64;
                    table = (TextPicture*)realloc(table, table_size * sizeof(TextPicture));
                    memset(table + table_used, 0, (table_size - table_used) * sizeof(TextPicture));
                }
                TextPicture& p = table[table_used];
                memset(&p, 0, sizeof p);
                snprintf(p.file_name, sizeof p.file_name, "%s", path);
                int row_h = char_height + 6;
                p.width = 63 * char_width;
                // The height is about half the width, rounded to whole list rows. With characters
                // of 8 by 16, the width is 504 and a row 22, so 252 / 22 = 11.45 gives 11 rows and
                // a height of 242.
                int rows = row_h > 0 ? (int)((double)(p.width / 2) / row_h + 0.5) : 0;
                p.rows = rows;
                p.height = rows * row_h;
                for (int r = 0; r < rows; r++) {
                    char row[40];
                    // Each row holds the picture's index and its own pixel offset: "#$0 0", "#$0
                    // 22", "#$0 44" for the first picture with rows of 22.
                    int k = snprintf(row, sizeof row, "#$%d %d", table_used, r * row_h);
                    out.need((size_t)k + 8);
                    memcpy(out.buf + out.used, row, k);
                    out.used += k;
                    end_line();
                }
                table_used++;
            }
            at_line_start = true;
            continue;
        }
        if (c == '\n') {
            end_line();
            at_line_start = true;
            continue;
        }
        // Dropped wherever it stands, so files with CR LF and with LF alone give the same lines.
        if (c == '\r') continue;
        at_line_start = false;
        if (c == '\t') {
            // A tab is a fixed number of spaces here, whatever column it starts in.
            for (int t = 0; t < tab_width; t++) out.put(' ');
        } else if (c >= 1 && c < 32 && !keep_control) {
            continue;
        } else {
            out.put((char)c);
        }
    }
    // A last line without a line feed is ended and counted like the others.
    if (out.used > line_start) end_line();
    free(bytes);
    *line_count = lines;
    *length = (int)out.used;
    *width = size_limit == -2 ? (int)out.used : widest;
    if (widest > 160) *flags |= 1;
    if (pictures) {
        // The old table and its pixmaps go only when this text brought pictures; otherwise they
        // stay as they were.
        if (table_used) {
            for (int i = 0; i < dlg_text_picture_count; i++)
                if (dlg_text_pictures[i].pixmap) XFreePixmap(x_display, dlg_text_pictures[i].pixmap);
            free(dlg_text_pictures);
            dlg_text_pictures = (TextPicture*)realloc(table, table_used * sizeof(TextPicture));
            dlg_text_picture_count = table_used;
        } else {
            free(table);
        }
    }
    return out.buf;
}

// Kind 1 puts the file's name above the list, kind 2 a catalogue text; other kinds show no label.
void dlg_view_text_file(const char* name, int kind)
{
    int count = 0, width = 0, flags = 0, length = 0;
    char* lines = dlg_load_text_lines(name, &count, &width, &flags, 524288, 2, 0, &length);
    char line[400];
    if (!lines) {
        msg_format(line, sizeof line, MSG(2882), "s", name);
        dlg_message(line, 0);
        return;
    }
    // The NULs between the lines go through the table as well, so its entry 0 has to be 0 for the
    // lines to stay apart.
    for (int i = 0; i < length; i++) lines[i] = (char)cp_input_table[(uint8_t)lines[i]];
    if (flags & 3) {
        msg_format(line, sizeof line, (flags & 1) ? MSG(2883) : MSG(2884), "s", name);
        dlg_message(line, 0);
        free(lines);
        return;
    }
    int rows = count < 5 ? 5 : count > 20 ? 20 : count;
    if (width > 65) width = 65;
    bool macro = mac_playing || mac_recording;
    DialogForm* f = dlg_new(msg_text(MSG(2885)));
    if (kind == 1) dlg_add_label(&f, name, 40, -1);
    if (kind == 2) dlg_add_label(&f, msg_text((sys_flags & 1) ? MSG(5944) : MSG(5943)), 40, -1);
    int i_list = dlg_add_text_list(&f, lines, width, rows, 0, count, 0, nullptr, -1);
    dlg_add_row_break(&f);
    // Cancel gets the focus only when sys_flags is set and no macro runs; otherwise the step-back
    // button has it. Under a macro the other three buttons are disabled.
    bool cancel_default = sys_flags != 0 && !macro;
    int off = macro ? DLG_F_DISABLED : 0;
    int i_up = dlg_add_button(&f, 3, "PgUp", "", 0, 0, 4, 1, off, -1);
    int i_down = dlg_add_button(&f, 3, "PgDn", "", 0, 0, 4, 2, off, -1);
    int i_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, cancel_default ? 0 : DLG_F_FOCUS, -1);
    int i_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, cancel_default ? DLG_F_FOCUS : off, -1);
    int mode = 2, item, value, top = 0;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        bool fired = value != -1;
        if ((fired && item == i_back) || inp_back) {
            sys_go_on = 0;
            inp_back = 1;
            mode = 0;
        } else if (fired && item == i_cancel) {
            sys_go_on = 0;
            inp_break = 1;
            mode = 0;
        } else if (fired && (item == i_up || item == i_down)) {
            int32_t t = top;
            // The list may have been scrolled directly, so the page step starts from the row it
            // shows now.
            dlg_get_value(f, &t, nullptr, DLG_WHAT_TOP, i_list);
            top = t;
            // With 100 lines and 20 rows this is 80, and PgDn from 70 stops there. With 3 lines in
            // 5 rows it is -2, and PgDn does nothing.
            int last = count - rows;
            if (item == i_up && top > 0) top = top - rows < 0 ? 0 : top - rows;
            else if (item == i_down && top < last) top = top + rows > last ? last : top + rows;
            dlg_add_text_list(&f, lines, width, rows, top, count, 0, nullptr, i_list);
        }
        if (mode) dlg_check_cancel(&mode, item, i_back, 1);
    }
    // Each page turn passes the lines to the list again, so they must last until the dialog has
    // closed.
    free(lines);
    // Under a macro the viewer ends as a step back, whichever way it was left.
    if (macro) {
        sys_go_on = 0;
        inp_back = 1;
        inp_pending_key = 0;
    }
}

// Draws a picture on first use, through the hooks in dlg_std_host. The entry is marked rendered
// even if no pixmap or no hook was there, so it is not tried again.
void dlg_render_picture(TextPicture* p)
{
    if (!p || p->rendered || !x_display || !main_window || p->width < 1 || p->height < 1) return;
    void* context = malloc(drw_slot_record_size);
    DrwScreenSlot screen;
    drw_slot_save_restore(context, 0, 0);
    drw_slot_screen(&screen, 0);
    XGcRec *gc = scr_gc, *dash = scr_gc_dash, *dash_arc = scr_gc_dash_arc;
    int32_t cells[256];
    memcpy(cells, pal_cell_of_colour, sizeof cells);
    // The picture is drawn in one colour.
    for (int k = 1; k < 256; k++) pal_cell_of_colour[k] = 1;
    p->pixmap = XCreatePixmap(x_display, main_window, p->width, p->height, pal_display_depth);
    if (p->pixmap && dlg_std_host.pixmap_gcs && dlg_std_host.read_preview) {
        dlg_std_host.pixmap_gcs(p->pixmap);
        // The panel colour needs the saved cells, because the live table now gives 1 for colours 1
        // to 255.
        XSetForeground(x_display, scr_gc, pal_pixel_of_cell[cells[pal_panel_colour]]);
        XFillRectangle(x_display, p->pixmap, scr_gc, 0, 0, p->width, p->height);
        XSetForeground(x_display, scr_gc, 0);
        win_set_drawable(p->pixmap);
        drawing_window = p->pixmap;
        view_set_area(p->width - 1, p->height - 1);
        // The result is not looked at: a file that cannot be read leaves a pixmap in the panel
        // colour.
        dlg_std_host.read_preview(p->file_name, 1);
        XFreeGC(x_display, scr_gc);
        XFreeGC(x_display, scr_gc_dash);
        XFreeGC(x_display, scr_gc_dash_arc);
    }
    p->rendered = 1;
    scr_gc = gc, scr_gc_dash = dash, scr_gc_dash_arc = dash_arc;
    memcpy(pal_cell_of_colour, cells, sizeof cells);
    drw_slot_save_restore(context, 1, 0);
    drw_slot_screen(&screen, 1);
    free(context);
    // Reading the preview set these pens while the pixmap's contexts were in place, so they are
    // set once more now that the screen's are back.
    scr_set_pen(2, 2);
    scr_set_pen(1, 1);
}
