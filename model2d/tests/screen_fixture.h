// An off-screen drawing area for the display tests: a pixmap with its own
// colormap and the 2D output contexts bound to it, read back pixel by pixel.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "model2d/scr_arc.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_font.h"
#include "model2d/scr_output.h"
#include "model2d/scr_xdraw.h"
#include "model2d/view_map.h"
#include "ui/xlayer/xlayer.h"

namespace screen_test {

enum { AREA_W = 600, AREA_H = 400 };

// Colour index -> RGB of the test colormap.
static const uint32_t PALETTE[16] = {
    0xFFFFFF, 0x000000, 0xFF0000, 0x00A000, 0x0000FF, 0xC000C0, 0x00A0A0, 0xA06000,
    0x808080, 0xFF8000, 0x4080FF, 0x80FF80, 0xC0C0C0, 0xFF00FF, 0x008080, 0x404040,
};

struct Area {
    XDisplayRec* display;
    XDrawableRec* pixmap;
    XColormapRec* colormap;
    XGcRec* gcs[SCR_GC_COUNT];
    XGcRec* clear_gc;
};

inline Area& area()
{
    static Area a = {};
    return a;
}

inline void open_area()
{
    Area& a = area();
    if (a.display) return;
    a.display = XOpenDisplay(nullptr);
    a.pixmap = XCreatePixmap(a.display, nullptr, AREA_W, AREA_H, 24);
    a.colormap = XCreateColormap(a.display, nullptr, nullptr, 0);
    for (int i = 0; i < 16; i++) {
        XColorRec c = {};
        c.pixel = (uint32_t)i;
        c.red = (uint16_t)(((PALETTE[i] >> 16) & 0xFF) * 257);
        c.green = (uint16_t)(((PALETTE[i] >> 8) & 0xFF) * 257);
        c.blue = (uint16_t)((PALETTE[i] & 0xFF) * 257);
        XStoreColor(a.display, a.colormap, &c);
    }
    XSetWindowColormap(a.display, a.pixmap, a.colormap);
    for (int i = 0; i < SCR_GC_COUNT; i++) {
        XGcValuesRec v = {};
        v.line_style = (i == SCR_GC_DASH || i == SCR_GC_ARC_DASH) ? 1 : 0;
        a.gcs[i] = XCreateGC(a.display, a.pixmap, 0x20, &v);
        XSetForeground(a.display, a.gcs[i], 1);
        XSetBackground(a.display, a.gcs[i], 0);
    }
    XSetFunction(a.display, a.gcs[SCR_GC_LABEL], X_GX_XOR);
    a.clear_gc = XCreateGC(a.display, a.pixmap, 0, nullptr);
    XSetForeground(a.display, a.clear_gc, 0);
    view_set_area(AREA_W, AREA_H);
}

// Fresh pen, switches and view for each test: the world is one unit per
// pixel from (0, 0) at the bottom left.
inline void reset_output()
{
    Area& a = area();
    scr_x_bind(a.display, a.pixmap, a.gcs);
    XFillRectangle(a.display, a.pixmap, a.clear_gc, 0, 0, AREA_W, AREA_H);
    scr_batch_end(1);
    scr_line_flush(0, 0, 0);
    scr_colour = -1000;
    scr_linetype = -1000;
    scr_copy_mode = 255;
    scr_to_screen = 1;
    scr_draw_real = 1;
    scr_output_on = 1;
    scr_raster_mode = 0;
    scr_track_ext = scr_track_ext_next = 0;
    scr_cache_on = scr_mark_on = 0;
    scr_recorder = {};
    scr_plot_out = {};
    scr_native_dash = 0;
    ent_true_colour = 1;
    scr_set_circle_steps(50);
    view_dynamic_on = 1;   // no prompt notice
    view_set_area(AREA_W, AREA_H);
    ViewWindow w = {0, 0, AREA_W, AREA_H};
    view_set_window(&w);
    view_dynamic_on = 0;
    scr_set_draw_mode(1);
    scr_set_pen(1, 1);
    scr_x_stats = {};
}

inline uint32_t rgb_at(int x, int y)
{
    COLORREF c = GetPixel(area().pixmap->dc, x, y);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline bool inked(int x, int y) { return rgb_at(x, y) != 0xFFFFFF; }

// Any ink within r pixels of (x, y).
inline bool inked_near(int x, int y, int r = 1)
{
    for (int dy = -r; dy <= r; dy++)
        for (int dx = -r; dx <= r; dx++)
            if (inked(x + dx, y + dy)) return true;
    return false;
}

inline int ink_count(int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) n += inked(x, y);
    return n;
}

// Pixel row of a world y (one unit per pixel, y up).
inline int row_of(double y) { return AREA_H - (int)y; }

// Writes the pixmap as a 24-bit BMP.
inline bool save_bmp(const char* path)
{
    Area& a = area();
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = AREA_W;
    bi.bmiHeader.biHeight = AREA_H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    int stride = (AREA_W * 3 + 3) & ~3;
    std::vector<uint8_t> bits((size_t)stride * AREA_H);
    if (!GetDIBits(a.pixmap->dc, a.pixmap->bitmap, 0, AREA_H, bits.data(), &bi, DIB_RGB_COLORS)) return false;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + (DWORD)bits.size();
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
    std::fwrite(bits.data(), 1, bits.size(), f);
    std::fclose(f);
    return true;
}

// The fonts are generated into <build>/fonts; the loader looks in the
// library directory.
inline void use_build_fonts()
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    std::string dir = std::string(bin ? bin : ".") + "\\fonts\\";
    snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", dir.c_str());
    const char* names[8] = {"block", "simplex", "simplex1", "duplex", "triplex", "azbuka", "iduplex", "itriplex"};
    for (int i = 0; i < 8; i++) snprintf(scr_font_names[i], sizeof scr_font_names[i], "%s", names[i]);
    if (scr_font_current != 1 || !scr_font_buf) {
        scr_load_font(0, "simplex");
        scr_font_current = 1;
    }
}

// Plot output captured: every move and draw in world coordinates.
struct PlotStep {
    int draw;
    double x, y;
};

inline std::vector<PlotStep>& plot_steps()
{
    static std::vector<PlotStep> v;
    return v;
}

inline void capture_plot()
{
    plot_steps().clear();
    scr_plot_out.move = [](double x, double y) { plot_steps().push_back({0, x, y}); };
    scr_plot_out.draw = [](double x, double y) { plot_steps().push_back({1, x, y}); };
    scr_to_screen = 0;
}

}  // namespace screen_test
