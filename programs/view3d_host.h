// The 3D view's connections: the start-up step of the 3D model, the drawing
// slots' 3D contexts, 3D undo and the 3D model's clearing, the previous
// view of the view commands, the status painter and the pen set-up.
#pragma once

void connect_3d_view();
// The 3D state of a drawing just made or read: start values, and the 3D
// view reset to the drawing's requested 2D view.
void sol_drawing_started();
