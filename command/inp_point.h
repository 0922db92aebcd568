// Point input: inp_get_point is the one routine through which a 2D command
// asks for a point.  It tracks the pointer and turns the key or click that
// ends the tracking into a point: the cursor point, a snap point of an
// entity chosen by an option letter, a grid node, or typed absolute,
// relative or polar coordinates.  The point found becomes inp_last_point,
// the reference of the constraint and of the typed coordinates.
//
// Owns the values below.  Promises: sys_go_on 1 means a point was returned;
// 0 that the input ended (inp_break, inp_back, inp_pending_key or
// inp_drag_state tell how); inp_context is restored on return.
#pragma once
#include <cstdint>

struct EntityNode;

extern double inp_last_point[2];
extern double inp_last_offset[2];          // default of the next relative input
extern double inp_last_angle, inp_last_length;   // defaults of the next polar input
extern uint8_t inp_point_state;            // 0 graphic, 1 absolute, 2 relative, 3 polar
extern int inp_sticky_option;              // letter applied to every click, 0 none
extern double* const inp_snap_grid;        // steps of the blank key's grid: drawing values 6, 7
extern int inp_drag_state;                 // 0 before the first target, 1 later, 2 Enter ended it
// While inp_snap_line_req is set, a point taken from a line that the pick
// search found leaves that line in inp_snap_line (null otherwise).
extern uint8_t inp_snap_line_req;
extern EntityNode* inp_snap_line;
extern uint8_t inp_prefer_ends;            // a previewed O takes the nearer line end

// prompt: the command's prompt (already a text); kind: cursor figure;
// prompt_flag: when set the prompt is shown and the flag cleared.
void inp_get_point(const char* prompt, int kind, uint8_t* prompt_flag, double* x, double* y);
void inp_prompt_point(const char* prompt);
void inp_set_cursor_kind(int k);
// Sets the enabled flags of the option items of the loaded menus for an
// input kind: 0 none, 1 point input, 2 segment and side, 3 selection,
// 4 single pick.
void inp_update_option_items(int kind);
// Sets the enabled word of every menu item whose text begins with one of
// prefixes to what rule answers for the text's first two characters.
using OptionItemRule = int (*)(void* context, char first, int second);
void inp_set_option_items(const char* prefixes, OptionItemRule rule, void* context);

// The typed coordinates of states 1 to 3 turned into a point: absolute from
// the user origin, relative from the last point, polar (angle in degrees,
// distance) from the last point.
void inp_typed_point(int state, const double* values, double* x, double* y);
// The node of the grid of steps (sx, sy) nearest (x, y).
void inp_grid_node(double sx, double sy, double* x, double* y);

// Shift+F1..F4 inside a typed number: a distance, an angle, the x or the y
// of a point measured in the drawing.  1 with the value, 0 when cancelled.
int inp_measure_value(int key, double* value);
