// view: the visible part of the drawing and the zoom steps.
//
// FitView recomputes ScreenWindow, UnitsPerPixel and PickTolerance (owned by
// windraw) from the view slot 0 of the Header and the paint size; the zoom
// steps change only the view slot.  The range limit kViewLimit holds for
// every rectangle FitView leaves.
#pragma once
#include <cstdint>

constexpr int32_t kViewLimit = 1200000000;

void FitView();
void ZoomInStep();
void ZoomOutStep();
void ZoomAllStep();
