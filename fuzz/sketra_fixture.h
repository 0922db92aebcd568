// sketra's drawing as its fuzz targets draw it: every record through the
// redraw of a screen-sized canvas in each output mode, the lines and texts
// going nowhere.
#pragma once
#include <cstdint>

#include "sketra/display/TextData.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadselect.h"

inline void fuzz_sketra_redraw()
{
    OutputTable.LineSlot = [](TCanvas*, int16_t, double, double, double, double) {};
    OutputTable.TextSlot = [](TCanvas*, const char*, int32_t, int32_t, double, uint8_t, uint8_t) {};
    TCanvas canvas = MakeCanvas(nullptr, 1100, 850);
    ScreenWindow.Left = 0, ScreenWindow.Right = 110000, ScreenWindow.Top = -85000, ScreenWindow.Bottom = 0;
    ScreenWindow.Width = 110000, ScreenWindow.Height = 85000;
    ScreenWindow.PaintWidth = 1100, ScreenWindow.PaintHeight = 850, ScreenWindow.AspectRatio = 850.0 / 1100;
    UnitsPerPixel = 100;
    for (uint8_t mode : {0, 1}) {
        OutputMode = mode;
        RedrawAll(&canvas, true, true, DrawPenMode);
    }
    OutputMode = 0;
    ReleaseCanvas(&canvas);
}
