/*
 * Keeps the main window's title in step with the drawing's name and its modified mark, and draws
 * the raised and sunken edges used by the user interface. The title text last shown is stored, so
 * the mark can be added or removed later without building the name again. The bevel functions all
 * end in win_draw_bevel_in, which picks two pens from the flags and draws the same outline twice,
 * one pixel apart. Two small functions at the end push pending drawing towards the screen.
 */
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/con_menus.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "model2d/ent_store.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

char win_title_shown[128];
char win_name_shown[260];

enum { TITLE_MAX = 60, NAME_SHORT_MAX = 40 };

static void show_title(const char* title)
{
    // The copy is kept even when there is no window yet, because later mark changes start from it.
    snprintf(win_title_shown, sizeof win_title_shown, "%s", title);
    if (main_window) NTSetWname(main_window, win_title_shown);
}

// A null path keeps the name and only brings the trailing star up to date. With a path, the title
// is rebuilt if the name differs from the one last shown.
void win_set_title(const char* path)
{
    char title[160];
    if (!path) {
        // Working on a copy keeps show_title from formatting the stored title onto itself.
        snprintf(title, sizeof title, "%s", win_title_shown);
        size_t n = strlen(title);
        if (n > 1 && title[n - 1] == '*') title[n - 1] = 0;
        if (drw_modified) strcat(title, "*");
        show_title(title);
        return;
    }
    char name[260];
    if (strstr(path, "NONAME")) {
        strcpy(name, "NONAME");
    } else {
        snprintf(name, sizeof name, "%s", path);
        util_norm_path(name);
    }
    // The full name is compared and stored before it is shortened, so two drawings with the same
    // short name in different directories still count as different.
    if (!strcmp(name, win_name_shown)) return;
    strcpy(win_name_shown, name);

    size_t n = strlen(name);
    // A name that is nothing but the extension is left whole.
    if (n > 4 && !strcmp(name + n - 4, ".dwb")) name[n - 4] = 0;
    char cwd[260] = "";
    GetCurrentDirectoryA(256, cwd);
    util_norm_path(cwd);
    size_t c = strlen(cwd);
    // The closing backslash makes the match end at a directory boundary: C:\work must not match
    // C:\work2\a. With C:\work as the current directory, C:\work\a\b becomes a\b.
    if (c && cwd[c - 1] != '\\' && c + 1 < sizeof cwd) cwd[c++] = '\\', cwd[c] = 0;
    if (c && strlen(name) > c && !strncmp(name, cwd, c)) memmove(name, name + c, strlen(name + c) + 1);
    // A name still longer than 40 characters loses its directories.
    if (strlen(name) > NAME_SHORT_MAX) {
        const char* slash = strrchr(name, '\\');
        if (slash) memmove(name, slash + 1, strlen(slash + 1) + 1);
    }
    snprintf(title, sizeof title, "Quorlin %s %s", sys_version_text, name);
    // The longest title is 60 characters, two dots and the star. The star goes on after the cut so
    // that it is never cut off.
    if (strlen(title) > TITLE_MAX) strcpy(title + TITLE_MAX, "..");
    if (drw_modified) strcat(title, "*");
    show_title(title);
}

void win_update_title()
{
    // The star in the stored title serves as the record of what is shown, so the window text is
    // set again only when the modified state has changed.
    size_t n = strlen(win_title_shown);
    int marked = n && win_title_shown[n - 1] == '*';
    if (marked != (drw_modified ? 1 : 0)) win_set_title(nullptr);
}

// ------------------------------------------------------------ bevels

enum { EDGE_UP_LEFT, EDGE_DOWN_RIGHT };

struct BevelPens {
    XGcRec* up_left;
    XGcRec* down_right;
};

// Chooses the pens for the two lit sides, or returns false when the flags name no style. The bits
// in 0xE0 select a shape and the lower bits a style. No style bits give the face colour, which
// wipes an earlier bevel: 0x40 wipes a triangle, 0x41 draws it. Style 2 is flat light for a
// rectangle but shaded for a shape, and 3 on a rectangle draws nothing.
static bool bevel_pens(int flags, int raised, BevelPens* p)
{
    bool shaped = (flags & 0xE0) != 0;
    if (shaped ? (flags & ~0xE0) == 0 : flags == 0) {
        p->up_left = p->down_right = win_gc_face;
        return true;
    }
    if (shaped || flags == 1) {
        p->up_left = raised ? win_gc_light : win_gc_dark;
        p->down_right = raised ? win_gc_dark : win_gc_light;
        return true;
    }
    if (flags == 2) {
        p->up_left = p->down_right = win_gc_light;
        return true;
    }
    return false;
}

// Draws one closed outline: a diamond for 0x80, a triangle pointing up for 0x40, one pointing down
// for 0x20, else a rectangle. If several shape bits are set, the first in that order wins.
static void outline(XDrawableRec* d, const BevelPens& p, int flags, int raised, int x1, int y1, int x2,
                    int y2, bool inner, int outer_x1, int outer_my)
{
    int mx = x1 + (x2 - x1) / 2, my = y1 + (y2 - y1) / 2;
    auto line = [&](int edge, int ax, int ay, int bx, int by) {
        XDrawLine(x_display, d, edge == EDGE_UP_LEFT ? p.up_left : p.down_right, ax, ay, bx, by);
    };
    if (flags & 0x80) {
        line(EDGE_UP_LEFT, x1, my, mx, y1);
        line(EDGE_UP_LEFT, mx, y1, x2, my);
        line(EDGE_DOWN_RIGHT, x2, my, mx, y2);
        // The raised diamond closes its inner outline on the outer left corner.
        if (inner && raised && (flags & ~0xE0)) line(EDGE_DOWN_RIGHT, mx, y2, outer_x1, outer_my);
        else line(EDGE_DOWN_RIGHT, mx, y2, x1, my);
    } else if (flags & 0x40) {
        line(EDGE_UP_LEFT, x1, y2, mx, y1);
        line(EDGE_DOWN_RIGHT, mx, y1, x2, y2);
        line(EDGE_DOWN_RIGHT, x2, y2, x1, y2);
    } else if (flags & 0x20) {
        line(EDGE_UP_LEFT, x1, y1, x2, y1);
        line(EDGE_DOWN_RIGHT, x2, y1, mx, y2);
        line(EDGE_UP_LEFT, mx, y2, x1, y1);
    } else {
        line(EDGE_UP_LEFT, x1, y2, x1, y1);
        line(EDGE_UP_LEFT, x1, y1, x2, y1);
        line(EDGE_DOWN_RIGHT, x2, y1, x2, y2);
        line(EDGE_DOWN_RIGHT, x2, y2, x1, y2);
    }
}

void win_draw_bevel_in(int x1, int y1, int x2, int y2, int flags, int raised, XDrawableRec* d)
{
    BevelPens p;
    if (!d || !bevel_pens(flags, raised, &p)) return;
    // The second pass is inset by one pixel on every side, giving a two-pixel edge. It also
    // receives the outer left corner, which the raised diamond needs.
    int my = y1 + (y2 - y1) / 2;
    outline(d, p, flags, raised, x1, y1, x2, y2, false, x1, my);
    outline(d, p, flags, raised, x1 + 1, y1 + 1, x2 - 1, y2 - 1, true, x1, my);
}

void win_draw_bevel(int x1, int y1, int x2, int y2, int flags, int raised)
{
    win_draw_bevel_in(x1, y1, x2, y2, flags, raised, cur_drawable);
}

// r holds two corners, x1 y1 x2 y2, not a corner and a size.
void win_draw_bevel_rect(const int* r, int flags, int raised)
{
    win_draw_bevel_in(r[0], r[1], r[2], r[3], flags, raised, cur_drawable);
}

void win_draw_bevel_rect_in(const int* r, int flags, int raised, XDrawableRec* d)
{
    win_draw_bevel_in(r[0], r[1], r[2], r[3], flags, raised, d);
}

// The far column and row are not filled: a box from 0 to 10 covers 0 to 9. A bevel with the same
// corners does draw on x2 and y2.
void win_fill_box(int x1, int y1, int x2, int y2)
{
    XFillRectangle(x_display, cur_drawable, win_gc_face, x1, y1, x2 - x1, y2 - y1);
}

void win_flush() { GdiFlush(); }

void win_show_now()
{
    // Batched GDI calls have to be carried out before the look at the queue. PeekMessage can also
    // deliver messages sent by other threads, so window procedures may run during this call.
    GdiFlush();
    // Looking for a message that is never sent finds nothing, and a look
    // that finds nothing lets pending drawing reach the screen, as waiting
    // would; no message is taken from the queue.
    MSG m;
    PeekMessageA(&m, nullptr, WM_APP + 0x3ff0, WM_APP + 0x3ff0, PM_NOREMOVE);
}
