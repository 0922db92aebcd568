// Command icons: the sheets rendered into pixmaps, the status panel's icon
// group, floating icon panels, the icon press with its fly-out, the hover
// hints, the panel commands of the input routine and "flicons.con".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/layout_files.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/drw_slots.h"
#include "model2d/pal_cells.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"
#include "core/util_text.h"

// Set to 1 once evt_icon_hint has opened its window and back to 0 when its loop is over.
int evt_hint_shown;
XDrawableRec* evt_hint_window;

// ------------------------------------------------------------ commands and cells

static int cell_size() { return icon_size + 4; }

// Looks a command up by its number, which is not its index. Null means no such command; the users
// then draw no icon and take an empty label or command text.
static IconCommand* command_of(int number)
{
    for (int i = 0; i < icon_command_count; i++)
        if (icon_commands[i].number == number) return &icon_commands[i];
    return nullptr;
}

static IconCommand* current_of(const IconGroup& g) { return command_of(g.current); }

void win_draw_group_mark(const int* r, XDrawableRec* d)
{
    // The lines form a filled triangle in the lower right corner. At icon_size 24, n is 6: the
    // first runs from (x1 - 8, y1 - 2) to (x1 - 2, y1 - 8), the last from (x1 - 3, y1 - 2) to (x1
    // - 2, y1 - 3).
    int n = icon_size < 20 ? 4 : icon_size <= 27 ? 6 : 7;
    int x1 = r[2], y1 = r[3];
    for (int i = 0; i < n; i++) XDrawLine(x_display, d, win_gc_colour34, x1 + i - n - 2, y1 - 2, x1 - 2, y1 + i - n - 2);
}

// Copies an icon's square from its sheet to (x, y) of d.
static void draw_icon(const IconCommand* c, XDrawableRec* d, int x, int y)
{
    // Without a command, a valid sheet or a rendered pixmap nothing is copied, and the cell keeps
    // its plain face.
    if (!c || c->sheet < 0 || c->sheet >= icon_sheet_count) return;
    const IconSheet& s = icon_sheets[c->sheet];
    if (!s.pixmap) return;
    if (pal_coloured_icons)
        XCopyArea(x_display, s.pixmap, d, scr_gc_text, c->pixel_x, c->pixel_y, icon_size, icon_size, x, y);
    else
        XCopyPlane(x_display, s.pixmap, d, scr_gc_text, c->pixel_x, c->pixel_y, icon_size, icon_size, x, y, 1);
}

static void draw_cell(const IconGroup& g, const int* rect, XDrawableRec* d, int pressed)
{
    // Rectangles include their last row and column, hence the + 1. The icon goes two pixels in,
    // which centres it in a cell of icon_size + 4.
    XFillRectangle(x_display, d, win_gc_face, rect[0], rect[1], rect[2] - rect[0] + 1, rect[3] - rect[1] + 1);
    draw_icon(current_of(g), d, rect[0] + 2, rect[1] + 2);
    if (g.count > 1) win_draw_group_mark(rect, d);
    win_draw_bevel_rect_in(rect, 1, pressed ? 0 : 1, d);
}

static void cell_rect(int x, int y, int* r)
{
    r[0] = x;
    r[1] = y;
    r[2] = x + cell_size() - 1;
    r[3] = y + cell_size() - 1;
}

// ------------------------------------------------------------ sheets

void win_render_icon_sheets()
{
    // The positions in the sheets depend on icon_size, so this runs again whenever the size
    // changes. It comes before the display test, so they are set even while nothing can be
    // rendered.
    for (int i = 0; i < icon_command_count; i++) {
        icon_commands[i].pixel_x = icon_commands[i].column * icon_size;
        icon_commands[i].pixel_y = icon_commands[i].row * icon_size;
    }
    if (!x_display || !main_window) return;
    // The hook frees through x_display, so it is set only after the display is known to exist.
    con_free_sheet_pixmap = [](XDrawableRec* p) { XFreePixmap(x_display, p); };
    PixmapDrawing keep;
    scr_pixmap_begin(&keep);
    // Pen colours 1..9 draw in the icon colours; a one-bit sheet draws every
    // colour as 1 on 0.
    for (int k = 1; k <= 9; k++) pal_cell_of_colour[k] = keep.cells[29 + k];
    if (!pal_coloured_icons) {
        for (int k = 0; k < 256; k++) pal_pixel_of_cell[k] = 1;
        pal_pixel_of_cell[pal_cell_of_colour[0]] = 0;
    }
    for (int i = 0; i < icon_sheet_count; i++) {
        IconSheet& s = icon_sheets[i];
        if (s.pixmap) XFreePixmap(x_display, s.pixmap);
        // Cleared before the tests below: a sheet that is skipped must not keep the pixmap just
        // freed, as draw_icon takes any non-null one.
        s.pixmap = nullptr;
        s.pixmap_made = 0;
        bool used = false;
        // A sheet that no command uses is not rendered.
        for (int c = 0; c < icon_command_count && !used; c++) used = icon_commands[c].sheet == i;
        if (!used || !s.present) continue;
        int w = s.columns * icon_size, h = s.rows * icon_size;
        // The depth has to match draw_icon, which copies coloured sheets whole and one-bit sheets
        // as a single plane.
        s.pixmap = XCreatePixmap(x_display, main_window, w, h, pal_coloured_icons ? pal_display_depth : 1);
        if (!s.pixmap) continue;
        s.pixmap_made = 1;
        s.render_mark = 1;
        scr_pixmap_target(s.pixmap, w, h, pal_coloured_icons ? keep.pixels[keep.cells[pal_panel_colour]] : 0);
        // Reading the sheet's file draws it, so it has to stand between setting the pixmap as
        // target and releasing it.
        dlg_read_preview(s.path, 0);
        scr_pixmap_release(&keep);
    }
    // The loop has no early return, so every begin is paired with this end.
    scr_pixmap_end(&keep);
}

// ------------------------------------------------------------ layouts

// Lays the icons of a group table out from (x0, y0) in rows of columns and
// draws them into d; hits gets the rectangles of the first MENU_ICON_HITS.
static int layout_icons(const IconGroup* groups, int count, int columns, int x0, int y0, XDrawableRec* d,
                        HitRect* hits)
{
    // A column count below one would divide by zero in the loop.
    if (columns < 1) columns = 1;
    int n = 0;
    for (int i = 0; i < count; i++) {
        int r[4];
        // With 3 columns and cells of 28, icon 4 is in column 1 of row 1, so it lies 28 right of
        // x0 and 28 below y0.
        cell_rect(x0 + (i % columns) * cell_size(), y0 + (i / columns) * cell_size(), r);
        draw_cell(groups[i], r, d, 0);
        // Icons past the limit are drawn but cannot be hit. The limit also protects hits, which
        // the callers allocate with MENU_ICON_HITS entries.
        if (i < MENU_ICON_HITS) hits[n++] = {r[0], r[1], r[2], r[3]};
    }
    return n;
}

int menu_panel_width()
{
    if (!win_status_icons || win_status_group < 0 || win_status_group >= icon_panel_count)
        return icon_size * 3 + 16;
    int columns = icon_panels[win_status_group].columns;
    return (columns < 1 ? 1 : columns) * cell_size() + 4;
}

static void redraw_highlight(const WindowRecord& r)
{
    // State 2 is a pressed cell and is drawn sunken; any other set state is drawn raised.
    if (r.frame_state) win_draw_bevel_rect_in(r.framed_item, 1, r.frame_state == 2 ? 0 : 1, r.window);
}

// Mode 2 puts a group table into the status panel and records it with its hit table in the window
// record. Other modes repaint from that record.
void menu_icon_group(int mode, XDrawableRec* window, int group, int top, int clear)
{
    int slot = win_slot_of(window);
    if (slot < 0 || !win_status_icons) return;
    WindowRecord& r = win_registry[slot];
    if (mode == 2) {
        if (group < 0 || group >= icon_panel_count) return;
        const IconPanelDef& p = icon_panels[group];
        // Leaves a border of two pixels at the sides and the bottom, and all above top, untouched.
        if (clear) XFillRectangle(x_display, window, win_gc_face, 2, top, r.width - 4, r.height - top - 2);
        free(r.hit_table);
        r.hit_table = (HitRect*)malloc(sizeof(HitRect) * MENU_ICON_HITS);
        r.icon_groups = p.groups;
        r.icon_count = p.group_count;
        r.icon_columns = p.columns;
        r.panel_index = group;
        r.hit_count = layout_icons(p.groups, p.group_count, p.columns, 2, top, window, r.hit_table);
        r.kind = WIN_KIND_STATUS;
        r.frame_state = 0;
        // The start row is kept as a number in the pointer field. The repaint below and the "-"
        // panel command read it back from there.
        r.aux = (void*)(intptr_t)top;
    } else {
        if (!r.icon_groups) return;
        // A repaint writes its rectangles here, so the table that a running icon press may be
        // using is not disturbed.
        HitRect scratch[MENU_ICON_HITS];
        layout_icons((const IconGroup*)r.icon_groups, r.icon_count, r.icon_columns, 2, (int)(intptr_t)r.aux,
                     window, scratch);
        redraw_highlight(r);
    }
    win_flush();
}

namespace {

// Computed alike when a panel is created and when it is painted, so the window size and the
// drawing agree as long as both get the same flags.
struct PanelGeometry {
    int width, height, first_y, caption_h;
    bool caption, margin;
};

PanelGeometry panel_geometry(const IconPanelDef& p, int flags)
{
    PanelGeometry g = {};
    int columns = p.columns < 1 ? 1 : p.columns;
    // Rounds up: 7 groups in 3 columns give (7 + 2) / 3 = 3 rows. An empty panel still gets one
    // row.
    int rows = (p.group_count + columns - 1) / columns;
    if (rows < 1) rows = 1;
    for (int i = 0; i < p.group_count; i++)
        if (i / columns >= p.groups[i].count) g.margin = true;
    g.caption = !(flags & (8 | 16));
    g.first_y = g.margin ? 6 : 2;
    g.width = columns * cell_size() + 4;
    // With icon_size 24, two rows and no margin this is 6 + 28 + 24 + 4 = 62. A margin adds 4, and
    // the caption part is added below.
    g.height = 6 + (rows - 1) * cell_size() + icon_size + 4 + (g.margin ? 4 : 0);
    g.caption_h = g.caption ? char_height + icon_size + 16 : 0;
    g.height += g.caption_h;
    return g;
}

// Draws a panel's cells and caption; fills its hit table.
void paint_panel(WindowRecord& r)
{
    // The caller must have set panel_index, panel_creation and a hit table with one entry more
    // than MENU_ICON_HITS.
    if (r.panel_index < 0 || r.panel_index >= icon_panel_count) return;
    const IconPanelDef& p = icon_panels[r.panel_index];
    PanelGeometry g = panel_geometry(p, r.panel_creation);
    XFillRectangle(x_display, r.window, win_gc_face, 0, 0, r.width, r.height);
    int n = layout_icons(p.groups, p.group_count, p.columns, 2, g.first_y, r.window, r.hit_table);
    HitRect close = {0, 0, 0, 0};
    if (g.caption) {
        const char* text = msg_text(MSG(2837));
        int tw = (int)strlen(text) * char_width, tx = (r.width - tw) / 2;
        // Centres the box in the caption part. With char_height 16 and icon_size 24, caption_h is
        // 56 and the box 24 high, so it starts 40 above the bottom.
        int box_top = r.height - g.caption_h + (g.caption_h - char_height - 8) / 2;
        char copy[80];
        snprintf(copy, sizeof copy, "%s", text);
        util_draw_string_cp(x_display, r.window, scr_gc_text, tx, box_top + 4 + char_ascent, copy, (int)strlen(copy));
        close = {tx - char_width / 2 - 2, box_top, tx + tw + char_width / 2 + 2, box_top + char_height + 8};
        const int rect[4] = {close.x1, close.y1, close.x2, close.y2};
        win_draw_bevel_rect_in(rect, 1, 1, r.window);
    }
    // The close box is always the last entry, behind the icons, and icon_click finds it by that
    // place. Without a caption it is all zeros, and icon_click knows it by x2 being 0.
    r.hit_table[n] = close;
    r.hit_count = n + 1;
}

}   // namespace

// Bit 1 of flags repaints, and panel is then a window slot. Bit 2 opens a new window, and panel is
// then an index into icon_panels. Bit 1 wins when both are set.
void menu_icon_panel(int flags, int panel, int how, int x, int y)
{
    if (flags & 1) {
        if (panel < 1 || panel >= win_registry_count) return;
        WindowRecord& r = win_registry[panel];
        if (r.kind != WIN_KIND_ICON_PANEL) return;
        paint_panel(r);
        redraw_highlight(r);
        win_flush();
        return;
    }
    if (!(flags & 2) || !win_status_icons || panel < 0 || panel >= icon_panel_count) return;
    const IconPanelDef& p = icon_panels[panel];
    PanelGeometry g = panel_geometry(p, flags);
    WindowPlacement d = {};
    d.title = msg_text(MSG(2838));
    d.width = g.width;
    d.height = g.height;
    d.colour = pal_panel_colour;
    d.framed = 1;
    d.flags = 2 | ((flags & 64) ? 4 : 0) | ((flags & 128) ? 128 : 0);
    if (how == 2) {
        d.flags |= 32;
        // Ten pixels of the panel stay on the screen sideways. A panel 100 wide saved at -150 is
        // put at -90, so its right edge is at 10; y is taken as given.
        if (x > screen_width - 10) x = screen_width - 10;
        if (x + g.width < 10) x = 10 - g.width;
        d.x = x;
        d.y = y;
    }
    int slot = win_register_window(d);
    if (slot < 0) return;
    WindowRecord& r = win_registry[slot];
    r.kind = WIN_KIND_ICON_PANEL;
    r.icon_groups = p.groups;
    r.icon_count = p.group_count;
    r.icon_columns = p.columns;
    r.panel_index = panel;
    // Kept for later repaints, which work out the geometry from it again, and for
    // con_write_flicons, which saves it.
    r.panel_creation = flags;
    r.saved_position = 1;
    r.panel_flags = (g.caption ? 0 : 1) | (g.margin ? 4 : 0) | ((flags & 32) ? 8 : 0);
    // The extra entry is for the close box that paint_panel adds behind the icons.
    r.hit_table = (HitRect*)malloc(sizeof(HitRect) * (MENU_ICON_HITS + 1));
    paint_panel(r);
    win_flush();
    if (evt_hint_mode) evt_choice_made = 0;
}

// ------------------------------------------------------------ hints and fly-outs

namespace {

// What a hint or fly-out window keeps (its object, freed with the window).
struct HintRecord {
    // Points into the panel's group table and is not owned by this record; the fly-out rows are
    // read from it at each drawing.
    const IconGroup* group;
    int hint;          // 1 a hint, 0 a fly-out
    int arrow;         // hint: 0 none, 1 down, 2 up
    int selected;      // fly-out: highlighted row, -1 none
    char label[40];
};

void panel_draw_flyout_slot(int slot)
{
    WindowRecord& r = win_registry[slot];
    const HintRecord* h = (const HintRecord*)r.object;
    // The window is registered before open_hint can attach its record, so a drawing in between
    // finds none.
    if (!h) return;
    XDrawableRec* d = r.window;
    XFillRectangle(x_display, d, win_gc_face, 0, 0, r.width, r.height);
    win_draw_bevel_in(0, 0, r.width - 1, r.height - 1, 1, 1, d);
    if (h->hint) {
        char text[40];
        memcpy(text, h->label, sizeof text);
        util_draw_string_cp(x_display, d, scr_gc_text, char_width, 4 + char_ascent, text, (int)strlen(text));
        if (h->arrow) {
            // The arrow lies in the 12 pixels that open_hint adds below the label for a group with
            // several commands.
            int cx = r.width / 2, top = char_height + 8, cy = top + 2;
            if (h->arrow == 1) {
                XDrawLine(x_display, d, win_gc_light, cx - 6, cy, cx + 6, cy);
                XDrawLine(x_display, d, win_gc_light, cx - 6, cy, cx, cy + 6);
                XDrawLine(x_display, d, win_gc_dark, cx + 6, cy, cx, cy + 6);
            } else {
                XDrawLine(x_display, d, win_gc_light, cx - 6, cy + 6, cx, cy);
                XDrawLine(x_display, d, win_gc_dark, cx, cy, cx + 6, cy + 6);
                XDrawLine(x_display, d, win_gc_dark, cx - 6, cy + 6, cx + 6, cy + 6);
            }
        }
        return;
    }
    const IconGroup& g = *h->group;
    for (int i = 0; i < g.count; i++) {
        // Has to match the rectangles open_hint puts into the hit table, or the framed row would
        // not be the row that is chosen.
        int top = 2 + i * cell_size();
        const IconCommand* c = command_of(g.numbers[i]);
        draw_icon(c, d, 4, top + 2);
        if (c) {
            char text[40];
            memcpy(text, c->label, sizeof text);
            int baseline = top + (cell_size() - char_height) / 2 + char_ascent;
            util_draw_string_cp(x_display, d, scr_gc_text, icon_size + char_width + 6, baseline, text, (int)strlen(text));
        }
        if (i == h->selected) {
            const int rect[4] = {2, top, r.width - 3, top + cell_size() - 1};
            win_draw_bevel_rect_in(rect, 1, 1, d);
        }
    }
}

// Main-window coordinates of a point of a registered window.
void to_main(XDrawableRec* w, int* x, int* y)
{
    // Goes through screen coordinates, as the window may be a panel floating anywhere and not a
    // child at a known offset.
    POINT p = {*x, *y};
    ClientToScreen(w->hwnd, &p);
    ScreenToClient(main_window->hwnd, &p);
    *x = p.x, *y = p.y;
}

// Opens a hint (hint 1) or fly-out (0) for a cell of a panel window; the
// hint window's slot, or -1.
int open_hint(const HitRect& cell, const IconGroup* group, XDrawableRec* panel, int hint)
{
    HintRecord* h = (HintRecord*)calloc(1, sizeof(HintRecord));
    h->group = group;
    h->hint = hint;
    h->selected = -1;
    const IconCommand* c = current_of(*group);
    // Cut to 39 characters. An unknown command gives an empty label, so the window still has a
    // width of two characters.
    snprintf(h->label, sizeof h->label, "%s", c ? c->label : "");
    int width, height;
    if (hint) {
        width = ((int)strlen(h->label) + 2) * char_width;
        height = char_height + 8 + (group->count > 1 ? 12 : 0);
    } else {
        int m = 0;
        for (int i = 0; i < group->count; i++) {
            const IconCommand* a = command_of(group->numbers[i]);
            int len = a ? (int)strlen(a->label) : 0;
            if (len > m) m = len;
        }
        width = (m + 2) * char_width + icon_size + 8;
        height = group->count * cell_size() + 4;
    }
    // Below the cell, or above it when there is no room below: on the
    // screen for an icon panel, within the panel for the status panel.
    bool status = panel == status_window;
    int slot_of_panel = win_slot_of(panel);
    POINT bottom = {cell.x1, cell.y2 + 1};
    if (!status) ClientToScreen(panel->hwnd, &bottom);
    int limit = status && slot_of_panel >= 0 ? win_registry[slot_of_panel].height : screen_height;
    // Below is also taken when there is no room above. In a status panel 600 high, a window of 100
    // for a cell from 560 to 587 does not fit below (588 + 100 > 600), and 560 - 100 = 460 is not
    // negative, so it goes above, to 460.
    bool below = bottom.y + height <= limit || cell.y1 - height < 0;
    int x = cell.x1, y = below ? cell.y2 + 1 : cell.y1 - height;
    // So far x and y are relative to the panel; menu_open_window is given them relative to the
    // main window.
    to_main(panel, &x, &y);
    if (hint && group->count > 1) h->arrow = below ? 1 : 2;
    POINT origin = {0, 0};
    ClientToScreen(main_window->hwnd, &origin);
    // Moves the window left so that its right edge ends at the screen's edge.
    if (origin.x + x + width > screen_width) x = screen_width - width - origin.x;
    int slot = menu_open_window(x, y, width, height, WIN_KIND_HINT);
    if (slot < 0) {
        // The record goes with the window only once it is its object; when no window was opened it
        // has to be freed here.
        free(h);
        return -1;
    }
    WindowRecord& r = win_registry[slot];
    r.object = h;
    if (!hint) {
        r.hit_table = (HitRect*)malloc(sizeof(HitRect) * (group->count ? group->count : 1));
        for (int i = 0; i < group->count; i++)
            r.hit_table[i] = {2, 2 + i * cell_size(), width - 3, 2 + (i + 1) * cell_size() - 1};
        r.hit_count = group->count;
    }
    // Drawn last, because the drawing needs the object set above.
    panel_draw_flyout(slot);
    win_flush();
    return slot;
}

}   // namespace

void panel_draw_flyout(int slot) { panel_draw_flyout_slot(slot); }
int panel_show_hint(const HitRect& cell, IconGroup* group, XDrawableRec* panel) { return open_hint(cell, group, panel, 1); }
int panel_show_flyout(const HitRect& cell, IconGroup* group, XDrawableRec* panel) { return open_hint(cell, group, panel, 0); }

namespace {

void close_hint(XDrawableRec** w)
{
    // The window may be gone already, so it is closed only while still registered. The pointer is
    // cleared in either case, which makes a second call harmless.
    if (*w && win_slot_of(*w) > 0) win_close_window(*w);
    *w = nullptr;
}

// The fly-out row under the pointer, -1 none; the row is highlighted.
int follow_flyout(XDrawableRec* w)
{
    int slot = win_slot_of(w);
    if (slot < 0) return -1;
    WindowRecord& r = win_registry[slot];
    int px, py;
    evt_query_pointer(w, &px, &py);
    int row = px >= 0 && px < r.width ? win_hit_test(r.hit_table, r.hit_count, px, py) : -1;
    HintRecord* h = (HintRecord*)r.object;
    // Redraws only when the row changes, as this is called on every turn of the input loops.
    if (h && h->selected != row) {
        h->selected = row;
        XDrawableRec* kept = cur_drawable;
        panel_draw_flyout(slot);
        win_set_drawable(kept);
        win_flush();
    }
    return row;
}

// The pending text of a group's alternative (a panel's "***" closes it).
void choose(IconGroup* g, int row, int panel_slot, const int* cell, XDrawableRec* panel)
{
    // Another command of the group becomes its current one, and the cell is redrawn to show it.
    // Row -1, or the row of the current command, keeps the choice. Pass a null cell only when no
    // redraw can be needed.
    if (row >= 0 && row < g->count && g->numbers[row] != g->current) {
        g->current = g->numbers[row];
        if (cell) draw_cell(*g, cell, panel, 0);
    }
    const IconCommand* c = current_of(*g);
    const char* text = c ? c->command : "";
    // For a panel in slot 5 the text becomes "+*5", which menu_panel_command reads as closing that
    // window.
    if (!strcmp(text, "***")) snprintf(cmd_pending_text, CMD_PENDING_SIZE, "+*%d", panel_slot);
    else snprintf(cmd_pending_text, CMD_PENDING_SIZE, "%s", text);
    evt_choice_made = 1;
}

bool in_rect(const HitRect& h, int x, int y, int grow)
{
    return x >= h.x1 - grow && x <= h.x2 + grow && y >= h.y1 - grow && y <= h.y2 + grow;
}

// The icon press on a status panel or icon panel.
int icon_click(int slot, int x, int y, int)
{
    // Holds the pressed cell until the button is released. Returns 0 when a choice was made or a
    // key ended the press, and 1 when nothing came of it.
    WindowRecord& r = win_registry[slot];
    int k = win_hit_test(r.hit_table, r.hit_count, x, y);
    if (k < 0) return 1;
    XDrawableRec* panel = r.window;
    bool close_box = r.kind == WIN_KIND_ICON_PANEL && k == r.hit_count - 1;
    if (close_box) {
        // A panel without a caption has zeros here, so there is no box to press.
        if (!r.hit_table[k].x2) return 1;
        snprintf(cmd_pending_text, CMD_PENDING_SIZE, "+*%d", slot);
        evt_choice_made = 1;
        return 0;
    }
    if (k >= r.icon_count) return 1;
    IconGroup* g = &((IconGroup*)r.icon_groups)[k];
    // Cell and rectangle are copied, because the loop below handles input while it waits. After it
    // the slot is looked up again instead of using r.
    const HitRect cell = r.hit_table[k];
    const int rect[4] = {cell.x1, cell.y1, cell.x2, cell.y2};
    win_draw_bevel_rect_in(rect, 1, 0, panel);
    memcpy(r.framed_item, rect, sizeof rect);
    // Recorded so that a repaint of the panel during the press draws the cell sunken again.
    r.frame_state = 2;
    win_flush();
    uint32_t start, now;
    evt_elapsed_ms(&start, &now, 0);
    XDrawableRec* flyout = nullptr;
    int answer = 1;
    for (;;) {
        int px, py, key, win = (int)(intptr_t)panel;
        int res = evt_get_input(10, &px, &py, &key, &win);
        if (res == 1 && key != 32) {
            if (!evt_key_interrupts(key)) {
                answer = 0;
                break;
            }
            continue;
        }
        evt_query_pointer(panel, &px, &py);
        // The fly-out opens when the pointer has moved more than two pixels from the press in
        // either direction, or when the button has been held for input_delay3. A quick click
        // therefore gets by without one.
        if (!flyout && (abs(px - x) > 2 || abs(py - y) > 2 || evt_elapsed_ms(&start, &now, 1) >= input_delay3)) {
            int s = panel_show_flyout(cell, g, panel);
            if (s > 0) flyout = win_registry[s].window;
        }
        int row = flyout ? follow_flyout(flyout) : -1;
        if (res == 2) {
            // A row of the fly-out comes first, then the cell itself, which runs the current
            // command. A release anywhere else chooses nothing.
            if (row >= 0) {
                choose(g, row, win_slot_of(panel), rect, panel);
                answer = 0;
            } else if (in_rect(cell, px, py, 0)) {
                choose(g, -1, win_slot_of(panel), nullptr, panel);
                answer = 0;
            }
            break;
        }
        if (res == 3) Sleep(4);
    }
    close_hint(&flyout);
    int s = win_slot_of(panel);
    // The panel may have been closed during the loop; only a registered one gets its raised edge
    // back.
    if (s >= 0) {
        win_registry[s].frame_state = 0;
        win_draw_bevel_rect_in(rect, 1, 1, panel);
        win_flush();
    }
    return answer;
}

void panel_paint(int slot) { menu_icon_panel(1, slot, 0, 0, 0); }

}   // namespace

// Gives 1 when the pointer is inside the window of a slot. For a valid slot x and y are set
// relative to that window even when the answer is 0.
int evt_pointer_in_slot(int slot, int* x, int* y)
{
    if (slot < 0 || slot >= win_registry_count) return 0;
    const WindowRecord& r = win_registry[slot];
    XDrawableRec *root, *child;
    int rx, ry;
    unsigned mask;
    XQueryPointer(x_display, r.window, &root, &child, &rx, &ry, x, y, &mask);
    return *x >= 0 && *y >= 0 && *x <= r.width - 1 && *y <= r.height - 1;
}

// The icon panel under the pointer (the topmost first), else the status
// panel; -1 none.
static int panel_under_pointer(int* x, int* y)
{
    for (int i = win_registry_count - 1; i >= 1; i--) {
        int k = win_registry[i].kind;
        if (k == WIN_KIND_ICON_PANEL && evt_pointer_in_slot(i, x, y)) return i;
    }
    int s = win_slot_of(status_window);
    // A status panel that has no icons laid out does not count.
    if (s > 0 && win_registry[s].icon_groups && evt_pointer_in_slot(s, x, y)) return s;
    return -1;
}

int evt_pointer_over_panel()
{
    int x, y;
    evt_over_panel = panel_under_pointer(&x, &y) > 0;
    return evt_over_panel;
}

// Called again and again while input is waited for. It keeps the resting place and time in
// statics, and once the pointer has rested long enough it opens the hint and runs its own loop.
// Returns 0 for nothing chosen, 2 for a command and 3 for a key passed on through okey, ox, oy and
// owindow. Mode 1 only forgets the state.
int evt_icon_hint(int* choice, int* flag, int mode, int* ox, int* oy, int* okey, XDrawableRec** owindow)
{
    static int hover_slot = -1, hover_x, hover_y;
    static uint32_t start, now;
    // Set when the pointer goes from a hinted cell to another place on the same panel, so the next
    // hint comes without the wait.
    static bool at_once;
    if (mode == 1) {
        hover_slot = -1;
        at_once = false;
        return 0;
    }
    int x, y, slot = panel_under_pointer(&x, &y);
    if (slot < 0) {
        hover_slot = -1;
        return 0;
    }
    if (slot != hover_slot || x != hover_x || y != hover_y) {
        hover_slot = slot, hover_x = x, hover_y = y;
        // Any movement starts the wait again; the hint needs input_slider1 of rest on one spot.
        evt_elapsed_ms(&start, &now, 0);
        if (!at_once) return 0;
    }
    if (!at_once && evt_elapsed_ms(&start, &now, 1) < input_slider1) return 0;
    at_once = false;
    WindowRecord& r = win_registry[slot];
    int k = win_hit_test(r.hit_table, r.hit_count, x, y);
    // The close box lies past icon_count and has no hint. Forgetting the slot makes the next call
    // start its wait afresh.
    if (k < 0 || k >= r.icon_count || !r.icon_groups) {
        hover_slot = -1;
        return 0;
    }
    XDrawableRec* panel = r.window;
    IconGroup* g = &((IconGroup*)r.icon_groups)[k];
    const HitRect cell = r.hit_table[k];
    const int rect[4] = {cell.x1, cell.y1, cell.x2, cell.y2};
    // In hint mode 1 the fly-out opens at once; otherwise a label hint comes first and can turn
    // into the fly-out below.
    int hs = evt_hint_mode == 1 ? panel_show_flyout(cell, g, panel) : panel_show_hint(cell, g, panel);
    if (hs < 0) return 0;
    evt_hint_window = win_registry[hs].window;
    bool flyout = evt_hint_mode == 1;
    win_draw_bevel_rect_in(rect, 1, 0, panel);
    evt_hint_shown = 1;
    uint32_t rest, rest_now;
    evt_elapsed_ms(&rest, &rest_now, 0);
    int last_x = x, last_y = y, result = 0;
    for (;;) {
        // The window is passed as a number, and the same variable returns the window the event
        // belongs to.
        int px, py, key, win = (int)(intptr_t)(evt_hint_window ? evt_hint_window : panel);
        int res = evt_get_input(15, &px, &py, &key, &win);
        if (res == 1 && key == 32) continue;   // a press is only followed
        if (res == 2 || (res == 1 && key != 32)) {
            int row = flyout && evt_hint_window ? follow_flyout(evt_hint_window) : -1;
            if (res == 2) {
                // Row -1, as with a plain hint, takes the group's current command.
                choose(g, row, win_slot_of(panel), rect, panel);
                result = 2;
            } else {
                *okey = key;
                *ox = px, *oy = py;
                if (owindow) *owindow = (XDrawableRec*)(intptr_t)win;
                evt_hint_shown = -1;
                evt_choice_made = 1;
                result = 3;
            }
            *choice = *flag = 1;
            break;
        }
        int cx, cy;
        evt_query_pointer(panel, &cx, &cy);
        if (flyout && evt_hint_window) follow_flyout(evt_hint_window);
        bool over_hint = false;
        if (evt_hint_window) {
            int hx, hy, s = win_slot_of(evt_hint_window);
            evt_query_pointer(evt_hint_window, &hx, &hy);
            over_hint = s > 0 && hx > 0 && hy > 0 && hx < win_registry[s].width - 1 && hy < win_registry[s].height - 1;
            // Onto the arrow row of a hint: the fly-out opens in its place.
            if (over_hint && !flyout && hy > char_height + 8) {
                // The hint is closed first because evt_hint_window has room for one window.
                close_hint(&evt_hint_window);
                int f = panel_show_flyout(cell, g, panel);
                if (f > 0) evt_hint_window = win_registry[f].window;
                flyout = true;
                continue;
            }
        }
        // The cell counts as two pixels larger on each side, so the pointer can cross the edge
        // between cell and hint without ending it.
        if (!over_hint && !in_rect(cell, cx, cy, 2)) {
            int sx, sy, now_slot = panel_under_pointer(&sx, &sy);
            at_once = now_slot == slot;
            // Makes the next call record the new place; with at_once set it then goes straight on
            // to the hint.
            hover_slot = -1;
            break;
        }
        if (cx != last_x || cy != last_y) {
            last_x = cx, last_y = cy;
            evt_elapsed_ms(&rest, &rest_now, 0);
        } else if (!flyout && evt_hint_window && !evt_button1_down &&
                   evt_elapsed_ms(&rest, &rest_now, 1) >= input_slider2) {
            // A hint left unmoved for input_slider2 disappears, but the loop goes on and the cell
            // stays sunken until the pointer leaves it.
            close_hint(&evt_hint_window);
        }
        // Waits for input, 20 ms at most, so the timers above are still looked at while nothing
        // happens.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    close_hint(&evt_hint_window);
    evt_hint_shown = 0;
    if (win_slot_of(panel) >= 0) {
        win_draw_bevel_rect_in(rect, 1, 1, panel);
        win_flush();
    }
    if (!result) evt_pointer_over_panel();
    return result;
}

// ------------------------------------------------------------ panel commands

bool menu_panel_command()
{
    // A text that does not start with "+" is left alone for others. Any "+" text is used up and
    // gives true, even with an unknown action or a bad number.
    if (cmd_pending_text[0] != '+') return false;
    char action = cmd_pending_text[1];
    // Stays -1 when no number follows, and all actions then refuse it.
    int n = -1;
    sscanf(cmd_pending_text + 2, "%d", &n);
    // Cleared after the number is read and before the action, so the text is not run a second
    // time.
    cmd_pending_text[0] = 0;
    bool in_range = n >= 0 && n < icon_panel_count;
    switch (action) {
    case '%': if (in_range) menu_icon_panel(2 + 16, n, 0, 0, 0); break;
    case '^': if (in_range) menu_icon_panel(2 + 8, n, 0, 0, 0); break;
    case '+': if (in_range) menu_icon_panel(2, n, 0, 0, 0); break;
    case '-': {
        if (!in_range) break;
        int s = win_slot_of(status_window);
        if (s < 0) break;
        win_status_group = n;
        // The new group starts at the row that the earlier layout kept in aux.
        menu_icon_group(2, status_window, n, (int)(intptr_t)win_registry[s].aux, 1);
        if (evt_hint_mode) evt_pointer_over_panel();
        break;
    }
    case '*':
        // Here the number is a window slot, not a panel index; slot 0 is left out.
        if (n > 0 && n < win_registry_count) win_close_window(win_registry[n].window);
        break;
    default: break;
    }
    return true;
}

// ------------------------------------------------------------ flicons.con

void con_read_flicons()
{
    static FloatingPanel list[FLICONS_MAX];
    int n = con_read_flicons_list(list);
    // Adds bit 2 so that each entry opens a window, and passes 2 for how so that the saved
    // position is used.
    for (int i = 0; i < n; i++) menu_icon_panel(list[i].flags | 2, list[i].panel, 2, list[i].x, list[i].y);
}

void con_write_flicons()
{
    static FloatingPanel list[FLICONS_MAX];
    int n = 0;
    for (int i = 1; i < win_registry_count && n < FLICONS_MAX; i++) {
        const WindowRecord& r = win_registry[i];
        // Only floating icon panels opened by menu_icon_panel carry the saved_position mark.
        if (r.kind != WIN_KIND_ICON_PANEL || !r.saved_position) continue;
        RECT wr;
        GetWindowRect(r.window->hwnd, &wr);
        // Saves the window's screen position with the panel index and creation flags, the same
        // values con_read_flicons hands back to menu_icon_panel.
        list[n++] = {wr.left, wr.top, r.panel_index, r.panel_creation};
    }
    // With restoring switched off an empty list is written, so the next start opens no panels from
    // it.
    con_write_flicons_list(list, icon_windows_restore ? n : 0);
}

// ------------------------------------------------------------ hooks

void menu_install_bar_hooks();
void menu_install_popup_hooks();

// Ties the window kinds to their painters and click handlers. The status panel and the icon panels
// share one click handler, which tells them apart by the kind in the window record.
void menu_install_hooks()
{
    menu_install_bar_hooks();
    menu_install_popup_hooks();
    evt_kind_click[WIN_KIND_STATUS] = icon_click;
    evt_kind_click[WIN_KIND_ICON_PANEL] = icon_click;
    evt_kind_painter[WIN_KIND_ICON_PANEL] = panel_paint;
    evt_kind_painter[WIN_KIND_HINT] = panel_draw_flyout;
}
