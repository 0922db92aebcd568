// Arcs and circles through three points (commands 17 and 18): an arc from
// the first point through the second to the third, or the full circle
// through them.  As a command it repeats until Esc, each figure one undo
// step; with ed_cmd_standalone 0 it draws one arc with line type 1 and no
// undo step (the contour builder and the selection's parameter-group mode).
#pragma once

extern double arc_last_end;   // end angle (degrees) of the last arc drawn here

void ed_arc_3points(int full);
