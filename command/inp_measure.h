// Measured inputs built on point input, picking and tracking: a window by
// two corners, a line segment with a side, a distance and an angle taken
// from the drawing.  The distance and angle inputs also serve inside typed
// numbers (Shift+F1 to Shift+F4 of the line editor).
//
// Owns the values below.  Promises: a rectangle is returned normalised
// (x0 < x1, y0 < y1 in world units, the pixel rectangle likewise); every
// input restores what it saved on entry.
#pragma once
#include <cstdint>

extern double inp_last_distance;
extern double inp_last_measured_angle;         // degrees
extern double inp_picked_segment[4];
extern int inp_picked_segment_index;
extern uint8_t inp_drag_direction;              // the rectangle gets its window mode from the drag
extern uint8_t inp_sel_window_only;

enum { INP_SIDE_LEFT = 10, INP_SIDE_RIGHT = 11, INP_SIDE_UP = 12, INP_SIDE_DOWN = 13 };

// Pure rules of the inputs below.
void inp_normalise_rect(double* world, int* pixels);
// The window mode for a drag from the first corner to the second (pixel
// rows from the bottom): the entries of the drag-mode table in the order
// right-up, right-down, left-up, left-down.
int inp_drag_mode_for(int x0, int y0, int x1, int y1, const int* modes);
// Degrees from (x0, y0) to (x1, y1), plus 90 when turned; -1e9 when the
// points are equal.
double inp_angle_two_points(double x0, double y0, double x1, double y1, int turned);
// The direction of the segment (first to second end; 0 when of zero
// length), plus 90 when turned, turned by 180 where needed to point to the
// side: left half-plane, right half-plane, up (0..180), down (-180..0).
double inp_angle_segment_side(const double* seg, int side, int turned);
// The angle at the vertex from the first arm's point to the second's, in
// degrees within -180..180.
double inp_angle_arms(double vx, double vy, double x1, double y1, double x2, double y2);

void inp_rect_prompt(int kind, const char* prompt);
int inp_ask_region_mode();
void inp_get_rectangle(double* world, int* pixels, int kind, int quiet, int given, int gx, int gy);
int inp_pick_segment_side(const char* prompt, int* side);
void inp_get_distance(const char* prompt, double* result, int kind);
void inp_get_angle(double* result);
