// The grid of the drawing area: a dot at every node of the fine grid and a
// small cross (the four pixels around the node) at every node of the coarse
// grid, nodes at whole multiples of the steps from the world origin.  The
// values are the drawing's own: the grid switch is header word 17, the snap
// steps of the blank key and the two grid spacings are drawing values 6-11,
// so they follow the drawing through its file and its slot.
//
// A grid too fine to read is not drawn: the fine grid needs fewer than
// 160 x 102 steps in the view, the coarse grid fewer than 16 x 10.
#pragma once
#include <cstdint>

enum { DRW_HDR_GRID = 17, DRW_VAL_SNAP = 6, DRW_VAL_GRID_FINE = 8, DRW_VAL_GRID_COARSE = 10 };

extern int32_t& view_grid_on;          // drw_header[DRW_HDR_GRID]: 1 shown
extern double* const view_grid_fine;    // drw_values[8], [9]
extern double* const view_grid_coarse;  // drw_values[10], [11]
extern uint16_t& view_grid_colour;     // the grid's colour role

// Over the visible view, and over the world rectangle x0, y0, x1, y1 of an
// area being redrawn.
void inp_draw_grid();
void inp_draw_grid_area(const double* world);
