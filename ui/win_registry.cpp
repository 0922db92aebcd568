/*
 * Keeps the open windows in one array ordered by creation, and places, creates, saves under and
 * closes them. Slot 0 is the main window, entered by hand; later windows go through
 * win_register_window, which picks a position, may save the drawing beneath, creates the window
 * and appends its record. The main window must come first, since it is the default parent and
 * owner, and the fixed areas before any dialog, since closing relies on their low slots. Closing
 * moves later records down, so a slot number is good only until the next close.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_menus.h"
#include "core/layout_files.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/v3d_values.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

WindowRecord win_registry[WIN_REGISTRY_MAX];
int win_registry_count;
int dlg_pos_x[WIN_DLG_DEPTHS], dlg_pos_y[WIN_DLG_DEPTHS];
uint8_t dlg_beside_pointer;
XDrawableRec *main_window, *drawing_window, *prompt_window;
XDrawableRec *menu_bar_window, *status_window, *drawing_area_window;
int drawing_backing_valid;
int win_delete_atom;

// Two lookups, colour to cell and cell to pixel. The masks keep both indices within 0 to 255, so
// colour 256 reads the same entry as 0.
static int pixel_of(int n) { return pal_pixel_of_cell[pal_cell_of_colour[n & 0xff] & 0xff]; }

static bool dlg_positions_ready;

// Both window-creating paths call this; the flag lets only the first call clear the table, so
// positions remembered since then survive.
static void init_positions()
{
    if (dlg_positions_ready) return;
    for (int i = 0; i < WIN_DLG_DEPTHS; i++) dlg_pos_x[i] = dlg_pos_y[i] = WIN_NO_POSITION;
    dlg_positions_ready = true;
}

// A linear search that gives -1 for a window not in the registry. Callers test for that before
// indexing.
int win_slot_of(const XDrawableRec* window)
{
    for (int i = 0; i < win_registry_count; i++)
        if (win_registry[i].window == window) return i;
    return -1;
}

// With fixed set, minimum and maximum both equal the given size, so the user can't resize the
// window. Otherwise the minimum is 760 by 540 and the maximum fields are ignored, because their
// flag is absent.
void win_apply_hints(const char* title, int fixed, int width, int height, int x, int y,
                     XDrawableRec* window)
{
    XSizeHintsRec h = {};
    h.flags = X_P_POSITION | X_P_SIZE | X_P_MIN_SIZE | (fixed ? X_P_MAX_SIZE : 0);
    h.x = x;
    h.y = y;
    h.width = width;
    h.height = height;
    h.min_width = fixed ? width : 760;
    h.min_height = fixed ? height : 540;
    h.max_width = width;
    h.max_height = height;
    XSetStandardProperties(x_display, window, title, title, win_emblem_picture(), sys_argv, sys_argc, &h);
}

// Works on the outer size, frame included. With a 1920 wide screen, width 800 and 16 pixels of
// frame, x = 1200 would end at 2016 and becomes 1104. The left and top tests come last, so a
// window larger than the screen starts at 0 and overflows to the right or below.
void win_keep_on_screen(int kind, int width, int height, int* x, int* y)
{
    int left, top, right, bottom;
    NTFrameExtent(kind, &left, &top, &right, &bottom);
    int outer_w = width + left + right, outer_h = height + top + bottom;
    if (*x + outer_w > screen_width) *x = screen_width - outer_w;
    if (*y + outer_h > screen_height) *y = screen_height - outer_h;
    if (*x < 0) *x = 0;
    if (*y < 0) *y = 0;
}

void win_create_main_window()
{
    init_positions();
    XWindowAttrRec attr = {pixel_of(0)};
    int x = win_pos_x, y = win_pos_y;
    win_keep_on_screen(0, main_width, main_height, &x, &y);
    XDrawableRec* w = XCreateWindow(x_display, nullptr, x, y, main_width, main_height,
                                    0, 0, X_INPUT_OUTPUT, nullptr, 0, &attr);
    if (pal_colour_mode == 2) XSetWindowColormap(x_display, w, pal_colormap);
    main_window = w;
    win_set_drawable(w);
    win_draw_emblem(0, 0, 0, 1, 1);
    char title[64];
    snprintf(title, sizeof title, "Quorlin %s NONAME", sys_version_text);
    win_apply_hints(title, 0, main_width, main_height, x, y, w);
    if (win_close_protocol) {
        // win_register_window reuses this atom for each framed window, so it has to be set before
        // the first of those opens.
        win_delete_atom = XInternAtom(x_display, "WM_DELETE_WINDOW", 0);
        XSetWMProtocols(x_display, w, &win_delete_atom, 1);
    }
    // Events are selected before mapping, so the exposure caused by the mapping is not missed.
    XSelectInput(x_display, w, evt_event_mask);
    XMapWindow(x_display, w);
    evt_flush_exposes(w);
    WindowRecord& r = win_registry[0];
    memset(&r, 0, sizeof r);
    r.window = w;
    r.width = main_width;
    r.height = main_height;
    r.framed = 1;
    // Kind -1 matches none of the kinds searched for; the count of 1 makes the next window take
    // slot 1.
    r.kind = -1;
    win_registry_count = 1;
    win_init_cursors();
    win_set_main_cursor(0);
}

// The count serves as the nesting depth of the dialog about to open: 0 for the first, 1 for one
// opened above it.
static int open_dialogs()
{
    int n = 0;
    for (int i = 1; i < win_registry_count; i++)
        if (win_registry[i].kind == WIN_KIND_DIALOG) n++;
    return n;
}

// The right and bottom limits are tested last and win for an oversized window: width 990 on a 1000
// pixel screen gives x = -10. For framed windows win_keep_on_screen later lifts a negative
// position to 0.
static void clamp_rule1(int* x, int* y, int w, int h)
{
    if (*x < 15) *x = 15;
    if (*x + w > screen_width - 20) *x = screen_width - w - 20;
    if (*y < 25) *y = 25;
    if (*y + h > screen_height - 30) *y = screen_height - h - 30;
}

static int drawing_slot()
{
    for (int i = win_registry_count - 1; i >= 1; i--)
        if (win_registry[i].window == drawing_area_window) return i;
    return -1;
}

// Chooses a dialog's place by depth: a remembered position first, else 20 pixels down and right of
// the newest dialog, else the pointer. Depths beyond the table share its last entry.
static void place_rule1(int w, int h, int* x, int* y)
{
    int n = open_dialogs();
    if (n >= WIN_DLG_DEPTHS) n = WIN_DLG_DEPTHS - 1;
    // Mode 2 forgets the entry each time, so the pointer decides on every opening.
    if (dlg_place_mode == 2) dlg_pos_x[n] = dlg_pos_y[n] = WIN_NO_POSITION;
    if (n > 0 && dlg_place_mode != 2 && dlg_pos_x[n] == WIN_NO_POSITION) {
        for (int i = win_registry_count - 1; i >= 1; i--) {
            if (win_registry[i].kind != WIN_KIND_DIALOG) continue;
            dlg_pos_x[n] = win_registry[i].create_x + 20;
            dlg_pos_y[n] = win_registry[i].create_y + 20;
            break;
        }
    }
    if (dlg_pos_x[n] != WIN_NO_POSITION && !dlg_beside_pointer) {
        *x = dlg_pos_x[n];
        *y = dlg_pos_y[n];
    } else {
        int px = 0, py = 0;
        evt_query_root_pointer(&px, &py);
        // The test allows for the half width taken off below at depth 0. With px = 1500, w = 300
        // and a 1920 screen, the right edge would reach 1950, so x becomes 1200 and then 1050,
        // leaving the dialog left of the pointer.
        if (dlg_beside_pointer) {
            *x = px + w / 2 + w > screen_width ? px - w : px + w;
            *y = py;
        } else {
            *x = px;
            *y = py;
        }
        if (n == 0 || dlg_place_mode == 2) {
            *x -= w / 2;
            *y -= h / 2;
        }
        // Stored before the clamp, so the table holds the wished position and the limits are
        // applied anew at each opening.
        if (dlg_place_mode != 2) dlg_pos_x[n] = *x, dlg_pos_y[n] = *y;
    }
    clamp_rule1(x, y, w, h);
}

// Without flag 0x4 the window goes beside the newest icon panel whose panel_flags bit 8 is clear;
// otherwise to the upper right of the drawing area. For an area at x = 0, 1600 wide, a 300 wide
// window starts at 1240 before offsets.
static void place_rule2(const WindowPlacement& d, int* x, int* y)
{
    int ds = drawing_slot();
    int dx = ds > 0 ? win_registry[ds].create_x : 0, dy = ds > 0 ? win_registry[ds].create_y : 0;
    int dw = ds > 0 ? win_registry[ds].width : drawing_width;
    if (!(d.flags & 0x4)) {
        for (int i = win_registry_count - 1; i >= 1; i--) {
            const WindowRecord& r = win_registry[i];
            if (r.kind == WIN_KIND_ICON_PANEL && !(r.panel_flags & 8)) {
                *x = r.create_x + 20;
                *y = r.create_y + 20;
                return;
            }
        }
    }
    *x = dx + dw - d.width - 60;
    *y = dy + 40;
    clamp_rule1(x, y, d.width, d.height);
    // The general offset is added after the clamp and is not limited again here; the tool offsets
    // below get a second clamp with narrower margins.
    if (!(d.flags & 0x4)) {
        *x += dlg_offset_x;
        *y += dlg_offset_y;
        return;
    }
    // The tool offsets of the settings: the mesh dialogs', the 3D tools',
    // else the move tool's.
    if (d.flags & 0x100) *x += mesh_dlg_dx, *y += mesh_dlg_dy;
    else if (d.flags & 0x80) *x += v3d_dlg_dx, *y += v3d_dlg_dy;
    else *x += sol_move_dlg_dx, *y += sol_move_dlg_dy;
    if (*x < 5) *x = 5;
    if (*x + d.width > screen_width - 10) *x = screen_width - 10 - d.width;
    if (*y < 5) *y = 5;
    if (*y + d.height > screen_height - 25) *y = screen_height - 25 - d.height;
}

// Whether a window of the kind is open (above the fixed areas).
static bool kind_open(int kind)
{
    for (int i = 1; i < win_registry_count; i++)
        if (win_registry[i].kind == kind) return true;
    return false;
}

// Runs before the new window is created, so the copy can't contain it. The new slot isn't counted
// yet either, so kind_open sees only windows already open.
static void save_under(const WindowPlacement& d, int slot)
{
    if (win_mode != 1 || !d.save_under) return;
    // 1: saved only under the first dialog, 2: only when no pull-down hangs
    // over the area, anything else always.
    if (d.save_under == 1 && kind_open(WIN_KIND_DIALOG)) return;
    if (d.save_under == 2 && kind_open(WIN_KIND_PULLDOWN)) return;
    int ds = drawing_slot();
    if (ds < 0) return;
    WindowRecord& r = win_registry[ds];
    // The pixmap is made once and then reused; the validity flag alone decides whether its
    // contents are copied again.
    if (!r.has_back_buffer) {
        r.back_buffer = XCreatePixmap(x_display, r.window, r.width, r.height, pal_display_depth);
        r.has_back_buffer = 1;
        win_registry[slot].backing_owner = ds;
        drawing_backing_valid = 0;
    }
    if (!drawing_backing_valid) {
        // The saved picture holds the drawing without the tracking's marks
        // and XOR figures: the marks stay off, the figures go back on, and
        // a repaint from the picture puts them on again.
        bool figures = inp_figures_toggle && inp_cross_window == r.window;
        XDrawableRec* kept = cur_drawable;
        win_set_drawable(r.window);
        if (!v3d_active && inp_marks_off) inp_marks_off();
        // Toggling an XOR figure twice restores its pixels, so the calls on either side of the
        // copy must stay paired.
        if (figures) inp_figures_toggle();
        XCopyArea(x_display, r.window, r.back_buffer, scr_gc, 0, 0, r.width, r.height, 0, 0);
        if (figures) inp_figures_toggle();
        win_set_drawable(kept);
        drawing_backing_valid = 1;
    }
}

// Returns the new slot, or -1 when the registry is full. The record's kind stays -1 until the
// caller sets it, and searches by kind pass over the window until then.
int win_register_window(WindowPlacement d)
{
    init_positions();
    if (win_registry_count >= WIN_REGISTRY_MAX) {
        sys_log("Too many windows: the registry holds %d, window \"%s\" not opened.\n", WIN_REGISTRY_MAX,
                d.title ? d.title : "");
        return -1;
    }
    bool owner_main = d.parent == -1;
    int parent = d.parent < 0 ? 0 : d.parent;
    // Strips the modifier bits to leave the placement rule: flags 0x86 give rule 2. Rules 0 and 1
    // move only framed windows; an unframed one keeps its given x and y.
    int rule = d.flags & ~(0x100 | 0x80 | 0x40 | 0x20 | 0x4);
    int x = d.x, y = d.y;
    if (rule <= 1 && d.framed) place_rule1(d.width, d.height, &x, &y);
    else if (rule == 2) place_rule2(d, &x, &y);
    const int slot = win_registry_count;
    memset(&win_registry[slot], 0, sizeof win_registry[slot]);
    save_under(d, slot);

    XDrawableRec* parent_window = nullptr;
    if (!d.framed) {
        // Parent 0 means the main window, 1 the most recently registered window, and larger values
        // are slot numbers; one past the end falls back to the main window.
        int p = parent == 0 ? 0 : parent == 1 ? win_registry_count - 1 : parent;
        if (p >= win_registry_count) p = 0;
        parent_window = win_registry[p].window;
    }
    // Flag 0x20 creates the window at the requested position, while place_x and place_y still
    // record what the rule chose.
    int cx = (d.flags & 0x20) ? d.x : x, cy = (d.flags & 0x20) ? d.y : y;
    if (d.framed) win_keep_on_screen(1, d.width, d.height, &cx, &cy);
    XWindowAttrRec attr = {pixel_of(d.colour)};
    XDrawableRec* w = XCreateWindow(x_display, parent_window, cx, cy, d.width, d.height, 0, 0,
                                    X_INPUT_OUTPUT, nullptr, (d.flags & 0x40) ? 1 : 0, &attr);
    if (pal_colour_mode == 2) XSetWindowColormap(x_display, w, pal_colormap);
    WindowRecord& r = win_registry[slot];
    r.create_x = cx;
    r.create_y = cy;
    r.move_tracking = 1;
    if (d.framed) {
        win_apply_hints(d.title ? d.title : "", 1, d.width, d.height, cx, cy, w);
        if (win_close_protocol) XSetWMProtocols(x_display, w, &win_delete_atom, 1);
    }
    // The owner is the newest framed window that isn't an icon panel. The search reaches slot 0,
    // and can't find the new window because it isn't counted yet.
    if (d.framed == 2 || owner_main) {
        XDrawableRec* owner = main_window;
        if (!owner_main)
            for (int i = win_registry_count - 1; i >= 0; i--)
                if (win_registry[i].framed && win_registry[i].kind != WIN_KIND_ICON_PANEL) {
                    owner = win_registry[i].window;
                    break;
                }
        XSetTransientForHint(x_display, w, owner);
    }
    int mask = evt_event_mask | X_ENTER_WINDOW_MASK;
    if (!d.framed) mask &= ~X_STRUCTURE_NOTIFY_MASK;
    XSelectInput(x_display, w, mask);
    XMapWindow(x_display, w);
    evt_flush_exposes(w);
    r.window = w;
    r.place_x = x;
    r.place_y = y;
    r.width = d.width;
    r.height = d.height;
    r.framed = (uint8_t)d.framed;
    r.kind = -1;
    r.no_position_memory = dlg_place_mode == 0;
    // Raised only once the record is filled, so loops over the registry never meet a half-built
    // entry.
    win_registry_count++;
    if (d.make_current) win_set_drawable(w);
    return slot;
}

// Leaves the newest dialog or popup unmarked and marks those beneath it. win_close_window clears
// one mark per closed dialog or popup, newest first, so they come back in reverse order.
void win_mark_covered_dialogs()
{
    int newest = -1;
    for (int i = win_registry_count - 1; i >= 1; i--) {
        int k = win_registry[i].kind;
        if (k != WIN_KIND_DIALOG && k != WIN_KIND_POPUP) continue;
        if (newest < 0) newest = i;
        else win_registry[i].covered = 1;
    }
}

// Counts completed closes: raised as the last step of win_close_window, and untouched when the
// window isn't registered.
volatile long win_closes_done;

void win_close_window(XDrawableRec* window)
{
    int slot = win_slot_of(window);
    if (slot < 0) return;
    WindowRecord& r = win_registry[slot];
    if (drawing_backing_valid)
        for (int i = slot + 1; i < win_registry_count; i++)
            if (win_registry[i].backing_owner) drawing_backing_valid = 0;
    if (r.kind == WIN_KIND_CANVAS) evt_drag_state = -1;
    // The globals are redirected before the window is destroyed, so later drawing doesn't go to a
    // dead window. Slots up to 4 are the main window and the fixed areas, which have no stand-by
    // to fall back on.
    if (cur_drawable == window && slot > 4) win_set_drawable(drawing_area_window);
    if (drawing_window == window && slot > 4) drawing_window = drawing_area_window;
    if (prompt_window == window && slot > 3) prompt_window = win_registry[3].window;
    // Copied because r refers to a slot, not a window: after the shift below it holds the next
    // record.
    int kind = r.kind;
    free(r.hit_table);
    if (kind == WIN_KIND_HINT || kind == WIN_KIND_POPUP) free(r.object);
    if (r.has_back_buffer) XFreePixmap(x_display, r.back_buffer);
    XDestroyWindow(x_display, window);
    if (r.framed && slot > 1) evt_wait_destroyed(window);
    // Closes the gap so the registry stays dense and in creation order; the vacated last entry is
    // zeroed so no freed pointers remain in it.
    for (int i = slot; i + 1 < win_registry_count; i++) win_registry[i] = win_registry[i + 1];
    win_registry_count--;
    memset(&win_registry[win_registry_count], 0, sizeof(WindowRecord));
    // The pending command text is put aside around the input call, so closing a window can't
    // change it.
    char kept[CMD_PENDING_SIZE];
    memcpy(kept, cmd_pending_text, sizeof kept);
    int x, y, key, w = 0;
    evt_get_input(12, &x, &y, &key, &w);
    memcpy(cmd_pending_text, kept, sizeof kept);
    if (kind == WIN_KIND_DIALOG || kind == WIN_KIND_POPUP)
        for (int i = win_registry_count - 1; i >= 1; i--) {
            int k = win_registry[i].kind;
            if ((k == WIN_KIND_DIALOG || k == WIN_KIND_POPUP) && win_registry[i].covered) {
                win_registry[i].covered = 0;
                break;
            }
        }
    win_closes_done = win_closes_done + 1;
}

// ------------------------------------------------------------ the four areas

static int open_area(int x, int y, int w, int h, int colour, int kind)
{
    WindowPlacement d = {};
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.colour = colour;
    d.make_current = 1;
    int slot = win_register_window(d);
    if (slot >= 0) win_registry[slot].kind = kind;
    return slot;
}

static void area_frame(int w, int h)
{
    win_draw_bevel(0, 0, w - 1, h - 1, 1, 0);
}

// Mode 0 creates the bar and leaves it the current drawable; other modes redraw its frame and
// restore the previous drawable. The status and prompt areas follow the same pattern.
void win_create_menu_bar(int mode)
{
    if (mode == 0) {
        int slot = open_area(0, 0, main_width, menu_bar_height, pal_panel_colour, WIN_KIND_MENU_BAR);
        if (slot >= 0) menu_bar_window = win_registry[slot].window;
    }
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(menu_bar_window);
    area_frame(main_width, menu_bar_height);
    win_set_drawable(mode == 0 ? menu_bar_window : kept);
}

void win_create_status_panel(int mode)
{
    if (mode == 0) {
        int slot = open_area(drawing_width, menu_bar_height, panel_width, status_height, pal_panel_colour,
                             WIN_KIND_STATUS);
        if (slot >= 0) status_window = win_registry[slot].window;
    }
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(status_window);
    area_frame(panel_width, status_height);
    // A non-zero mode is also passed on to fill the panel; on creation only the frame is drawn.
    if (mode) win_status_panel(mode);
    win_set_drawable(mode == 0 ? status_window : kept);
}

// Must end up in slot 3, because win_close_window takes the prompt window from there when a later
// one closes.
void win_create_prompt_area(int mode)
{
    if (mode == 0) {
        int slot = open_area(0, menu_bar_height + drawing_height, drawing_width, prompt_area_height,
                             pal_panel_colour, WIN_KIND_PROMPT);
        if (slot >= 0) prompt_window = win_registry[slot].window;
    }
    XDrawableRec* kept = cur_drawable;
    win_set_drawable(prompt_window);
    area_frame(drawing_width, prompt_area_height);
    win_set_drawable(mode == 0 ? prompt_window : kept);
}

void win_create_drawing_area()
{
    // The back buffer has the area's size: a new area (at start, after a
    // resize) gets a new one.
    if (view_backbuffer && view_host.backbuffer_make) view_backbuffer = view_host.backbuffer_make(0, view_backbuffer);
    int slot = open_area(0, menu_bar_height, drawing_width, drawing_height, 0, WIN_KIND_DRAWING);
    if (slot < 0) return;
    // drawing_window may later point elsewhere; drawing_area_window keeps the area itself, which
    // win_close_window falls back to.
    drawing_area_window = drawing_window = win_registry[slot].window;
    win_set_drawable(drawing_window);
    if (scr_backing_pixmap && view_host.backbuffer_make) view_backbuffer = view_host.backbuffer_make(1, nullptr);
}
