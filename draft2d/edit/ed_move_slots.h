// The move across open drawings: when the drawing that takes the moved
// copies has other units than the one they come from, the move command
// shows the units notice and scales the copies about the target point by
// the unit factor.
#pragma once

// 1/25.4 for an inch target of a millimetre drawing, 25.4 the other way, 1
// for equal units.
double ed_move_unit_factor(int source_inch, int target_inch);

// The notice of a move into a drawing of other units: what the entities are
// scaled by (target_inch: the target drawing is in inches) and, when the
// selection holds texts, dimensions or block attributes, that these keep
// their sizes.  OK goes on; Back clears sys_go_on with inp_back, Cancel with
// inp_break.
void ed_move_units_dialog(int target_inch, int has_texts);
