// The software shaded display: every front face of every visible solid
// rasterised with one flat shade into an image of colour cells over a 32-bit
// integer depth buffer, optionally with its edges, then painted into the
// drawing area as horizontal runs of equal colour; partial renders of a clip
// rectangle; a pixmap copy of the painted view for fast repaints.
//
// Owns the image, depth, edge-mask and crossing buffers, the clip and model
// rectangles and the image cache.  Promises: nothing is written outside the
// clip rectangle (image, depth and screen) nor outside the buffers; a render
// whose buffers cannot be had draws nothing and says so on the error log; a
// row may hold any number of crossings.
#pragma once
#include <cstdint>

#include "model2d/v3d_values.h"   // v3d_image_w, v3d_image_h, v3d_cache_mark

struct SolidRecord;
struct XDrawableRec;

struct SwPoint {
    int32_t x, y;     // pixels, y down
    int32_t depth;    // larger is nearer
};

struct ScanRow {
    int32_t count;
    int32_t* x;
    int32_t* depth;
};

enum { V3D_FAR_DEPTH = -2147483647, V3D_BACKGROUND_CELL = 128, V3D_ROW_STEP = 64 };

extern uint8_t* v3d_sw_image;       // v3d_image_w x v3d_image_h cells, row 0 at the top
extern int32_t* v3d_sw_depth;
extern uint8_t* v3d_sw_edge_mask;
extern ScanRow* v3d_sw_rows;
extern int32_t v3d_sw_row_cap;
extern int32_t v3d_clip_rect[4];    // x0, y0, x1, y1, half-open
extern int32_t v3d_model_rect[4];
extern XDrawableRec* v3d_image_cache;
extern int v3d_image_state;         // 0 none; 2, 6 copy at the next show; 5 valid copy

int v3d_sw_render();
void v3d_sw_show(int force);
// 1 prepares the buffers of one render, 0 frees them; 0 when a buffer
// could not be had.
int v3d_sw_frame(int prepare);
void v3d_zbuf_free();
void v3d_solid_screen_rect(SolidRecord* solid, int32_t* rect);
int v3d_shade_cell(int colour, double x);
int v3d_edge_cell(int colour);
// The shade index of a face whose normal makes cosine x with the viewing
// direction: 0..15, or 0..31 with 32 shades.
int v3d_shade_index(double x);

// One face of n_loops loops (loop_sizes points each, in loop order).
void v3d_sw_face(int cell, int n_loops, const int16_t* loop_sizes, const SwPoint* points);
void v3d_sw_face_edged(int cell, int edge_cell, const uint8_t* edge_flags, int n_loops,
                       const int16_t* loop_sizes, const SwPoint* points, int all, int mask);
int v3d_sw_pixel(int32_t x, int32_t y, int32_t depth, int cell);
int v3d_sw_edge_pixel(int32_t x, int32_t y, int32_t depth, int cell);
int v3d_sw_fill_pixel(int32_t x, int32_t y, int32_t depth, int cell);
void v3d_sw_add_crossing(int32_t x, int32_t y, int32_t depth);
int v3d_sw_grow_rows();

// The cached copy of the view from the drawable, and the overlays of the
// software display (edges of marked and wire-over-shaded solids, frames).
void v3d_take_image_copy();
void v3d_sw_overlays();

// Drops the pixmap copy of the view; with redraw 1 the state returns to
// "no caching" as well.
void v3d_drop_image_cache(int redraw);
