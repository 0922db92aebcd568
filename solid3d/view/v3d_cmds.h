// The commands that turn the 3D view: the eight standard views, fixed turns
// about the screen axes, the two kinds of dynamic rotation by dragging, the
// loop between rotation, panning and zooming, their dialogs, and the menu of
// view presets.
//
// Owns the rotation switches of the drag variant and v3d_rot_variant.
// Promises: every command that changed the view ends with the solids
// projected again, the view redrawn, the indicator refreshed and one new
// entry in the view history; Esc keeps the turns already made.
#pragma once

struct Transform3D;

extern int v3d_rot_axis[3];     // the drag variant turns about screen x, screen y, the viewing axis
extern int v3d_rot_variant;     // 0 drag variant, 1 screen axes

void v3d_standard_view(int v);
void v3d_rotate_step(int axis, double degrees);
int v3d_cmd_dynamic(int kind);
int v3d_rotate_dynamic(int nested);
int v3d_rotate_dynamic2(int nested);
// The rotation dialog; result 2 or 3 asks to switch to panning or zooming.
void v3d_rotate_settings(int* result, int mode, int* ax, int* ay, int* az, int axis_boxes);
double v3d_rotate_step_angle(int n);
void v3d_cmd_rotate_speed();
void v3d_cmd_view_preset();

// The view's rotation R replaced by M R; the translation stays.
void v3d_turn_view(const Transform3D* m);
// One drag step of each variant from the pointer's previous position to
// (x, y), pixels with y down; 1 when the view turned.
int v3d_drag_turn(int px, int py, int x, int y, double k);
int v3d_drag_turn2(int px, int py, int x, int y);

// The 3D side of the drawing area's view commands: the redraw command (0)
// or the refresh of an exposed area (-1); the requested window set to
// x0, y0, x1, y1 (view plane), drawn and kept in the history; the eight
// view memories (1 to 8), a recall of an empty one telling so (0).
void v3d_cmd_redraw(int mode);
void v3d_cmd_window(const double* rect);
void v3d_store_slot(int n);
int v3d_recall_slot(int n);
