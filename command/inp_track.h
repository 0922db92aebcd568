// Pointer tracking of the graphic inputs: while a point, entity or window
// is asked for, the drawing area shows the cursor figure, the rubber line
// or circle in XOR, the coordinate readout and, with the snap preview, the
// entity under the cursor highlighted with a letter at the point a click
// would take.  inp_track_pointer runs this until a key or button arrives.
//
// Owns the rubber figures, the record of what is drawn in XOR, the cursor
// step's size, the snap candidates and label and the highlighted
// entity.  Promises: every figure drawn in XOR is erased before
// inp_track_pointer returns, so tracking leaves no trace; moving the
// pointer never walks the entity list beyond the pick search.
#pragma once
#include <cstdint>

#include "model2d/scr_output.h"
#include "ui/inp_state.h"

struct EntityNode;

// Rubber figures.
extern uint8_t inp_rubber_line_req;   // inp_rubber_line_on: model2d/scr_output.h
extern int inp_rubber_origin[2];            // pixels, y from the top
extern uint8_t inp_rubber_circle_req, inp_rubber_circle_on;
extern double inp_rubber_centre[2];
extern uint8_t inp_rubber_world_origin;     // the rubber origin follows inp_rubber_world_pt
extern double inp_rubber_world_pt[2];

// Previews: the snap preview of point input, the pick preview of selection
// and single pick (2 also the corner sector), blocked by window inputs.
extern uint8_t inp_snap_preview, inp_pick_preview, inp_sector_mode;
extern uint8_t inp_preview_blocked, inp_no_defaults;
extern int32_t inp_pick_filter;             // kind filter of the pick preview

// The cursor step's x and y (inp_step_on and inp_cursor_mode are in
// ui/inp_state.h).
extern double inp_step_xy[2];
extern uint8_t inp_constraint_hold;
extern int inp_cursor_box[2], inp_cursor_row;
extern uint8_t inp_last_key_f7;             // the tracking ended by F7 or Shift+F7

// The labelled snap point (letter 0 when none) and the highlighted entity.
struct InpSnapLabel {
    double x, y;
    int letter;
    int px, py;          // pixels, y from the bottom
};
extern InpSnapLabel inp_snap_label;
extern EntityNode* inp_hilite_node;
extern int inp_hilite_segment;

// The cursor step and constraint applied to a world point.
void inp_step_world(double* x, double* y);
void inp_constrain_world(double* x, double* y);

// Tracks until a key or button: the pixel position (y from the bottom), the
// key code; returns the result of evt_get_input (not 0 for a button).
// track 0 only waits.  Leaves scr_pick_box around the position.
int inp_track_pointer(int kind, int* x, int* y, int* key, int track);
// Called by point tracking at each pointer move with the world point under
// the pointer (after the cursor step and constraint), while the cursor is
// hidden: a command that previews its result there redraws it (null: none).
extern void (*inp_motion_hook)(double x, double y);

void inp_rubber_line(int on);
void inp_rubber_circle(int on);
void inp_set_rubber_origin(int x, int y);   // y from the bottom
void inp_set_rubber_centre(double x, double y);
void inp_draw_cursor(int kind, int x, int y);           // y from the bottom
void inp_xor_line(int x0, int y0, int x1, int y1);      // y from the bottom
// Draws the figures recorded as shown once more in XOR (around a redraw).
void inp_toggle_rubber();

// Snap preview: mode not 0 highlights the node (its segment for a line) and
// builds its snap candidates; 0 removes the label, or else the highlight.
void inp_hilite_entity(int mode, EntityNode* node, int segment);
// Takes the point label and the highlight off the current drawable (the
// drawing area), as the tracking's next move would.
void inp_track_marks_off();
// After a redraw painted over the drawing area: the snap label shown is
// drawn again, so that the picture and its record agree, then taken down
// with the highlight.
void inp_label_after_redraw();
// Of the candidates of the highlighted entity the first inside the canvas
// box; 1 when one was found (its point and letter).
int inp_snap_candidate(const int32_t box[4], double* x, double* y, int* letter);
// The snap preview at a pixel position (y from the bottom): highlights the
// entity under the box and labels the point a click would take.
void inp_snap_preview_at(int px, int py);
// The world intersection of two entities (line or arc) nearest (x, y);
// 1 when there is one.
int inp_isect_nearest(EntityNode* a, int seg_a, EntityNode* b, int seg_b, double x, double y, double* ox,
                      double* oy);
// The corner sector of the pick preview in sector mode: the two entities
// crossing under the pointer and the sector point (first null: none).
struct InpSector {
    EntityNode* first;
    int first_segment;
    EntityNode* second;
    int second_segment;
    double x, y;
};
extern InpSector inp_sector;
// The sector preview at a pixel position (y from the bottom): highlights the
// entity under the box and, in sector mode at a crossing, marks the sector
// holding the pointer; the middle angle of the sector in degrees.
double inp_snap_intersection(int px, int py);
// The middle direction (radians) of the sector holding the pointer's
// direction between the rays of two curve directions.
double inp_sector_middle(double d1, double d2, double pointer);
void inp_sector_erase();
// Sets scr_pick_box to half size r pixels around a pixel position.
void inp_pick_box_at(int px, int py, int r);
