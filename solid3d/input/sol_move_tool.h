// The interactive move, rotate and copy tool: the selected solids move
// together with a reference solid whose frame is shown, step by step (to a
// point, along an axis by a typed distance or a drag, about an axis, by
// aligning an axis of the reference's frame), each step revocable with
// '=', committed with Enter, cancelled with Esc.  The move command and the
// face-on view command.
//
// Owns the tool's remembered axes, distance, angle, offset and coordinates
// (they survive between runs); its settings are the ones "system.con" keeps.  Promises: Esc and Delete
// leave every solid where it was and drw_modified as it was; solids made
// for the tool are deleted when it is cancelled.
#pragma once
#include <cstdint>

#include "core/sys_settings.h"   // sol_move_show_opt, sol_move_drag_opt, sol_move_panel_opt
#include "solid3d/mesh/sol_math.h"

struct SolidRecord;

extern Point3D sol_move_rot_axis[2], sol_move_shift_axis[2], sol_move_align_axis[2];
extern double sol_move_distance, sol_move_angle;

// Runs the tool on the selected solids under the message's prompt; created
// 1: the solids were made for the tool (deleted on cancel).  combine: a
// Boolean kind plus 1 for a tool body (0 none; bit 0x400 ignored).  1 when
// the user committed a move.
int sol_move_interactive(int message, int created, int combine, SolidRecord* target);
void sol_move_prompt(const char* text, int copy_mode, int star_allowed);
// The display during a move: bit 0x1 the moving (selected) solids stay
// pickable, else they are blocked; 0x2 the other solids are blocked (and
// stay so); 0x4 the solids blocked by 0x2 become pickable again.
void sol_move_show(int bits);
// Modes 0..2 two typed points, 3 and 4 the axis of a picked analytic face,
// 'x', 'y', 'z' the solid's frame axis; 1 with the axis.
int sol_get_axis(Point3D* axis, SolidRecord* solid, int mode);
// The pointer position (y from the bottom) as a target along the axis as
// it is seen; 1 when the axis is seen with a length.
int sol_move_drag_target(int x, int y, const Point3D* axis, Point3D* target);

void sol_cmd_move();           // command 280
void v3d_cmd_face_normal();    // command 383
