// sketra's drawing file: the whole-file check, the reader behind it, and
// the redraw and plot of what it read.
#include <string>

#include "fuzz/fuzz_file.h"
#include "sketra/display/TextData.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"

static void NoLine(TCanvas*, int16_t, double, double, double, double) {}
static void NoText(TCanvas*, const char*, int32_t, int32_t, double, uint8_t, uint8_t) {}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartDrawingModel();
    NewWorkFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".cad");
    if (!name) return 0;
    std::string reason;
    if (!CheckDrawingFile(name, true, &reason)) return 0;
    if (!OpenDrawing(name)) return 0;
    ApplyDrawingSettings();
    OutputTable.LineSlot = NoLine;
    OutputTable.TextSlot = NoText;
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
    NewWorkFile();
    return 0;
}
