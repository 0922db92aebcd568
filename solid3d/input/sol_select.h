// The selection marks of solids.
//
// Promises: sol_clear_marks touches only the marks its mask names.
#pragma once

// Mask 1: no solid selected (sol_selected_count 0); 2: the move tool's
// reference marks cleared; 4: solids shown as picked parts go back to
// pickable and lose their selected state.
void sol_clear_marks(int mask);
