// The geometry of a tolerance symbol: one TolFrameState turned into the
// entities of a tolerance frame (leader, terminator, compartments with their
// texts and library symbols), a datum identifier (triangle, leader, square,
// letter) or a datum target (arrow, leader, circle, two texts), all through
// the builders of weld_service.h, so weld_add_mode decides whether they are
// stored or only drawn.
#pragma once
#include "symbols/tol_state.h"

// Builds the symbol from its own copy of the record.  A tolerance frame with
// leader_count 20 is built whole (the point count in leader_x[9]) and fitted
// to the end of its leader; any other positive count builds only the leader
// and its terminator.  1 when every library symbol asked for was placed (also
// when none was), 0 when one failed (the rest of its row is drawn, no later
// row).
int tol_build_symbol(const TolFrameState* state);

// Turns (*x, *y) about (cx, cy) by angle radians.
void tol_rotate_point(double cx, double cy, double* x, double* y, double angle);
