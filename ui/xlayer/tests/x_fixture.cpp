/*
 * Opens one display and fills one colormap that later suites reuse, then gives tests pixmaps using
 * that colormap and reads their pixels back as colours or text rows.
 */
#include "ui/xlayer/tests/x_fixture.h"
#include "core/sys_start.h"

XDisplayRec* XLayerTest::dpy;
XColormapRec* XLayerTest::cmap;

static void store(XColormapRec* c, int pixel, int r, int g, int b)
{
    XColorRec col = {};
    col.pixel = (uint32_t)pixel;
    // Widens a byte to the 16-bit channel range: 255 becomes 0xFF00, 100 becomes 0x6400.
    col.red = (uint16_t)(r << 8);
    col.green = (uint16_t)(g << 8);
    col.blue = (uint16_t)(b << 8);
    col.flags = 7;
    XStoreColor(nullptr, c, &col);
}

// gtest calls this once per suite, so the null checks keep the first suite's objects. A failed
// ASSERT_NE returns before the colormap is made.
void XLayerTest::SetUpTestSuite()
{
    if (!win_instance) win_instance = GetModuleHandleA(nullptr);
    if (!dpy) dpy = XOpenDisplay("");
    ASSERT_NE(dpy, nullptr);
    if (!cmap) {
        cmap = XCreateColormap(dpy, nullptr, nullptr, 0);
        store(cmap, T_BLACK, 0, 0, 0);
        store(cmap, T_WHITE, 255, 255, 255);
        store(cmap, T_RED, 255, 0, 0);
        store(cmap, T_GREEN, 0, 255, 0);
        store(cmap, T_BLUE, 0, 0, 255);
        store(cmap, T_GREY, 100, 100, 100);
        store(cmap, T_YELLOW, 255, 255, 0);
    }
}


// The caller frees the result with XFreePixmap.
XDrawableRec* XLayerTest::colour_pixmap(int width, int height, int background)
{
    XDrawableRec* p = XCreatePixmap(dpy, nullptr, width, height, dpy->screens->depth);
    XSetWindowColormap(dpy, p, cmap);
    p->background = background;
    // Zero width and height reach to the far edges; the background must already be set.
    XClearArea(dpy, p, 0, 0, 0, 0, 0);
    return p;
}

std::vector<uint32_t> XLayerTest::pixels(XDrawableRec* p, int width, int height)
{
    std::vector<uint32_t> v;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) v.push_back(pix(p, x, y));
    // Pixel (x, y) is at index y * width + x.
    return v;
}

// c is a colour as t_rgb builds it, not a cell number; matches at columns 1 and 2 of 4 give
// ".##.".
std::string XLayerTest::row(XDrawableRec* p, int y, int width, uint32_t c)
{
    std::string s;
    for (int x = 0; x < width; ++x) s += pix(p, x, y) == c ? '#' : '.';
    return s;
}
