// Small commands of the 3D view and of selections of solids: the centre of
// rotation moved to the model's middle or to a point, distances and points
// measured, the view spun; selected solids recoloured, drawn with their
// edges in the shaded display, hidden or deleted.
//
// Owns the two spin steps (kept for the run).  Promises: the measuring and
// centring commands change no solid and leave no marker behind; each pass
// of the colour and hide commands is one 3D undo step; the wire option is
// not recorded for undo.
#pragma once

extern double v3d_spin_step[2];   // degrees a frame about the screen's vertical and horizontal axes

void v3d_cmd_centre_model();   // 297
void v3d_cmd_centre_point();   // 318
void sol_cmd_distance();       // 298
void sol_cmd_point_coords();   // 296
void v3d_cmd_spin();           // 412
// The turn of one spin frame: the view rotation turned about the screen's
// vertical axis by the first step and its horizontal axis by the second.
void v3d_spin_frame(const double* steps);

void sol_cmd_colour();      // 282
void sol_cmd_wire_flag();   // 401
void sol_cmd_hide();        // 283
// Deletes the selected solids and whole combinations (281).
void sol_cmd_delete();
