// The menus of quorlin: the menu bar and its pull-downs with the menu walk
// (menu_bar.cpp), the numbered pop-up choice and ngmenu1 (menu_popup.cpp),
// the icon panels, status-panel icon groups, hints and fly-outs with the
// sheets they copy their icons from (menu_icons.cpp), and the drawing
// previews that render those sheets into pixmaps (dlg_preview.cpp).
//
// Owns the walk's levels, the hint state and the floating panels' file
// "flicons.con".  Promises: a pull-down, pop-up, hint or fly-out window
// exists only while its walk, wait or press runs; a chosen command reaches
// the waiting input as text in cmd_pending_text; the k-th hit rectangle of
// a bar or pull-down always stands for its k-th selectable item (enabled,
// not a separator); a panel or group keeps rectangles for at most its first
// MENU_ICON_HITS icons.
#pragma once
#include <cstdint>

#include "core/con_menus.h"
#include "ui/win_screen.h"

struct XDrawableRec;

// ------------------------------------------------------------ menu bar and pull-downs (menu_bar.cpp)

enum { MENU_TITLES_MAX = 32, MENU_LEVELS_MAX = 16 };

struct MenuItemView {
    char label[80];
    char target[80];
    const char* sub;     // the sub-menu's block inside menu_area, null when none
    int type, hot, enabled;
};

struct MenuLevel {
    HitRect rect;            // the current item's rectangle
    HitRect* hits;           // private copy of the level's hit table
    XDrawableRec* window;
    const char* block;
    int count;
    int x, y;                // the window's place in the main window (0, 0 for the bar)
    int highlighted;
    int slot;
};

int menu_next_item(MenuItemView* view, const char* block, int n);
int menu_item_at(MenuItemView* view, const char* block, int k);
void menu_draw_bar(int mode);
void menu_open_pulldown(const char* block, MenuLevel* levels, int* depth);
void menu_close_pulldown(MenuLevel* level, int* depth);
void menu_draw_arrow(const HitRect& rect, int raised);
void menu_highlight_item(MenuLevel* level, int on);
int menu_walk(XDrawableRec* window, int x, int y, int k);
void menu_draw_pulldown(int slot);

// Installs the painters and click handlers of the menu bar, pull-downs,
// pop-ups, panels and hints into the input routine (start-up does it).
void menu_install_hooks();
// A pull-down, hint or fly-out window of the kind at (x, y) of the main
// window: its registry slot, or -1.
int menu_open_window(int x, int y, int width, int height, int kind);

// ------------------------------------------------------------ pop-up choice (menu_popup.cpp)

enum { MENU_POPUP_KEPT = 24, MENU_POPUP_TEXT = 60, NGMENU_MAX = 19, NGMENU_AREA = 1024 };

// texts[0] the title (used when has_title), texts[1..n] the choices.
int menu_popup_choice(int n, int has_title, const char* const* texts);
// mode 2 builds and draws (arg: has_title); mode 1 redraws slot arg.
void menu_popup_draw(int mode, int n, int arg, const char* const* texts);
int ngmenu1(int n, int has_title, const int* numbers);

// ------------------------------------------------------------ icon panels (menu_icons.cpp)

enum { MENU_ICON_HITS = 124 };

extern int evt_hint_shown;      // 0 none, 1 shown, -1 close request
extern XDrawableRec* evt_hint_window;

void menu_icon_panel(int flags, int panel, int how, int x, int y);
void menu_icon_group(int mode, XDrawableRec* window, int group, int top, int clear);
void win_draw_group_mark(const int* rect, XDrawableRec* drawable);
int evt_pointer_over_panel();
int evt_icon_hint(int* choice, int* flag, int mode, int* x, int* y, int* key, XDrawableRec** window);
int evt_pointer_in_slot(int slot, int* x, int* y);
// The hint (label, and an arrow row for a group of alternatives) or the
// fly-out (one row an alternative) of an icon cell of a panel window, below
// the cell or above it; the window's registry slot, or -1.  The painter of
// both (window kind 8).
struct IconGroup;
int panel_show_hint(const HitRect& cell, IconGroup* group, XDrawableRec* panel);
int panel_show_flyout(const HitRect& cell, IconGroup* group, XDrawableRec* panel);
void panel_draw_flyout(int slot);
// The pixel positions of every icon in its rendered sheet, and the sheets
// rendered into pixmaps (win_status_panel mode 2).
void win_render_icon_sheets();
// "+%n", "+^n", "++n", "+-n", "+*n" in cmd_pending_text: taken (cleared)
// and carried out; false for any other text.
bool menu_panel_command();
// The width the status panel takes: the status group's columns of icons,
// or three icons without an icon menu.
int menu_panel_width();

void con_read_flicons();
void con_write_flicons();

// ------------------------------------------------------------ previews in pixmaps (dlg_preview.cpp)

void scr_pixmap_gcs(XDrawableRec* drawable);

// Drawing into pixmaps: begin keeps the screen's drawing state (view, pen,
// drawables, the three 2D GCs and both colour maps); target makes a pixmap
// of w x h the place of the 2D output, its GCs made by scr_pixmap_gcs, filled
// with the pixel; release frees those GCs and puts the screen's back; end
// restores everything begin kept.
struct PixmapDrawing {
    void* context;
    DrwScreenSlot screen;
    XGcRec *gc, *dash, *dash_arc;
    int32_t cells[256], pixels[256];
};
void scr_pixmap_begin(PixmapDrawing* keep);
void scr_pixmap_target(XDrawableRec* pixmap, int w, int h, int fill_pixel);
void scr_pixmap_release(PixmapDrawing* keep);
void scr_pixmap_end(PixmapDrawing* keep);
// 0 the file cannot be opened, -1 the old-format conversion failed, else 1.
int dlg_read_preview(const char* name, int fit);
