// Command 419: weld seam marks, a row of equal small circles spaced evenly
// around a centre or along a line, given by two points with a live preview.
#pragma once
#include <vector>

#include "model2d/geo_kernel.h"

void weld_seam_marks_cmd();

// The circles of a pattern (1 around p1 through p2, 2 from p1 to p2) of
// count circles of diameter size, in their order.  A row of one circle lies
// on p1.
std::vector<ArcGeom> weld_seam_circles(int pattern, Pt2 p1, Pt2 p2, int count, double size);
