// What the display benchmarks share: a random sequence that is the same in
// every run, the clock, the build's fonts and an off-screen drawing area
// of 16 colours with the 2D output bound to it: a raster pixmap, as the
// program draws a whole view.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/sys_paths.h"
#include "model2d/bench/bench_load.h"
#include "model2d/scr_font.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "ui/xlayer/xlayer.h"

namespace bench {

struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    double next()   // 0..1
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (double)(s >> 11) / 9007199254740992.0;
    }
};

inline double now_s()
{
    static LARGE_INTEGER f = {};
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

// The fonts are read from %QUORLIN_BINARY_DIR%\fonts (the build's generated fonts).
inline void load_fonts()
{
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s\\fonts\\", bin ? bin : ".");
    scr_load_font(0, "simplex");
    scr_font_current = 1;
}

struct Area {
    XDisplayRec* display;
    XDrawableRec* pixmap;
    XGcRec* gcs[SCR_GC_COUNT];
    XGcRec* clear_gc;   // colour 0, the background
    int w, h;
    void clear() const { XFillRectangle(display, pixmap, clear_gc, 0, 0, w, h); }
};

// Colour 0 white, 1..15 the mixtures of red, green and blue.
inline Area open_area(int w, int h)
{
    Area a = {};
    a.w = w;
    a.h = h;
    a.display = XOpenDisplay(nullptr);
    a.pixmap = NTCreateRasterPixmap(a.display, nullptr, w, h);
    XColormapRec* cmap = XCreateColormap(a.display, nullptr, nullptr, 0);
    for (int i = 0; i < 16; i++) {
        XColorRec c = {};
        c.pixel = (uint32_t)i;
        c.red = (uint16_t)((i & 1) ? 0xC000 : 0);
        c.green = (uint16_t)((i & 2) ? 0xA000 : 0);
        c.blue = (uint16_t)((i & 4) ? 0xE000 : 0);
        if (i == 0) c.red = c.green = c.blue = 0xFFFF;
        XStoreColor(a.display, cmap, &c);
    }
    XSetWindowColormap(a.display, a.pixmap, cmap);
    for (int i = 0; i < SCR_GC_COUNT; i++) {
        a.gcs[i] = XCreateGC(a.display, a.pixmap, 0, nullptr);
        XSetForeground(a.display, a.gcs[i], 1);
    }
    a.clear_gc = XCreateGC(a.display, a.pixmap, 0, nullptr);
    XSetForeground(a.display, a.clear_gc, 0);
    scr_x_bind(a.display, a.pixmap, a.gcs);
    view_set_area(w, h);
    return a;
}

// The machine's load average over the last minute, -1 where it cannot be
// read.
inline double load_average()
{
    double avg[3];
    return load_average(avg) ? avg[0] : -1;
}

}  // namespace bench
