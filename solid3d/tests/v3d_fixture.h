// The 3D view on an off-screen drawing area of 600 x 600 pixels: the 3D
// pens, the marker pen and the axis pens bound to contexts of known
// colours, read back pixel by pixel; a fresh journal, history and view for
// every test.
#pragma once
#include <windows.h>

#include <cstdint>

#include "model2d/scr_batch.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solid_fixture.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace view_test {

enum { W = 600, H = 600 };

// The colours the pens draw in.
enum : uint32_t {
    // Written as 0xRRGGBB, the form rgb_at returns. All are different, so a pixel's colour tells
    // which pen drew it.
    WHITE = 0xFFFFFF, MARKED = 0xFF00FF, MARKER = 0x00A0A0, FIRST_PEN = 0x00A000, SECOND_PEN = 0xFF0000,
    AXIS_X = 0x0000FF, AXIS_Y = 0xFF8000, AXIS_Z = 0x808080,
};

// The drawing area with its contexts. The member cells is the next free colour cell; gc_of
// advances it, so no two contexts share one.
struct Area {
    XDisplayRec* display;
    XDrawableRec* pixmap;
    XColormapRec* colormap;
    int cells;
    XGcRec* clear;
    XGcRec* pens[SCR_X_BY_COLOUR];
    XGcRec* axes[3];
};

// A context drawing in a colour of its own cell.
inline XGcRec* gc_of(Area& a, uint32_t rgb)
{
    XColorRec c = {};
    c.pixel = (uint32_t)a.cells;
    // X colour channels have 16 bits. Multiplying by 257 repeats the byte, so 0xFF becomes 0xFFFF
    // and 0xA0 becomes 0xA0A0.
    c.red = (uint16_t)(((rgb >> 16) & 0xFF) * 257);
    c.green = (uint16_t)(((rgb >> 8) & 0xFF) * 257);
    c.blue = (uint16_t)((rgb & 0xFF) * 257);
    XStoreColor(a.display, a.colormap, &c);
    XGcValuesRec v = {};
    XGcRec* g = XCreateGC(a.display, a.pixmap, 0x20, &v);
    XSetForeground(a.display, g, a.cells++);
    return g;
}

// Built at the first call and then shared by all tests, with the display pointer as the mark that
// it exists. A change a test makes to one of the contexts therefore lasts into the next test.
inline Area& area()
{
    static Area a = {};
    if (a.display) return a;
    a.display = XOpenDisplay(nullptr);
    a.pixmap = XCreatePixmap(a.display, nullptr, W, H, 24);
    a.colormap = XCreateColormap(a.display, nullptr, nullptr, 0);
    XSetWindowColormap(a.display, a.pixmap, a.colormap);
    a.clear = gc_of(a, WHITE);
    a.pens[0] = gc_of(a, MARKED);
    a.pens[1] = gc_of(a, MARKER);
    // Colour c has the pens 2c and 2c + 1, so colours 1 to 9 fill the places 2 to 19, after the
    // two marker places.
    for (int c = 1; c <= 9; c++) {
        a.pens[2 * c] = gc_of(a, FIRST_PEN);
        a.pens[2 * c + 1] = gc_of(a, SECOND_PEN);
    }
    a.axes[0] = gc_of(a, AXIS_X);
    a.axes[1] = gc_of(a, AXIS_Y);
    a.axes[2] = gc_of(a, AXIS_Z);
    return a;
}

inline uint32_t rgb_at(int x, int y)
{
    // A COLORREF holds blue in its high byte, so red and blue change places: AXIS_Y arrives as
    // 0x0080FF and leaves as 0xFF8000. The point must lie inside the pixmap, since the CLR_INVALID
    // of a point outside would come out equal to WHITE.
    COLORREF c = GetPixel(area().pixmap->dc, x, y);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Reads all 360000 pixels one by one, so it is slow if called often.
inline int count_colour(uint32_t rgb)
{
    int n = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) n += rgb_at(x, y) == rgb;
    return n;
}

struct View : solid_test::Solids {
    XGcRec* kept_axes[3];
    void SetUp() override
    {
        solid_test::Solids::SetUp();
        Area& a = area();
        XGcRec* gcs[SCR_GC_COUNT] = {a.clear, a.clear, a.clear, a.clear, a.clear};
        scr_x_bind(a.display, a.pixmap, gcs);
        for (int i = 0; i < SCR_X_BY_COLOUR; i++) scr_x_colour_gcs[i] = a.pens[i];
        // The program's own axis contexts are kept here and put back by the teardown.
        kept_axes[0] = win_gc_axis_a, kept_axes[1] = win_gc_axis_b, kept_axes[2] = win_gc_axis_c;
        win_gc_axis_a = a.axes[0], win_gc_axis_b = a.axes[1], win_gc_axis_c = a.axes[2];
        blank();
        view_set_area(W, H);
        v3d_active = 0;
        v3d_display_mode = 0;
        v3d_gl_flags = 0;
        v3d_colour_by_root = 0;
        v3d_markers = nullptr;
        ViewAngles zero = {};
        sol_xf_from_angles(&zero, &v3d_view_xf);
        v3d_history_push(3);
        sol_undo_record(3, 0, nullptr);
        memset(v3d_view_built, 0, sizeof v3d_view_built);
        // 30 units across 600 pixels, which makes 20 pixels a unit.
        v3d_set_window(-5, -5, 25, 25);
    }
    void TearDown() override
    {
        // The journal is emptied before the base teardown frees the deleted solids, because its
        // entries point to them.
        sol_undo_record(3, 0, nullptr);
        v3d_history_push(3);
        v3d_active = 0;
        win_gc_axis_a = kept_axes[0], win_gc_axis_b = kept_axes[1], win_gc_axis_c = kept_axes[2];
        // The pens and the binding are global too, so they are cleared and later code cannot draw
        // into this area by accident.
        for (XGcRec*& g : scr_x_colour_gcs) g = nullptr;
        XGcRec* none[SCR_GC_COUNT] = {};
        scr_x_bind(nullptr, nullptr, none);
        solid_test::Solids::TearDown();
    }
    void blank() { XFillRectangle(area().display, area().pixmap, area().clear, 0, 0, W, H); }
};

}  // namespace view_test
