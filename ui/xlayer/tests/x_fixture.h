// Shared set-up of the layer's tests: one display for the whole run, and
// pixmaps with a small colormap whose pixels are read back with GetPixel.
#pragma once
#include "ui/xlayer/xlayer.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

// The colormap cells the drawing tests use.
enum {
    T_BLACK = 0,    // cell 0 black
    T_WHITE = 1,
    T_RED = 2,
    T_GREEN = 3,
    T_BLUE = 4,
    T_GREY = 5,
    T_YELLOW = 6,   // T_RED ^ T_BLUE
};

// 0x00bbggrr of bytes r, g, b.
inline uint32_t t_rgb(int r, int g, int b)
{
    return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16;
}

class XLayerTest : public ::testing::Test {
protected:
    static XDisplayRec* dpy;
    static XColormapRec* cmap;

    static void SetUpTestSuite();
    void SetUp() override { win_event_queue_reset(); }

    // A pixmap of the screen's depth with the test colormap, cleared to
    // the background pixel.
    XDrawableRec* colour_pixmap(int width, int height, int background = T_BLACK);
    // The pixmap's pixels as 0x00bbggrr, row by row.
    static std::vector<uint32_t> pixels(XDrawableRec* p, int width, int height);
    static uint32_t pix(XDrawableRec* p, int x, int y) { return GetPixel(p->dc, x, y) & 0xFFFFFF; }
    // Columns of row y in colour c, as a string of '#' and '.'.
    static std::string row(XDrawableRec* p, int y, int width, uint32_t c);
};
