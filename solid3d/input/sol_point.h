// Points in space for the 3D commands: a feature of the edge under the
// pointer (end, middle, nearest point, centre or reference point of a
// circle), typed coordinates, or a small construction (middle of two
// points, a point plus an offset, a point at a distance along a line, the
// origin of a solid's frame).  The points of a construction are shown as
// 3D markers until it is done.  v3d_get_key, shared with the move tool,
// adds the menus' option letters, recorded snaps and digit prefixes to the
// pointer input.
//
// Promises: every construction removes its own markers before it returns,
// also when the input was broken off; sys_go_on is set after a point and
// clear after Esc, Delete and the other ending keys.
#pragma once
#include <cstdint>

struct Point3D;

// Returns the event kind; key may exceed 255 (digit prefixes: '1' 512,
// '2' 256, '3' 384, '4' 768, '5' 1024, '6' 1536 added to the next key).
int v3d_get_key(int* x, int* y, int* key);
void sol_input_point(const char* text, double* x, double* y, double* z);
void sol_input_point_prompt(const char* text);
// The constructions B (middle of two points), D (a point plus a typed
// offset; with base: base plus the offset), G (at a distance along a
// line, the distance in along), K (typed coordinates) and P (origin of a
// picked combination); 1 with the point.
int sol_point_construct(int key, double* x, double* y, double* z, double* along, const Point3D* base);
// Codes '@' reference point, 'c' centre, 'e' end, 'm' middle, 'o' nearest.
int sol_snap_feature(int code, double* x, double* y, double* z, int pointer_x, int pointer_y);
// add not 0 and not -1: a new marker of the type (its number returned);
// 0 removes the marker and repaints its area; -1 removes it quietly.
int v3d_marker(int number, int add, int type, const Point3D* points);
