// The view transform of 2D output: world coordinates (doubles, drawing units,
// y up) onto a 15-bit canvas covering view_canvas (integers 0..32767, y up),
// and the canvas onto drawing-area pixels (y down from the top).
//
// Owns the view rectangles, both mappings and the rule that replaces the
// canvas.  Promises:
//  - view_canvas always contains view_zoom_rect once view_set_window ran;
//  - while the canvas stays, a zoom or pan changes only the second stage
//    (view_cv_org and the steps), so caches recorded in canvas coordinates
//    replay pixel-exact: at least one canvas unit per pixel;
//  - view_cv_org equals the first two of view_cv_corners;
//  - the divisions never see a zero width: rectangles are normalised.
// The drawing-area values (view_px_w ... view_aspect_inv) are written by the
// windowing layer whenever it lays out the drawing area (view_set_area does
// the same arithmetic); this module only reads them.
#pragma once
#include <cstdint>

#include "core/sys_settings.h"   // view_aspect, view_aspect_inv

struct ViewWindow {
    double x0, y0, x1, y1;   // lower-left, upper-right
};

extern ViewWindow view_zoom_req;    // last requested view, normalised
extern ViewWindow view_zoom_prev;   // the request before it
extern ViewWindow view_zoom_rect;   // the visible view (request widened to the aspect)
extern ViewWindow view_zoom_copy;   // copy for the grid, plotting and printing
extern ViewWindow view_canvas;      // the world rectangle on the canvas
extern ViewWindow view_canvas_old;  // the canvas before the last replacement
extern int32_t view_canvas_w;       // 32767, or 32767 * px_w / px_h in an area taller than wide
extern int32_t view_canvas_h;       // 32767 * px_h / px_w, or 32767 in an area taller than wide
extern int32_t view_px_w, view_px_h;
extern double view_max_ratio;       // view_canvas_w / view_px_w, whole number
extern int32_t view_cv_corners[4];  // canvas x0, y0, x1, y1 of view_zoom_rect
extern int16_t view_cv_org[2];
extern double view_px_per_cv_x, view_px_per_cv_y;
extern int32_t view_cv_step_x, view_cv_step_y;   // canvas units per pixel, 16.16
extern double view_px_size;         // drawing units per pixel
extern double view_pick_size;       // two pixels in drawing units
extern uint8_t view_canvas_kept;
extern uint8_t view_dynamic_on;
extern double scr_ref_pt[2];
// The 35 values of the current drawing, which the drawing files carry:
// [1] the scale (paper length per drawing unit), [2] and [3] the sheet's
// width and height, [4] the text height on paper, and the text and
// dimension settings below, so that each drawing keeps its own (the lengths
// among them are paper lengths divided by the scale).
enum {
    DRW_VALUE_COUNT = 35, DRW_VAL_SCALE = 1, DRW_VAL_SHEET_W = 2, DRW_VAL_SHEET_H = 3, DRW_VAL_TEXT_HEIGHT = 4,
    DRW_VAL_TEXT_ANGLE = 5, DRW_VAL_LINE_END1 = 12, DRW_VAL_LINE_END2 = 13, DRW_VAL_TOL_LIFT3 = 14,
    DRW_VAL_TOL_LIFT2 = 15, DRW_VAL_TEXT_SLANT = 20, DRW_VAL_TEXT_SPACING = 21, DRW_VAL_DIM_STEP = 22,
    DRW_VAL_DIM_TEXT_GAP = 23, DRW_VAL_DIM_TEXT_HEIGHT = 24, DRW_VAL_DIM_EXT_OVER = 25, DRW_VAL_DIM_EXT_GAP = 26,
    DRW_VAL_TEXT_WIDTH = 27, DRW_VAL_DIM_TEXT_SLANT = 28, DRW_VAL_DIM_TEXT_WIDTH = 29, DRW_VAL_TOL_SIZE = 30,
    DRW_VAL_TOL_GAP = 31
};
extern double drw_values[DRW_VALUE_COUNT];
// The sizes of the end marks of lines at their first and second end,
// divided by the drawing's scale: values 12 and 13.
extern double& drw_line_end_size1;
extern double& drw_line_end_size2;

constexpr int32_t VIEW_PX_LIMIT = 524288;

// Seams to the layers above (null: nothing happens).
// Shown when a typed zoom replaces the canvas: clears the prompt area,
// prints message 21 and hides the input cursor.
extern void (*view_canvas_notice_hook)();
// Frees every entity's pixel cache (view_reset_caches modes 1 and 2).
extern void (*view_drop_caches_hook)();
// Frees every temporary mark and empties the mark list.
extern void (*view_drop_marks_hook)();
// Clears the drawing area to its background.
extern void (*view_clear_area_hook)();

void view_set_window(ViewWindow* rect);
void view_update_mapping();
void view_fit_aspect();
void view_normalise_rect(ViewWindow* rect);
void view_px_to_world(double px, double py, double* x, double* y);   // py from the bottom
int32_t view_world_to_px_x(double x);
int32_t view_world_to_px_y(double y);                                // row from the bottom
void scr_set_ref_point(double x, double y);
void view_reset_caches(int mode);

// The drawing area's size and the values derived from it, as the windowing
// layer sets them when it lays out the drawing area.
void view_set_area(int32_t px_w, int32_t px_h);

// Paper-length settings (text height, dash lengths, dimension sizes): the
// drawing values 4, 12, 13 and 22 to 26; drw_scale_units(1) multiplies them
// all by the scale, drw_scale_units(0) divides.
void drw_scale_units(int mode);

// World to canvas, truncated towards zero.  Callers keep the points they
// draw in the canvas; a point past it (an arc's far centre) is held to the
// canvas range, which lies outside the visible view.
static inline int16_t view_cv_held(double c)
{
    if (!(c > -32768.0)) return c < 0 ? -32768 : 0;   // below the range, or not a number
    if (c > 32767.0) return 32767;
    return (int16_t)(int32_t)c;
}
static inline int16_t view_world_to_cv_x(double x)
{
    return view_cv_held((x - view_canvas.x0) / (view_canvas.x1 - view_canvas.x0) * view_canvas_w);
}
static inline int16_t view_world_to_cv_y(double y)
{
    return view_cv_held((y - view_canvas.y0) / (view_canvas.y1 - view_canvas.y0) * view_canvas_h);
}
// Canvas to pixel column and row (row counted down from the top).  64-bit
// intermediate: cached canvas values may lie outside the current view.
static inline int32_t view_cv_to_px_x(int32_t cx)
{
    return (int32_t)(((int64_t)(cx - view_cv_org[0]) * 65536) / view_cv_step_x);
}
static inline int32_t view_cv_to_px_y(int32_t cy)
{
    return (int32_t)(((int64_t)(view_cv_org[1] - cy) * 65536) / view_cv_step_y) + view_px_h;
}
