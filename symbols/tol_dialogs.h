// The layout dialog of the tolerance frame command: the two margin ratios
// and the pens and terminators of the three symbol kinds, with a preview of
// the record and a button that restores the defaults.  It edits a copy that
// OK copies back; Back and Cancel keep the caller's record (Cancel also
// clears sys_go_on).  The arrowheads and the datum triangle are edited in
// the shared arrowhead dialog (weld_dialogs.h).
#pragma once
#include "symbols/tol_state.h"

void tol_layout_dialog(TolFrameState* s);
void tol_arrow_dialog(TolArrowStyle* s);
void tol_triangle_dialog(TolArrowStyle* s);
