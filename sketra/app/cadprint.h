// cadprint: the printed page and the print pass.
//
// Owns PrinterResolution (zero until the first print) and the page sizes
// that FitPrintPage derives from it; Print swaps the ScreenWindow for the
// page and always puts the screen's back.
#pragma once
#include <cstdint>

#include "sketra/display/windraw.h"

extern int32_t PrinterResolution[4];  // HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY
extern int32_t PageWidth, PageHeight, PageMultiplier;

void FitPrintPage();
// Prints the drawing on the current printer; false when the job could not
// start (nothing is changed then).
bool PrintDrawing();
