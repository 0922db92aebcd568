// The move across open drawings: the selection of the current drawing
// copied into another open drawing, shifted from the base point to the
// target point and, when the two drawings have other units, scaled about
// the target point by the unit factor.  The move command calls it at each
// confirmation while its target input accepts a drawing switch.
#pragma once

// 1/25.4 for an inch target of a millimetre drawing, 25.4 the other way, 1
// for equal units.
double ed_move_unit_factor(int source_inch, int target_inch);

// Copies the selection into slot: moved by (tx - bx, ty - by), scaled by
// factor about (tx, ty).  The entities stored there (0 when slot is not
// another open drawing).
int ed_move_into_drawing(int slot, double bx, double by, double tx, double ty, double factor);

// The notice of a move into a drawing of other units: what the entities are
// scaled by (target_inch: the target drawing is in inches) and, when the
// selection holds texts, dimensions or block attributes, that these keep
// their sizes.  OK goes on; Back clears sys_go_on with inp_back, Cancel with
// inp_break.
void ed_move_units_dialog(int target_inch, int has_texts);
